#pragma once

#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/stream/NCStream.h>
#include <tarn/nc/stream/NCStreamExporter.h>
#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/values/NCContext.h>
#include <tarn/nc/values/TaggedFrame.h>
#include <tarn/utils/BlockStore.h>
#include <tarn/utils/Validified.h>
#include <tarn/utils/math/Boundary2D.h>
#include <tarn/utils/math/BoundingBox3D.h>
#include <tarn/utils/math/Range.h>
#include <tarn/utils/text/TextPool.h>
#include <tarn/utils/text/Variant.h>

#include <deque>
#include <optional>
#include <vector>

namespace Tarn {

/// A whole NC program in memory: it records the events that it is sent, answers questions on them, and replays them.
///
///     NCTable table;
///     reader.setNCStream(&table);
///     const bool converted = reader.import(path) && table.exportTo(&writer, nullptr);
///
/// Each event becomes one Record, and records are numbered from 0. Records, sections, texts, frames and axis values
/// keep their addresses until the table is cleared, assigned to or destroyed. A copy is independent of its source.
///
/// The table refuses moves and groups outside a section, a group inside a group, `onToolChange` and the radius
/// compensation events: a new tool is a new section here, and compensation travels in the flags of the moves. It takes
/// only what it can replay, so it also refuses a sweep or an extrusion that is not finite, and a sweep that it would
/// have to cut into more than a million arcs or into several that end on the axis.
///
/// A replay differs from what was recorded in these ways:
///  - Every record follows its line number. Every section follows its context, its tool in the unit of the first
///    context, and MULTI_AXIS_PARAMETER. The stock comes first, as its lowest and its highest corner, and toolpath
///    entity indices are gone. A context or tool that arrives inside a section counts only for the next section.
///  - Tool axes have unit length. In a context whose five-axis moves carry rotary angles (NCContext::MULTI_AXIS_ANGLES)
///    the three angles are no direction: they come back as they came, and any finite ones are taken, all three 0
///    among them. After a five-axis move, the section's plain rapids and lines are five-axis moves along the last tool
///    axis, or at the last angles.
///  - Up to 359° a circular move is an arc, but for a spiral that starts or ends on its axis: an arc could not tell its
///    sweep, so it comes back as `onCircular` or `onCircularExtrude`. For more see `setAllowBigArcs`. Arcs may be
///    merged; see `setTolerance`. A big sweep cut into arcs is cut as `NCCycle::onHelical` cuts it: all arcs but the
///    last carry FLAG_INTERPOLATED, and they are cutting moves where the record names no movement.
///  - A turning group is a plain group, a parameter with a kind is two parameters, and flags lose their top four bits.
///
/// Ids and ranges [first, last) are expected to lie in the table. Where they don't, an id gives an empty value and a
/// query cuts the range to the table.
class TARN_API NCTable : public NCStream, public NCStreamExporter {
 public:
  static constexpr unsigned NUMBER_OF_RECORDS_PER_BLOCK = 8192;

  /// Stands before the parameters and comments that introduce a section; see `reorderByTools`.
  static constexpr char MARKER_PARAMETER[] = TARN_PRIMARY_ROOT "nc/marker";
  static constexpr char MACHINE_ID_PARAMETER[] = TARN_PRIMARY_ROOT "nc/parameter/machine-id";
  /// Replayed before each section: 1 if it holds five-axis moves, else 0. One that arrives as an integer is not stored.
  static constexpr char MULTI_AXIS_PARAMETER[] = TARN_PRIMARY_ROOT "nc/parameter/content-multiaxis";

  // The flags of a record are those of its event, within the mask, and three of the table's own.
  static constexpr unsigned FLAG_RECORD_MASK = 0x0FFFFFFF;
  static constexpr unsigned FLAG_RAPID = 0x10000000;
  static constexpr unsigned FLAG_CIRCLE = 0x20000000;
  static constexpr unsigned FLAG_CLOCKWISE = 0x40000000;

  static constexpr unsigned CATEGORY_MOVE = 0x1;
  static constexpr unsigned CATEGORY_COMMAND = 0x2;
  static constexpr unsigned CATEGORY_TEXT = 0x4;
  static constexpr unsigned CATEGORY_SECTION = 0x8;

