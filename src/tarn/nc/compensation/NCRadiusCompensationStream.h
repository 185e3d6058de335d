#pragma once

#include <tarn/nc/compensation/NCToolTable.h>
#include <tarn/nc/stream/FilterNCStream.h>
#include <tarn/nc/stream/NCMoveStream.h>
#include <tarn/nc/values/NCContext.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <utility>

namespace Tarn {

namespace EntityGeometry {
struct Crossing;
struct Crossings;
}  // namespace EntityGeometry
namespace Clearance {
struct Piece;
}
namespace CompensationRun {
struct Run;
struct Closure;
struct Heading;
}  // namespace CompensationRun

/// Applies cutter radius compensation, so that the control need not: moves that carry a side leave without it, moved
/// sideways by the tool's radius. It works in XY, or in ZX for turning.
///
/// The first move of a run is the approach: it runs from its programmed start, as it stands, to where the offset of the
/// first move of the contour begins, a line or an arc, and it is not checked. Dwells and moves along the tool axis
/// between the two happen where the approach ends, and leave it as if they were not there: a full circle after them is
/// cut whole, once round, and where trimming moves the end of the approach, as past a first move too short for the
/// cutter, they go along with it. A run whose first move is an edge of the contour therefore has that edge cut on the
/// cutter's centre line: with the cutter on the left, moves from (0, 0) to (50, 0) and on to (50, 30) make the approach
/// run along y = 0 to (50 - r, 0), a radius deep into the wall. That is by design: it keeps the usual lead-in, a move
/// onto the contour square to it such as one from (0, 10) to (0, 0), or one from the centre of a bore to its wall,
/// which leaves the whole wall finished, a circle or an arc all the way round at the full offset. A first move of the
/// contour that is an arc too tight for the cutter to follow, turning towards it with a radius below the cutter's by
/// more than the margin of the gouge check (see below), has no offset for the approach to run to: it is refused, and
/// the internal-error handler hears "Gouge at line N." with the arc's line. So is such an arc that switches
/// compensation on. One that the cutter fits to within the margin, as a round of the cutter's own radius, is taken as
/// it is further on in a run: it is left out, and the cutter turns where the offsets of the moves on either side of it
/// meet, about its centre.
///
/// From there on the cutter stays a radius from the contour: it rolls around outside corners, and inside corners and
/// features that are too small for it are trimmed away, together with a dwell that lies in them. A move that changes
/// height is never trimmed away: it keeps its place as a move along the tool axis at the point where the corner is
/// cut, and the run goes on from its end, so a retract or a plunge in a trimmed corner happens there. Having no length
/// in the plane, such moves and dwells leave the corner to be trimmed as if they were not there, however sharp it is.
/// A helix too tight for the cutter is left out, but its change of height is not: that too becomes a move along the
/// tool axis, where the cutter is. A move without a side ends the run, as do an arc outside the plane, an extrusion, a
/// curve and a four-vector move. Five-axis moves with a side lose their tool axis, and `onCircular` always leaves as
/// arcs.
///
/// Where the offsets of several moves cross, the loop is cut at the crossing that comes first along the path, so a
/// notch or a facetted corner that is too small for the cutter is bridged whole. Before each move is written, trimming
/// passes once over the moves held back, and once more from a crossing that it cuts, so that it ends whatever the
/// moves are.
///
/// Where it cannot trim, it refuses rather than gouge. Past the approach, each move is checked before it is written
/// against every programmed move of its run but the approach, however long ago it came: those written or trimmed
/// away, its own, and those still held back. One that comes closer to them than the radius, by more than a thousandth
/// of the radius or 1e-4 in the section's unit, whichever is larger, is not written: each time, the internal-error
/// handler hears "Gouge at line N." (with the move's line, a registered message), and the event that led to the move
/// answers false. That is what becomes of deep narrow slots, thin wedges and necks between pockets, where the loop to
/// be cut out is longer than six radii; inside corners whose offsets do not cross within twelve radii of path, as when
/// the sides of a wedge end before their offsets meet; an inside corner that is turned across a flush (see below), or
/// with a look-ahead too short to span it; the seam of a closed contour that is an inside corner, but where a lead-out
/// goes on along the first move and the approach to the seam is still held back (see below); crossings in the gap that
/// a kink of less than a degree leaves between two offsets; a bridge across a loop that cuts into a move that it leaves
/// out; and a run that passes close to a part of the contour ahead of it or behind it. The distance is taken in the
/// plane, whatever the heights. An arc whose ends lie at different distances from its centre, as in programs written to
/// a few decimals, is measured against a radius that runs evenly from one to the other. Trimming reads it so too where
/// the two differ by more than half the margin, so that a corner trimmed on such an arc keeps its distance from it; a
/// smaller difference leaves the path within the margin, and trimming reads that arc at its end radius. Where an arc
/// meets the move before it almost tangentially, as at a kink of a few degrees towards the cutter, and read so their
/// offsets would miss each other while the joint left as it is stood in the contour, both are read as the check reads
/// them, from the joint. The 1.5e-4 of the radius by which the path cuts inside a turn of less than a degree lies
/// within the margin.
///
/// A closed contour has a lead-in and a lead-out, which run through the scrap. Where a run comes back, within the
/// margin, to where one of its moves began (or to where the run began), and the loop that it made, closed across the
/// gap, encloses more than a strip of half the margin along it, the run closes: the moves from there to the return are
/// the contour, those before them its lead-in and those after them its lead-out. So neither a move that goes back along
/// itself nor a tiny arc whose ends lie within the margin closes anything. A contour that touches itself, as at an
/// island hung from a wall on a spike, first closes the loop within it; where it comes back round the larger loop, to
/// a move before that seam, and the larger loop encloses that much more again and goes round the loop within, the
/// closure takes it in, and what the smaller one had taken for the lead-in or the lead-out is contour again, and
/// measured as such against what was written. A lead-out that goes back along the lead-in, or comes back by another
/// way to where the lead-in began, closes nothing more. The lead-in and the lead-out are walls for their own moves
/// alone: the contour's moves may pass them closer than the radius, as the closing move does a lead-in arc that meets
/// the contour tangentially, and so may each the other, as a lead-out does that rolls around a corner of the seam over
/// the end of the lead-in. They must keep clear of the contour's moves, but where they join it. Where the seam is an
/// inside corner and the approach runs straight to it, while the approach is still held back when the run closes, it
/// ends where the offsets of the closing and the first move meet, and the first move begins there: a lead-out that
/// goes on along the first move then trims the closing move at that point, and the pocket is cut clear. Without a
/// lead-out the closing move ends in the first wall, and is refused; so is the first move after an approach that was
/// written before the contour came round, since it begins in the closing wall.
///
/// No run is left unchecked, whether it closes or not: each wall, as its move comes, is measured against the whole
/// path written so far in the run, however long ago, and a move whose wall the path would cut into is refused, with
/// its line, as where the laps of a spiral or the rows of a raster lie closer than two radii. The check keeps each
/// programmed move of a run once, however often the run passes along it, and every piece of the path written in it:
/// its memory grows with the run, up to the limit of `setMoveLimit`, and is kept for the next one.
///
/// It STILL GOUGES, without a word, into the moves of an earlier run, before a change of side or a move without one,
/// since its approach is not checked.
///
/// Moves are held back. Parameters, a tool, groups, pass-through texts, skips, the stock, machine commands and most
/// commands flush them. Spindle, synchronisation, lock and power commands travel with the next move instead. Comments,
/// coolant, spindle speed, turning groups, frames and machine axes overtake them. `onClose` within a section drops
/// them. An `onOpen` with moves still held, from a program broken off without a close, writes them first, trimmed and
/// checked as at the end of a section, and is refused, and not passed on, where one of them is; commands that wait
/// for a move wait on for the next program's first. The
/// commands of a move that is trimmed away are written BEFORE the nearest move before it that stays: the move that
/// leads into the trimmed corner, or a height change in the corner. A line number that arrives while no move is held
/// back is passed on at once, and not written again before the next move.
///
/// The radius is half the cutter diameter, half the kerf of a jet, or the corner radius of an insert. Parameters under
/// "nc/radius-compensation/" change it: "tool" names a tool of the table and "offset" gives the radius, each until the
/// next `onTool`; "additional-offset" is added until the next `onOpen`. A new radius holds from the next move on: the
/// moves held back are written first, trimmed and checked for the radius that offset them, and the run goes on from
/// where the cutter is. So a tool of a larger radius in the middle of a run is refused as a gouge where it would stand
/// in the contour beside which the smaller one left off.
///
/// These are refused: `onToolChange`, an `onCircular` as the first move of a section, and a first compensated move to
/// a point straight above or below the origin. The parameter "action" with the value "pierce" is swallowed.
///
/// A compensated move whose start, end, centre or normal is not finite, or has a coordinate further than 2^36 margins
/// of the gouge check from the origin, where a double no longer holds it to a 65536th of the margin (about 6.9 km in
/// millimetres with the least margin, 1e-4), is refused as well; so is every compensated move while the radius is
/// negative, not finite or beyond 2^500, or on a lathe the tool's turning origin is out of that reach. The radius is
/// negative where the tool's size or "offset" is, or "additional-offset" takes it below 0; less than 1e-9 below 0, it
/// counts as 0. The internal-error handler hears "Coordinate out of range at line N." or "Tool offset out of range at
/// line N." (with the move's line; registered messages), and the event answers false. A compensated `onCircular` whose
/// sweep is not finite is such a move; one whose sweep is finite but too large to be split into arcs answers false
/// without a word.
class TARN_API NCRadiusCompensationStream : public NCMoveStream<FilterNCStream> {
 public:
  /// A move that is held back. Its x and y span the plane of compensation, and z is the height above that.
  struct Entity {
    enum Type : std::uint8_t { ENTITY_LINEAR, ENTITY_CIRCULAR, ENTITY_DWELL };

