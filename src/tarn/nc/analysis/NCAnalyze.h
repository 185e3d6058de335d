#pragma once

#include <tarn/nc/stream/NCMoveStream.h>
#include <tarn/nc/stream/NCStreamDefaultImpl.h>
#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/values/NCContext.h>
#include <tarn/utils/math/BoundingBox3D.h>
#include <tarn/utils/math/Range.h>

#include <array>

namespace Tarn {

/// Measures a program as it streams past: distances, counts, ranges, boxes and machining time.
///
/// Feeds may be per minute, per revolution or inverse time, and the spindle may run at a fixed or a constant surface
/// speed; the context and the tool say which, and parameters under "nc/parameter/" change it within a section.
/// Acceleration is not modelled. Extrusion moves and curves are NOT measured: they only say where the next move starts.
/// The first move of a program, or of a disjoint section, has no length.
///
/// Every total stays finite. A move or a dwell that it would leave otherwise is refused (false) and counted nowhere,
/// and the tool stays where it was: one whose end, length or time is not finite, or is so huge that a sum overflows,
/// as a circle of radius 1e300 or a sweep of 1e300 radians does.
class TARN_API NCAnalyze : public NCMoveStream<NCStreamDefaultImpl> {
 public:
  /// What was measured in one section or in a whole program. Lengths are in the analyser's unit, feeds in that unit
  /// per minute, angles in radians. A range that no value has entered reads (0, 0).
  class TARN_API Stats {
   public:
    /// Of a section: its number, from 1.
    unsigned getNumberOfSections() const { return m_numberOfSections; }

    const Range<double>& getSlopeRange() const { return m_extents[SLOPE].range; }
    const Range<double>& getCircularRadiusRange() const { return m_extents[RADIUS].range; }
    const Range<double>& getArcSweepRange() const { return m_extents[SWEEP].range; }
    const Range<double>& getArcChordRange() const { return m_extents[CHORD].range; }
    const Range<double>& getFeedrateRange() const { return m_extents[FEEDRATE].range; }

    /// A feed move cuts from FLAG_START_CUTTING to FLAG_END_CUTTING, and is a lead otherwise.
    double getLeadDistance() const { return m_sums[LEAD_DISTANCE]; }
    double getCuttingDistance() const { return m_sums[CUTTING_DISTANCE]; }
    double getRapidDistance() const { return m_sums[RAPID_DISTANCE]; }
    /// Rapids included.
    double getLinearDistance() const { return m_sums[LINEAR_DISTANCE]; }
    double getCircularDistance() const { return m_sums[CIRCULAR_DISTANCE]; }
    double getTotalDistance() const { return getLinearDistance() + getCircularDistance(); }

    /// In minutes. With axis feed limits it includes the rapids.
    double getFeedTime() const { return m_sums[FEED_TIME]; }
    /// In seconds.
    double getDwellingTime() const { return m_sums[DWELL_TIME]; }
    double getAverageFeedrate() const;

    /// The whole time, with feeds overridden by `feedFactor` and `toolChangeTime` seconds for each tool change. A
    /// `rapidFeed` or `feedFactor` that is not positive leaves its part out.
    double machiningTimeInMinutes(double rapidFeed, double feedFactor, double toolChangeTime) const;

    /// A fragment is a run of moves of one kind.
    unsigned getNumberOfRapidFragments() const { return m_counts[RAPID_FRAGMENTS]; }
    unsigned getNumberOfLeadFragments() const { return m_counts[LEAD_FRAGMENTS]; }
    unsigned getNumberOfCuttingFragments() const { return m_counts[CUTTING_FRAGMENTS]; }

    /// Each `onToolChange`, and each section whose tool number differs from the one before. The two are the same.
    unsigned getNumberOfToolChanges() const { return m_counts[TOOL_CHANGES]; }
    unsigned getNumberOfNullToolChanges() const { return getNumberOfToolChanges(); }
    unsigned getNumberOfDwells() const { return m_counts[DWELLS]; }

