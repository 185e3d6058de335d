#pragma once

#include <tarn/nc/stream/NCReader.h>

namespace Tarn {

/// Reads binary cutter-location data of any version 1. CutterLocationDataWriter says what a file holds of a program.
///
/// Every move arrives as a feed move with feed 0 and no flags. Parameters are not passed on: they fill the context
/// and the tool that each section starts with, and stay in force for later sections. The tool is the end mill that
/// `ToolGeometry::getMatchingMillingType` suggests.
///
/// The target gets `onOpen`, the events of each whole record and `onClose`, whose answer is the result. Otherwise
/// `import` answers false:
///
/// - before any event, when the header is cut short, damaged, or of another format or version;
/// - after `onClose`, when the data ends inside a record or inside a section, a text is too long, a move, the work
///   origin or plane, or a tool dimension holds NaN or infinity, or the input or an event throws;
/// - at once and WITHOUT `onClose`, at an unknown record or an event that answers false.
///
/// The format has no end mark, so a file that is cut exactly between two records outside a section reads as a shorter
/// program.
///
/// A missing target throws NullPointerException. What `onOpen` and `onClose` throw reaches the caller too. `abort`
/// has no effect.
class TARN_API CutterLocationDataReader : public NCReader {
 public:
  std::wstring getUri() const override;

  /// Never throws.
  bool isValid(const std::wstring& path) override;

  using NCReader::import;
  bool import(InputStream* stream) override;
};

}  // namespace Tarn
