#pragma once

#include <tarn/nc/stream/NamespaceRoots.h>
#include <tarn/nc/values/ToolpathEntityIndex.h>
#include <tarn/utils/math/Vector3D.h>
#include <tarn/utils/text/Messages.h>

#include <cstdint>
#include <string>

namespace Tarn {

class AxisOrdering;
class AxisValues;
class NCContext;
class NCTool;
class TaggedFrame;

/// The events of an NC program. Readers and tables call them, writers and analysers implement them, filters do both.
///
/// A program is `onOpen`; for each section `onContext`, `onTool`, `onSection`, its moves and other events and
/// `onSectionEnd`; then `onClose`. Positions are absolute, in the unit and frame of the section's context, and each
/// move starts where the one before it ended.
///
/// Every event answers true to ask for more and false to stop: a producer stops at the first false, and a filter
/// passes it back. Texts, arrays and references are valid only during the call. No stream owns the one that it calls,
/// and a chain is used by one thread at a time.
class TARN_API NCStream {
 public:
  /// What a move is for. It travels in the move's flags.
  enum Movement : std::uint32_t {
    MOVEMENT_RAPID = 0,
    MOVEMENT_LEAD_IN = 1,
    MOVEMENT_CUTTING = 2,
    MOVEMENT_LEAD_OUT = 3,
    MOVEMENT_TRANSITION = 4,
    MOVEMENT_DIRECT = 5,
    MOVEMENT_HELIX_RAMP = 6,
    MOVEMENT_PROFILE_RAMP = 7,
    MOVEMENT_ZIGZAG_RAMP = 8,
    MOVEMENT_RAMP = 9,
    MOVEMENT_PLUNGE = 10,
    MOVEMENT_PREDRILL = 11,
    MOVEMENT_EXTENDED = 12,
    MOVEMENT_REDUCED = 13,
    MOVEMENT_FINISH_CUTTING = 14,
    MOVEMENT_HIGH_FEED = 15,
    MOVEMENT_DEPOSITING = 16,
    MOVEMENT_CONNECTION = 17,
    MOVEMENT_DRILL_BREAKTHROUGH = 18,
    MOVEMENT_GUN_DRILL_POSITIONING = 19,
    MOVEMENT_GUIDED_LEAD = 20,
    MOVEMENT_GUIDED_RAPID = 21,
  };
  static constexpr unsigned NUMBER_OF_MOVEMENTS = MOVEMENT_GUIDED_RAPID + 1;

  static constexpr unsigned MOVEMENT_GROUP_CUTTING = 1;
  static constexpr unsigned MOVEMENT_GROUP_NONCUTTING = 2;
  static constexpr unsigned MOVEMENT_GROUP_RAMP = 4;
  static constexpr unsigned MOVEMENT_GROUP_RAPID = 8;

  // The flags of a move or dwell. Filters pass on the bits that they do not know.
  static constexpr unsigned FLAG_START_CUTTING = 0x1;
  static constexpr unsigned FLAG_END_CUTTING = 0x2;
  /// The point was made by a filter that broke a curve into lines.
  static constexpr unsigned FLAG_INTERPOLATED = 0x8;
  /// The position of a five-axis move is a machine position already.
  static constexpr unsigned FLAG_MACHINE_COORDINATES = 0x10;
  /// The second vector of a five-axis move is a direction, also in a program of rotary angles.
  static constexpr unsigned FLAG_ABSOLUTE_DIRECTION = 0x20;
  static constexpr unsigned FLAG_COMPENSATION_LEFT = 0x80;
  static constexpr unsigned FLAG_COMPENSATION_RIGHT = 0x100;
  /// The time of a dwell is counted in spindle revolutions.
  static constexpr unsigned FLAG_DWELL_REVOLUTIONS = 0x8000;
  /// The move does not continue from the point before it; no motion between the two is implied.
  static constexpr unsigned FLAG_BREAK = 0x4000000;
  static constexpr unsigned COMPENSATION_FLAGS = FLAG_COMPENSATION_LEFT | FLAG_COMPENSATION_RIGHT;
  /// The low four bits of the movement lie in bits 16 to 19, its fifth in bit 2.
  static constexpr unsigned MOVEMENT_FLAGS = 0xF0004;

