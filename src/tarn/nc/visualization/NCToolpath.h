#pragma once

#include <tarn/geometry/Vertex3D.h>
#include <tarn/nc/machinedata/MotionContext.h>
#include <tarn/nc/stream/NCStream.h>
#include <tarn/nc/stream/NCStreamExporter.h>
#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/values/NCContext.h>
#include <tarn/nc/values/TaggedFrame.h>
#include <tarn/utils/math/BoundingBox3D.h>
#include <tarn/utils/math/Helix.h>
#include <tarn/utils/math/Line.h>
#include <tarn/utils/math/Range.h>
#include <tarn/utils/math/Region.h>

#include <array>
#include <list>
#include <span>
#include <vector>

namespace Tarn {

/// A toolpath in single precision, to be drawn, picked, timed and scrubbed.
///
/// Its points, the entities, lie in fragments: polylines of one movement in one section. A fragment that continues
/// another repeats that one's last point. An entity's id is its place among all entities, repeated ones included.
///
/// The host fills a model in this order:
///  - For each section, add a `Section` whose `firstEntityId` is `numberOfEntities`, append the moves to a working
///    `Fragment`, and hand what is left of that to `append`.
///  - Call `connectSections` if the sections are to be drawn joined.
///  - Call `buildLOT`, `buildTimeLOT` and whichever analyses are wanted.
///
/// The data is public. After changing fragments, build the tables again and ask for new positions. A model is used by
/// one thread at a time.
class TARN_API NCToolpath : public NCStreamExporter {
 public:
  static constexpr std::uint32_t MAXIMUM_FRAGMENT_SIZE = 2048;

  // The flags of an entity.

  /// A generated point, which navigation passes over.
  static constexpr std::uint32_t FLAG_INTERPOLATED = 0x1;
  /// A point of a circular move; also whether that changes its radius, and whether it advances along its axis.
  static constexpr std::uint32_t FLAG_ARC = 0x2;
  static constexpr std::uint32_t FLAG_SPIRAL = 0x4;
  static constexpr std::uint32_t FLAG_HELIX = 0x8;
  /// Set by the host on the points of an arc that it has entered in `circularTable`.
  static constexpr std::uint32_t FLAG_CIRCULAR_EMBEDDED = 0x10;
  /// Set by `updateCommandCache`.
  static constexpr std::uint32_t STATE_SPEED_FEED_SYNCHRONIZATION = 0x100;
  static constexpr std::uint32_t STATE_POWER_ON = 0x200;
  static constexpr std::uint32_t STATE_SPINDLE_STOPPED = 0x400;
  /// Set by `buildPartingCache`: the move to this point parts the stock off; it is the first after such a move to reach
  /// the stock that remains; it lies wholly in what has been parted off.
  static constexpr std::uint32_t FLAG_PARTING = 0x800;
  static constexpr std::uint32_t FLAG_AFTER_PARTING = 0x1000;
  static constexpr std::uint32_t FLAG_PARTED = 0x2000;
  /// The shift of the command bits, which fill the upper half of the flags.
  static constexpr std::uint32_t FLAG_COMMAND_BITS = 16;

  // What a fragment, a section or the model holds.

  static constexpr std::uint32_t FRAGMENT_INTERPOLATED = 0x1;
  /// Only of sections and the model. A fragment tells by `is5D`.
  static constexpr std::uint32_t FRAGMENT_5D = 0x2;
  static constexpr std::uint32_t FRAGMENT_CONNECTION = 0x8;
  static constexpr std::uint32_t FRAGMENT_COMMANDS = 0x40;
  static constexpr std::uint32_t FRAGMENT_PARTING = 0x80;

  /// The feed of a rapid, or of any other point that was appended without one.
  static constexpr float NO_FEEDRATE = -1;

  struct Entity {
    std::uint32_t flags = 0;
    /// In the frame of its section.
    Vertex3D position;
    /// Of the move that ends here.
    float feedrate = NO_FEEDRATE;
  };
  using EntityIterator = std::vector<Entity>::const_iterator;

