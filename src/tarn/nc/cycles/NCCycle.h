#pragma once

#include <tarn/nc/stream/NCStream.h>
#include <tarn/nc/tool/NCTool.h>
#include <tarn/utils/SafePointer.h>

#include <string>
#include <vector>

namespace Tarn {

class Variant;

/// Writes canned cycles into a stream, either as cycles or as the moves that they stand for.
///
/// The `generate…` operations keep a cycle whole: a group that holds its parameters and one point for each hole. The
/// `on…` operations expand it into rapids, feed moves, dwells and spindle commands.
///
/// Heights are coordinates along the cycle's axis. The tool travels between holes at `clearance`, rapids down to
/// `retract` and feeds from there; the material begins at `stock` and the hole ends `depth` below that.
///
/// The generator follows the tool's position, which is unknown until it is set or a move is written. Every operation
/// stops with false at the first event that the target refuses, and throws NullPointerException without a target.
class TARN_API NCCycle {
 public:
  /// The cycles that the library knows by name. CYCLE_FINE_BORING is "nc/cycle/fine-boring" under the primary root.
  enum Cycle : std::uint32_t {
    CYCLE_NONE = 0,
    CYCLE_DRILLING = 1,
    CYCLE_COUNTER_BORING = 2,
    CYCLE_CHIP_BREAKING = 3,
    CYCLE_DEEP_DRILLING = 4,
    CYCLE_BREAK_THROUGH_DRILLING = 5,
    CYCLE_GUN_DRILLING = 6,
    CYCLE_TAPPING = 7,
    CYCLE_LEFT_TAPPING = 8,
    CYCLE_RIGHT_TAPPING = 9,
    CYCLE_TAPPING_WITH_CHIP_BREAKING = 10,
    CYCLE_LEFT_TAPPING_WITH_CHIP_BREAKING = 11,
    CYCLE_RIGHT_TAPPING_WITH_CHIP_BREAKING = 12,
    CYCLE_REAMING = 13,
    CYCLE_BORING = 14,
    CYCLE_STOP_BORING = 15,
    CYCLE_FINE_BORING = 16,
    CYCLE_BACK_BORING = 17,
    CYCLE_CIRCULAR_POCKET_MILLING = 18,
    CYCLE_RECTANGULAR_POCKET_MILLING = 19,
    CYCLE_SLOT_MILLING = 20,
    CYCLE_CIRCULAR_SLOT_MILLING = 21,
    CYCLE_BORE_MILLING = 22,
    CYCLE_THREAD_MILLING = 23,
    CYCLE_LEFT_THREAD_MILLING = 24,
    CYCLE_CUSTOM = 25,
    CYCLE_PROBE = 26,
    CYCLE_PROBING_X = 27,
    CYCLE_PROBING_Y = 28,
    CYCLE_PROBING_Z = 29,
    CYCLE_PROBING_X_CHANNEL = 30,
    CYCLE_PROBING_X_CHANNEL_NOT_SYMMETRIC = 31,
    CYCLE_PROBING_X_CHANNEL_WITH_ISLAND = 32,
    CYCLE_PROBING_X_WALL = 33,
    CYCLE_PROBING_X_WALL_NOT_SYMMETRIC = 34,
    CYCLE_PROBING_Y_CHANNEL = 35,
    CYCLE_PROBING_Y_CHANNEL_NOT_SYMMETRIC = 36,
    CYCLE_PROBING_Y_CHANNEL_WITH_ISLAND = 37,
    CYCLE_PROBING_Y_WALL = 38,
    CYCLE_PROBING_Y_WALL_NOT_SYMMETRIC = 39,
    CYCLE_PROBING_XY_INNER_CORNER = 40,
    CYCLE_PROBING_XY_OUTER_CORNER = 41,
    CYCLE_PROBING_XY_CIRCULAR_HOLE = 42,
    CYCLE_PROBING_XY_CIRCULAR_HOLE_WITH_ISLAND = 43,
    CYCLE_PROBING_XY_CIRCULAR_BOSS = 44,
    CYCLE_PROBING_XY_CIRCULAR_PARTIAL_HOLE = 45,
    CYCLE_PROBING_XY_CIRCULAR_PARTIAL_BOSS = 46,
    CYCLE_PROBING_XY_CIRCULAR_PARTIAL_HOLE_WITH_ISLAND = 47,
    CYCLE_PROBING_XY_CIRCULAR_HOLE_WITH_Z = 48,
    CYCLE_PROBING_XY_CIRCULAR_HOLE_ISLAND_WITH_Z = 49,
    CYCLE_PROBING_XY_CIRCULAR_BOSS_WITH_Z = 50,
    CYCLE_PROBING_XY_PCD_HOLE = 51,
    CYCLE_PROBING_XY_PCD_HOLE_WITH_ISLAND = 52,
    CYCLE_PROBING_XY_PCD_BOSS = 53,
    CYCLE_PROBING_XY_RECTANGULAR_HOLE = 54,
    CYCLE_PROBING_XY_RECTANGULAR_HOLE_WITH_ISLAND = 55,
    CYCLE_PROBING_XY_RECTANGULAR_BOSS = 56,
    CYCLE_PROBING_XY_RECTANGULAR_HOLE_WITH_Z = 57,
    CYCLE_PROBING_XY_RECTANGULAR_HOLE_ISLAND_WITH_Z = 58,
    CYCLE_PROBING_XY_RECTANGULAR_BOSS_WITH_Z = 59,
    CYCLE_PROBING_XYZ_CORNER = 60,
    CYCLE_PROBING_X_PLANE_ANGLE = 61,
    CYCLE_PROBING_Y_PLANE_ANGLE = 62,
    CYCLE_INSPECT = 63,
    CYCLE_THREAD_TURNING = 64,
    CYCLE_STOCK_TRANSFER = 65,
    CYCLE_SECONDARY_SPINDLE_GRAB = 66,
    CYCLE_SECONDARY_SPINDLE_PULL = 67,
    CYCLE_SECONDARY_SPINDLE_RETURN = 68,
    CYCLE_TURNING_TNR = 69,
    CYCLE_TURNING_CANNED_ROUGH = 70,
    CYCLE_TOOL_CALL = 71,
  };

