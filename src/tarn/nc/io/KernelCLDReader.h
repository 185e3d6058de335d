#pragma once

#include <tarn/nc/stream/NCReader.h>

namespace Tarn {

/// Reads the simplified cutter-location text in which the CAM kernel writes the toolpath of an operation:
///
///     # http://kernel.tarn.example/namespace/camkernel/format/cld
///     PARAMETER, cutterDiameter, 10
///     OPEN
///     POINT, (0, 0, 5), RAPID
///     POINT5D, (0, 0, 0), (0, 0, 1), PLUNGE
///     # centre, end and normal of a counter-clockwise arc
///     ARC, (5, 0, 0), (10, 0, 0), (0, 0, 1), CUT
///     DWELL, 0.5
///     CLOSE
///
/// A section is announced at its first move or dwell, with the tool and the work plane that the parameters have set
/// by then, and ends at CLOSE or with the text. Other parameters are passed on as narrow text. Every feed is 0. An
/// NCTable that is the target itself also gets the turning contour, and is told when a turning cutter is given.
///
/// Tool axes and arc normals are taken at unit length, however long or short they are written. `import` answers false
/// for a missing or wrong header, a move outside a section, an OPEN inside one, a tool axis or normal of zero, a work
/// plane that is no invertible matrix and an event that answers false. An unknown keyword throws NCParseException with
/// its line, counted from 1, and any other malformed line ParseException. A list of sections or of a contour that is
/// malformed keeps the entries before the fault. However the import ends, an accepted `onOpen` is followed by
/// `onClose`.
///
/// Line numbers are passed on, counted from 0, when they are asked for; comments never are. `abort` has no effect.
class TARN_API KernelCLDReader : public NCReader {
 public:
  std::wstring getUri() const override;

  /// Stricter than `import`: the header must be the very first line, with one blank after the "#".
  bool isValid(const std::wstring& path) override;

  using NCReader::import;
  /// Throws NullPointerException without a target.
  bool import(InputStream* stream) override;
};

}  // namespace Tarn