  /// The tool axis at an entity.
  using Entity5D = Vertex3D;

  /// The tool axis of three-axis motion.
  static constexpr Vertex3D UP{0, 0, 1};
  static constexpr Entity5D UP_5D = UP;

  /// A polyline that is drawn and tested as one. Segment i runs from entity i - 1 to entity i.
  struct TARN_API Fragment {
    struct State {
      Vertex3D position;
      Vertex3D toolAxis = UP;
    };

    static constexpr std::uint32_t NO_ID = 0xFFFFFFFF;
    static constexpr std::uint32_t NO_BIT = 0xFFFFFFFF;

    /// The command bit of each command code, or -1.
    static const std::array<std::int32_t, 40> BITS;
    /// The command of each command bit, or INVALID.
    static const std::array<NCStream::Command, 16> COMMANDS;

    /// Its place in the model's list, from `buildLOT` on.
    std::uint32_t id = NO_ID;
    std::uint32_t sectionId = 0;
    NCStream::Movement movement = NCStream::MOVEMENT_CUTTING;
    std::vector<Entity> entities;
    /// One for each entity, or none in a three-axis fragment.
    std::vector<Entity5D> entities5D;
    /// For each entity the index of its arc in `circularTable`, or none. The host keeps it.
    std::vector<std::uint32_t> entitiesCircular;
    BoundingBox3D box;
    double length = 0;
    std::uint32_t flags = 0;

    bool empty() const { return entities.empty(); }
    bool is5D() const { return !entities5D.empty(); }
    bool isFull() const { return entities.size() >= MAXIMUM_FRAGMENT_SIZE; }
    /// Makes it as new, but keeps its memory.
    void reset();
    void swap(Fragment& other) noexcept;
    /// By section, then by the lowest z.
    bool operator<(const Fragment& other) const;

    /// These add a point even to a full fragment. A tool axis makes the fragment five-axis, and there the points that
    /// were given none have UP.
    void append(const Vector3D& position, unsigned entityFlags = 0);
    void append(const Vector3D& position, const Vector3D& toolAxis, unsigned entityFlags = 0);
    void appendFeed(const Vector3D& position, float feedrate, unsigned entityFlags = 0);
    void appendFeed(const Vector3D& position, const Vector3D& toolAxis, float feedrate, unsigned entityFlags = 0);

    /// Adds chords within `tolerance` of a circular move that starts at the last point; at least three for more than a
    /// half turn. All points but the end are FLAG_INTERPOLATED.
    void appendHelix(const Helix& helix, float feedrate, double tolerance, unsigned entityFlags);
    void appendHelix(const Helix& helix, double tolerance, unsigned entityFlags);

    /// The commands for the spindle, synchronised feed, the multi-axis lock, power and the probe have a bit; any other
    /// gives NO_BIT. The probe shares the bits of power, so PROBE_ON comes back as POWER_ON.
    static std::uint32_t getCommandBit(NCStream::Command command);
    static NCStream::Command getBitAsCommand(unsigned bit);

    /// Notes a command that follows the move to entity `i`, in place of its opposite. One without a bit is not kept.
    void assignCommandToEntity(unsigned i, NCStream::Command command);
    /// The command bits, from bit 0 on.
    std::uint32_t getCommandsForEntity(unsigned i) const;

    /// The positions and tool axes at its ends. Everything that reads a point requires that there is one.
    Vector3D getStart() const { return getPositionAt(0u); }
    Vector3D getEnd() const { return getPositionAt(~0u); }
    Vector3D getStartTA() const { return getToolAxisAt(0); }
    Vector3D getEndTA() const { return getToolAxisAt(~0u); }

    /// An index beyond the last entity stands for the last.
    Vector3D getPositionAt(unsigned i) const;
    Vector3D getToolAxisAt(unsigned i) const;
    double getDistanceTo(unsigned i) const;
    State getStateAtEntity(unsigned entityId) const;

    /// The first entity that lies at least this far along the fragment, or the last.
    Vector3D getPositionAt(double distance) const;
    /// Interpolated between entities. The tool axis is not normalised.
    State getStateAtDistance(double distance) const;