  /// Why an expansion gave up.
  enum ErrorCode : std::uint32_t {
    ERROR_CANNOT_EXPAND = 0,
    ERROR_NOT_FOR_TURNING = 1,
    ERROR_BAD_PITCH = 2,
    ERROR_BAD_STEPOVER = 3,
    /// A depth step or a peck that is not positive, or pecks that never reach the bottom.
    ERROR_BAD_STEPDOWN = 4,
    ERROR_BAD_DIAMETER = 5,
    ERROR_TOO_MANY_TURNS = 7,
    /// The tool leaves no room: a bore or a pocket narrower than the tool, or a thread no wider than it.
    ERROR_BAD_RADIUS = 8,
  };

  /// The host's to derive from. The generator holds a pointer to one and never calls it.
  class ErrorListener {
   public:
    virtual ~ErrorListener() = default;
  };

  /// Climb milling turns counter-clockwise about the cycle's axis.
  enum Direction : std::uint32_t { DIRECTION_CLIMB = 0, DIRECTION_CONVENTIONAL = 1 };
  enum Orientation : std::uint32_t { ORIENTATION_LEFT = 0, ORIENTATION_RIGHT = 1 };

  /// Who takes the tool radius off a milled bore or thread.
  enum Compensation : std::uint32_t {
    COMPENSATION_COMPUTER = 0,      ///< the generator
    COMPENSATION_CONTROL = 1,       ///< the control: the path is the contour, and carries a side
    COMPENSATION_WEAR = 2,          ///< the generator, but the path carries a side too
    COMPENSATION_INVERSE_WEAR = 3,  ///< the same, with the other side
  };

