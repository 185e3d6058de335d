#pragma once

#include <tarn/nc/optimization/LMFitCircle.h>
#include <tarn/utils/math/Helix.h>

#include <cstdint>
#include <vector>

namespace Tarn {

/// The engine of the arc-fitting filters: replaces runs of short moves by arcs and by longer lines.
///
/// It knows no events. A derived filter turns each move into an Entity and pushes it, flushes before every event that
/// must keep its place among the moves, and turns what reaches `dispatchEntity` back into events. An entity waits
/// first in the look-ahead buffer, which holds one run of equal movement and feed, and then in the output stage, where
/// a line that continues it may still extend it.
///
/// Every point of the input lies near the output, and every point of the output near the input: within twice the
/// maximum error (a fit moves the end of its arc, and so the start of the next move), plus twice the maximum linear
/// error, plus a thousandth of the maximum error for each move merged into the line that it continues. Along smooth
/// curves the ends of the input lie within the maximum error of the output, and the output within 1.03 times it of
/// the input.
///
/// An extrusion is where the extruder stands at the end of a move; a move that replaces several ends at the extrusion
/// of the last, and lays material as they did: at the end of each of them, its own extrusion, which runs evenly along
/// it, differs from theirs by at most a tenth of what they have laid since it began. Extrusion moves that lay
/// material, that lay none and that draw it back are never joined.
///
/// Lengths are in the unit of the moves and angles in radians. A call answers false when `dispatchEntity` refused; the
/// caller then stops.
class TARN_API CommonOptimizationFilter {
 public:
  /// 5D moves have a tool axis; ZXN moves also have an X axis and a contact normal.
  enum EntityType : std::uint32_t {
    MOTION_NONE = 0,
    MOTION_RAPID = 1,
    MOTION_LINEAR = 2,
    MOTION_RAPID_5D = 3,
    MOTION_LINEAR_5D = 4,
    MOTION_RAPID_ZXN = 5,
    MOTION_LINEAR_ZXN = 6,
    MOTION_ARC_CCW = 7,
    MOTION_ARC_CW = 8,
    MOTION_CIRCLE_CCW = 9,
    MOTION_CIRCLE_CW = 10,
    MOTION_LINEAR_EXTRUDE = 11,
    MOTION_ARC_EXTRUDE_CCW = 12,
    MOTION_ARC_EXTRUDE_CW = 13,
  };

  /// One move, from the end of the one before. A move that replaces several keeps the fields of the last of them.
  struct Entity {
    std::uint32_t type = MOTION_NONE;  ///< an EntityType
    Vector3D end;
    Vector3D toolAxis;
    Vector3D xAxis;
    Vector3D contactNormal;
    Vector3D centre;
    Vector3D normal;
    double feed = 0;
    double extrusion = 0;
    /// A class of moves, chosen by the derived filter. Classes never mix, and class 0 never becomes an arc.
    std::uint32_t movement = 0;
    std::uint32_t flags = 0;
    /// Marks a fitted arc. Its sweep may be a turn or more, so it cannot be measured from the ends.
    bool hasSweep = false;
    double sweep = -Math::INFINITE_VALUE;
    double radius = -Math::INFINITE_VALUE;
  };

  enum Plane { PLANE_NONE = 0, PLANE_XY = 1, PLANE_YZ = 2, PLANE_XZ = 3 };
  enum Result { RESULT_FAILED = 0, RESULT_NO_ARC = 1, RESULT_ARC = 2 };

  static constexpr double DEFAULT_MAXIMUM_SWEEP = Math::toRadians(342);
  static constexpr std::uint32_t MAXIMUM_LOOK_AHEAD = 1u << 20;

  /// Ready for `push` once the maximum error is set.
  CommonOptimizationFilter() { initialize(); }
  CommonOptimizationFilter(const CommonOptimizationFilter&) = default;
  CommonOptimizationFilter& operator=(const CommonOptimizationFilter&) = default;
  virtual ~CommonOptimizationFilter() = default;