    Type type = ENTITY_LINEAR;
    /// The approach of a run.
    bool first = false;
    /// Marks an inside corner or an arc that is too tight, and is not written.
    bool ignore = false;
    bool rapid = false;
    bool fullCircle = false;
    bool ccw = true;
    Vector3D begin;
    Vector3D end;
    Vector3D center;
    /// Not negative. It tells a nearly closed arc from a very short one when the ends no longer can.
    double sweep = 0;
    /// In the plane, as programmed; 0 for a corner.
    double length = 0;
    /// Of a dwell, the time.
    double feed = 0;
    unsigned flags = 0;
    unsigned commands = 0;
    unsigned lineNumber = 0;
    std::optional<ToolpathEntityIndex> toolpathEntityIndex;
    /// Which move of its run it is, or, for a corner, the move that it leads into; the approach is 0.
    std::size_t move = 0;
    /// The wall of the run that that move runs along, if it has one.
    std::size_t wall = SIZE_MAX;

    /// The move as programmed, in the plane, which the cutter keeps its radius from. An arc turns about `center` as
    /// `ccw` says. A negative `reach` marks that there is none: for the approach, a corner, a dwell or a move along
    /// the tool axis.
    struct Contour {
      Vector2D begin;
      Vector2D end;
      double sweep = 0;
      bool arc = false;
      /// The disc of radius `reach` about `middle` holds it.
      Vector2D middle;
      double reach = -1;
    } contour;
  };

