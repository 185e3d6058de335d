/*
 * Turns a failed open, or an IOException during a write, into false; a null `m_file` marks a log
 * that is not open.
 */
#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/diagnostics/FileLog.h>
#include <tarn/utils/io/FileStream.h>

namespace Tarn {

bool FileLog::open(const std::wstring& path) {
  // A new stream, so that copies of this log keep the file they had.
  m_file = std::make_shared<FileOutputStream>();
  if (!m_file->open(path)) {
    m_file.reset();
  }
  return isOpen();
}

bool FileLog::write(std::string_view line) {
  if (!isOpen()) {
    return false;
  }
  const std::string text = std::string(line) + '\n';
  try {
    m_file->write(text.data(), text.size());
    return true;
  } catch (const IOException&) {
    return false;
  }
}

}  // namespace Tarn