  /// How far a fitted arc may stray from its moves. Must be set above 0 before use.
  double getMaximumError() const { return m_maximumError; }
  double getMaximumError2() const { return m_maximumError * m_maximumError; }
  void setMaximumError(double error) { m_maximumError = error; }
  /// How far a point may leave the plane of a fitted arc: a hundredth of the maximum error. It follows that setting.
  double getMaximumPlaneError() const { return 0.01 * m_maximumError; }

  /// How far a line may stray from the moves that it replaces. At 0, the default, they must be collinear.
  double getMaximumLinearError() const { return m_maximumLinearError; }
  double getMaximumLinearError2() const { return m_maximumLinearError * m_maximumLinearError; }
  void setMaximumLinearError(double error) { m_maximumLinearError = error; }

  /// The limits of a fitted arc.
  double getMinimumRadius() const { return m_minimumRadius; }
  void setMinimumRadius(double radius) { m_minimumRadius = radius; }
  double getMaximumRadius() const { return m_maximumRadius; }
  void setMaximumRadius(double radius) { m_maximumRadius = radius; }
  double getMinimumSweep() const { return m_minimumSweep; }
  void setMinimumSweep(double sweep) { m_minimumSweep = sweep; }
  double getMinimumArcLength() const { return m_minimumArcLength; }
  void setMinimumArcLength(double length) { m_minimumArcLength = length; }

  /// Longer arcs leave in equal pieces. A sweep of 0 or less counts as the default.
  double getMaximumSweep() const { return m_maximumSweep; }
  void setMaximumSweep(double sweep) { m_maximumSweep = sweep; }

  /// The derived filters turn arcs with a shorter chord into lines.
  double getMinimumChordLength() const { return m_minimumChordLength; }
  void setMinimumChordLength(double length) { m_minimumChordLength = length; }

  /// Only stored, for derived filters.
  double getMaximum5DSweep() const { return m_maximum5DSweep; }
  void setMaximum5DSweep(double sweep) { m_maximum5DSweep = sweep; }

  /// The most moves that one arc or line replaces. A larger value takes effect at `initialize`. With 0, or with more
  /// than MAXIMUM_LOOK_AHEAD, every `push` is refused.
  std::uint32_t getLookAhead() const { return m_lookAhead; }
  void setLookAhead(std::uint32_t entities) { m_lookAhead = entities; }

  /// Whether to merge lines within the maximum linear error.
  bool getApplyLinearFilter() const { return m_applyLinearFilter; }
  void setApplyLinearFilter(bool apply) { m_applyLinearFilter = apply; }

  /// Whether to look for arcs of any radius.
  bool getApplyFullArcFitting() const { return m_applyFullArcFitting; }
  void setApplyFullArcFitting(bool apply) { m_applyFullArcFitting = apply; }

  /// Whether to look first for the arcs that the tool's own shape leaves: of the cutter radius in XY, and of the corner
  /// radius in the upright planes. Only those with the centre on the right of their chord are found this way.
  bool getCreateExactArcs() const { return m_createExactArcs; }
  void setCreateExactArcs(bool create) { m_createExactArcs = create; }
  double getCutterRadius() const { return m_cutterRadius; }
  void setCutterRadius(double radius) { m_cutterRadius = radius; }
  double getCornerRadius() const { return m_cornerRadius; }
  void setCornerRadius(double radius) { m_cornerRadius = radius; }

  /// The planes in which to fit arcs. Once all three are off at the same time, this object fits no arc ever again.
  bool getCreateXYArcs() const { return m_createXYArcs; }
  void setCreateXYArcs(bool create) { switchPlane(m_createXYArcs, create); }
  bool getCreateXZArcs() const { return m_createXZArcs; }
  void setCreateXZArcs(bool create) { switchPlane(m_createXZArcs, create); }
  bool getCreateYZArcs() const { return m_createYZArcs; }
  void setCreateYZArcs(bool create) { switchPlane(m_createYZArcs, create); }