  /// A rectangle in the plane, empty while its lower corner lies beyond its upper one.
  struct Box {
    Vector2D lower{Math::INFINITE_VALUE, Math::INFINITE_VALUE};
    Vector2D upper{-Math::INFINITE_VALUE, -Math::INFINITE_VALUE};

    void add(const Box& box) {
      lower = {std::min(lower.x, box.lower.x), std::min(lower.y, box.lower.y)};
      upper = {std::max(upper.x, box.upper.x), std::max(upper.y, box.upper.y)};
    }
    bool overlaps(const Box& box) const {
      return lower.x <= box.upper.x && box.lower.x <= upper.x && lower.y <= box.upper.y && box.lower.y <= upper.y;
    }
  };

  NCRadiusCompensationStream() = default;
  explicit NCRadiusCompensationStream(SafePointer<NCStream> next) : NCMoveStream(next) {}

  /// How many moves and corners are held back, from the next `onOpen` on. At least 2; more than 65536 act as that many.
  unsigned getLookAhead() const { return m_lookAhead; }
  void setLookAhead(unsigned entities) { m_lookAhead = entities < 2 ? 2 : entities; }

  /// How many moves a run may take, its approach among them; by default ten million. The check keeps what it needs
  /// of each move of a run, at most 128 bytes for a line and its piece of path at a million moves, more for an arc,
  /// until the run ends. Past the limit, each compensated move of the run is refused: the internal-error handler
  /// hears "Compensated run too long at line N." (with the move's line, a registered message), and the event
  /// answers false. A move without a side, or a change of side, begins a new run. At least 1, at most 2^32 - 2.
  std::size_t getMoveLimit() const { return m_moveLimit; }
  void setMoveLimit(std::size_t moves) { m_moveLimit = std::clamp<std::size_t>(moves, 1, UINT32_MAX - 1); }

  /// The side that was asked for. Setting it changes nothing until the radius is next worked out.
  Compensation getCompensation() const { return m_compensation; }
  void setCompensation(Compensation compensation) { m_compensation = compensation; }
  bool isCompensating() const { return m_side != RADIUS_COMPENSATION_OFF; }