  // The parts of the machine's state that a record changes.
  static constexpr unsigned STATE_POSITION = 0x1;
  static constexpr unsigned STATE_DIRECTION = 0x2;
  static constexpr unsigned STATE_FEEDRATE = 0x4;
  static constexpr unsigned STATE_SPINDLE_SPEED = 0x8;
  static constexpr unsigned STATE_COOLANT = 0x10;
  static constexpr unsigned STATE_EXTRUSION = 0x20;

  // What a section or a table holds. In a section 0x2000 is a spindle speed and 0x4000 coolant; in the description of a
  // table it is the other way round.
  static constexpr unsigned CONTENT_PARAMETER = 0x1;
  static constexpr unsigned CONTENT_RAPID = 0x2;
  static constexpr unsigned CONTENT_LINEAR = 0x4;
  static constexpr unsigned CONTENT_RAPID_5D = 0x8;
  static constexpr unsigned CONTENT_LINEAR_5D = 0x10;
  static constexpr unsigned CONTENT_RAPID_ZXN = 0x20;
  static constexpr unsigned CONTENT_LINEAR_ZXN = 0x40;
  static constexpr unsigned CONTENT_DWELL = 0x80;
  static constexpr unsigned CONTENT_CW_CIRCULAR = 0x100;
  static constexpr unsigned CONTENT_CCW_CIRCULAR = 0x200;
  static constexpr unsigned CONTENT_GROUP = 0x400;
  static constexpr unsigned CONTENT_COMMAND = 0x800;
  static constexpr unsigned CONTENT_MACHINE_COMMAND = 0x1000;
  static constexpr unsigned CONTENT_SPLINE = 0x8000;
  static constexpr unsigned CONTENT_BEZIER = 0x10000;
  static constexpr unsigned CONTENT_NURBS = 0x20000;
  static constexpr unsigned CONTENT_COMMENT = 0x40000;
  static constexpr unsigned CONTENT_PASS_THROUGH = 0x80000;
  static constexpr unsigned CONTENT_SKIP = 0x100000;
  /// Any rapid or line without extrusion, of three axes or five.
  static constexpr unsigned CONTENT_LINEAR_MOTION = 0x200000;
  /// A three-axis rapid or line, or an arc, with the cutter to one side.
  static constexpr unsigned CONTENT_RADIUS_COMPENSATION = 0x400000;
  static constexpr unsigned CONTENT_LINEAR_EXTRUDE = 0x800000;
  static constexpr unsigned CONTENT_CW_CIRCULAR_EXTRUDE = 0x1000000;
  static constexpr unsigned CONTENT_CCW_CIRCULAR_EXTRUDE = 0x2000000;
  static constexpr unsigned CONTENT_MULTI_AXIS =
      CONTENT_RAPID_5D | CONTENT_LINEAR_5D | CONTENT_RAPID_ZXN | CONTENT_LINEAR_ZXN;

  struct Content {
    unsigned flags = 0;

    bool hasAny(unsigned bits) const { return (flags & bits) != 0; }
  };

  enum Type : std::uint8_t {
    TYPE_NONE = 0,        ///< erased; a replay passes over it
    TYPE_UNASSIGNED = 1,  ///< no event writes it, and a replay stops at it
    TYPE_COMMAND = 2,
    TYPE_MACHINE_COMMAND = 3,
    TYPE_SPINDLE_SPEED = 4,
    TYPE_COOLANT = 5,
    TYPE_PARAMETER = 6,
    TYPE_LINEAR = 7,
    TYPE_LINEAR_5D = 8,
    TYPE_LINEAR_ZXN = 9,
    TYPE_LINEAR_EXTRUDE = 10,
    TYPE_CIRCULAR = 11,
    TYPE_SPLINE = 12,
    TYPE_BEZIER = 13,
    TYPE_NURBS = 14,
    TYPE_DWELL = 15,
    TYPE_GROUP = 16,
    TYPE_GROUP_END = 17,
    TYPE_COMMENT = 18,
    TYPE_WIDE_COMMENT = 19,
    TYPE_PASS_THROUGH = 20,
    TYPE_WIDE_PASS_THROUGH = 21,
    TYPE_SKIP = 22,
    TYPE_SECTION = 23,
    TYPE_SECTION_END = 24,
    TYPE_MACHINE_AXIS_ORDERING = 25,
    TYPE_MACHINE_AXIS_VALUES = 26,
    TYPE_FRAME = 27,
    TYPE_CIRCULAR_EXTRUDE = 28,
  };

