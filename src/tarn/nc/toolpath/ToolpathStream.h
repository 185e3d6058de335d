#pragma once

#include <tarn/nc/stream/NCStream.h>

namespace Tarn {

/// The events of a plain toolpath: the motion of one operation, without sections, contexts or tools.
///
/// A toolpath is `onOpen`, its moves and other events, then `onClose`. Positions are absolute, and each move starts
/// where the one before it ended. A move comes with a feedrate, or without one to leave the feed to the consumer.
///
/// Every event answers true to ask for more and false to stop: a producer stops at the first false, and a filter
/// passes it back. Texts and references are valid only during the call. No stream owns the one that it calls, and a
/// chain is used by one thread at a time.
class TARN_API ToolpathStream {
 public:
  using Movement = NCStream::Movement;

  /// The narrow text parameter that sets the cutter's side for the moves after it: "left", "right" or "center".
  static constexpr const char* RADIUS_COMPENSATION_PARAMETER = TARN_PRIMARY_ROOT "nc/parameter/radius-compensation";
  /// The narrow text parameter that tells whether the moves after it are a turning canned cycle: "True" or "False".
  static constexpr const char* CANNED_CYCLE_PATH_PARAMETER = TARN_PRIMARY_ROOT "nc/parameter/turn-canned-cycle-path";

  // Hosts compile against the order of the virtual functions below. It does not change.

  virtual ~ToolpathStream() = default;

  virtual bool onOpen() = 0;

  /// The toolpath entity from which the following events come. Answers false unless overridden.
  virtual bool onToolpathEntityIndex(const ToolpathEntityIndex& /*index*/) { return false; }

  /// How far the producer has come. Filters pass the numbers on without reading them.
  ///
  /// A kernel session overrides only `KernelStream::onProgress(const Progress&)`, which hides this one by name. That
  /// is how the session is meant to be written, so a host's g++ is not to warn about it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
  virtual bool onProgress(std::uint64_t /*done*/, std::uint64_t /*total*/) { return true; }
#pragma GCC diagnostic pop

  virtual bool onToolChange() = 0;

  /// The next move does not continue from the point reached; no motion between the two is implied.
  virtual bool onBreak() = 0;

  /// In seconds.
  virtual bool onDwell(double time) = 0;
  virtual bool onSpindleSpeed(double /*speed*/) { return true; }

  virtual bool onLinearMove(const Vector3D& end, double feedrate, Movement movement) = 0;
  virtual bool onLinearMove(const Vector3D& end, Movement movement) = 0;
  /// A move to a point at height 0.
  bool onLinearMove(const Vector2D& end, Movement movement) {
    return onLinearMove(Vector3D::getFromVector(end), movement);
  }

  /// Arcs turn counter-clockwise, seen from the tip of the normal: a clockwise one comes with the normal reversed.
  virtual bool onCircularMove(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                              Movement movement) = 0;
  virtual bool onCircularMove(const Vector3D& center, const Vector3D& end, const Vector3D& normal,
                              Movement movement) = 0;

  /// With the tool's full orientation at the end. Both answer false unless overridden.
  virtual bool onLinear5DMove(const Vector3D& /*end*/, const Vector3D& /*zAxis*/, const Vector3D& /*xAxis*/,
                              const Vector3D& /*contactNormal*/, double /*feedrate*/, Movement /*movement*/) {
    return false;
  }
  virtual bool onLinear5DMove(const Vector3D& /*end*/, const Vector3D& /*zAxis*/, const Vector3D& /*xAxis*/,
                              const Vector3D& /*contactNormal*/, Movement /*movement*/) {
    return false;
  }

  /// With the tool axis at the end.
  virtual bool onLinear5DMove(const Vector3D& end, const Vector3D& toolAxis, double feedrate, Movement movement) = 0;
  virtual bool onLinear5DMove(const Vector3D& end, const Vector3D& toolAxis, Movement movement) = 0;

  /// Moves that deposit material. They are accepted and ignored unless overridden.
  /// The extrusion is where the extruder stands at the end of the move, as NCStream::onLinearExtrude has it.
  virtual bool onLinearExtrude(const Vector3D& /*end*/, double /*feedrate*/, double /*extrusion*/) { return true; }
  virtual bool onCircularExtrude(const Vector3D& /*center*/, const Vector3D& /*end*/, const Vector3D& /*normal*/,
                                 double /*feedrate*/, double /*extrusion*/) {
    return true;
  }

  /// These belong to the point that the last move reached, and need a move before them.
  virtual bool onToolAxis(const Vector3D& /*direction*/) { return true; }
  virtual bool onContactNormal(const Vector3D& /*direction*/) { return true; }
  virtual bool onMarking(const NCStream::MarkingFlags& /*flags*/) { return true; }

  /// The machine's axes, and one position of all of them in that order.
  virtual bool onMachineAxisOrdering(const AxisOrdering& /*ordering*/) { return true; }
  virtual bool onMachineAxisValues(const AxisValues& /*values*/) { return true; }

  /// A cycle or a marker, named by a URI.
  virtual bool onGroup(const char* /*uri*/) { return true; }
  virtual bool onGroupEnd() { return true; }

  virtual bool onParameter(const char* /*name*/, const Point3D& /*value*/) { return true; }
  virtual bool onParameter(const char* /*name*/, int /*value*/) { return true; }
  virtual bool onParameter(const char* /*name*/, double /*value*/) { return true; }
  virtual bool onParameter(const char* /*name*/, const char* /*value*/) { return true; }
  virtual bool onParameter(const char* /*name*/, const wchar_t* /*value*/) { return true; }

  /// An NCStream::Command.
  virtual bool onCommand(unsigned /*command*/) { return true; }

  /// Around a stretch of the path that the CAM kernel marks as expanded.
  virtual bool onExpandOpen() { return true; }
  virtual bool onExpandClose() { return true; }

  virtual bool onTurnGroup(const char* /*uri*/) { return true; }
  virtual bool onTurnGroupEnd() { return true; }

  virtual bool onClose() = 0;
};

}  // namespace Tarn