    /// Of segment `i`, or of the nearest one that exists; 0 without any. The slope is the angle above the XY plane in
    /// radians. The change is the dot product of the two tool axes, and 0 in a three-axis fragment.
    double getSquareLength(unsigned i) const;
    double getSlope(unsigned i) const;
    double getToolAxisChange(unsigned i) const;

    /// The ends of the programmed move that holds entity `i`: the last programmed point before it, or else the first
    /// entity; and the first programmed point from it on, or else the last entity.
    unsigned findInterpolatedStart(unsigned i) const;
    unsigned findInterpolatedEnd(unsigned i) const;
  };
  using Fragments = std::list<Fragment>;

  struct Section {
    std::uint32_t firstEntityId = 0;
    NCTool tool;
    NCContext context;
    /// From the frame of its fragments to the global frame.
    Matrix4x4 localToGlobal;
    /// Both user values belong to the host.
    std::uint32_t userValue = 0;
    MotionContext motionContext;
    std::uint32_t userValue2 = 0;
    /// Those of its fragments, gathered by `buildLOT`.
    std::uint32_t flags = 0;
    /// In seconds, written by `getMachiningTime`.
    mutable double machiningTime = 0;
    /// The machine's rotary angles, kept for the host. Infinite until they are set.
    Vector3D machineABC = Vector3D::getInfinity();
    std::vector<Vertex3D> machineABCs;
    std::vector<TaggedFrame> taggedFrames;

    void pushTaggedFrame(const TaggedFrame& frame) { taggedFrames.push_back(frame); }
    std::span<const TaggedFrame> getTaggedFrames() const { return taggedFrames; }
  };

  /// A place on the toolpath, valid until the model changes. It is false when it names none.
  ///
  /// Between two entities, a context found by distance names the END of the segment, and one found by time its START.
  /// In both, `u` is the share of the segment already travelled.
  struct PositionContext {
    /// From the start of the toolpath.
    double distance = -1;
    double u = -1;
    const Fragment* fragment = nullptr;
    std::uint32_t entityId = 0;
    /// Of that entity within `fragment`.
    std::uint32_t entityIndex = 0;
    /// Both in the frame of the section.
    Vector3D position;
    Vector3D toolAxis = Vector3D::Z;
    std::uint32_t sectionId = 0;

    explicit operator bool() const { return distance >= 0; }
    std::partial_ordering operator<=>(const PositionContext& other) const { return distance <=> other.distance; }
  };

  /// Where a fragment starts.
  struct LOTEntry {
    std::uint32_t firstEntityId = 0;
    double distance = 0;
    Fragments::iterator fragment;
  };

  struct FragmentReference {
    const Fragment* fragment = nullptr;
    std::uint32_t firstEntityId = 0;
  };

  /// Orders the fragments of one section by their lowest z, whatever the axis. Fragments of different sections are not
  /// ordered, so this is no comparator for the standard sorts.
  struct CompareFragments {
    Vector3D axis;
    const NCToolpath* toolpath = nullptr;

    bool operator()(const FragmentReference& a, const FragmentReference& b) const {
      return a.fragment->sectionId == b.fragment->sectionId && *a.fragment < *b.fragment;
    }
  };

  /// A counter-clockwise arc. The default entry stands for no arc.
  struct CircularEntry {
    static constexpr float UNSET = std::numeric_limits<float>::quiet_NaN();

    Vertex3D center{UNSET, UNSET, UNSET};
    Vertex3D normal{UNSET, UNSET, UNSET};
    /// Belongs to the host.
    double userValue = 0;
  };

  struct Parting {
    std::uint32_t entityId = 0;
    double z = 0;
  };

  struct MachiningTimeParameters {
    /// The feed override: 1 runs the feeds as programmed. Unless it is positive, feed moves take no time.
    double feedrateFactor = 1;
    /// In the section's unit per minute. Unless it is positive, rapids take no time.
    double rapidFeedrate = 0;
    /// The machine's limit in revolutions per minute, if positive.
    double maximumSpindleSpeed = 0;
    /// In seconds.
    double toolChangeTime = 0;
    /// In MINUTES, for each time that a jet leaves a ramp or a plunge.
    double rampExitTime = 1;
  };