  /// Where the parameter "tool" looks. For a number that it lacks, the current tool serves.
  void setToolTable(NCToolTable table) { m_toolTable = std::move(table); }

  /// Sends a toolpath entity index that is waiting for its move.
  void sendOnToolpathEntityIndex();

  using NCStream::onParameter;

  bool passThrough(const wchar_t* text) override { return flush() && next().passThrough(text); }
  bool passThrough(const char* text) override { return flush() && next().passThrough(text); }
  bool onCommand(Command command) override;
  bool onToolpathEntityIndex(const ToolpathEntityIndex& index) override;
  bool onMachineCommand(unsigned command) override { return flush() && next().onMachineCommand(command); }
  bool onSpindleSpeed(double speed) override;
  bool onRadiusCompensationMode(bool enable) override;
  bool onRadiusCompensation(Compensation compensation) override;
  bool onOpen() override;
  bool onParameter(const char* name, const Point3D& value) override {
    return flush() && next().onParameter(name, value);
  }
  bool onParameter(const char* name, double value) override;
  bool onParameter(const char* name, int value) override;
  bool onParameter(const char* name, const wchar_t* value) override {
    return flush() && next().onParameter(name, value);
  }
  bool onParameter(const char* name, const char* value) override;
  bool onStock(const Vector3D& a, const Vector3D& b) override { return flush() && next().onStock(a, b); }
  bool onContext(const NCContext& context) override;
  bool onTool(const NCTool& tool) override;
  bool onToolChange() override { return false; }
  bool onSection() override;
  bool onGroup(const char* uri) override { return flush() && next().onGroup(uri); }
  bool onGroupEnd() override { return flush() && next().onGroupEnd(); }
  bool onSectionEnd() override { return flush() && next().onSectionEnd(); }
  bool onDwell(double time, unsigned flags) override;
  bool onSkip() override { return flush() && next().onSkip(); }
  bool onLineNumber(unsigned line) override;
  bool onClose() override;

 protected:
  bool onMove(const NCMove& move) override;

 private:
  enum OffsetMode { OFFSET_MODE_TOOL, OFFSET_MODE_TOOL_TABLE, OFFSET_MODE_VALUE };
  enum class Trim { NONE, PASSED_OVER, DONE };

  /// Calls `visit(k)` for each `k` below `count` whose `boxOf(k)` overlaps `box`, until it answers true. The boxes are
  /// tested a word at a time, without a branch for each, so that the cost of a search does not hang on how its answers
  /// fall.
  template <typename BoxOf, typename Visit>
  static bool findOverlapping(std::size_t count, const Box& box, BoxOf boxOf, Visit visit) {
    constexpr std::size_t WORD = 64;
    for (std::size_t first = 0; first < count; first += WORD) {
      const std::size_t n = std::min(count - first, WORD);
      std::uint64_t overlapping = 0;
      for (std::size_t k = 0; k < n; ++k) {
        const Box& b = boxOf(first + k);
        const bool overlaps = (b.lower.x <= box.upper.x) & (box.lower.x <= b.upper.x) & (b.lower.y <= box.upper.y) &
                              (box.lower.y <= b.upper.y);
        overlapping |= std::uint64_t{overlaps} << k;
      }
      for (; overlapping != 0; overlapping &= overlapping - 1) {
        if (visit(first + static_cast<std::size_t>(std::countr_zero(overlapping)))) {
          return true;
        }
      }
    }
    return false;
  }

  /// Owns the moves held back and what is kept of the whole run, and copies them with the filter.
  class RunHolder {
   public:
    RunHolder() : m_run(makeRun()) {}
    RunHolder(const RunHolder& other) : m_run(copyRun(*other.m_run)) {}
    RunHolder& operator=(const RunHolder& other) {
      RunHolder copy(other);
      std::swap(m_run, copy.m_run);
      return *this;
    }
    ~RunHolder() { deleteRun(m_run); }
    CompensationRun::Run* operator->() const { return m_run; }

   private:
    CompensationRun::Run* m_run;
  };
  static CompensationRun::Run* makeRun();
  static CompensationRun::Run* copyRun(const CompensationRun::Run& run);
  static void deleteRun(CompensationRun::Run* run);