  /// Codes without a name travel like the others.
  enum Command : std::uint32_t {
    INVALID = 0,
    STOP = 1,
    OPTIONAL_STOP = 2,
    END = 3,
    SPINDLE_CLOCKWISE = 4,
    SPINDLE_COUNTERCLOCKWISE = 5,
    START_SPINDLE = 6,
    STOP_SPINDLE = 7,
    ORIENTATE_SPINDLE = 8,
    LOAD_TOOL = 9,
    COOLANT_ON = 10,
    COOLANT_OFF = 11,
    ACTIVATE_SPEED_FEED_SYNCHRONIZATION = 12,
    DEACTIVATE_SPEED_FEED_SYNCHRONIZATION = 13,
    LOCK_MULTI_AXIS = 14,
    UNLOCK_MULTI_AXIS = 15,
    EXACT_STOP = 16,
    START_CHIP_TRANSPORT = 17,
    STOP_CHIP_TRANSPORT = 18,
    OPEN_DOOR = 19,
    CLOSE_DOOR = 20,
    BREAK_CONTROL = 21,
    TOOL_MEASURE = 22,
    CALIBRATE = 23,
    VERIFY = 24,
    CLEAN = 25,
    ALARM = 26,
    ALERT = 27,
    CHANGE_PALLET = 28,
    POWER_ON = 29,
    POWER_OFF = 30,
    MAIN_CHUCK_OPEN = 31,
    MAIN_CHUCK_CLOSE = 32,
    SECONDARY_CHUCK_OPEN = 33,
    SECONDARY_CHUCK_CLOSE = 34,
    ACTIVATE_SECONDARY_SPINDLE_SYNCHRONIZATION = 35,
    DEACTIVATE_SECONDARY_SPINDLE_SYNCHRONIZATION = 36,
    SYNC_CHANNELS = 37,
    PROBE_ON = 38,
    PROBE_OFF = 39,
    LIVE_ALIGNMENT = 47,
  };

  /// The physical kind of a numeric parameter.
  enum ParameterKind : std::uint32_t {
    KIND_NONE = 0,
    KIND_UNITLESS = 1,
    KIND_SPATIAL = 2,
    KIND_ANGULAR = 3,
    KIND_TIME = 4,
    KIND_POWER = 5,
    KIND_WEIGHT = 6,
    KIND_AREA = 7,
    KIND_VOLUME = 8,
    KIND_FLOW_RATE = 9,
    KIND_PRESSURE = 12,  ///< the CAM kernel also sends currents and voltages as this
  };

  /// The side of the path on which the cutter runs.
  enum Compensation : std::uint32_t {
    RADIUS_COMPENSATION_OFF = 0,
    RADIUS_COMPENSATION_LEFT = 1,
    RADIUS_COMPENSATION_RIGHT = 2,
  };

  enum CoolantLevel : std::uint32_t { COOLANT_LEVEL_DEFAULT = 0, COOLANT_LEVEL_LOW = 1, COOLANT_LEVEL_HIGH = 2 };

  enum TurnGroupType : std::uint32_t { TURN_GROUP_NONE = 0, TURN_GROUP_TNR = 1, TURN_GROUP_CANNED_ROUGH = 2 };

  /// What a toolpath says about the point that it has reached.
  enum MarkingFlags : std::uint32_t {
    MARKING_NONE = 0,
    MARKING_SELECT = 1,  ///< asks a selection filter for the moves that it holds
  };

  static constexpr Message DEFAULT_NAMESPACE = TARN_PRIMARY_ROOT "nc";
  static constexpr Message DEFAULT_CYCLE_NAMESPACE = TARN_PRIMARY_ROOT "nc/cycle";
  static constexpr Message DEFAULT_PARAMETER_NAMESPACE = TARN_PRIMARY_ROOT "nc/parameter";

  static constexpr bool isMovement(unsigned value) { return value < NUMBER_OF_MOVEMENTS; }

