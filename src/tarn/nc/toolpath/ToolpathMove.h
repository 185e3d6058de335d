#pragma once

#include <tarn/nc/toolpath/ToolpathStream.h>
#include <tarn/utils/math/Helix.h>

#include <optional>

namespace Tarn {

/// Any motion event of ToolpathStream as a value. The vectors that its event does not have are zero.
struct ToolpathMove {
  /// 5D is the five-axis form with a tool axis, ZXN the one with four vectors.
  enum Kind : std::uint8_t { LINEAR, LINEAR_5D, LINEAR_ZXN, LINEAR_EXTRUDE, CIRCULAR, CIRCULAR_EXTRUDE };

  Kind kind = LINEAR;
  Vector3D end;

  Vector3D center;
  Vector3D normal;

  /// The tool axis of a five-axis move.
  Vector3D direction;
  Vector3D xAxis;
  Vector3D contactNormal;

  /// Chooses between the event's forms with and without a feed. An extrusion always has one.
  std::optional<double> feedrate;
  double extrusion = 0;
  /// The extrusion events carry none, and count as cutting.
  NCStream::Movement movement = NCStream::MOVEMENT_CUTTING;

  bool operator==(const ToolpathMove&) const = default;

  bool isRapid() const { return movement == NCStream::MOVEMENT_RAPID; }
  /// An arc or a helix, with or without extrusion.
  bool isCircular() const { return kind == CIRCULAR || kind == CIRCULAR_EXTRUDE; }
  bool isExtrusion() const { return kind == LINEAR_EXTRUDE || kind == CIRCULAR_EXTRUDE; }
  bool isFourVector() const { return kind == LINEAR_ZXN; }
  bool isFiveAxis() const { return kind == LINEAR_5D || kind == LINEAR_ZXN; }

  /// The path of a circular move that begins at `start`. It has no sweep when the ends coincide.
  Helix getHelix(const Vector3D& start) const { return {center, start, end, normal, Helix::ARC_CCW}; }

  /// Calls the move's event and returns the answer.
  bool sendTo(ToolpathStream& stream) const {
    switch (kind) {
      case LINEAR: return feedrate ? stream.onLinearMove(end, *feedrate, movement) : stream.onLinearMove(end, movement);
      case LINEAR_5D:
        return feedrate ? stream.onLinear5DMove(end, direction, *feedrate, movement)
                        : stream.onLinear5DMove(end, direction, movement);
      case LINEAR_ZXN:
        return feedrate ? stream.onLinear5DMove(end, direction, xAxis, contactNormal, *feedrate, movement)
                        : stream.onLinear5DMove(end, direction, xAxis, contactNormal, movement);
      case LINEAR_EXTRUDE: return stream.onLinearExtrude(end, feedrate.value_or(0), extrusion);
      case CIRCULAR:
        return feedrate ? stream.onCircularMove(center, end, normal, *feedrate, movement)
                        : stream.onCircularMove(center, end, normal, movement);
      case CIRCULAR_EXTRUDE: return stream.onCircularExtrude(center, end, normal, feedrate.value_or(0), extrusion);
    }
    return false;
  }
};

}  // namespace Tarn