  // Intake
  void allocateEntities();
  void updateOffset();
  double takeRadiusOf(const NCTool& tool);
  bool switchTo(bool active, Compensation compensation);
  bool switchSide(Compensation side);
  bool handleFirstEntity(const Vector3D& end, unsigned flags);
  bool passOn(const NCMove& move, unsigned flags);
  bool splitCircular(const NCMove& move);
  bool isWithinReach(const NCMove& move);
  bool refuse(const wchar_t* message) const;
  Entity makeEntity(Entity::Type type, const Vector3D& end, double feed, unsigned flags);
  bool isTurning() const { return m_contextType == NCContext::TYPE_TURNING; }
  Vector3D mapToCompensationPlane(const Vector3D& point) const;
  Vector3D mapFromCompensationPlane(const Vector3D& point, const Vector2D& originOffset) const;

  // Offsets and corners
  bool pushEntity(Entity& entity);
  bool pushApproach(Entity& entity);
  bool pushLine(Entity& entity);
  bool pushCircular(Entity& entity);
  bool pushInPlace(Entity entity);
  bool aimApproachAt(const Vector3D& start);
  void endApproachAtSeam(const Entity& closing);
  bool pushLeadIn(Entity& entity);
  bool pushCorner(Entity& entity, const Vector3D& corner, const CompensationRun::Heading& heading);
  Vector3D getOffset(const Vector2D& direction) const;
  double getSideSign() const { return m_side == RADIUS_COMPENSATION_LEFT ? 1 : -1; }
  bool store(const Entity& entity);

  // Trimming
  void postTrim();
  Trim tryToTrim(std::size_t& index, bool adjoins, bool follows);
  bool leavesLoop(const EntityGeometry::Crossing& crossing, bool bothLines) const;
  std::size_t findEarliestCrossing(std::size_t index, const EntityGeometry::Crossings& ofCandidate,
                                   EntityGeometry::Crossing& crossing);
  bool isCrossedEarlierByNext(std::size_t index, double sourceU);
  bool isLoopTooLong(std::size_t index, double sourceU, double candidateU);
  std::size_t removeTrimmedEntities(std::size_t index, const Vector2D* cut = nullptr);

  // Output
  bool flush();
  bool writeNextEntity();
  bool writeEntity(const Entity& entity);
  bool writeLine(const Entity& entity, const Vector3D& end, unsigned flags);
  bool writeArc(const Entity& arc);
  bool isClearOfContour(const Entity& entity, const Clearance::Piece& move);

  // The walls of the run
  void beginRun(const Vector3D& start);
  static double getSweptArea(const Entity& entity, const Vector2D& origin);
  bool takeWall(Entity& entity);
  bool isRepeated(Entity& entity);
  std::optional<CompensationRun::Closure> findClosure(const Entity& entity) const;
  CompensationRun::Closure getLoop(std::size_t seam, const Vector2D& seamBegin, const Entity& closing) const;
  bool goesRoundClosure(std::size_t seam, const Vector2D& seamBegin) const;
  bool counts(std::size_t wall, std::size_t ofMove) const;
  bool isWrittenPathClearOf(std::size_t wall) const;
  bool comesWithinWalls(const Clearance::Piece& move, std::size_t ofMove) const;
  bool reportGouge(unsigned line) const;
  bool writeLineNumber(unsigned line);
  bool writeCommands(unsigned bits);

  unsigned m_lookAhead = 100;
  std::size_t m_moveLimit = 10'000'000;
  NCToolTable m_toolTable;
  NCContext m_context;
  NCTool m_tool;
  NCContext::Type m_contextType = NCContext::TYPE_MILLING;

  OffsetMode m_offsetMode = OFFSET_MODE_TOOL;
  double m_offset = 0;
  unsigned m_toolNumber = 0;
  double m_additionalOffset = 0;
  bool m_compensationActive = false;
  Compensation m_compensation = RADIUS_COMPENSATION_OFF;

  // What follows from the above.
  Compensation m_side = RADIUS_COMPENSATION_OFF;
  double m_radius = 0;
  Vector2D m_turningOriginOffset;

  bool m_firstEntity = true;
  bool m_approachPending = true;
  bool m_contourBegun = false;     // a move of the contour has followed the approach
  Vector3D m_position;             // where the programmed path has got to
  Vector3D m_compensatedPosition;  // the end of the newest entity
  Vector3D m_writtenPosition;      // the end of the last entity that was written
  double m_lastFeed = 0;

  RunHolder m_run;
  unsigned m_pendingCommands = 0;
  std::optional<ToolpathEntityIndex> m_pendingIndex;
  unsigned m_currentLineNumber = 0;
  unsigned m_lastLineNumber = 0;
};

}  // namespace Tarn
