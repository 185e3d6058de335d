#pragma once

#include <tarn/nc/toolpath/ToolpathStream.h>
#include <tarn/utils/io/BufferedInputStream.h>

namespace Tarn {

/// Plays what CompactRawToolpathWriter wrote into a stream.
class TARN_API CompactRawToolpathReader {
 public:
  /// `target` is not owned. Without one, `import` throws NullPointerException.
  explicit CompactRawToolpathReader(ToolpathStream* target) : m_target(target) {}
  virtual ~CompactRawToolpathReader() = default;

  virtual bool isIntermediateFormat() const { return true; }

  /// Reads up to the first close record and returns the answer of `onClose`. Bytes that begin no record are skipped.
  ///
  /// Answers false when the data does not begin as a toolpath, a move carries a value that is no movement, any number
  /// of an event is NaN or infinity (of a move, a feed, a tool axis, a contact normal, a dwell, a spindle speed, a
  /// parameter or a machine axis value), or the target refuses an event, and throws EndOfStreamException when the data
  /// ends early. The target is then not closed. A move that takes its movement or its height from the one before,
  /// before any move has given one, is damage too. Each open record starts a toolpath afresh, as the writer does: a
  /// move after it takes no movement, height or feed from the toolpath before.
  bool import(BufferedInputStream& input);
  /// May read beyond the close record.
  bool import(InputStream* input);

 private:
  SafePointer<ToolpathStream> m_target;
};

}  // namespace Tarn
