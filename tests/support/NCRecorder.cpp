/*
 * Turns each stream call into an NCEvent that owns what it needs: a text to compare and print, and
 * a sendTo that makes the same call on another stream. Events with arguments mostly go through
 * RECORDED, those without through makeEvent, and moves through onMove, which gets them as one
 * NCMove. Moves, contexts and tools also keep a typed copy beside the text. What add returns is
 * the answer to the sender. everyEvent runs the recorder once over a fixed list of calls.
 */
#include "support/NCRecorder.h"

#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/values/NCContext.h>
#include <tarn/nc/values/TaggedFrame.h>

namespace Tarn::Testing {
namespace {

using Testing::show;

// The overloads in this unnamed namespace would hide the shared ones, hence the using-declaration
// before them.
std::string show(const ToolpathEntityIndex& index) { return show(index.index); }

// The y axis is not in the text, so frames are compared by their two tags, origin, x axis and z
// axis.
std::string show(const TaggedFrame& tagged) {
  const Frame& frame = tagged.frame();
  return showAll(tagged.tag().c_str(), tagged.baseFrameTag().c_str(), frame.origin(), frame.xAxis(), frame.zAxis());
}

template <typename T>
Shown showList(std::span<const T> items) {
  // The separator depends on the text so far: no items give [], and the knots 0, 0, 1 give [0, 0,
  // 1].
  std::string text;
  for (const T& item : items) {
    text += (text.empty() ? "" : ", ") + show(item);
  }
  return {'[' + text + ']'};
}

// Builds the arguments in the order in which the event takes them: first the geometry, by the kind
// of move, then the numbers that the kind has. A kind that fits no branch keeps the end point
// alone.
std::string show(const NCMove& m) {
  std::string text = show(m.end);
  if (m.kind == NCMove::NURBS) {
    text = showAll(showList(m.points), showList(m.knots));
  } else if (m.isCurve()) {
    text = showAll(m.first, m.second, m.end);
  } else if (m.isCircular()) {
    text = showAll(m.center, m.end, m.normal);
  } else if (m.isFiveAxis()) {
    // Both forms share one event name, so the two further vectors are what tells them apart in the
    // text.
    text = m.isFourVector() ? showAll(m.end, m.direction, m.xAxis, m.contactNormal) : showAll(m.end, m.direction);
  }
  // The order of these calls is the order of the arguments. A CIRCULAR_EXTRUDE with sweep 1.75,
  // feedrate 113 and extrusion 0.5 gets ", 1.75, 113, 0.5" and then its flags.
  const auto append = [&](bool present, const auto& value) { text += present ? ", " + show(value) : ""; };
  append(m.kind == NCMove::CIRCULAR || m.kind == NCMove::CIRCULAR_EXTRUDE, m.sweep);
  append(!m.isRapid(), m.feedrate);
  append(m.isExtrusion(), m.extrusion);
  // onLinearExtrude takes no flags, so they are left out for it. A rapid move has flags but no
  // feedrate.
  append(m.kind != NCMove::LINEAR_EXTRUDE, Flags{m.flags});
  return text;
}

/// In the order of NCMove::Kind.
constexpr const char* MOVE_NAMES[] = {
    "onRapid",         "onRapid5D",       "onRapid5D",         "onLinear",   "onLinear5D", "onLinear5D",
    "onLinearExtrude", "onCWArc",         "onCCWArc",          "onCircular", "onCWCircle", "onCCWCircle",
    "onCWArcExtrude",  "onCCWArcExtrude", "onCircularExtrude", "onSpline",   "onBezier",   "onNURBS"};

// Without arguments the text is the name and empty parentheses, as in "onSkip()". The move,
// context and tool stay unset, and the caller adds them where the event has one.
NCEvent makeEvent(const std::string& name, const std::string& arguments, std::function<bool(NCStream&)> sendTo) {
  return {.name = name, .text = name + '(' + arguments + ')', .sendTo = std::move(sendTo)};
}

// The text is made at once, while the arguments are valid, and the lambda holds what keep made of
// them for sending later. show is called here, where the overloads above are visible, and showAll
// gets finished texts.
template <typename Send, typename... T>
NCEvent recorded(const char* name, Send send, const T&... arguments) {
  return makeEvent(name, showAll(Shown{show(arguments)}...),
                   [send, ... kept = keep(arguments)](NCStream& stream) { return send(stream, kept...); });
}

// A macro, because it needs the event both as a string and as a call. The call inside the lambda
// picks the overload by the types of the kept arguments, which a pointer to an overloaded member
// such as onParameter could not do.
#define RECORDED(event, ...) \
  recorded(                  \
      #event, [](NCStream& stream, const auto&... kept) { return stream.event(kept...); }, __VA_ARGS__)

}  // namespace

// The text comes first and guards the rest: it begins with the event's name, so when a recorded
// context or tool event gets past it, the other event has one to dereference too. The further
// comparison is needed because the text is a summary: two tools numbered 12 with different
// diameters have the same text.
bool NCEvent::operator==(const NCEvent& other) const {
  return text == other.text && (!context || *context == *other.context) &&
         (!tool || tool->isSame(*other.tool, NCTool::ComparisonOptions()));
}

// Gives the moves in the order of arrival and leaves out other events. The copies still refer to
// the points and knots that the events own, so they must not be used after the events are gone.
std::vector<NCMove> NCRecorder::moves() const {
  std::vector<NCMove> result;
  for (const NCEvent& event : events) {
    if (event.move) {
      result.push_back(*event.move);
    }
  }
  return result;
}

bool NCRecorder::onMove(const NCMove& move) {
  // The move only refers to its points and knots, which belong to the sender and may be gone after
  // this call. The copies are shared rather than captured by value, because copying the event
  // copies the lambda, and the spans in the kept move must still refer to living arrays.
  const auto points = std::make_shared<std::vector<Vector3D>>(move.points.begin(), move.points.end());
  const auto knots = std::make_shared<std::vector<double>>(move.knots.begin(), move.knots.end());
  NCMove kept = move;
  // From here the kept move refers to the copies. Without this, sending it again would read the
  // sender's arrays.
  kept.points = *points;
  kept.knots = *knots;
  // The lambda does not use points and knots itself. It captures them to keep the arrays alive for
  // its own move and for event.move.
  NCEvent event =
      makeEvent(MOVE_NAMES[move.kind], show(move), [kept, points, knots](NCStream& s) { return kept.sendTo(s); });
  event.move = kept;
  return add(std::move(event));
}

bool NCRecorder::onContext(const NCContext& context) {
  // One constant copy serves both sendTo and event.context, and copies of the event share it.
  const auto kept = std::make_shared<const NCContext>(context);
  NCEvent event = makeEvent("onContext", "unit " + show(context.getUnit()) + ", origin " + show(context.getOrigin()),
                            [kept](NCStream& s) { return s.onContext(*kept); });
  event.context = kept;
  return add(std::move(event));
}

bool NCRecorder::onTool(const NCTool& tool) {
  // Shared in the same way as a context. The text has just the number, so equality relies on
  // event.tool for the rest.
  const auto kept = std::make_shared<const NCTool>(tool);
  NCEvent event = makeEvent("onTool", "T" + show(tool.getNumber()), [kept](NCStream& s) { return s.onTool(*kept); });
  event.tool = kept;
  return add(std::move(event));
}

bool NCRecorder::passThrough(const wchar_t* text) { return add(RECORDED(passThrough, text)); }

bool NCRecorder::passThrough(const char* text) { return add(RECORDED(passThrough, text)); }

bool NCRecorder::onComment(const wchar_t* text) { return add(RECORDED(onComment, text)); }

bool NCRecorder::onComment(const char* text) { return add(RECORDED(onComment, text)); }

bool NCRecorder::onCommand(Command command) { return add(RECORDED(onCommand, command)); }

bool NCRecorder::onToolpathEntityIndex(const ToolpathEntityIndex& index) {
  return add(RECORDED(onToolpathEntityIndex, index));
}

bool NCRecorder::onMachineCommand(unsigned command) { return add(RECORDED(onMachineCommand, command)); }

bool NCRecorder::onCoolant(unsigned coolant, CoolantLevel level) { return add(RECORDED(onCoolant, coolant, level)); }

bool NCRecorder::onSpindleSpeed(double speed) { return add(RECORDED(onSpindleSpeed, speed)); }

bool NCRecorder::onRadiusCompensationMode(bool enable) { return add(RECORDED(onRadiusCompensationMode, enable)); }

bool NCRecorder::onRadiusCompensation(Compensation compensation) {
  return add(RECORDED(onRadiusCompensation, compensation));
}

// An event without arguments needs no lambda: std::function calls the member pointer on the stream
// it is given. RECORDED would leave a trailing comma here.
bool NCRecorder::onOpen() { return add(makeEvent("onOpen", "", &NCStream::onOpen)); }

bool NCRecorder::onParameter(const char* name, const Point3D& value) { return add(RECORDED(onParameter, name, value)); }

// Recorded with its kind as an event of its own, so it never equals the same name and value sent
// without a kind.
bool NCRecorder::onParameter(const char* name, double value, ParameterKind kind) {
  return add(RECORDED(onParameter, name, value, kind));
}

bool NCRecorder::onParameter(const char* name, double value) { return add(RECORDED(onParameter, name, value)); }

bool NCRecorder::onParameter(const char* name, int value) { return add(RECORDED(onParameter, name, value)); }

bool NCRecorder::onParameter(const char* name, const wchar_t* value) { return add(RECORDED(onParameter, name, value)); }

bool NCRecorder::onParameter(const char* name, const char* value) { return add(RECORDED(onParameter, name, value)); }

bool NCRecorder::onStock(const Vector3D& corner, const Vector3D& oppositeCorner) {
  return add(RECORDED(onStock, corner, oppositeCorner));
}

bool NCRecorder::onToolChange() { return add(makeEvent("onToolChange", "", &NCStream::onToolChange)); }

bool NCRecorder::onSection() { return add(makeEvent("onSection", "", &NCStream::onSection)); }

bool NCRecorder::onGroup(const char* uri) { return add(RECORDED(onGroup, uri)); }

bool NCRecorder::onTurnGroup(const char* uri) { return add(RECORDED(onTurnGroup, uri)); }

bool NCRecorder::onGroupEnd() { return add(makeEvent("onGroupEnd", "", &NCStream::onGroupEnd)); }

bool NCRecorder::onTurnGroupEnd() { return add(makeEvent("onTurnGroupEnd", "", &NCStream::onTurnGroupEnd)); }

bool NCRecorder::onSectionEnd() { return add(makeEvent("onSectionEnd", "", &NCStream::onSectionEnd)); }

bool NCRecorder::onDwell(double time, unsigned flags) {
  // Written out because the text shows the flags as Flags, while the stream must be sent the plain
  // number.
  return add(makeEvent("onDwell", showAll(time, Flags{flags}), [=](NCStream& s) { return s.onDwell(time, flags); }));
}

bool NCRecorder::onSkip() { return add(makeEvent("onSkip", "", &NCStream::onSkip)); }

bool NCRecorder::onLineNumber(unsigned line) { return add(RECORDED(onLineNumber, line)); }

bool NCRecorder::onMachineAxisOrdering(const AxisOrdering& ordering) {
  return add(RECORDED(onMachineAxisOrdering, ordering));
}

bool NCRecorder::onMachineAxisValues(const AxisValues& values) { return add(RECORDED(onMachineAxisValues, values)); }

bool NCRecorder::onFrame(const TaggedFrame& frame) { return add(RECORDED(onFrame, frame)); }

bool NCRecorder::onClose() { return add(makeEvent("onClose", "", &NCStream::onClose)); }

const std::vector<NCEvent>& everyEvent() {
  // Built on the first call and kept until the program ends, so the reference stays valid and
  // later calls return the same events.
  static const std::vector<NCEvent> events = [] {
    NCContext context;
    context.setOrigin({7, 8, 9});
    NCTool tool;
    tool.setNumber(12);
    tool.setCutterDiameter(6);
    AxisOrdering ordering;
    ordering.append(AxisInfo("table", "C"));
    ordering.append(AxisInfo("head", "B"));
    const Vector3D points[] = {{1, 1, 0}, {2, 3, 0}, {18, 4, 1}};
    // Six knots for three points make a curve of degree 6 - 3 - 1 = 2, with each end knot repeated
    // three times.
    const double knots[] = {0, 0, 0, 1, 1, 1};
    const Vector3D center(0.5, 0.25, -1);
    // A unit vector, as 0.36 + 0.64 = 1, and so is the contact normal below.
    const Vector3D tilted(0, 0.6, 0.8);
    const Vector3D contact(0.8, 0, 0.6);
    const unsigned cutting = NCStream::getMovementFlags(NCStream::MOVEMENT_CUTTING);

    NCRecorder r;
    r.passThrough(L"wide code");
    r.passThrough("narrow code");
    r.onComment(L"wide remark");
    r.onComment("narrow remark");
    r.onCommand(NCStream::OPTIONAL_STOP);
    r.onToolpathEntityIndex({41});
    r.onMachineCommand(77);
    r.onCoolant(4, NCStream::COOLANT_LEVEL_HIGH);
    r.onSpindleSpeed(12000);
    r.onRadiusCompensationMode(true);
    r.onRadiusCompensation(NCStream::RADIUS_COMPENSATION_RIGHT);
    r.onOpen();
    r.onParameter("point", Point3D(4, 5, 6));
    r.onParameter("angle", 1.5, NCStream::KIND_ANGULAR);
    // The type of the literal picks the overload: 2.5 goes to double, -3 to int, and the L prefix
    // to wide text.
    r.onParameter("real", 2.5);
    r.onParameter("integer", -3);
    r.onParameter("wide", L"wide value");
    r.onParameter("narrow", "narrow value");
    r.onStock({-10, -20, -30}, {10, 20, 0});
    r.onContext(context);
    r.onTool(tool);
    r.onToolChange();
    r.onSection();
    r.onGroup(TARN_PRIMARY_ROOT "nc/cycle/drilling");
    r.onTurnGroup(NCStream::getTurnGroupUri(NCStream::TURN_GROUP_CANNED_ROUGH));
    r.onGroupEnd();
    r.onTurnGroupEnd();
    r.onSectionEnd();
    r.onDwell(0.75, NCStream::FLAG_DWELL_REVOLUTIONS);
    // The moves are numbered by the x of their end, from 1 to 18, and from the fourth on the
    // feedrate is 100 more: x = 4 goes with 104, and the NURBS ends at 18 with 118. A mixed-up
    // event or argument therefore shows in the text. Keep the numbering when adding a move.
    r.onRapid({1, 2, 3}, 0);
    r.onRapid5D({2, 2, 3}, tilted, Vector3D::X, contact, 0);
    r.onRapid5D({3, 2, 3}, tilted, 0);
    r.onLinear({4, 2, 3}, 104, cutting);
    r.onLinear5D({5, 2, 3}, tilted, Vector3D::X, contact, 105, cutting);
    r.onLinear5D({6, 2, 3}, tilted, 106, cutting);
    r.onLinearExtrude({7, 2, 3}, 107, 0.125);
    r.onCWArc(center, {8, 2, 3}, Vector3D::Z, 108, cutting);
    r.onCCWArc(center, {9, 2, 3}, Vector3D::Z, 109, cutting);
    // This sweep is negative and that of the extruded one below positive, so a lost sign shows.
    r.onCircular(center, {10, 2, 3}, Vector3D::Z, -1.25, 110, cutting);
    r.onCWArcExtrude(center, {11, 2, 3}, Vector3D::Z, 111, 0.25, cutting);
    r.onCCWArcExtrude(center, {12, 2, 3}, Vector3D::Z, 112, 0.375, cutting);
    r.onCircularExtrude(center, {13, 2, 3}, Vector3D::Z, 1.75, 113, 0.5, cutting);
    r.onCWCircle(center, {14, 2, 3}, Vector3D::Z, 114, cutting);
    r.onCCWCircle(center, {15, 2, 3}, Vector3D::Z, 115, cutting);
    r.onSpline({1, 5, 0}, {2, 6, 0}, {16, 2, 3}, 116, cutting);
    r.onBezier({3, 5, 0}, {4, 6, 0}, {17, 2, 3}, 117, cutting);
    r.onNURBS(points, 3, knots, 6, 118, cutting);
    r.onSkip();
    r.onLineNumber(250);
    r.onMachineAxisOrdering(ordering);
    r.onMachineAxisValues(AxisValues({AxisValue(90.0), AxisValue(-15.0)}));
    r.onFrame(TaggedFrame("WorkCS", "ModelCS", Frame::make({1, 2, 4}, Vector3D::Y, Vector3D::Z).value()));
    r.onClose();
    // The list outlives the recorder and the local arrays, since each event owns or shares its
    // data.
    return r.events;
  }();
  return events;
}

}  // namespace Tarn::Testing
