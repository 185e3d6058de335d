#pragma once

#include <tarn/nc/toolpath/ToolpathMoveStream.h>
#include <tarn/nc/toolpath/ToolpathStreamFilter.h>

#include <vector>

namespace Tarn {

/// Slows the tool before sharp corners and on small arcs, or scales the feed on arcs by their radius.
///
/// The path stays as it is. Slowed moves leave with MOVEMENT_REDUCED, to which a later stage gives a feed; a move that
/// reaches into the slowdown distance is split. Set a resolution, a minimum radius or the feeds on arcs first: until
/// then every move passes at once.
///
/// Each run of cutting moves outside a group is held back whole, with its contact normals, until another event comes.
/// Only the events that are not declared here pass ahead of it; spindle speeds and machine axes act on the machine, and
/// so come after the moves before them. When the next stream refuses a part of the run, the rest is discarded.
class TARN_API ToolpathStreamFeedOptimization : public ToolpathMoveStream<ToolpathStreamFilter> {
 public:
  ToolpathStreamFeedOptimization() = default;
  explicit ToolpathStreamFeedOptimization(SafePointer<ToolpathStream> next) : ToolpathMoveStream(next) {}

  // Each of these three decides anew whether the filter works at all, and so may undo `enableOptimizeFeedOnArcs`.

  /// Points closer together than this give no direction, and no shorter piece is split off a move.
  void setResolution(double resolution);
  /// A sharper corner is slowed, in radians. Turns below a tenth of the smallest value ever set, or below 3° if that is
  /// less, count as straight. A turn that comes as close to a reversal is the sharpest corner, on the inner side
  /// whichever side is inner.
  void setMaximumAngularChange(double angle);
  /// A tighter arc is slowed.
  void setMinimumRadius(double radius);

  /// How far ahead of a corner or a small arc to slow down. At 0, the move that ends in the corner is slowed whole.
  void setSlowdownDistance(double distance) { m_slowdownDistance = distance; }

  /// Whether turns to the left, seen from +Z, are the inner ones. That is the default.
  void setLeftSide(bool left) { m_leftSide = left; }
  void setOnlyInner(bool onlyInner) { m_onlyInner = onlyInner; }

  /// Sends EXACT_STOP before each move that ends in a corner, slowed or not.
  void setUseExactStop(bool use) { m_useExactStop = use; }

  /// With a positive tool radius c and positive feeds, arcs get a feed instead of being slowed: their own, or else the
  /// one for finishing or roughing, times r / (r + c) for an inner arc and (r + c) / r for an outer one, within the
  /// given factors. With `compensated`, r of a finishing arc is first reduced (inner) or increased (outer) by c.
  void enableOptimizeFeedOnArcs(bool compensated, double compensationRadius, double finishingCuttingFeedrate,
                                double roughingCuttingFeedrate, double decreaseInternalFactorFinishing,
                                double increaseExternalFactorFinishing, double decreaseInternalFactorRoughing,
                                double increaseExternalFactorRoughing);

  /// The motion events, for a caller who may or may not have a feed.
  bool onLinearMoveImpl(const Vector3D& end, Movement movement, std::optional<double> feedrate);
  bool onLinear5DMoveImpl(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis,
                          const Vector3D& contactNormal, Movement movement, std::optional<double> feedrate);
  bool onLinear5DMoveImpl(const Vector3D& end, const Vector3D& toolAxis, Movement movement,
                          std::optional<double> feedrate);
  bool onCircularMoveImpl(const Vector3D& center, const Vector3D& end, const Vector3D& normal, Movement movement,
                          std::optional<double> feedrate);

  /// Sends what is still held of the toolpath before, then forgets where the tool stands. Refused if the next stream
  /// refuses a held move.
  bool onOpen() override;
  bool onClose() override;
  bool onToolChange() override { return flush() && next().onToolChange() && forgetPosition(); }
  bool onBreak() override { return flush() && next().onBreak() && forgetPosition(); }
  bool onContactNormal(const Vector3D& direction) override;
  bool onGroup(const char* uri) override { return setInGroup(true) && next().onGroup(uri); }
  bool onGroupEnd() override { return setInGroup(false) && next().onGroupEnd(); }