  /// The part of the toolpath that is on show, and so can be picked. A value without a name acts as BACKPLOT_ALL.
  enum BackplotMode : std::uint32_t {
    BACKPLOT_NONE = 0,
    BACKPLOT_ALL = 1,
    BACKPLOT_SECTION = 2,        ///< the section of `currentPosition`, and the fragment that follows it
    BACKPLOT_UP_TO_CURRENT = 3,  ///< the entities before that of `currentPosition`
    BACKPLOT_FROM_CURRENT = 4,   ///< that entity and those after it
    BACKPLOT_SELECTION = 5,      ///< from the entity of `selection` to before that of `currentPosition`
    BACKPLOT_TAIL = 6,           ///< picked as BACKPLOT_SELECTION
    BACKPLOT_RANGE = 7,          ///< picked as BACKPLOT_SELECTION
  };

  /// What `analyzeMotion` measures.
  static constexpr unsigned ANALYZE_FEEDRATES = 1;
  static constexpr unsigned ANALYZE_SEGMENT_LENGTHS = 2;
  static constexpr unsigned ANALYZE_TOOL_AXES = 4;

  /// This, `transform` and `userValue` belong to the host.
  double unitToolLength = 1;
  /// In the order of machining. Each has at least two entities, and those of a section lie together.
  Fragments fragments;
  std::uint32_t numberOfEntities = 0;
  /// Around the boxes of the appended fragments, each in the frame of its own section.
  BoundingBox3D box;
  double length = 0;
  Matrix4x4 transform;
  std::vector<Section> sections;
  /// Set whenever a fragment is appended.
  bool modified = false;
  bool userValue = false;
  std::uint32_t flags = 0;
  /// The host adds the arcs. Entry 0 is no arc.
  std::vector<CircularEntry> circularTable;
  /// From `buildLOT`: an entry for each fragment, and one for the end of the list.
  std::vector<LOTEntry> distanceLot;
  /// From `buildTimeLOT`: a value for each entity.
  std::vector<double> timeLot;
  /// From `analyzeMotion`, as are the squared segment lengths and the cosines between successive tool axes.
  float minimumFeedrate = 0;
  float maximumFeedrate = 0;
  /// From `buildPartingCache`.
  std::vector<Parting> partings;
  float minimumSegmentLength2 = 0;
  float maximumSegmentLength2 = 0;
  float minimumAxisCosine = 0;
  float maximumAxisCosine = 0;
  /// Seconds that the host wants added to the machining time.
  double additionalTime = 0;
  /// From `reorderFragmentsAlongAxis`.
  bool fragmentOrderValid = false;
  std::vector<FragmentReference> fragmentOrder;
  /// These two limit picking.
  PositionContext currentPosition;
  PositionContext selection;

  NCToolpath();
  /// The tables and positions of a copy refer to its own fragments.
  NCToolpath(const NCToolpath& other);
  NCToolpath& operator=(const NCToolpath& other);
  /// Fragments keep their addresses, so positions stay valid for the new owner. The source is left without entities,
  /// length and positions, and with all its containers empty, `circularTable` too.
  NCToolpath(NCToolpath&& other) noexcept;
  NCToolpath& operator=(NCToolpath&& other) noexcept;
  /// As the move assignment, but the source keeps its `partings`.
  static void move(NCToolpath& target, NCToolpath& source);

  static constexpr Vertex3D getAsP3(const Vector3D& v) { return Vertex3D::fromVector(v); }
  static constexpr Vector3D getAsVector3D(const Vertex3D& v) { return v.getAsVector(); }
  static constexpr bool areEqual(const Vertex3D& a, const Vertex3D& b) { return a == b; }
  static constexpr float getSquareDistance(const Vertex3D& a, const Vertex3D& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
  }
  static float getDistance(const Vertex3D& a, const Vertex3D& b) { return std::sqrt(getSquareDistance(a, b)); }
  static float getLength(const Vertex3D& v) { return getDistance(v, {}); }

