#pragma once

#include <tarn/nc/stream/NCReader.h>

#include <cstdint>

namespace Tarn {

class BufferedInputStream;

/// Reads the compact NC format, in every version up to 2.4. CompactNCIWriter says what a file holds of a program.
///
/// The target gets `onOpen`, the events of each whole record and `onClose`, whose answer is the result. Otherwise
/// `import` answers false:
///
/// - before any event, when the header is cut short, of another format or of a newer version;
/// - after `onClose`, when the data ends inside a record or inside a section, a text or frame is broken, any number of
///   an event is NaN or infinity (of a move, a frame, a context, a tool, the stock, a dwell, a spindle speed, a
///   parameter or a machine axis value), or the input or an event throws;
/// - at once and WITHOUT `onClose`, at an unknown record, a value out of its range or an event that answers false. A
///   turning tool whose hand is none of 'L', 'N' and 'R' is such a value; the hand of another tool is kept as it is.
///
/// The format has no end mark, so a file that is cut exactly between two records outside a section reads as a shorter
/// program. A context's axis substitution radius may be infinite, for none: no other number that is not finite reaches
/// the target, and no parameter keeps NaN as a marker.
///
/// Only a file that cannot be opened, a missing target, `onOpen` and `onClose` let an exception out. Comments are
/// always passed on, line numbers never, and `abort` has no effect.
///
/// A context gets the inverse of its WCS plane, and its negated WCS origin, as its model frame. A mill without a
/// shoulder diameter gets the one that follows from its shape. A tool written without an id gets "T" and its number,
/// or "0" where the file holds the id as a number. A tool's spindle speed below 0 takes its magnitude, and a NaN one,
/// as older writers left it, becomes 0; an infinite one is damage.
class TARN_API CompactNCIReader : public NCReader {
 public:
  struct Version {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;

    bool operator==(const Version&) const = default;
  };

  std::wstring getUri() const override;
  bool isIntermediateFormat() const override { return true; }

  /// Whether the file has the header of a version that can be read. Never throws.
  bool isValid(const std::wstring& path) override;
  /// Also of a file that is too new. 0.0.0 for one that cannot be read or is of another format.
  Version getVersion(const std::wstring& path);

  using NCReader::import;
  bool import(InputStream* stream) override;

  /// Reads what `CompactNCIWriter::writeString` wrote. Throws IOException for more than 131072 units.
  static std::wstring readWideString(BufferedInputStream& input);
};

}  // namespace Tarn