  /// From 0 to 31: flags from a file may hold a value that is no movement.
  static constexpr Movement getMovement(unsigned flags) {
    return static_cast<Movement>(((flags >> 16) & 15) | ((flags & 4) << 2));
  }
  static constexpr unsigned getMovementFlags(Movement movement) {
    return ((movement & 15) << 16) | ((movement >> 2) & 4);
  }

  /// "rapid", "lead_in" and so on; empty for a value that is no movement.
  static const char* getMovementId(unsigned movement);

  /// The MOVEMENT_GROUP bits. Expects a movement; any other value is in no group.
  static unsigned getMovementGroup(unsigned movement);
  static bool isCuttingMovement(unsigned movement) { return getMovementGroup(movement) & MOVEMENT_GROUP_CUTTING; }
  static bool isProcessMovement(unsigned movement) { return isCuttingMovement(movement); }

  /// Both sides at once read as off.
  static constexpr Compensation getRadiusCompensation(unsigned flags) {
    switch (flags & COMPENSATION_FLAGS) {
      case FLAG_COMPENSATION_LEFT: return RADIUS_COMPENSATION_LEFT;
      case FLAG_COMPENSATION_RIGHT: return RADIUS_COMPENSATION_RIGHT;
      default: return RADIUS_COMPENSATION_OFF;
    }
  }
  static constexpr unsigned getRadiusCompensationFlags(Compensation compensation) {
    switch (compensation) {
      case RADIUS_COMPENSATION_LEFT: return FLAG_COMPENSATION_LEFT;
      case RADIUS_COMPENSATION_RIGHT: return FLAG_COMPENSATION_RIGHT;
      default: return 0;
    }
  }

  /// The flags of one piece of a move that was split: only the first starts cutting or follows a break, and only the
  /// last ends cutting.
  static constexpr unsigned getPieceFlags(unsigned flags, bool first, bool last) {
    return flags & ~(first ? 0 : FLAG_START_CUTTING | FLAG_BREAK) & ~(last ? 0 : FLAG_END_CUTTING);
  }

  /// The command that undoes this one, or INVALID. The spindle commands have no opposite.
  static Command getOppositeCommand(Command command);

  /// The URI of `onTurnGroup` for a kind of turning group; empty for any other value.
  static const char* getTurnGroupUri(TurnGroupType type);

  /// Rewrites the alternate root at the start of `uri` to the primary one. Answers whether it did.
  static bool remapNamespace(std::string& uri);

  /// What follows "nc/parameter/", "nc/cycle/" or "nc/" under either root, or else all of `uri`. Points into `uri`.
  static const char* stripNamespace(const char* uri);

  // Hosts compile against the order of the virtual functions below. It does not change.

  virtual ~NCStream() = default;

  /// A text that a writer copies unchanged into its output.
  virtual bool passThrough(const wchar_t* text) = 0;
  virtual bool passThrough(const char* text) = 0;

  virtual bool onComment(const wchar_t* text) = 0;
  virtual bool onComment(const char* text) = 0;

  virtual bool onCommand(Command command) = 0;

  /// The toolpath entity from which the following events come. Answers false unless overridden.
  virtual bool onToolpathEntityIndex(const ToolpathEntityIndex& index);

  /// A command number that only a particular machine knows.
  virtual bool onMachineCommand(unsigned command) = 0;

  virtual bool onCoolant(unsigned coolant, CoolantLevel level) = 0;
  virtual bool onSpindleSpeed(double speed) = 0;

  /// Switches cutter radius compensation on or off, and chooses its side.
  virtual bool onRadiusCompensationMode(bool enable) = 0;
  virtual bool onRadiusCompensation(Compensation compensation) = 0;

  /// The start of a program.
  virtual bool onOpen() = 0;

  virtual bool onParameter(const char* name, const Point3D& value) = 0;

  /// Unless overridden, arrives as two events on this stream: the integer parameter "kind", then the number.
  virtual bool onParameter(const char* name, double value, ParameterKind kind);
  virtual bool onParameter(const char* name, double value) = 0;
  virtual bool onParameter(const char* name, int value) = 0;
  virtual bool onParameter(const char* name, const wchar_t* value) = 0;
  virtual bool onParameter(const char* name, const char* value) = 0;