  /// In the flags of an expansion: end at the height where the tool stood before, not at the clearance height, but
  /// never below the retract height. It has no effect along a point's own tool axis, or when the start is unknown.
  static constexpr unsigned FLAG_RETURN_TO_START = 0x10000000;
  /// In the flags of a milling cycle: cut the last pass twice.
  static constexpr unsigned FLAG_REPEAT_PASS = 0x1;
  /// On the move that takes a pecking tool back down into its hole.
  static constexpr unsigned FLAG_REAPPROACH = 0x8000000;

  // The options of onBoringImpl and onPeckingImpl.
  /// Leave at feed, up to the retract height. Pecking does so only when it is synchronised.
  static constexpr unsigned OPTION_FEED_OUT = 0x01;
  /// Stop the spindle at the bottom, and start it again outside. Pecking writes only the start, at the bottom.
  static constexpr unsigned OPTION_STOP_SPINDLE = 0x02;
  /// Orientate the spindle and move off the wall before leaving. Pecking ignores it.
  static constexpr unsigned OPTION_SHIFT = 0x04;
  /// Tie the feed to the spindle, on the way out too.
  static constexpr unsigned OPTION_SYNCHRONIZED = 0x08;
  /// Turn this way into the material, and the other way out of it.
  static constexpr unsigned OPTION_LEFT_HAND = 0x10;
  static constexpr unsigned OPTION_RIGHT_HAND = 0x20;

  /// One hole of a cycle as it travels on a stream.
  struct Point {
    Vector3D position;
    Vector3D axis;
    bool hasAxis = false;
    unsigned flags = 0;
  };

  /// One parameter of a cycle as it travels on a stream. `type` says which value counts.
  struct Parameter {
    enum Type : std::uint32_t { TYPE_NONE = 0, TYPE_INTEGER = 1, TYPE_REAL = 2, TYPE_TEXT = 3, TYPE_POINT = 4 };

    std::string name;
    Type type = TYPE_NONE;
    int integer = 0;
    double real = 0;
    std::string text;
    Point3D point;
  };

  /// Everything that a drilling or milling cycle can use. Each cycle reads only the fields that its operation takes.
  struct DrillCycleProperties {
    Vector3D position;
    Cycle cycle = CYCLE_NONE;
    double clearance = 0;
    double retract = 0;
    double stock = 0;
    double depth = 0;
    double diameter = 0;
    double pitch = 0;
    double feedrate = 0;
    double plungeFeedrate = 0;
    double retractFeedrate = 0;
    double backBoreDistance = 0;
    double dwell = 0;
    double dwellTop = 0;
    double shift = 0;
    double shiftOrientation = 0;
    double incrementalDepth = 0;
    double incrementalDepthReduction = 0;
    double minimumIncrementalDepth = 0;
    double accumulatedDepth = 0;
    double chipBreakDistance = 0;
    unsigned numberOfSteps = 1;
    double stepover = 0;
    Direction direction = DIRECTION_CLIMB;
    Orientation orientation = ORIENTATION_RIGHT;
    Compensation compensation = COMPENSATION_COMPUTER;
    bool lastPoint = false;
    unsigned flags = 0;
  };

  /// A feature to measure with a touch probe, which works along Z.
  struct ProbeCycleProperties {
    /// The point above the feature from which the cycle starts. Not owned.
    const Vector3D* position = nullptr;
    Cycle cycle = CYCLE_NONE;
    double feedrate = 0;
    double probeDiameter = 0;
    /// The safe height, and the one at which the probe passes over an island, a boss or a wall.
    double clearance = 0;
    double featureClearance = 0;
    /// How far below its start the probe touches.
    double depth = 0;
    /// From how far off the probe moves towards a contact.
    double approachDistance = 0;
    /// Between two touches of one wall. A corner has one touch for each wall unless this is positive.
    double touchSpacing = 0;
    /// In radians.
    double planeAngle = 0;
    /// Of the first feature on a pitch circle, in degrees.
    double pcdStartAngle = 0;
    /// The width, thickness or diameter of the feature, or the diameter of the pitch circle.
    double sizeX = 0;
    /// The other side of a rectangle, or the diameter of each feature on a pitch circle.
    double sizeY = 0;
    /// Of the three touches of a partial circle, in radians.
    double angle1 = 0;
    double angle2 = 0;
    double angle3 = 0;
    /// Of a pitch circle: none at 0 or below. More than `Helix::MAXIMUM_SEGMENTS` are refused.
    int featureCount = 0;
    /// Which way the probe moves. `positiveX` also serves the single-axis and plane-angle cycles along Y.
    bool positiveX = false;
    bool positiveY = false;
  };