    unsigned getNumberOfRapidMoves() const { return m_counts[RAPID_MOVES]; }
    unsigned getNumberOfLeadMoves() const { return m_counts[LEAD_MOVES]; }
    unsigned getNumberOfCuttingMoves() const { return m_counts[CUTTING_MOVES]; }
    /// Rapids included.
    unsigned getNumberOfLinearMoves() const { return m_counts[LINEAR_MOVES]; }
    /// Circular moves that are not full circles.
    unsigned getNumberOfArcMoves() const { return m_counts[ARC_MOVES]; }
    unsigned getNumberOfCircularXYMoves() const { return m_counts[XY_MOVES]; }
    unsigned getNumberOfCircularXZMoves() const { return m_counts[XZ_MOVES]; }
    unsigned getNumberOfCircularYZMoves() const { return m_counts[YZ_MOVES]; }
    /// Every `onCircular` counts as counter-clockwise.
    unsigned getNumberOfCWCircularMoves() const { return m_counts[CW_MOVES]; }
    unsigned getNumberOfCCWCircularMoves() const { return m_counts[CCW_MOVES]; }
    unsigned getNumberOfCircularMoves() const { return m_counts[CW_MOVES] + m_counts[CCW_MOVES]; }
    /// Helices are counted as circular moves, not here.
    unsigned getNumberOfCWHelicalMoves() const { return 0; }
    unsigned getNumberOfCCWHelicalMoves() const { return 0; }
    unsigned getNumberOfHelicalMoves() const { return 0; }
    /// Circular, linear and rapid moves: a rapid counts TWICE.
    unsigned getNumberOfTotalMoves() const {
      return getNumberOfCircularMoves() + m_counts[LINEAR_MOVES] + m_counts[RAPID_MOVES];
    }
    /// Moves and tool changes.
    unsigned getNumberOfEntities() const {
      return getNumberOfCircularMoves() + m_counts[LINEAR_MOVES] + m_counts[TOOL_CHANGES];
    }

    /// Over all moves, dwells and `onToolChange` events; 0 without any.
    double getDistancePerEntity() const;
    double getDistancePerEntityVariance() const;
    double getDistancePerEntityDeviation() const { return std::sqrt(getDistancePerEntityVariance()); }

    /// Each box holds the whole of every move that it counts, from its start to its end: the cutting box every feed
    /// move, lead or cut, with the extremes of arcs, helices and spirals in any plane, and the
    /// rapid box every rapid. A section's boxes are in its work frame, the program's in global coordinates, where the
    /// cutting box joins every section that has feed moves, whatever their cutting flags. Each means something only
    /// when moves of its kind were counted.
    const BoundingBox3D& getCuttingBoundingBox() const { return m_cuttingBox; }
    const BoundingBox3D& getRapidBoundingBox() const { return m_rapidBox; }
    BoundingBox3D getBoundingBox() const;

   private:
    friend class NCAnalyze;

    enum Measure { SLOPE, RADIUS, SWEEP, CHORD, FEEDRATE, MEASURES };
    enum Sum {
      LEAD_DISTANCE,
      CUTTING_DISTANCE,
      RAPID_DISTANCE,
      LINEAR_DISTANCE,
      CIRCULAR_DISTANCE,
      SQUARED_LENGTHS,
      FEED_TIME,
      DWELL_TIME,
      SUMS
    };
    enum Count {
      ENTITIES,
      RAPID_FRAGMENTS,
      LEAD_FRAGMENTS,
      CUTTING_FRAGMENTS,
      TOOL_CHANGES,
      DWELLS,
      RAPID_MOVES,
      LEAD_MOVES,
      CUTTING_MOVES,
      LINEAR_MOVES,
      ARC_MOVES,
      XY_MOVES,
      XZ_MOVES,
      YZ_MOVES,
      CW_MOVES,
      CCW_MOVES,
      COUNTS
    };

    struct Extent {
      Range<double> range;
      bool hasValue = false;
    };

    unsigned getNumberOfFeedMoves() const { return m_counts[LEAD_MOVES] + m_counts[CUTTING_MOVES]; }
    void enter(Measure measure, double value);
    void addMove(Sum shape, double length, double slope, double minutes);
    /// Adds a section whose boxes are in global coordinates already.
    void addSection(const Stats& section);
    Stats getPlaced(const Matrix4x4& toGlobal) const;

    unsigned m_numberOfSections = 0;
    std::array<Extent, MEASURES> m_extents{};
    std::array<double, SUMS> m_sums{};
    std::array<unsigned, COUNTS> m_counts{};
    BoundingBox3D m_cuttingBox;
    BoundingBox3D m_rapidBox;
  };

  /// The sum of the sections that have ended. A new program replaces it when its first section ends.
  const Stats& getStats() const { return m_stats; }
  const NCContext& getContext() const { return m_context; }
  const NCTool& getTool() const { return m_tool; }
  double getQuality() const { return 1; }

  /// The unit of all results. A change takes effect at the next section.
  NCUnit::Unit getUnit() const { return m_unit; }
  void setUnit(NCUnit::Unit unit) { m_unit = unit; }

  /// The fastest that the global X, Y and Z axes move; 0 for no limit. Rapids take time only where there is a limit.
  const Vector3D& getMaximumFeed() const { return m_maximumFeed; }
  void setMaximumFeed(const Vector3D& feed) { m_maximumFeed = feed; }
  /// Whether a rapid moves Z on its own, before or after X and Y.
  bool getPartialAxisSynchronization() const { return m_partialAxisSynchronization; }
  void setPartialAxisSynchronization(bool partial) { m_partialAxisSynchronization = partial; }
  /// Kept for the host.
  double getMaximumAcceleration() const { return m_maximumAcceleration; }
  void setMaximumAcceleration(double acceleration) { m_maximumAcceleration = acceleration; }