  /// A Vector3D as a record holds it. Each converts to the other.
  struct Vector {
    double x, y, z;

    Vector() = default;
    constexpr Vector(const Vector3D& v) : x(v.x), y(v.y), z(v.z) {}
    constexpr operator Vector3D() const { return {x, y, z}; }
  };
  static constexpr Vector getAsVector(const Vector3D& v) { return v; }
  static constexpr Vector getAsVector(const Point3D& p) { return p.getAsVector(); }
  static constexpr Vector3D getAsVector3D(const Vector& v) { return v; }
  static constexpr Point3D getAsPoint3D(const Vector& v) { return {v.x, v.y, v.z}; }

  struct CoolantData {
    unsigned coolant;
    CoolantLevel level;
  };

  enum ValueKind : std::uint32_t { VALUE_INTEGER, VALUE_DOUBLE, VALUE_TEXT, VALUE_WIDE_TEXT, VALUE_POINT };

  struct ParameterData {
    unsigned nameId;
    ValueKind valueKind;
    int integerValue;
    double doubleValue;
    unsigned textId;
    Vector point;
  };

  /// A rapid has the feed 0 and FLAG_RAPID, here and in the five-axis forms.
  struct LinearData {
    Vector end;
    double feedrate;
    unsigned flags;
  };

  struct Linear5DData {
    Vector end;
    /// Of unit length, or the rotary angles as the event gave them.
    Vector direction;
    /// As the event gave it; 1 for angles.
    double directionLength;
    double feedrate;
    unsigned flags;
  };

  /// The three directions have unit length, but for a Z axis that holds rotary angles as they came; the X axis and the
  /// contact normal may also be zero.
  struct LinearZXNData {
    Vector end;
    Vector zAxis;
    Vector xAxis;
    Vector contactNormal;
    /// As the event gave it.
    double zAxisLength;
    double feedrate;
    unsigned flags;
  };

  struct LinearExtrudeData {
    Vector end;
    double feedrate;
    double extrusion;
  };

  struct CircularData {
    Vector end;
    Vector center;
    Vector normal;
    /// The sweep in radians; negative with FLAG_CLOCKWISE.
    double angle;
    double feedrate;
    unsigned flags;
    double extrusion;
  };

  /// Curves are not measured: their length is -1.
  struct SplineData {
    Vector first;
    Vector second;
    Vector end;
    double feedrate;
    unsigned flags;
    double length;
  };

  /// The curve is not evaluated: its end is the origin.
  struct NURBSData {
    Vector end;
    unsigned firstControlPoint;
    unsigned numberOfControlPoints;
    unsigned firstKnot;
    unsigned numberOfKnots;
    double feedrate;
    unsigned flags;
    double length;
  };

  struct DwellData {
    double time;
    unsigned flags;
  };

  /// One event. The type says which member holds its arguments.
  struct Record {
    Type type;
    unsigned lineNumber;
    union {
      LinearZXNData linearZXN;  // the largest comes first, so that `Record{}` is zero throughout
      Linear5DData linear5D;
      LinearData linear;
      LinearExtrudeData linearExtrude;
      /// With or without extrusion.
      CircularData circular;
      /// A spline or a Bézier curve.
      SplineData spline;
      NURBSData nurbs;
      DwellData dwell;
      Command command;
      unsigned machineCommand;
      double spindleSpeed;
      CoolantData coolant;
      ParameterData parameter;
      /// A comment, a pass-through text or the URI of a group: for `getText` or `getWideText`.
      unsigned textId;
      unsigned sectionId;
      /// For `machineAxisOrdering`, `machineAxisValues` or `frame`.
      std::uint64_t index;
    };
  };

  /// One operation. Its positions and directions are known once it has ended.
  struct Section {
    static constexpr unsigned STILL_OPEN = 0xFFFFFFFF;