  using Holes = std::vector<Vector3D>;

  NCCycle() = default;
  explicit NCCycle(NCStream* target) : m_target(target) {}
  NCCycle(const NCCycle&) = default;
  NCCycle& operator=(const NCCycle&) = default;
  virtual ~NCCycle() = default;

  /// Called just before an expansion answers false for one of these reasons. Does nothing unless overridden.
  virtual void onError(ErrorCode) {}

  // Vocabulary

  /// Takes a URI under either root, or a bare name. CYCLE_NONE for any other text.
  static Cycle getWellKnownCycle(const char* uri);
  static bool isWellKnownCycle(const char* uri) { return getWellKnownCycle(uri) != CYCLE_NONE; }

  /// Whether DrillCycleProperties describe it. Circular pockets, bores and threads count.
  static bool isDrillingCycle(Cycle cycle);
  static bool isCycleWithProbe(Cycle cycle) { return cycle >= CYCLE_PROBE && cycle <= CYCLE_INSPECT; }
  static bool isMacroProbingCycle(Cycle cycle) { return isCycleWithProbe(cycle) && !isInspectionCycle(cycle); }
  static bool isInspectionCycle(Cycle cycle) { return cycle == CYCLE_INSPECT; }
  static bool getWellKnownCycleHasToolpath(Cycle cycle) {
    return cycle < CYCLE_STOCK_TRANSFER || cycle > CYCLE_TOOL_CALL;
  }

  // Settings

  /// Neither is owned.
  void setStream(NCStream* target) { m_target = target; }
  void setErrorListener(ErrorListener* listener) { m_errorListener = listener; }

  NCUnit::Unit getUnit() const { return m_unit; }
  void setUnit(NCUnit::Unit unit) { m_unit = unit; }
  const NCTool& getTool() const { return m_tool; }
  void setTool(const NCTool& tool) { m_tool = tool; }

  /// 0, 1 or 2 for X, Y or Z. A larger value acts as Z.
  unsigned getSpindleAxis() const { return m_spindleAxis; }
  void setSpindleAxis(unsigned axis) { m_spindleAxis = axis; }

  /// On a lathe the drilling cycles work in the plane z = 0, with x as the height.
  bool isTurning() const { return m_turning; }
  void setTurning(bool turning) { m_turning = turning; }

  /// Kept for the caller, who chooses between the two forms.
  bool isExpanding() const { return m_expanding; }
  void setExpanding(bool expanding) { m_expanding = expanding; }

  /// Whether a circular move or a helix is written as one `onCircular` instead of being cut into arcs.
  bool getAllowBigSweeps() const { return m_allowBigSweeps; }
  void setAllowBigSweeps(bool allow) { m_allowBigSweeps = allow; }

  /// Bores and threads take the tool radius off themselves and carry no side, whatever their compensation.
  void setForceComputerCompensation(bool force) { m_forceComputerCompensation = force; }

  bool getSafeRapidMoves() const { return true; }
  /// How far above the bottom a pecking tool stops when it comes back, and how far it backs off by default.
  double getSafeDistance() const { return m_unit == NCUnit::UNIT_MILLIMETERS ? 0.125 : 0.005; }
  double getChipBreakDistance() const { return getSafeDistance(); }

  // Position and axis

  /// Infinite while unknown.
  const Vector3D& getCurrentPosition() const { return m_position; }
  void setCurrentPosition(const Vector3D& position) { m_position = position; }
  bool isCurrentPositionKnown() const { return m_position != Vector3D::getInfinity(); }
  /// Puts the tool over the last hole, if there is one, without writing a move. Answers true.
  bool updateCurrentPosition(const Holes& points, double height, unsigned flags);