  /// Whether to fit arcs also in the other upright planes.
  bool getCreateArbitraryArcs() const { return m_createArbitraryArcs; }
  void setCreateArbitraryArcs(bool create) { m_createArbitraryArcs = create; }

  /// Whether arcs and circles of the input stay as they are, whatever the limits and planes above. A very flat arc that
  /// follows buffered moves still joins them as lines.
  bool getPreserveArcs() const { return m_preserveArcs; }
  void setPreserveArcs(bool preserve) { m_preserveArcs = preserve; }

  /// Only read by derived filters.
  bool getPreserveFullCircles() const { return m_preserveFullCircles; }
  void setPreserveFullCircles(bool preserve) { m_preserveFullCircles = preserve; }
  bool getPreserve5D() const { return m_preserve5D; }
  void setPreserve5D(bool preserve) { m_preserve5D = preserve; }

  /// Starts a program: sizes the buffer and forgets every move before, also those still held.
  void initialize();
  /// Frees the buffer, which must be empty. Until the next `initialize`, `push` answers false.
  void release();

  /// Takes the next move. One that ends within a hundredth of the maximum error of the line before it is dropped.
  bool push(const Entity& entity);

  /// Optimises the whole buffer. With `dispatchPending` the last entity leaves as well. The position is not used.
  bool flush(bool dispatchPending, const Vector3D& position = {});
  /// Dispatches the entity that the output stage holds back, if any.
  bool flushOutputEntities();
  /// Flushes everything and breaks the path: the next move stays as it is, and nothing merges across the break.
  bool reset();

  /// Outputs the oldest buffered entity as it is. Expects one.
  bool pop();
  /// Discards the oldest buffered entities.
  void skip(unsigned count);

  std::uint64_t getNumberOfEntities() const { return m_count; }
  bool isEmpty() const { return m_count == 0; }
  /// One slot always stays free, so this holds only for a released buffer.
  bool isFull() const { return m_count == m_capacity; }

  /// The end of the output so far, where the next arc or line will start. No arc is fitted without a direction.
  const Vector3D& getCurrentPosition() const { return m_currentPosition; }
  void setCurrentPosition(const Vector3D& position) { m_currentPosition = position; }
  const Vector3D& getCurrentDirection() const { return m_currentDirection; }
  const Vector3D& getCurrentToolAxis() const { return m_currentToolAxis; }

  /// The end of the last move received, dropped or not. It must be the true start of the entity that is pushed next.
  const Vector3D& getCurrentPositionInput() const { return m_currentPositionInput; }
  void setCurrentPositionInput(const Vector3D& position) { m_currentPositionInput = position; }
  /// Where the last extrusion move received left the extruder, 0 at first: the start of the next one. A derived filter
  /// that passes an extrusion by sets it.
  double getCurrentExtrusionInput() const { return m_currentExtrusionInput; }
  void setCurrentExtrusionInput(double extrusion) { m_currentExtrusionInput = extrusion; }

  /// True from `initialize` or `invalidateState` until `setState` or `moveTo`. Kept for the derived filters.
  bool hasUnknownState() const { return m_unknownState; }
  void invalidateState();
  void setState(const Vector3D& position, const Vector3D& direction, const Vector3D& toolAxis);
  /// Sets the state as after a straight move from the current position, if that is known.
  void moveTo(const Vector3D& position, const Vector3D& toolAxis);
  void moveTo(const Vector3D& position);

  static bool isValidEntity(const Entity& entity) { return entity.type != MOTION_NONE; }
  /// The main plane with this normal, which may point either way.
  static Plane getPlane(const Vector3D& normal);
  /// A unit vector, or zero when the points coincide.
  static Vector3D getDirection(const Vector3D& from, const Vector3D& to);

