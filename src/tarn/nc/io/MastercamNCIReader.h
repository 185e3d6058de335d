#pragma once

#include <tarn/nc/stream/NCReader.h>
#include <tarn/nc/stream/NamespaceRoots.h>
#include <tarn/nc/tool/ToolGeometry.h>

namespace Tarn {

/// Reads an outside vendor's ASCII NCI text: moves, arcs, dwells, five-axis moves, drill cycles, tools and work planes.
///
/// Once the target has accepted `onOpen` it gets `onClose`, however the import ends. The answer is false for an abort,
/// a refused event, records out of order, and a text that ends between a code and its parameters. A line that cannot
/// be understood, or a value that is used and is not finite, throws NCParseException with its line counted from 1.
///
/// Comments always arrive as the parameter "nc/parameter/description". Line numbers, if asked for, count from 0. Only
/// the reader's own `abort` is heeded. Without a target, `import` throws NullPointerException.
class TARN_API MastercamNCIReader : public NCReader {
 public:
  /// Whether drill cycles arrive as moves, as they do at first, or as the groups of NCCycle's generated form. In a
  /// group all holes share the feed and dwell of the first. Expanded, a pecking cycle without a positive peck ends the
  /// import with false, as NCCycle refuses it.
  void setExpandCycles(bool expand) { m_expandCycles = expand; }

  /// Unspecified for a code that is not known.
  static ToolGeometry::Type getToolTypeFromMastercamToolType(unsigned code);

  std::wstring getUri() const override { return L"" TARN_PRIMARY_ROOT "nc/format/mastercam-ascii-nci"; }
  bool isIntermediateFormat() const override { return true; }
  /// Whether the file can be opened and its first line is 1050.
  bool isValid(const std::wstring& path) override;

  using NCReader::import;
  bool import(SequentialLineReader& lines) override;

 private:
  class ImportState;

  bool m_expandCycles = true;
};

}  // namespace Tarn