  bool onDwell(double time) override { return flush() && next().onDwell(time); }
  bool onSpindleSpeed(double speed) override { return flush() && next().onSpindleSpeed(speed); }
  bool onMachineAxisOrdering(const AxisOrdering& ordering) override {
    return flush() && next().onMachineAxisOrdering(ordering);
  }
  bool onMachineAxisValues(const AxisValues& values) override { return flush() && next().onMachineAxisValues(values); }
  bool onToolAxis(const Vector3D& direction) override { return flush() && next().onToolAxis(direction); }
  bool onMarking(const NCStream::MarkingFlags& flags) override { return flush() && next().onMarking(flags); }
  bool onParameter(const char* name, const Point3D& value) override {
    return flush() && next().onParameter(name, value);
  }
  bool onParameter(const char* name, int value) override { return flush() && next().onParameter(name, value); }
  bool onParameter(const char* name, double value) override { return flush() && next().onParameter(name, value); }
  bool onParameter(const char* name, const char* value) override { return flush() && next().onParameter(name, value); }
  bool onParameter(const char* name, const wchar_t* value) override {
    return flush() && next().onParameter(name, value);
  }
  bool onCommand(unsigned command) override { return flush() && next().onCommand(command); }
  bool onTurnGroup(const char* uri) override { return flush() && next().onTurnGroup(uri); }
  bool onTurnGroupEnd() override { return flush() && next().onTurnGroupEnd(); }

 protected:
  bool onMove(const ToolpathMove& move) override;

 private:
  /// What the analysis finds out about a move and the turn at its end.
  enum Flags : unsigned {
    FLAG_CORNER = 1,
    FLAG_REDUCED = 2,  // of a split move, the second part
    FLAG_SMALL_ARC = 4,
    FLAG_SPLIT = 8,
    FLAG_STRAIGHT_HORIZONTAL = 16,
    FLAG_STRAIGHT_VERTICAL = 32,
  };

  struct Entity {
    ToolpathMove move;
    std::optional<Vector3D> contactNormal;
    unsigned flags = 0;
    Vector3D splitPoint;
    Vector3D splitToolAxis;
  };

  /// For finishing or for roughing.
  struct ArcFeed {
    double feedrate = 0;
    double decreaseInternalFactor = 1;
    double increaseExternalFactor = 1;
  };

  /// Of unit length, or zero: a stream may send a tool axis of any length.
  static Vector3D getToolAxis(const ToolpathMove& move) {
    return move.isFiveAxis() ? move.direction.getNormalized() : Vector3D::getForward();
  }

  void updateEnabled();
  bool isHolding() const { return m_enabled && !m_inGroup; }
  bool setInGroup(bool inGroup);
  void arrive(const ToolpathMove& move);
  /// Answers true, to stand in a chain of calls.
  bool forgetPosition();
  bool flush();
  bool dispatchEntity(const Entity& entity);

  void work();
  void setFlags(double radiusLimit, double lengthLimit);
  void setFlagsOnCorner(double lengthLimit, std::size_t index);
  /// These two answer whether the move is settled, and needs no further test.
  bool setFlagsOnArc(double radiusLimit, Entity& e) const;
  bool setFlagsOnLineHorizontalAngle(double lengthLimit, const Vector3D& outgoing, const Vector3D& incoming,
                                     Entity& e) const;
  void setFlagsOnLineVerticalAngle(double lengthLimit, const Vector3D& up, const Vector3D& outgoing,
                                   const Vector3D& incoming, Entity& e) const;
  void setFlagsAroundToolAxis(double lengthLimit, const Vector3D& outgoing, const Vector3D& incoming, Entity& e) const;
  double getArcFeed(const ToolpathMove& arc, double radius, bool inner) const;
  /// The sine of the largest turn that counts as straight.
  double getCosLimit() const { return std::cos(Math::HALF_PI - m_angularTolerance); }
  bool isSharp(double cosine) const;

  /// Of a held move. For the first one, the last position must be known.
  const Vector3D& getStart(std::size_t index) const {
    return index > 0 ? m_entities[index - 1].move.end : *m_lastPosition;
  }
  std::optional<Vector3D> getIncomingDirection(double lengthLimit, std::size_t index) const;
  std::optional<Vector3D> getOutgoingDirection(double lengthLimit, std::size_t index) const;

  void addFeedOptimizedCuts();
  bool slowDown(std::size_t index, double& remaining);
  void split(std::size_t index, double fractionBeforeEnd);

  bool m_enabled = false;
  double m_resolution = 0;
  double m_maximumAngularChange = 0;
  double m_angularTolerance = Math::PI / 60;
  double m_minimumRadius = 0;
  double m_slowdownDistance = 0;
  bool m_leftSide = true;
  bool m_onlyInner = false;
  bool m_useExactStop = false;
  bool m_compensatedFinishing = false;
  double m_compensationRadius = 0;
  ArcFeed m_finishing;
  ArcFeed m_roughing;

  bool m_inGroup = false;
  std::optional<Vector3D> m_lastPosition;  // of the output
  Vector3D m_lastToolAxis = Vector3D::getForward();
  std::vector<Entity> m_entities;
};

}  // namespace Tarn
