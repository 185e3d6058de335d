#pragma once

#include <tarn/utils/io/InputStream.h>
#include <tarn/utils/io/LineReader.h>
#include <tarn/utils/jobs/Abortable.h>

#include <string>

namespace Tarn {

class NCStream;

/// The base of the file readers: turns a file into events on a target stream that it does not own.
///
/// `import` answers true when the whole input was read and the target accepted every event. Its forms lead into each
/// other, from path to bytes to lines, so a reader overrides only the one at whose level it reads.
///
/// `abort` may be called from any thread. It stops the import in progress and every later one.
class TARN_API NCReader : public AbortableImpl {
 public:
  NCStream* getNCStream() const { return m_stream; }
  void setNCStream(NCStream* stream) { m_stream = stream; }

  /// A second source of abort requests, for the readers that say so. Not owned.
  Abortable* getAbortable() const { return m_abortable; }
  void setAbortable(Abortable* abortable) { m_abortable = abortable; }

  /// Whether the target hears of source lines and of comments. Both are off at first.
  bool getPassThroughLineNumbers() const { return m_passThroughLineNumbers; }
  void setPassThroughLineNumbers(bool value) { m_passThroughLineNumbers = value; }
  bool getPassOnComments() const { return m_passOnComments; }
  void setPassOnComments(bool value) { m_passOnComments = value; }

  /// The name of the format.
  virtual std::wstring getUri() const { return {}; }
  /// Whether the format is one of the library's own.
  virtual bool isIntermediateFormat() const { return false; }
  /// Whether the file begins as one of this format does.
  virtual bool isValid(const std::wstring& /*path*/) { return false; }

  /// Throws IOException when the file cannot be opened.
  virtual bool import(const std::wstring& path);
  virtual bool import(InputStream* input);
  /// Answers false unless overridden.
  virtual bool import(SequentialLineReader& lines);
  virtual bool import(LineReader* lines);

 private:
  NCStream* m_stream = nullptr;
  Abortable* m_abortable = nullptr;
  bool m_passThroughLineNumbers = false;
  bool m_passOnComments = false;
};

}  // namespace Tarn