  double getUnitToolLength() const { return unitToolLength; }
  void setUnitToolLength(double value) { unitToolLength = value; }

  bool empty() const { return fragments.empty(); }
  /// The first and the last point of a model that is not empty.
  Vector3D getStart() const;
  Vector3D getEnd() const;

  /// Whether `length`, `numberOfEntities` and each `firstEntityId` fit the fragments, and no section is empty.
  bool invariant() const;

  // Building

  /// Adds a fragment to the last section; the first form leaves the caller's as new. A fragment of fewer than two
  /// entities is refused with false, and stays as it is.
  bool append(Fragment& fragment);
  bool append(const Fragment& fragment);

  /// Add a point to the working fragment after `prepareForMovement` or its five-axis form, and pass on that answer.
  bool append(const Vector3D& position, Fragment& fragment, NCStream::Movement movement);
  bool append(const Vector3D& position, double feedrate, Fragment& fragment, NCStream::Movement movement);
  bool appendInterpolated(const Vector3D& position, Fragment& fragment, NCStream::Movement movement);
  bool append5D(const Vector3D& position, const Vector3D& toolAxis, Fragment& fragment, NCStream::Movement movement);
  bool append5D(const Vector3D& position, const Vector3D& toolAxis, double feedrate, Fragment& fragment,
                NCStream::Movement movement);

  /// Readies the working fragment for a move of this movement, and answers whether it had to be split for that: it was
  /// full, or of another movement. The second form restarts it as a five-axis fragment.
  bool prepareForMovement(Fragment& fragment, NCStream::Movement movement);
  bool prepareForMovement5D(Fragment& fragment, NCStream::Movement movement);

  /// Closes the working fragment into the model and restarts it from a FLAG_INTERPOLATED copy of its last point. A lone
  /// point is no fragment: it stays, with its commands. Answers false for an empty fragment.
  bool splitFragment(Fragment& fragment);

  /// Joins each section to the one before it where tool number, work offset and tool axis agree and neither has axis
  /// substitution. The joint travels at the higher of the two ends, and becomes the section's first fragment. Entities
  /// are numbered anew, so this must come before `buildLOT`.
  void connectSections(unsigned movement);
  /// Changes nothing and answers false.
  bool addSectionConnection() { return false; }

  /// Unsets the rotary angles of all sections and frees their memory.
  void purgeMachineABC();

  // The list of fragments

  /// The end of the list when there is no such fragment.
  Fragments::const_iterator getFragmentIterator(const Fragment* fragment) const;
  Fragments::iterator getFragmentIterator(const Fragment* fragment);
  /// The first fragment of a section.
  Fragments::const_iterator getFragmentIteratorBySection(unsigned sectionId) const;

  /// Null beyond the ends of the list. From null, or from a fragment of another model, they lead to the first and to
  /// the last fragment.
  const Fragment* getNextFragment(const Fragment* fragment) const;
  const Fragment* getPreviousFragment(const Fragment* fragment) const;

  // Tables and analyses. Each may be repeated after a change, but none takes a flag away.

  /// Numbers the fragments, fills `distanceLot` and gathers the flags of the sections and the model. Without the table
  /// each position query walks the list.
  void buildLOT();

  /// Fills `timeLot` with the travel up to each entity; feeds do not enter it. A five-axis move counts the longer way
  /// of the tool's tip and the top of its body, so that a tilt on the spot takes time.
  void buildTimeLOT();

  /// Finds the extremes that the ANALYZE bits of `mask` ask for, and resets the others to 0, or 1 for the cosines.
  /// Segment lengths are those of cutting moves; feeds include NO_FEEDRATE. A mask of 0 changes nothing.
  void analyzeMotion(unsigned mask);
  void analyzeFeeds() { analyzeMotion(ANALYZE_FEEDRATES); }

  /// Sets the STATE flags from the commands. Power and synchronised feed are on from the entity that switches them on
  /// through the one that switches them off. The spindle is stopped strictly between its stop and its start.
  void updateCommandCache();

