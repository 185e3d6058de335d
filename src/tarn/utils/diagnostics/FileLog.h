#pragma once

#include <tarn/Export.h>

#include <memory>
#include <string>
#include <string_view>

namespace Tarn {

class FileOutputStream;

/// A text file of lines, each handed to the system as it is written, so that it survives a crash of the program.
///
/// A copy writes to the same file, which is closed with the last of them.
class TARN_API FileLog {
 public:
  /// Creates the file, or empties it. After a failure the log is not open.
  bool open(const std::wstring& path);
  bool isOpen() const { return m_file != nullptr; }

  /// Adds the text and a line feed. Answers false, and never throws, when the log is not open or the disk is full.
  bool write(std::string_view line);

 private:
  std::shared_ptr<FileOutputStream> m_file;
};

}  // namespace Tarn
