#pragma once

#include <tarn/nc/toolpath/FeedsAndSpeeds.h>
#include <tarn/nc/toolpath/ToolpathMoveStream.h>
#include <tarn/utils/SafePointer.h>

#include <optional>

namespace Tarn {

/// Turns a toolpath into one section of an NC program, from `onSection` to `onSectionEnd`. The program's `onOpen`,
/// `onContext`, `onTool` and `onClose` are left to the host.
///
/// One move is held back, so that the last of a run of cutting moves can be marked; a refusal therefore shows one
/// event late. A move without a feed gets that of its movement. The parameter "comment" becomes a comment, and
/// RADIUS_COMPENSATION_PARAMETER the flags of the moves after it. Tool axes, contact normals and markings are dropped.
///
/// A spindle speed keeps its place among the moves: one set before the first move opens the section and comes before
/// that move. A rapid with four vectors goes on as `onRapid5D` with the same four vectors. Refused is a section that
/// would begin with an arc.
///
/// Every event but `onOpen` is refused, and sends nothing, while the binder is not open: before the first `onOpen` and
/// after an accepted `onClose`. An `onOpen` while open first ends the toolpath before it as `onClose` does, sending the
/// move that is held and ending its section, and is refused if that is; the next toolpath gets a section of its own.
class TARN_API ToolpathToNCStreamBinder : public ToolpathMoveStream<ToolpathStream> {
 public:
  enum Type : std::uint32_t {
    TYPE_LINEAR = 0,
    TYPE_LINEAR_5D = 1,
    TYPE_LINEAR_ZXN = 2,
    TYPE_LINEAR_EXTRUDE = 3,
    TYPE_CIRCULAR = 4,
    TYPE_CIRCULAR_EXTRUDE = 5,
    TYPE_SPINDLE_SPEED = 9,
  };

  /// An event that is held back: a move or a spindle speed.
  struct Entity {
    Type type = TYPE_LINEAR;
    /// Its kind is not read.
    ToolpathMove move;
    double spindleSpeed = 0;
  };

  ToolpathToNCStreamBinder() = default;
  /// `target` is not owned. Without one, the first event that needs it throws NullPointerException.
  explicit ToolpathToNCStreamBinder(NCStream* target) : m_target(target) {}

  NCStream* getNCStream() const { return m_target.get(); }
  void setNCStream(NCStream* target) { m_target = target; }

  void setFeedsAndSpeeds(const FeedsAndSpeeds& feedsAndSpeeds) { m_feedsAndSpeeds = feedsAndSpeeds; }
  /// Swaps left and right, as a mirrored toolpath needs.
  void setFlipRadiusCompensation(bool flip) { m_flipRadiusCompensation = flip; }
  /// Makes every rapid a feed move of MOVEMENT_HIGH_FEED.
  void setForceHighFeedrate(bool force) { m_forceHighFeedrate = force; }
  /// Lets straight three-axis rapids carry the flags of compensation and of a break, which they otherwise lose.
  void setTurnTNRonCannedCycleRapid(bool keepFlags) { m_turnTNRonCannedCycleRapid = keepFlags; }
  /// Makes `onOpen` send the feed of every movement but rapid, as the parameters "movement:lead_in" and so on.
  void setOutputMovementType(bool output) { m_outputMovementType = output; }
  /// How far the straight rapids that replace a rapid arc may stray from it. At 0 there is one for each degree.
  void setLinearizationTolerance(double tolerance) { m_linearizationTolerance = tolerance; }

  bool isOpen() const { return m_path.open; }

  /// Whether the entity is a cutting move.
  static bool isProcessMovement(const Entity& entity);
  /// Sends the entity that is held, and holds this one.
  bool push(const Entity& entity);
  /// Sends the entity that is held, which stays held if it is refused. `nextIsProcess` tells whether cutting goes on.
  bool flush(bool nextIsProcess);
  /// Sends an entity at once.
  bool dispatch(const Entity& entity, bool nextIsProcess);

  bool onOpen() override;
  bool onToolpathEntityIndex(const ToolpathEntityIndex& index) override;
  bool onToolChange() override;
  bool onBreak() override;
  bool onDwell(double time) override;
  bool onSpindleSpeed(double speed) override;
  bool onToolAxis(const Vector3D&) override { return expectOpen(); }
  bool onContactNormal(const Vector3D&) override { return expectOpen(); }
  bool onMarking(const NCStream::MarkingFlags&) override { return expectOpen(); }
  bool onMachineAxisOrdering(const AxisOrdering& ordering) override;
  bool onMachineAxisValues(const AxisValues& values) override;
  bool onGroup(const char* uri) override;
  bool onGroupEnd() override;
  bool onParameter(const char* name, const Point3D& value) override;
  bool onParameter(const char* name, int value) override;
  bool onParameter(const char* name, double value) override;
  bool onParameter(const char* name, const char* value) override;
  bool onParameter(const char* name, const wchar_t* value) override;
  bool onCommand(unsigned command) override;
  bool onTurnGroup(const char* uri) override;
  bool onTurnGroupEnd() override;
  bool onClose() override;

 private:
  static constexpr double UNKNOWN_SPEED = -1;

  /// What starts afresh with each toolpath.
  struct Path {
    bool open = false;
    bool sectionPending = true;
    bool insideGroup = false;
    bool cuttingMode = false;
    Movement lastMovement = NCStream::MOVEMENT_RAPID;
    double lastSpindleSpeed = UNKNOWN_SPEED;
    std::optional<Entity> held;
  };

  bool onMove(const ToolpathMove& move) override;

  /// Whether the binder is open, for the events that need it to be.
  bool expectOpen() const;
  /// Before any event that is not held back.
  bool endRun() { return expectOpen() && flush(false); }
  bool startSection();
  bool announceFeedrates();
  bool setCompensation(std::string_view side);

  bool dispatchMove(const Entity& entity, bool nextIsProcess);
  bool adjustSpindleSpeed(Movement movement);
  bool sendMove(Type type, const ToolpathMove& move, unsigned flags);
  bool sendRapidArc(const ToolpathMove& arc);

  SafePointer<NCStream> m_target;
  FeedsAndSpeeds m_feedsAndSpeeds;
  double m_linearizationTolerance = 0;
  bool m_outputMovementType = false;
  bool m_flipRadiusCompensation = false;
  bool m_forceHighFeedrate = false;
  bool m_turnTNRonCannedCycleRapid = false;

  Path m_path;
  Vector3D m_lastPosition;
  bool m_breakPending = false;
  unsigned m_compensationFlags = 0;
  std::optional<ToolpathEntityIndex> m_pendingIndex;
};

}  // namespace Tarn
