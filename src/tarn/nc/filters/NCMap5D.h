#pragma once

#include <tarn/nc/filters/ConfigurableNCTransform5D.h>
#include <tarn/nc/stream/FilterNCStream.h>
#include <tarn/nc/stream/NCMoveStream.h>
#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/values/NCContext.h>

namespace Tarn {

/// Turns a program written in rotary angles into the positions and tool directions of a machine.
///
/// The second vector of an incoming five-axis move holds A, B and C in degrees. The move leaves in equal steps of less
/// than a degree, the inner ones with FLAG_INTERPOLATED. There are no steps when the angles before it are unknown: at
/// the very start of a program, after a change of plane or tool axis, and after an absolute direction.
///
/// From the first five-axis move on, three-axis moves and arcs keep the last angles and are mapped too, until a section
/// changes to a tilted plane. With FLAG_MACHINE_COORDINATES a position is taken as it is. An absolute direction is
/// accepted only with that flag, and so are the three-axis moves and arcs that inherit it from a five-axis move. A
/// section that changes to another plane about Z, or another tool axis, leaves the machine where it stands: its
/// three-axis moves and arcs are placed at the angles of the last five-axis move, as within a section (and refused
/// under an absolute direction without FLAG_MACHINE_COORDINATES), and only its first five-axis move goes to its angles
/// as they come, in one step. A position of the part never leaves as a machine position. Angles that are not finite,
/// or that take more steps than `Helix::MAXIMUM_SEGMENTS` (a turn of about 2^20 degrees), are refused before a step
/// is sent.
///
/// Four-vector moves, extrusions, splines, Bézier curves and NURBS are NOT mapped: they pass unchanged.
///
/// Three integer parameters under the primary namespace root steer the filter, and are passed on:
/// - "nc/remap-tool" takes the length of the last tool now, rather than at the next section.
/// - "nc/choose-shorter-angular-sweep" is `setChooseClosestAngle`.
/// - "nc/reset-rotational-axis" unwinds A, B or C: into [0, 360) for 0, 1 or 2, into [-180, 180] for 4, 5 or 6.
class TARN_API NCMap5D : public NCMoveStream<FilterNCStream> {
 public:
  NCMap5D() = default;
  explicit NCMap5D(NCStream* next) : NCMoveStream(next) {}

  /// Each context sets the machine's tool axis to Z, and each section its tool length to that of tool and holder.
  const ConfigurableNCTransform5D& getMachineConfiguration5D() const { return m_machine; }
  void setMachineConfiguration5D(const ConfigurableNCTransform5D& machine) { m_machine = machine; }

  /// Whether an axis takes the shorter way round: from 350 to 10 it then turns by 20 degrees, not by -340.
  bool getChooseClosestAngle() const { return m_chooseClosestAngle; }
  void setChooseClosestAngle(bool choose) { m_chooseClosestAngle = choose; }

  /// Whether three-axis moves and arcs are being mapped.
  bool is5DContext() const { return m_fiveAxisMode; }

  /// Where the axes go from `previous` when the program asks for `wanted`.
  Vector3D getMappedAngles(const Vector3D& previous, const Vector3D& wanted) const;

  using FilterNCStream::onParameter;

  bool onOpen() override;
  bool onParameter(const char* name, int value) override;
  bool onContext(const NCContext& context) override;
  bool onTool(const NCTool& tool) override;
  bool onToolChange() override;
  /// Sends a default context first if the program has had none.
  bool onSection() override;
  bool onDwell(double time, unsigned flags) override;

 protected:
  bool onMove(const NCMove& move) override;

 private:
  /// An inherited move is a three-axis move that takes the angles or the direction of the last five-axis move.
  bool mapFiveAxis(const NCMove& move, bool inherited = false);
  bool mapThreeAxis(const NCMove& move);
  bool mapCircular(const NCMove& move);
  bool forward(const NCMove& move);
  /// `positionAsGiven` for a machine position.
  bool sendSteps(const NCMove& move, const Vector3D& angles, unsigned count, bool positionAsGiven);
  /// The second vector that a five-axis move arrives at: angles, or an absolute direction.
  Vector3D getTarget(const NCMove& move) const;
  /// The largest turn of any axis on the way to `angles`.
  double getSweep(const Vector3D& angles) const;
  bool resetRotationalAxis(unsigned code);
  void updateToolLength();

  ConfigurableNCTransform5D m_machine;
  bool m_chooseClosestAngle = false;

  bool m_contextReceived = false;
  NCContext m_previousContext;
  NCContext m_context;
  NCTool m_tool;

  bool m_firstMove = false;
  bool m_fiveAxisMode = false;
  Vector3D m_machinePosition;
  Vector3D m_partPosition;
  Vector3D m_angles;  // or a direction, while m_absoluteDirection is set
  bool m_absoluteDirection = false;
  /// A change of plane or tool axis came after the last five-axis move of the program.
  bool m_anglesUnsettled = false;
};

}  // namespace Tarn