  /// The spindle axis, or the last point's own tool axis if the last `onCycle` had points with one.
  const Vector3D& getAxis() const;
  double getAxisCoordinate(const Vector3D& point) const;
  double getCurrentCoordinate() const { return getAxisCoordinate(m_position); }
  /// The point moved along the axis to a height.
  Vector3D getReplacedAxis(const Vector3D& point, double height) const;
  Vector3D getProjected(const Vector3D& point) const { return getReplacedAxis(point, getCurrentCoordinate()); }
  /// The point raised in z by half the product of `a`, `c` and `d`.
  Vector3D getHelicalPosition(const Vector3D& point, double a, double b, double c, double d) const;

  // Moves

  /// A move without flags to where the tool already is, is not written.
  bool onRapid(const Vector3D& end, unsigned flags);
  bool onLinear(const Vector3D& end, double feedrate, unsigned flags);

  bool onCWArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate, unsigned flags);
  bool onCCWArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate, unsigned flags);
  bool onCWCircle(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate, unsigned flags);
  bool onCCWCircle(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                   unsigned flags);

  /// A flat circular move, and a helix, with a signed sweep in radians.
  ///
  /// Unless big sweeps are allowed they are cut into arcs: a circular move from 179° on, a helix above 355°. Then a
  /// move without a movement is marked as cutting, and one that cannot be cut writes nothing and answers false: that is
  /// so for an unknown position, a sweep that is not finite or needs over a million arcs, and an end on the axis.
  bool onCircular(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double sweep, double feedrate,
                  unsigned flags);
  bool onHelical(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double sweep, double feedrate,
                 unsigned flags);
  /// Counter-clockwise, by less than a turn.
  bool onHelical(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate, unsigned flags);

  /// A rapid as a group of legs: up first, then X alone if dx · a exceeds dy · b, or Y alone if it falls short. Neither
  /// reads nor changes the current position.
  bool onDogLegRapid(const Vector3D& start, const Vector3D& end, double a, double b, unsigned flags);

  /// Writes an empty NURBS group for an empty range of parameters. No curve is defined for any other range, so then
  /// nothing is written and the answer is false.
  bool onNURBS(double, double*, double startParameter, double endParameter, double feedrate, unsigned flags);

  /// Writes an int, a double or a narrow text. Answers false for any other value.
  bool onParameter(const char* name, const Variant& value);

  // Cycles kept whole. The flags are not written; a hole equal to the one before it is left out.

  bool generateDrilling(const Holes& points, double clearance, double retract, double stock, double depth,
                        double feedrate, unsigned flags);
  bool generateCounterBoring(const Holes& points, double clearance, double retract, double stock, double depth,
                             double feedrate, double dwell, unsigned flags);
  bool generateBoring(const Holes& points, double clearance, double retract, double stock, double depth,
                      double feedrate, double dwell, unsigned flags);
  bool generateStopBoring(const Holes& points, double clearance, double retract, double stock, double depth,
                          double feedrate, double dwell, unsigned flags);
  bool generateFineBoring(const Holes& points, double clearance, double retract, double stock, double depth,
                          double feedrate, double dwell, double shift, unsigned flags);
  bool generateReaming(const Holes& points, double clearance, double retract, double stock, double depth,
                       double feedrate, unsigned flags);
  bool generateTapping(const Holes& points, double clearance, double retract, double stock, double depth,
                       double feedrate, unsigned flags);
  bool generateLeftTapping(const Holes& points, double clearance, double retract, double stock, double depth,
                           double feedrate, unsigned flags);
  bool generateRightTapping(const Holes& points, double clearance, double retract, double stock, double depth,
                            double feedrate, unsigned flags);
  bool generateChipBreaking(const Holes& points, double clearance, double retract, double stock, double depth,
                            double feedrate, double incrementalDepth, double incrementalDepthReduction,
                            double minimumIncrementalDepth, double accumulationDepth, double dwell, double dwellTop,
                            unsigned flags);
  bool generateDeepDrilling(const Holes& points, double clearance, double retract, double stock, double depth,
                            double feedrate, double incrementalDepth, double incrementalDepthReduction,
                            double minimumIncrementalDepth, double dwell, unsigned flags);

  /// Writes each point as a move at feed 0. Without flags, one where the tool already is, is left out.
  bool generateCyclePoints(const Holes& points, unsigned flags);

  // Cycles expanded

  /// Expands a cycle from its points and named parameters, as a group of the generated form holds them.
  ///
  /// A missing retract height is the clearance and a missing stock height the retract height; the clearance and the
  /// retract height are raised until clearance ≥ retract ≥ stock. A known parameter with a wrong type or value answers
  /// false before anything is written. Most probing cycles, and those that move no tool, write nothing and answer true;
  /// rectangular pockets and slots answer false.
  bool onCycle(Cycle cycle, const std::vector<Point>& points, const std::vector<Parameter>& parameters);
  /// A URI that is not well known is passed on as a group with its parameters. The answer is false if it has points.
  bool onCycle(const char* uri, const std::vector<Point>& points, const std::vector<Parameter>& parameters);

  /// Expands one hole through the operation that belongs to its cycle. A position, an axis or a value that is not
  /// finite gives ERROR_CANNOT_EXPAND before any move, but for the values that milling cycles report by their own
  /// codes.
  bool onDrilling(DrillCycleProperties properties);

  /// Rapids to a height above a hole, rising before and descending after the move across.
  bool onPreliminaryMotion(const Vector3D& position, double height, unsigned flags);

  // The drilling, boring and tapping operations below, and back boring, answer false with ERROR_CANNOT_EXPAND before
  // any move when the position, a height, the depth or any other number they use is not finite, or when the depth puts
  // the bottom above the retract height, so that the tool would feed upwards out of the material: as a control does,
  // whether they are called here or reached through `onCycle`. A depth of 0, with the retract height at or above the
  // stock, is sound.

  /// One feed to the bottom, and out again as the OPTION bits say. `shiftOrientation` is in radians; `uri` is not used.
  bool onBoringImpl(const char* uri, const Vector3D& position, double clearance, double retract, double stock,
                    double depth, double feedrate, double dwell, double shift, double shiftOrientation,
                    unsigned options, unsigned flags);

  /// Feeds down peck by peck, each shorter by the reduction but no shorter than the minimum. After a peck the tool
  /// leaves the hole if it has cut `accumulatedDepth` since it last did; otherwise it backs off by `chipBreakDistance`,
  /// or the default for a negative one. On a lathe the hole is fed in one go, whatever the peck.
  ///
  /// As a control does, a milling cycle refuses a peck that is not positive (one missing from a cycle's parameters is
  /// 0), and pecks that would not reach the bottom within a hundred thousand: ERROR_BAD_STEPDOWN, before any move.
  bool onPeckingImpl(const char* uri, const Vector3D& position, double clearance, double retract, double stock,
                     double depth, double feedrate, double incrementalDepth, double incrementalDepthReduction,
                     double minimumIncrementalDepth, double accumulatedDepth, double chipBreakDistance, double dwell,
                     double dwellTop, unsigned options, unsigned flags);

  bool onDrilling(const Vector3D& position, double clearance, double retract, double stock, double depth,
                  double feedrate, unsigned flags);
  bool onCounterBoring(const Vector3D& position, double clearance, double retract, double stock, double depth,
                       double feedrate, double dwell, unsigned flags);

  /// These two leave at `feedrate`; `retractFeedrate` is not used.
  bool onReaming(const Vector3D& position, double clearance, double retract, double stock, double depth,
                 double feedrate, double retractFeedrate, unsigned flags);
  bool onBoring(const Vector3D& position, double clearance, double retract, double stock, double depth, double feedrate,
                double retractFeedrate, double dwell, unsigned flags);

  bool onStopBoring(const Vector3D& position, double clearance, double retract, double stock, double depth,
                    double feedrate, double dwell, unsigned flags);
  bool onFineBoring(const Vector3D& position, double clearance, double retract, double stock, double depth,
                    double feedrate, double dwell, double shift, double shiftOrientation, unsigned flags);
  bool onLeftTapping(const Vector3D& position, double clearance, double retract, double stock, double depth,
                     double feedrate, double dwell, unsigned flags);
  bool onRightTapping(const Vector3D& position, double clearance, double retract, double stock, double depth,
                      double feedrate, double dwell, unsigned flags);

  bool onChipBreaking(const Vector3D& position, double clearance, double retract, double stock, double depth,
                      double feedrate, double incrementalDepth, double incrementalDepthReduction,
                      double minimumIncrementalDepth, double accumulatedDepth, double chipBreakDistance, double dwell,
                      double dwellTop, unsigned flags);

  /// Leaves the hole after every peck. A peck that is not positive, or pecks that shrink too far to reach the bottom,
  /// write nothing and give ERROR_BAD_STEPDOWN.
  bool onDeepDrilling(const Vector3D& position, double clearance, double retract, double stock, double depth,
                      double feedrate, double incrementalDepth, double incrementalDepthReduction,
                      double minimumIncrementalDepth, double dwell, unsigned flags);

  bool onTappingWithChipBreaking(const Vector3D& position, double clearance, double retract, double stock, double depth,
                                 double feedrate, double incrementalDepth, double incrementalDepthReduction,
                                 double minimumIncrementalDepth, double accumulatedDepth, double chipBreakDistance,
                                 double dwell, Orientation orientation, unsigned flags);
  bool onLeftTappingWithChipBreaking(const Vector3D& position, double clearance, double retract, double stock,
                                     double depth, double feedrate, double incrementalDepth,
                                     double incrementalDepthReduction, double minimumIncrementalDepth,
                                     double accumulatedDepth, double chipBreakDistance, double dwell, unsigned flags);
  bool onRightTappingWithChipBreaking(const Vector3D& position, double clearance, double retract, double stock,
                                      double depth, double feedrate, double incrementalDepth,
                                      double incrementalDepthReduction, double minimumIncrementalDepth,
                                      double accumulatedDepth, double chipBreakDistance, double dwell, unsigned flags);

  /// Passes through the hole off centre with the spindle stopped, and cuts upward from the bottom. A negative
  /// `backBoreDistance` would cut below the bottom: nothing is written, and the answer is false.
  bool onBackBoring(const Vector3D& position, double clearance, double retract, double stock, double depth,
                    double feedrate, double backBoreDistance, double dwell, double shift, double shiftOrientation,
                    unsigned flags);

  /// Helixes down a bore, in one pass or in several that widen by `stepover` a side. Every pass ends over the centre,
  /// so `lastPoint` changes nothing.
  ///
  /// A bore as wide as the tool, within 1e-9, is one plunge at the centre, and so is a pass narrower than the tool
  /// before the last. A bore narrower than the tool gives ERROR_BAD_RADIUS before any move: the tool would cut it
  /// oversize. So does, with ERROR_BAD_STEPOVER, a stepover below 1e-9 for more than one pass, which would make the
  /// first passes wider than the bore.
  bool onBoreMilling(const Vector3D& position, double clearance, double retract, double stock, double depth,
                     double diameter, double pitch, double feedrate, double dwell, Direction direction,
                     Compensation compensation, bool lastPoint, unsigned flags);
  bool onBoreMilling(const Vector3D& position, double clearance, double retract, double stock, double depth,
                     unsigned numberOfSteps, double stepover, double diameter, double pitch, double feedrate,
                     double dwell, Direction direction, Compensation compensation, bool lastPoint, unsigned flags);

  /// Mills an internal thread, up or down as its hand and the direction require. A thread, or a first pass, no wider
  /// than the tool gives ERROR_BAD_RADIUS before any move, and a stepover below 1e-9 for more than one pass
  /// ERROR_BAD_STEPOVER.
  bool onThreadMilling(const Vector3D& position, double clearance, double retract, double stock, double depth,
                       double diameter, double pitch, double feedrate, double dwell, Direction direction,
                       Compensation compensation, bool lastPoint, unsigned flags, bool rightHanded);
  bool onThreadMilling(const Vector3D& position, double clearance, double retract, double stock, double depth,
                       unsigned numberOfSteps, double stepover, double diameter, double pitch, double feedrate,
                       double dwell, Direction direction, Compensation compensation, bool lastPoint, unsigned flags,
                       bool rightHanded);

  /// Clears a round pocket level by level. One as wide as the tool, within 1e-9, is drilled; one narrower than the
  /// tool gives ERROR_BAD_RADIUS before any move. A stepover below 1e-9, or wider than a tool that has a width (by more
  /// than 1e-9), which would leave rings of the floor uncut, gives ERROR_BAD_STEPOVER before any move; so it does for
  /// one level.
  bool onClearCircularPocket(const Vector3D& position, double clearance, double retract, double stock, double depth,
                             double incrementalDepth, double stepover, double diameter, double feedrate,
                             double plungeFeedrate, Direction direction, unsigned flags);
  /// Clears one level, spiralling outward from the current position, which must be known.
  bool onClearCircularPocket(const Vector3D& center, double stepover, double diameter, double feedrate,
                             Direction direction, unsigned flags);

  /// One threading pass on a lathe, to `end` from the two increments before it. The position must be known.
  bool onThreadTurning(const Vector3D& end, double clearance, double incrementalX, double incrementalZ, double feedrate,
                       unsigned flags);

  /// Writes the path of the probe to the nominal contacts, as ProbePathExpander does. Neither reads nor changes the
  /// current position. A start or a value that is not finite, too many features on a pitch circle, a probe of negative
  /// diameter, or one wider than the hole, channel or partial hole that it touches from the inside writes nothing, and
  /// the answer is false.
  bool onProbing(ProbeCycleProperties properties);

 private:
  class Hole;
  class MilledHole;

  /// Takes `end` as the position if the move to it was accepted.
  bool reached(bool accepted, const Vector3D& end);
  /// Writes the rapid even if it goes nowhere.
  bool writeRapid(const Vector3D& end) { return reached(m_target->onRapid(end, 0), end); }
  bool giveUp(ErrorCode reason);
  /// Whether rings of a pocket that lie `stepover` apart leave uncut floor between them.
  bool leavesRidges(double stepover) const;
  /// Gives up with ERROR_BAD_RADIUS on a feature narrower than the tool, or with `needsRoom` on one not wider.
  bool fitsTool(double diameter, bool needsRoom);
  /// One pass of bore milling, whatever its width.
  bool millBore(const Vector3D& position, double clearance, double retract, double stock, double depth, double diameter,
                double pitch, double feedrate, Direction direction, Compensation compensation, unsigned flags);

  bool generate(Cycle cycle, const Holes& points, std::initializer_list<double> common,
                std::initializer_list<std::pair<const char*, double>> further = {},
                std::initializer_list<std::pair<const char*, double>> ifPositive = {});

  /// The offset in space of a point of the plane across the axis. For +Z that plane's axes are X and Y.
  Vector3D getRadialOffset(const Vector2D& offset) const;
  double getToolDiameter() const;

  SafePointer<NCStream> m_target;
  ErrorListener* m_errorListener = nullptr;
  NCUnit::Unit m_unit = NCUnit::UNIT_MILLIMETERS;
  NCTool m_tool;
  unsigned m_spindleAxis = 2;
  bool m_hasCustomAxis = false;
  Vector3D m_customAxis;
  Vector3D m_position = Vector3D::getInfinity();
  bool m_turning = false;
  bool m_expanding = true;
  bool m_allowBigSweeps = false;
  bool m_forceComputerCompensation = false;
};

}  // namespace Tarn
