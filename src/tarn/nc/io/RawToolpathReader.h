#pragma once

#include <tarn/nc/toolpath/ToolpathStream.h>
#include <tarn/utils/io/BufferedInputStream.h>

namespace Tarn {

/// Plays a raw toolpath into a stream. It is the older format: double precision, no feeds and fewer events.
class TARN_API RawToolpathReader {
 public:
  /// `target` is not owned. Without one, `import` throws NullPointerException.
  explicit RawToolpathReader(ToolpathStream* target) : m_target(target) {}
  virtual ~RawToolpathReader() = default;

  virtual bool isIntermediateFormat() const { return true; }

  /// Reads up to the first close record and returns the answer of `onClose`. Bytes that begin no record are skipped.
  ///
  /// Answers false when the data does not begin as a toolpath, a move carries a value that is no movement, a move, a
  /// dwell or a parameter holds NaN or infinity, or the target refuses an event, and throws
  /// EndOfStreamException when the data ends early. The target is then not closed.
  bool import(BufferedInputStream& input);
  /// May read beyond the close record.
  bool import(InputStream* input);

 private:
  SafePointer<ToolpathStream> m_target;
};

}  // namespace Tarn