  /// The machine's limit. From the next section on, the lower of it and the tool's is the current one.
  double getMaximumSpindleRPM() const { return m_maximumSpindleRPM; }
  void setMaximumSpindleRPM(double rpm) { m_maximumSpindleRPM = rpm; }
  double getCurrentMaximumSpindleRPM() const { return m_currentMaximumSpindleRPM; }

  /// Whether the turning radius is X, as it is at first, or Y.
  void setUsingZXPlane(bool usingZXPlane) { m_usingZXPlane = usingZXPlane; }

  /// Called with each finished section. Its answer is that of `onSectionEnd`.
  virtual bool onSectionStats(const Stats& /*section*/) { return true; }

  using NCStreamDefaultImpl::onParameter;

  bool onCommand(Command) override { return true; }
  bool onSpindleSpeed(double) override { return true; }
  bool onOpen() override;
  bool onParameter(const char*, const Point3D&) override { return true; }
  bool onParameter(const char* name, double value) override;
  bool onParameter(const char* name, int value) override;
  bool onParameter(const char*, const wchar_t*) override { return true; }
  bool onParameter(const char*, const char*) override { return true; }
  bool onContext(const NCContext& context) override;
  bool onTool(const NCTool& tool) override;
  bool onToolChange() override;
  bool onSection() override;
  bool onGroup(const char*) override { return true; }
  bool onGroupEnd() override { return true; }
  bool onSectionEnd() override;
  bool onDwell(double time, unsigned flags) override;
  bool onClose() override { return true; }

 protected:
  bool onMove(const NCMove& move) override;

  /// The section in progress.
  const Stats& getCurrentStats() const { return m_section; }
  /// From the section's unit to the analyser's.
  Vector3D getInUnit(const Vector3D& v) const { return v * m_unitFactor; }
  double getInUnit(double length) const { return length * m_unitFactor; }
  bool isTurning() const { return m_turning; }

 private:
  enum class MotionState { RAPID, LEAD, CUT_ENDED, CUTTING };

  static constexpr double NO_SPINDLE_LIMIT = 1e10;

  // Each answers whether it counted the move.
  bool measureRapid(const Vector3D& end);
  bool measureLine(const NCMove& move, const Vector3D& end);
  bool measureArc(const NCMove& move, const Helix& helix);
  bool measureCircle(const NCMove& move, const Helix& helix);
  bool addCircularMove(const NCMove& move, const Helix& path, const Helix& shape);
  void addFeedMove(const NCMove& move, const Vector3D& end, double length, double feedrate);
  /// Whether the totals of the section and the program stay finite with a move of this length and time.
  bool canCount(double length, double minutes) const;

  void setUpSpindle();
  void forgetPosition();

  double getFeedrate(const Vector3D& end, double feed) const;
  double getSpindleRPM(double diameter) const;
  double getCSS() const;
  double getTurningDiameter(const Vector3D& p) const { return std::abs(2 * (m_usingZXPlane ? p.x : p.y)); }
  bool isTimedBySurfaceSpeed() const {
    return !m_inverseTime && m_turning && m_feedPerRevolution && m_constantSurfaceSpeed;
  }
  double getConstantFeedTime(const Vector3D& start, const Vector3D& end, double feed) const;
  double getConstantFeedTime(const Helix& helix, double feed) const;
  Vector3D getAxisTimes(const Vector3D& end) const;
  /// `minutes`, or longer if the axes cannot reach `end` in that time.
  double limitByAxes(double minutes, const Vector3D& end) const;
  double getInverseTime(const Vector3D& end, double feed) const { return feed > 0 ? limitByAxes(1 / feed, end) : 0; }

  double m_maximumAcceleration = 0;
  bool m_partialAxisSynchronization = false;
  Vector3D m_maximumFeed;
  double m_maximumSpindleRPM = NO_SPINDLE_LIMIT;
  NCUnit::Unit m_unit = NCUnit::UNIT_MILLIMETERS;
  bool m_usingZXPlane = true;

  NCContext m_context;
  NCTool m_tool;
  double m_unitFactor = 1;
  unsigned m_numberOfSections = 0;
  std::optional<unsigned> m_lastToolNumber;

  bool m_turning = false;
  bool m_feedPerRevolution = false;
  bool m_inverseTime = false;
  bool m_constantSurfaceSpeed = false;
  double m_spindleRPM = 0;
  double m_currentMaximumSpindleRPM = NO_SPINDLE_LIMIT;
  double m_surfaceSpeed = 0;  // metres or feet per minute, by the context's unit

  Vector3D m_position;  // in the analyser's unit; in the work frame inside a section, and global between sections
  bool m_positionKnown = false;
  bool m_firstRapidPending = true;
  MotionState m_state = MotionState::RAPID;

  Stats m_stats;
  Stats m_section;
};

}  // namespace Tarn