    NCContext context;
    NCTool tool;
    /// The CONTENT bits of its events.
    unsigned content = 0;
    /// For the host to fill.
    BoundingBox3D boundingBox;
    /// Whether it has a move, and so a final position.
    bool valid = false;
    /// The end of its first move; the origin if that lies in a cycle.
    Vector3D initialPosition;
    Vector3D initialDirection;
    Vector3D finalPosition;
    Vector3D finalDirection;
    /// Its TYPE_SECTION record, and one past its TYPE_SECTION_END record.
    unsigned firstRecord = 0;
    unsigned lastRecord = STILL_OPEN;
  };

  struct SpatialState {
    Vector3D position;
    Vector3D direction = Vector3D::Z;
  };

  struct State {
    Vector3D position;
    Vector3D direction;
    double feedrate = 0;
    double spindleSpeed = 0;
    unsigned coolant = 0;
    double extrusion = 0;
  };

  struct MachineAxisValues {
    /// For `machineAxisValues`.
    std::uint64_t index = 0;
  };

  /// Forgets the program. The settings below and the turning contour stay, except `isTurningCutterSpecified`.
  void clear();
  /// Exchanges programs and settings.
  void swap(NCTable& other);

  // Settings.

  /// An arc that continues the one before it, within this distance and at the same feed and compensation, lengthens
  /// that record. The merged record replays within this distance of every arc it took, and takes at most 65 of them.
  /// An arc with extrusion merges only with one that extrudes too, and the record ends at the extrusion of the last
  /// of them. The default, 0, merges nothing.
  void setTolerance(double tolerance) { m_settings.tolerance = tolerance; }
  double getTolerance() const { return m_settings.tolerance; }

  /// How a sweep of more than 359° that is no full circle is replayed: as one `onCircular` or `onCircularExtrude`, or
  /// by default as several arcs. Arcs cut from an extrusion, or from an extrusion of a full circle, run evenly with
  /// the sweep from the extrusion before the record (that of the last extrusion recorded before it, or 0; in an export
  /// by `reorderByTools`, of the last one exported before it) to its own; the last ends exactly there. Set this before
  /// recording.
  void setAllowBigArcs(bool allow) { m_settings.allowBigArcs = allow; }
  bool getAllowBigArcs() const { return m_settings.allowBigArcs; }

  /// Erases the records of each section that ends without a move. Its Section stays and is counted.
  void setDiscardEmptySections(bool discard) { m_settings.discardEmptySections = discard; }

  /// Has no effect on the table.
  void setMapWorkOrigin(bool map) { m_settings.mapWorkOrigin = map; }

  /// Set when turning tools arrive with their cutter outline. Otherwise each section draws it from the tool's values.
  void setTurningCutterSpecified(bool specified) { m_turningCutterSpecified = specified; }
  bool isTurningCutterSpecified() const { return m_turningCutterSpecified; }

  // Recording.

  /// Refused while a program is open.
  bool onOpen() override;
  /// Refused unless a program is open, and inside a section or a group.
  bool onClose() override;
  /// Only the first stock counts.
  bool onStock(const Vector3D& corner, const Vector3D& oppositeCorner) override;
  bool onContext(const NCContext& context) override;
  bool onTool(const NCTool& tool) override;
  bool onSection() override;
  /// Refused, and the section stays open, when it has no cycle and begins with an arc or a curve, whose start is
  /// unknown.
  bool onSectionEnd() override;
  bool onGroup(const char* uri) override;
  bool onGroupEnd() override;
  bool onTurnGroup(const char* uri) override { return onGroup(uri); }
  bool onTurnGroupEnd() override { return onGroupEnd(); }

  bool onToolChange() override { return false; }
  bool onRadiusCompensationMode(bool) override { return false; }
  bool onRadiusCompensation(Compensation) override { return false; }
  bool onToolpathEntityIndex(const ToolpathEntityIndex&) override { return true; }

  bool passThrough(const wchar_t* text) override;
  bool passThrough(const char* text) override;
  bool onComment(const wchar_t* text) override;
  bool onComment(const char* text) override;
  bool onCommand(Command command) override;
  bool onMachineCommand(unsigned command) override;
  bool onCoolant(unsigned coolant, CoolantLevel level) override;
  bool onSpindleSpeed(double speed) override;
  bool onDwell(double time, unsigned flags) override;
  bool onSkip() override;
  bool onLineNumber(unsigned line) override;
  bool onMachineAxisOrdering(const AxisOrdering& ordering) override;
  bool onMachineAxisValues(const AxisValues& values) override;
  bool onFrame(const TaggedFrame& frame) override;