 protected:
  /// Receives the result, in order. `movement` is that of the entity to follow, or 0 at a flush. False stops.
  virtual bool dispatchEntity(const Entity& entity, unsigned movement) = 0;
  bool dispatchEntityImpl(const Entity& entity, unsigned movement) { return dispatchEntity(entity, movement); }

  /// Takes the next move past the buffer, straight to the output stage. Flush first.
  bool pushOutputEntity(const Entity& entity);

  /// Tells of a move that the derived filter has sent on by itself, after a full flush: its end becomes the input
  /// position, the current position and the merge point.
  void continueFrom(const Vector3D& end);

  /// The merge point is where the output stage takes the next entity to start. Without one, that entity is never
  /// merged with the one after it. Set it only after a full flush.
  void setMergePoint(const Vector3D& position);
  void clearMergePoint();

  /// Whether leaving out a move that ends here keeps the path within a tenth of the maximum error of that end. Unlike a
  /// test of the move's own length, this does not let a chain of tiny moves vanish.
  bool isAlreadyAt(const Vector3D& end) const;

  /// The latest entity that has not yet reached `dispatchEntity`, in the buffer or in the output stage; or none.
  const Entity* getLastHeldEntity() const;

  /// Into how many equal arcs to split this sweep: none beyond the maximum sweep, and none a full turn.
  unsigned getNumberOfPieces(double sweep) const;
  double getEffectiveMaximumSweep() const { return m_maximumSweep > 0 ? m_maximumSweep : DEFAULT_MAXIMUM_SWEEP; }

  /// The flags of piece `i`, from 1 to `count`, of a split move: start and break go on the first, end on the last.
  static unsigned getFlagsOfPiece(unsigned flags, unsigned i, unsigned count);

  /// The path of an arc or a circle that begins at `start`.
  static Helix getHelix(const Entity& entity, const Vector3D& start);

  /// The direction, of any length, in which the entity arrives when it begins at the current position.
  Vector3D getEndDirection(const Entity& entity) const;

  bool isRadiusAllowed(double radius) const { return m_minimumRadius <= radius && radius <= m_maximumRadius; }
  /// Whether arcs about this normal are unwanted: its plane is switched off, or is no main plane.
  bool doLinearizeCircularMove(const Vector3D& normal) const;

  double getArcHeightEpsilon() const { return m_maximumError / 10; }
  double getArcLinearizationTolerance() const { return m_maximumError / 10; }

  /// Outputs one arc or line for the oldest entities of the buffer, which must not be empty.
  bool optimize();
  /// Outputs the longest arc that the buffer starts with, if it replaces four moves or more.
  Result optimizeArc();

  /// The circle nearest to the points that passes through the first and, with `fixedEnds`, through the last; of many
  /// points, nearest to an even spread of them. Its radius is 0 when there is none.
  Circle2D fitPointsToCircle(const Vector2D* points, unsigned size, bool fixedEnds) const;

  /// The largest square distance of the buffered ends, up to that of `last`, from the infinite line through two
  /// points; or the first that exceeds the square of the maximum error.
  double getLineError2(const Entity* last, const Vector3D& start, const Vector3D& end) const;
  /// How many entities the buffer holds before this one of them.
  std::uint64_t getNumberOfEntitiesUntil(const Entity* entity) const;

 private:
  class ArcSearch;
  class LineSearch;

  /// What the extrusion moves that one entity stands for laid, as far as the entity must follow it: where the extruder
  /// stands at its start, whether they lay material (+1), lay none (0) or draw it back (-1), all alike, and the rates
  /// (extrusion per length) at which the entity keeps near every joint between them.
  struct Deposit {
    double before = 0;
    int sense = 0;
    double lowestRate = -Math::INFINITE_VALUE;
    double highestRate = Math::INFINITE_VALUE;

    static Deposit of(double before, double extrusion);
    bool continuesWith(double previous, double extrusion) const;
    void addJoint(double length, double extrusion);
    bool admits(double length, double extrusion) const;
    void join(const Deposit& other);
  };

