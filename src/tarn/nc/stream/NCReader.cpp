/*
 * Wraps a path, a byte stream or a LineReader in a local adapter that lives until the inner import
 * returns, ending, unless overridden, at a refusal.
 */
#include <tarn/nc/stream/NCReader.h>
#include <tarn/utils/io/FileStream.h>
#include <tarn/utils/io/TextStream.h>

namespace Tarn {

bool NCReader::import(const std::wstring& path) {
  FileInputStream file(path);
  return import(&file);
}

bool NCReader::import(InputStream* input) {
  TextInputStream lines(input);
  return import(lines);
}

bool NCReader::import(SequentialLineReader&) { return false; }

bool NCReader::import(LineReader* lines) {
  RandomToSequentialLineReaderBinder inOrder(lines);
  return import(inOrder);
}

}  // namespace Tarn