  /// The box of the stock.
  virtual bool onStock(const Vector3D& corner, const Vector3D& oppositeCorner) = 0;

  /// The context and the tool of the section that follows.
  virtual bool onContext(const NCContext& context) = 0;
  virtual bool onTool(const NCTool& tool) = 0;
  virtual bool onToolChange() = 0;
  virtual bool onSection() = 0;

  /// A cycle or a marker, named by a URI. Groups lie inside a section and do not nest.
  virtual bool onGroup(const char* uri) = 0;
  virtual bool onTurnGroup(const char* uri) = 0;
  virtual bool onGroupEnd() = 0;
  virtual bool onTurnGroupEnd() = 0;
  virtual bool onSectionEnd() = 0;

  /// In seconds, or in spindle revolutions with FLAG_DWELL_REVOLUTIONS.
  virtual bool onDwell(double time, unsigned flags) = 0;

  virtual bool onRapid(const Vector3D& end, unsigned flags) = 0;

  /// With the tool's full orientation. Unless overridden, arrives as the form below with the Z axis alone.
  virtual bool onRapid5D(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis,
                         const Vector3D& contactNormal, unsigned flags);
  virtual bool onRapid5D(const Vector3D& end, const Vector3D& direction, unsigned flags) = 0;

  virtual bool onLinear(const Vector3D& end, double feedrate, unsigned flags) = 0;

  /// With the tool's full orientation. Unless overridden, arrives as the form below with the Z axis alone.
  virtual bool onLinear5D(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis,
                          const Vector3D& contactNormal, double feedrate, unsigned flags);
  virtual bool onLinear5D(const Vector3D& end, const Vector3D& direction, double feedrate, unsigned flags) = 0;

  /// A feed move that deposits material. Its extrusion, as that of every extrusion move, is where the extruder stands
  /// at the end of the move, not what the move lays: a move lays the difference from the extrusion of the extrusion
  /// move before it (0 before the first), evenly along its path, and one that ends lower draws material back. Every
  /// stage of the library reads, writes, joins and splits extrusions in this sense.
  virtual bool onLinearExtrude(const Vector3D& end, double feedrate, double extrusion) = 0;

  /// Arcs turn about the normal, seen from its tip. An end at another height along it makes a helix.
  virtual bool onCWArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                       unsigned flags) = 0;
  virtual bool onCCWArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                        unsigned flags) = 0;

  /// The sweep is in radians and may exceed a turn; a negative one turns clockwise.
  virtual bool onCircular(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double sweep,
                          double feedrate, unsigned flags) = 0;

  virtual bool onCWArcExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                              double extrusion, unsigned flags) = 0;
  virtual bool onCCWArcExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                               double extrusion, unsigned flags) = 0;
  virtual bool onCircularExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double sweep,
                                 double feedrate, double extrusion, unsigned flags) = 0;

  /// One full turn.
  virtual bool onCWCircle(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                          unsigned flags) = 0;
  virtual bool onCCWCircle(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                           unsigned flags) = 0;

  /// Curves by way of two points: a spline passes through them, a Bézier curve is steered by them.
  virtual bool onSpline(const Vector3D& first, const Vector3D& second, const Vector3D& end, double feedrate,
                        unsigned flags) = 0;
  virtual bool onBezier(const Vector3D& first, const Vector3D& second, const Vector3D& end, double feedrate,
                        unsigned flags) = 0;

  /// Ends at its last control point.
  virtual bool onNURBS(const Vector3D* points, unsigned numberOfPoints, const double* knots, unsigned numberOfKnots,
                       double feedrate, unsigned flags) = 0;

  virtual bool onSkip() = 0;

  /// The source line of the events that follow.
  virtual bool onLineNumber(unsigned line) = 0;

  /// The machine's axes, and one position of all of them in that order.
  virtual bool onMachineAxisOrdering(const AxisOrdering& ordering) = 0;
  virtual bool onMachineAxisValues(const AxisValues& values) = 0;

  virtual bool onFrame(const TaggedFrame& frame) = 0;

  /// The end of a program.
  virtual bool onClose() = 0;
};

}  // namespace Tarn