  struct BufferedEntity : Entity {
    Vector3D inputStart;
    Deposit deposit;
  };

  static constexpr std::uint32_t NO_MOVEMENT = 0xFFFFFFFF;
  static constexpr double NO_FEED = -2;

  /// The buffered entity with `index` older ones before it.
  BufferedEntity& at(unsigned index) { return m_buffer[getSlot(index)]; }
  const BufferedEntity& at(unsigned index) const { return m_buffer[getSlot(index)]; }
  unsigned getSlot(unsigned index) const {
    return m_head + index < m_capacity ? m_head + index : m_head + index - m_capacity;
  }
  unsigned getBufferLimit() const;

  void switchPlane(bool& plane, bool create);
  void setRun(std::uint32_t movement, double feed);

  bool pushPreservedArc(const Entity& arc);
  bool joinLastEntity(const Entity& entity);
  bool append(const Entity& entity);
  bool isOnTheWay(const Vector3D& start, const Vector3D& middle, const Vector3D& end) const;

  bool output(const Entity& entity, const Vector3D& inputStart, const Deposit& deposit);
  bool needsTrueStart(const Entity& arc, const Vector3D& inputStart) const;
  bool holdBack(const Entity& entity, const Deposit& deposit);
  bool extendsPending(const Entity& entity, const Deposit& deposit, Deposit& extended) const;
  Deposit getDeposit(const Entity& entity) const;

  unsigned scanPlanes() const;
  Result searchPlanes(unsigned& reach);
  bool isStraight(unsigned count) const;
  bool optimizeLine();

  double m_maximumError = 0;
  double m_maximumLinearError = 0;
  double m_minimumRadius = 0.05;
  double m_maximumRadius = 1e9;
  double m_minimumSweep = Math::toRadians(0.01);
  double m_maximumSweep = DEFAULT_MAXIMUM_SWEEP;
  double m_minimumArcLength = 0;
  double m_minimumChordLength = 0;
  double m_maximum5DSweep = 0;
  std::uint32_t m_lookAhead = 4096;
  bool m_applyLinearFilter = true;
  bool m_applyFullArcFitting = true;
  bool m_createExactArcs = false;
  bool m_createArbitraryArcs = false;
  bool m_createArcs = true;
  bool m_createXYArcs = true;
  bool m_createXZArcs = true;
  bool m_createYZArcs = true;
  bool m_preserveArcs = true;
  bool m_preserveFullCircles = true;
  bool m_preserve5D = true;
  double m_cutterRadius = 0;
  double m_cornerRadius = 0;

  // The input stage. The buffer is a ring.
  std::vector<BufferedEntity> m_buffer;
  unsigned m_capacity = 0;
  unsigned m_head = 0;
  unsigned m_count = 0;
  bool m_firstEntity = true;
  std::uint32_t m_runMovement = NO_MOVEMENT;
  double m_runFeed = NO_FEED;
  Vector3D m_currentPositionInput;
  double m_currentExtrusionInput = 0;

  // The searches.
  mutable LMFitCircleFixedStart m_fixedStartFitter;
  mutable LMFitCircleFixed m_fixedFitter;
  std::vector<Vector2D> m_points;
  mutable std::vector<Vector2D> m_sample;  // the points that a fit takes of a long candidate
  unsigned m_arcSearchPause = 0;           // entities that must leave the buffer before the next search

  // The output stage. Once the pending entity has left, its type is MOTION_NONE and its end is the merge point.
  Entity m_pendingOutputEntity;
  Deposit m_pendingDeposit;
  bool m_hasMergePoint = false;
  bool m_hasPreviousOutput = false;
  Vector3D m_previousOutputEnd;
  Vector3D m_previousOutputToolAxis;
  bool m_unknownState = true;
  Vector3D m_currentPosition;
  Vector3D m_currentDirection;
  Vector3D m_currentToolAxis;
};

}  // namespace Tarn