  using NCStream::onParameter;
  bool onParameter(const char* name, const Point3D& value) override;
  bool onParameter(const char* name, double value) override;
  bool onParameter(const char* name, int value) override;
  bool onParameter(const char* name, const wchar_t* value) override;
  bool onParameter(const char* name, const char* value) override;

  bool onRapid(const Vector3D& end, unsigned flags) override;
  bool onLinear(const Vector3D& end, double feedrate, unsigned flags) override;
  bool onLinearExtrude(const Vector3D& end, double feedrate, double extrusion) override;

  /// Five-axis moves are refused when the tool axis is shorter than 1e-9 or not finite.
  bool onRapid5D(const Vector3D& end, const Vector3D& direction, unsigned flags) override;
  bool onRapid5D(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis, const Vector3D& contactNormal,
                 unsigned flags) override;
  bool onLinear5D(const Vector3D& end, const Vector3D& direction, double feedrate, unsigned flags) override;
  bool onLinear5D(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis, const Vector3D& contactNormal,
                  double feedrate, unsigned flags) override;

  bool onCWArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
               unsigned flags) override;
  bool onCCWArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                unsigned flags) override;
  bool onCircular(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double sweep, double feedrate,
                  unsigned flags) override;
  bool onCWArcExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                      double extrusion, unsigned flags) override;
  bool onCCWArcExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                       double extrusion, unsigned flags) override;
  bool onCircularExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double sweep,
                         double feedrate, double extrusion, unsigned flags) override;
  bool onCWCircle(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                  unsigned flags) override;
  bool onCCWCircle(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                   unsigned flags) override;

  bool onSpline(const Vector3D& first, const Vector3D& second, const Vector3D& end, double feedrate,
                unsigned flags) override;
  bool onBezier(const Vector3D& first, const Vector3D& second, const Vector3D& end, double feedrate,
                unsigned flags) override;
  /// Records the curve and still answers false: the table does not know where it leaves the tool.
  bool onNURBS(const Vector3D* points, unsigned numberOfPoints, const double* knots, unsigned numberOfKnots,
               double feedrate, unsigned flags) override;

  /// Neither makes a record.
  bool onFeedrate(double feedrate);
  void onTurningContour(const Boundary2D& contour) { m_settings.turningContour = contour; }

  // Replay.

  /// Sends `onOpen`, the stock, the records and `onClose`. Answers whether all of it was sent and accepted.
  ///
  /// A refused record, or a listener that says stop, skips to `onClose`; nothing follows a refused `onOpen` or stock.
  /// The listener may be null. It is asked at most once a second, and told (1, 1) after an accepted `onClose`.
  bool exportTo(NCStream* stream, ProgressListener* listener) const override;

  /// The same for the records [first, last), where `first` is a record. For any other range nothing is sent and the
  /// answer is false, unless the table is empty.
  bool exportTo(NCStream* stream, unsigned first, unsigned last, ProgressListener* listener) const;

  /// Sends the events of one record. `position` is where the tool stands, from which a big arc is split, and
  /// `extrusion` the extruder's position there, from which the arcs cut from a big extrusion run.
  bool pushRecord(NCStream* stream, const Record& record, const Vector3D& position, double extrusion = 0) const;

  // Reordering.

  /// Sections that keep their order among themselves.
  struct ReorderingWorkGroup {
    unsigned index = 0;
    /// Their internal group id, or their work offset if no section of the program has such an id.
    unsigned key = 0;
    bool mixedWorkOffsets = false;
    /// Both of the first section.
    unsigned workOffset = 0;
    Matrix4x4 wcs;
    std::vector<unsigned> sections;
  };

  struct SectionTool {
    unsigned section = 0;
    unsigned toolNumber = 0;
  };
  using ToolGroups = std::vector<std::vector<SectionTool>>;

  struct OrderResult {
    bool found = false;
    /// The sections in the order in which to machine them.
    std::vector<unsigned> order;
  };

  /// Exports the program with its sections in an order that needs fewer tool changes. The first section stays first,
  /// none passes another of its work group, and tools are told apart by number.
  ///
  /// A section takes along the records before it from the first MARKER_PARAMETER after the section before, or all of
  /// them if there is none, and those that follow it up to the next marker. What follows the last section from the
  /// marker after it on, or all of it without one, stays last.
  ///
  /// This is `exportTo` when no better order is found, when the program names several machines, when a section was
  /// never ended, or when the first marker comes only after the first section. With a better order and no marker at
  /// all, the answer is false right after `onOpen` and the stock.
  ///
  /// The search takes the best order so far once it has run for `timeBudget` microseconds, unless that is 0, or for
  /// `stepBudget` steps. Steps are paid 65,536 at a time and in advance, so less than twice that buys none.
  bool reorderByTools(NCStream* stream, std::uint64_t timeBudget, std::uint64_t stepBudget,
                      ProgressListener* listener) const;

  /// The stages of that search: the work groups in the order of their first sections, their tools, and the order.
  std::vector<ReorderingWorkGroup> internalBuildWCSGraphs() const;
  ToolGroups internalBuildToolGroup(const std::vector<ReorderingWorkGroup>& groups) const;
  static OrderResult internalFindBestOrder(const ToolGroups& toolGroups, std::uint64_t timeBudget,
                                           std::uint64_t stepBudget);

  // Records and what they refer to.

  bool hasToolpath() const { return !m_records.empty(); }
  unsigned getNumberOfRecords() const { return static_cast<unsigned>(m_records.size()); }
  bool isRecord(std::uint64_t id) const { return id < m_records.size(); }

  /// Takes any id: beyond the end lies a record of TYPE_NONE.
  const Record& getRecord(std::uint64_t id) const;
  /// Expects a record. What is written to any other is lost.
  Record& getRecord(std::uint64_t id);

  const std::string& getText(unsigned id) const { return m_texts.get(id); }
  const std::wstring& getWideText(unsigned id) const { return m_wideTexts.get(id); }
  const TaggedFrame& frame(std::uint64_t id) const;
  const AxisOrdering& machineAxisOrdering(std::uint64_t id) const;
  const AxisValues& machineAxisValues(std::uint64_t id) const;
  void setMachineAxisOrdering(std::uint64_t id, AxisOrdering ordering);
  void setMachineAxisValues(std::uint64_t id, AxisValues values);

  static unsigned getCategories(Type type);
  /// The CONTENT bits that a record of this type may stand for: a rapid counts as a line, and an arc as both
  /// directions.
  static unsigned getContentFlags(const Record& record);
  unsigned getStateFlags(std::uint64_t id) const;

  static bool isMove(const Record& record) { return getCategories(record.type) & CATEGORY_MOVE; }
  static bool isRapidMove(const Record& record);
  /// 0 for a rapid and for what is no move.
  static double getFeedrate(const Record& record);

  std::uint64_t getNumberOfRecords(unsigned first, unsigned last, Type type) const;
  /// The id of the first record of this type, or `last`.
  std::uint64_t hasRecord(unsigned first, unsigned last, Type type) const;

  /// The machine position that was recorded last before a record, unless a move lies between the two.
  std::optional<MachineAxisValues> precedingMachineAxisValues(int id) const;

  // Positions and moves.

  /// Where the tool stands and points once a record is carried out; an id beyond the end means the last record.
  ///
  /// Only the record's own section counts. Before its first move the tool is upright at the section's initial position.
  SpatialState getSpatialState(std::uint64_t id) const;
  /// The position alone, which is quicker.
  Vector3D getPosition(std::uint64_t id) const;
  /// The end of a move, or the initial position of a section. The origin for any other record.
  Vector3D getPosition(const Record& record) const;
  /// Always zero; see `getSpatialState`.
  State getState(std::uint64_t /*id*/) const { return {}; }

  /// The end of the first move, if that is a rapid or a line and lies outside a group.
  Validified<SpatialState> findFirstPosition(unsigned first, unsigned last) const;
  /// The end of the last move. The tool is upright unless that move has five axes.
  Validified<SpatialState> findLastPosition(unsigned first, unsigned last) const;

  /// The length of a rapid, a line or an arc. 0 for one with FLAG_BREAK, and for any other record.
  double getLength(std::uint64_t id) const;
  double getLength2(std::uint64_t id) const { return Math::square(getLength(id)); }
  /// The seconds that a line or an arc takes at its feed per minute. 0 for rapids, curves, dwells and all else.
  double getTime(std::uint64_t id) const;
  /// Over all moves, with rapids at 0.
  Range<double> getFeedrateRange() const;

  // Parameters.

  /// The id of the first parameter of this name, or `last`. With `stripNamespace`, `name` is the short name.
  unsigned findParameter(unsigned first, unsigned last, const std::string& name, bool stripNamespace) const;
  /// Empty for a point and for what is no parameter.
  Variant getParameter(unsigned id) const;
  /// A real parameter with the last "kind" before it, or as unitless. NaN for any other record.
  std::pair<double, ParameterKind> getFloatParameter(unsigned id) const;
  /// That kind, looking back only to the start of `section`, or with null of the record's own section.
  ParameterKind getParameterKind(unsigned id, const Section* section) const;
  bool hasMarkers() const;

  // Sections and the whole program.

  bool hasSections() const { return !m_sections.empty(); }
  unsigned getNumberOfSections() const { return static_cast<unsigned>(m_sections.size()); }
  const Section& getSection(unsigned id) const;
  Section& getSection(unsigned id);
  /// The last section that starts at or before a record, or -1.
  int getSectionByRecord(std::uint64_t id) const;
  bool hasMultipleWorkOffsets() const;

  /// `getContentFlags` over all records.
  Content getContentDescription() const;
  /// The bytes in sections, records and texts.
  std::uint64_t getMemoryUsage() const;

  bool isStockSpecified() const { return !m_stock.isEmpty(); }
  const BoundingBox3D& getStock() const { return m_stock; }
  /// No event brings a fixture.
  bool isFixtureSpecified() const { return false; }
  const BoundingBox3D& getFixture() const;
  const Boundary2D& getTurningContour() const { return m_settings.turningContour; }
  /// Of the tool that came last.
  bool isTurningTool() const { return m_tool.isTurning(); }

 protected:
  /// Appends a copy, stamped with the current line number.
  void addRecord(const Record& record);

  /// Points at a record, and with it at those that follow in its block.
  const Record* getRecordIterator(unsigned id) const { return &getRecord(id); }
  static unsigned getFirstRecordId(unsigned block) { return block * NUMBER_OF_RECORDS_PER_BLOCK; }

  /// Each answers the id of a new text. Narrow and wide texts are numbered apart, and null is the empty text.
  unsigned allocateText() { return m_texts.add({}); }
  unsigned allocateWideText() { return m_wideTexts.add({}); }
  unsigned allocateText(const std::string& text) { return m_texts.add(text); }
  unsigned allocateText(const std::wstring& text) { return m_wideTexts.add(text); }
  unsigned allocateText(const char* text) { return m_texts.add(Messages::orEmpty(text)); }
  unsigned allocateText(const wchar_t* text) { return m_wideTexts.add(Messages::orEmpty(text)); }

  void setText(unsigned id, const std::string& text) { m_texts.set(id, text); }
  void setText(unsigned id, const std::wstring& text) { m_wideTexts.set(id, text); }
  void setText(unsigned id, const char* text) { m_texts.set(id, Messages::orEmpty(text)); }
  void setText(unsigned id, const wchar_t* text) { m_wideTexts.set(id, Messages::orEmpty(text)); }

  /// Each answers the first of `count` new zeros in a row.
  unsigned allocateControlPoints(unsigned count);
  unsigned allocateKnots(unsigned count);

  bool isInsideGroup() const { return m_insideGroup; }
  bool isKnownFeedrate() const { return m_feedrate >= 0; }

 private:
  class Replay;

  /// Where two arcs merged into one record meet, and the sweep from the record's start to there.
  struct ArcJoint {
    Vector3D point;
    double sweep;
  };
  /// The joints of the last record, while it is an arc that later arcs may still merge into. They belong to `record`
  /// only while it is the last record and still ends at `end`; any other record is one arc without joints.
  struct MergedArc {
    std::uint64_t record = ~std::uint64_t{0};
    Vector3D end;
    std::vector<ArcJoint> joints;
  };

  /// One degree short of a turn. Beyond it, a control could not tell an arc from a circle or from no move at all.
  static constexpr double LIMIT_ANGLE = 6.265732014659642;

  /// What outlives `clear`.
  struct Settings {
    double tolerance = 0;
    bool allowBigArcs = false;
    bool discardEmptySections = false;
    bool mapWorkOrigin = false;
    Boundary2D turningContour;
  };

  // A table that was moved from keeps its flags, but not its sections.
  bool isInsideSection() const { return m_insideSection && hasSections(); }
  Record& append(Type type, unsigned content = 0) {
    Record& record = m_records.append();
    record.type = type;
    record.lineNumber = m_lineNumber;
    if (isInsideSection()) {
      m_sections.back().content |= content;
    }
    return record;
  }
  ParameterData& appendParameter(const char* name, ValueKind kind);

  bool addLinear(const LinearData& line, unsigned content);
  std::optional<double> beginFiveAxisMove(const Vector3D& axis, double feedrate, unsigned content);
  bool addLinear5D(const LinearData& line, const Vector3D& axis, unsigned content);
  bool addLinearZXN(const LinearData& line, const Vector3D& zAxis, const Vector3D& xAxis, const Vector3D& contactNormal,
                    unsigned content);
  bool addSpline(const SplineData& spline, Type type, unsigned content);

  bool addArc(CircularData arc, Type type);
  bool addSweep(CircularData arc, Type type);
  bool addCircularRecord(const CircularData& arc, Type type);
  bool mergeToLastCircularRecord(const CircularData& arc, Type type);

  bool pushSection(NCStream& stream, unsigned id) const;
  bool pushParameter(NCStream& stream, const ParameterData& parameter) const;
  bool pushCircular(NCStream& stream, const CircularData& arc, Vector3D position) const;
  bool pushCircularExtrude(NCStream& stream, const CircularData& arc, Vector3D position, double extrusion) const;
  /// The extrusion of the last record before `id` that extrudes, or 0.
  double getExtrusionBefore(unsigned id) const;
  bool pushNURBS(NCStream& stream, const NURBSData& curve) const;

  bool namesSeveralMachines() const;
  unsigned getLeadIn(unsigned section) const;
  bool exportInOrder(NCStream* stream, const std::vector<unsigned>& order, ProgressListener* listener) const;

  unsigned cutToTable(unsigned first, unsigned last) const;
  template <typename Predicate>
  unsigned findRecord(unsigned first, unsigned last, Predicate matches) const;
  template <typename Predicate>
  const Record* findLastRecord(std::uint64_t first, std::uint64_t last, Predicate matches) const;
  const Section* findSection(std::uint64_t recordId) const;
  ParameterKind findKind(unsigned first, unsigned last) const;
  double getPathLength(std::uint64_t id) const;

  Settings m_settings;

  BlockStore<Record, NUMBER_OF_RECORDS_PER_BLOCK> m_records;
  std::deque<Section> m_sections;
  TextPool<char> m_texts;
  TextPool<wchar_t> m_wideTexts;
  std::vector<Vector3D> m_controlPoints;
  std::vector<double> m_knots;
  std::deque<AxisOrdering> m_machineAxisOrderings;
  std::deque<AxisValues> m_machineAxisValues;
  std::deque<TaggedFrame> m_frames;
  BoundingBox3D m_stock;

  // Handed out for writing in place of what a bad id names.
  Record m_spareRecord{};
  Section m_spareSection;

  bool m_open = false;
  bool m_insideSection = false;  // which is then the last one
  bool m_insideGroup = false;
  bool m_sectionAbandoned = false;  // one was still open when the next began
  bool m_turningCutterSpecified = false;
  bool m_fiveAxis = false;
  std::optional<NCUnit::Unit> m_unit;
  NCContext m_context;
  NCTool m_tool;
  unsigned m_lineNumber = 0;
  double m_feedrate = 0;
  Vector3D m_toolAxis = Vector3D::Z;
  MergedArc m_mergedArc;
};

}  // namespace Tarn