  /// Marks and lists the moves of turning sections that cross all of `range`, the stock's extent in x, and so part off
  /// what lies at a greater z.
  void buildPartingCache(const Range<double>& range);

  // Positions. An empty model, an unknown section or NaN gives no position.

  /// The distance is limited to the toolpath. Where two fragments meet, either may be named.
  PositionContext getPositionContext(double distance) const;
  PositionContext getStartContext() const { return getPositionContext(0); }
  PositionContext getEndContext() const { return getPositionContext(length); }
  /// `u` is 0 at the first entity of a fragment, and 1 at the others.
  PositionContext getPositionContextByEntityId(unsigned entityId) const;
  /// `time` is a value of `timeLot`, which must have been built.
  PositionContext getPositionContextByTime(double time) const;

  /// The first two are the same.
  PositionContext getPositionContextBySection(unsigned section) const;
  PositionContext getStartOfSection(unsigned sectionId) const;
  PositionContext getEndOfSection(unsigned sectionId) const;
  bool isStartOfSection(const PositionContext& p) const;
  bool isEndOfSection(const PositionContext& p) const;
  /// 0 for an unknown section.
  unsigned getNumberOfEntitiesForSection(unsigned sectionId) const;

  void updateCurrentPosition(double distance) { currentPosition = getPositionContext(distance); }
  /// Clears `currentPosition` and `selection`.
  void invalidateSelection() { currentPosition = selection = {}; }

  /// Step to the next and the previous programmed point, or to an end of a fragment. Where they cannot, they answer
  /// false and leave `p` alone.
  bool gotoNext(PositionContext& p) const;
  bool gotoPrevious(PositionContext& p) const;

  /// Makes `a` the place at the share `t` of the straight way from `b` to `a`. Unless `t` is 0 or less, `a` keeps its
  /// fragment, entity and section.
  static void interpolate(PositionContext& a, const PositionContext& b, double t);

  // Frames. An unknown section gives the origin, or +Z.

  /// Under axis substitution the position is wound onto its cylinder, and the tool points at the cylinder's axis. Both
  /// are NaN for a cylinder whose radius is not finite and positive, which winds nothing.
  Vector3D getGlobalPosition(unsigned sectionId, const Vector3D& position) const;
  Vector3D getGlobalPosition(const PositionContext& p) const { return getGlobalPosition(p.sectionId, p.position); }
  Vector3D getGlobalToolAxis(unsigned sectionId, const Vector3D& position, const Vector3D& toolAxis) const;
  Vector3D getGlobalToolAxis(const PositionContext& p) const {
    return getGlobalToolAxis(p.sectionId, p.position, p.toolAxis);
  }

  /// The way back, for sections without axis substitution.
  Vector3D getLocalPosition(unsigned sectionId, const Vector3D& globalPosition) const;
  Vector3D getLocalToolAxis(unsigned sectionId, const Vector3D& position, const Vector3D& globalAxis) const;

  // Machining time

  /// In seconds, with `additionalTime` and a tool change for the first tool and each other number after it. Also writes
  /// the `machiningTime` of each section. A move without a positive feed is timed as a rapid. The flag has no effect.
  /// The spindle never runs faster than the lower of the machine's `maximumSpindleSpeed` and the tool's
  /// `getMaximumSpindleSpeed`, where either is positive: also in turning at constant surface speed, where near the
  /// axis it is held at that limit and each move is timed by the radius along it, so a facing cut to the centre takes
  /// longer than the surface speed alone would make it.
  double getMachiningTime(const MachiningTimeParameters& parameters, bool) const;
  double getMachiningTime(double feedrateFactor, double rapidFeedrate, double maximumSpindleSpeed,
                          double toolChangeTime, bool) const;

  // Reordering

  /// Fills `fragmentOrder` for drawing: the last section first, each section from its lowest fragment up, and equally
  /// low fragments from the last to the first. The list stays as it is, and the axis has no effect. Large models are
  /// sorted on several threads; RuntimeException is thrown if those fail.
  void reorderFragmentsAlongAxis(const Vector3D& axis);

  /// Puts section `sectionIds[k]` in place k, with its fragments and any connection that leads into it. Changes nothing
  /// unless each section is named once. `distanceLot` and `timeLot` follow; `fragmentOrder`, `partings` and all
  /// positions keep the old numbers.
  void reorderSections(const std::vector<std::uint32_t>& sectionIds);

  /// Changes nothing. NCTable is what orders sections by their tools.
  void reorderByTools(std::uint64_t, std::uint64_t) {}

  // Export. It stops with false, and leaves the stream open, when the stream or the listener refuses or a fragment has
  // no section. The listener may be null.

  /// Sends each entity as a move, followed by its commands and the parameter "stock-parted". In three-axis feed moves,
  /// successive entities of one arc of `circularTable` leave as that arc, and as lines if the table lacks it. The
  /// sweep is that of the points as they go round the arc's normal from the point before them: a whole turn back to
  /// its start leaves as `onCCWCircle`, and any other arc of a turn or more, a helix or a spiral, as arcs of less than
  /// 355 degrees each (of less than 270 where there are several), so that a reader takes from their ends the sweep and
  /// the rise that the points have. Progress is counted in fragments.
  bool exportTo(NCStream* stream, ProgressListener* listener) const override;

  /// Sends the part from `start` to `end`, beginning with a straight move to `start`. Both must have been found in this
  /// model by distance, by entity or by time, and in that order; otherwise nothing is sent and the answer is false.
  /// Progress is counted in entities.
  ///
  /// With a `state`, a toolpath can be sent in pieces. A state without a position opens the stream; the state that a
  /// call leaves tells where it stopped, and lets the next one go on in the same section. The caller ends the last
  /// section and closes the stream. An entity at which one piece ends and the next starts is in both, with its
  /// commands.
  bool exportTo(NCStream* stream, const PositionContext& start, const PositionContext& end, ProgressListener* listener,
                PositionContext* state) const;

  /// Sends the arc that begins with entity `i` of the fragment, and moves `i` to the last entity that it covers.
  bool exportCircular(NCStream* stream, const Fragment& fragment, EntityIterator& i) const;
  /// The same, but it stops before `end`, and writes the id of that last entity to `state`. `fragmentEntityId` is the
  /// id of the fragment's first entity.
  bool exportCircular(NCStream* stream, const Fragment& fragment, unsigned fragmentEntityId, EntityIterator& i,
                      const EntityIterator& end, PositionContext& state) const;

  // Picking and boxes. They take positions as stored, without axis substitution. A fragment without a section lies in
  // the global frame.

  /// The LAST entity within `tolerance` of the endless line through `viewRay`, which is in the global frame. Once
  /// `abort`, which may be null, points to true, the search ends with what it has found.
  PositionContext findClosestEntity(const Line& viewRay, double tolerance, BackplotMode mode, bool includeInterpolated,
                                    bool* abort) const;

  /// The entity that is drawn NEAREST to `point`, within `tolerance`; both are in the coordinates of `region`. `view`
  /// projects the global frame so that the region spans -1 to 1 both ways, and nearness is measured there. With a
  /// region that has no area, point and tolerance are taken as normalised already.
  PositionContext findClosestEntity(const Region& region, const Matrix4x4& view, const Vector2D& point,
                                    double tolerance, BackplotMode mode, bool includeInterpolated, bool* abort) const;

  /// The box, in `frame`, of one section or of all. Empty when they have no such points or the frame is singular.
  BoundingBox3D getBoundingBox(const Matrix4x4& frame, unsigned sectionId, bool cuttingOnly) const;
  BoundingBox3D getBoundingBox(const Matrix4x4& frame, bool cuttingOnly) const;

  /// The box of the programmed move that holds the fragment's entity of this index, after `globalTransform` has been
  /// applied to its global positions. Empty when there is no such entity.
  BoundingBox3D getEntityBox(const Matrix4x4& globalTransform, const Fragment& fragment,
                             unsigned fragmentEntityId) const;
};

}  // namespace Tarn
