/*
 * Turns each toolpath event into a ToolpathEvent with its name, its text and a function that sends
 * it again. The callbacks build it through `recorded` and hand it to `add`, whose answer they
 * return. Motion events arrive through `onMove`, which also stores the move itself for `moves` to
 * pick out later. Events compare by text alone, so an argument that `show` left out could not make
 * two events differ. The list of sample events is made with a recorder too, by sending it one
 * event after the other.
 */
#include "support/ToolpathRecorder.h"

#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValues.h>

namespace Tarn::Testing {
namespace {

using Testing::show;

// The using-declaration above is needed for this call: a `show` declared in this namespace hides
// those of the enclosing one.
std::string show(const ToolpathEntityIndex& index) { return show(index.index); }

// Writes the arguments that belong to the kind of move. The feedrate is left out when the move has
// none, so a move without one differs in its text from a move with any feedrate.
std::string show(const ToolpathMove& m) {
  std::string text = m.isCircular()     ? showAll(m.center, m.end, m.normal)
                     : m.isFourVector() ? showAll(m.end, m.direction, m.xAxis, m.contactNormal)
                     : m.isFiveAxis()   ? showAll(m.end, m.direction)
                                        : show(m.end);
  if (m.feedrate) {
    text += ", " + show(*m.feedrate);
  }
  // An extruding move ends with its extrusion and its movement is not written: the end (9, 2, 3),
  // feedrate 109 and extrusion 0.125 give "(9, 2, 3), 109, 0.125".
  if (m.isExtrusion()) {
    return text + ", " + show(m.extrusion);
  }
  // A movement that has no name is written as its number, so it still counts in a comparison.
  return text + ", " + (NCStream::isMovement(m.movement) ? NCStream::getMovementId(m.movement) : show(m.movement));
}

/// In the order of ToolpathMove::Kind.
constexpr const char* MOVE_NAMES[] = {"onLinearMove",    "onLinear5DMove", "onLinear5DMove",
                                      "onLinearExtrude", "onCircularMove", "onCircularExtrude"};

// Makes the text at once, but keeps the arguments for `sendTo`, which may run long after the
// callback that received them has returned. `move` stays empty here.
template <typename Send, typename... T>
ToolpathEvent recorded(const std::string& name, Send send, const T&... arguments) {
  // `show` is called here, where the overloads above are visible. The kept values are constant
  // inside the lambda, so sending the event does not use them up.
  return {.name = name,
          .text = name + '(' + showAll(Shown{show(arguments)}...) + ')',
          .sendTo = [send, ... kept = keep(arguments)](ToolpathStream& stream) { return send(stream, kept...); }};
}

// A macro, because the name serves both as text and as the call. The call also picks the overload
// from the argument types, which a bare member pointer to onParameter could not do. Events without
// arguments use std::mem_fn instead, as an empty argument list would leave a stray comma.
#define RECORDED(event, ...) \
  recorded(                  \
      #event, [](ToolpathStream& stream, const auto&... kept) { return stream.event(kept...); }, __VA_ARGS__)

}  // namespace

std::vector<ToolpathMove> ToolpathRecorder::moves() const {
  std::vector<ToolpathMove> result;
  for (const ToolpathEvent& event : events) {
    if (event.move) {
      result.push_back(*event.move);
    }
  }
  return result;
}

bool ToolpathRecorder::onMove(const ToolpathMove& move) {
  // The kind is the index into MOVE_NAMES, so a new kind needs its name at the same place there.
  ToolpathEvent event = recorded(
      MOVE_NAMES[move.kind], [](ToolpathStream& stream, const ToolpathMove& kept) { return kept.sendTo(stream); },
      move);
  // This marks the event as a motion, both for `moves` and for getRandomToolpath, which changes
  // the move before sending it.
  event.move = move;
  return add(std::move(event));
}

bool ToolpathRecorder::onOpen() { return add(recorded("onOpen", std::mem_fn(&ToolpathStream::onOpen))); }

bool ToolpathRecorder::onToolpathEntityIndex(const ToolpathEntityIndex& index) {
  return add(RECORDED(onToolpathEntityIndex, index));
}

bool ToolpathRecorder::onProgress(std::uint64_t done, std::uint64_t total) {
  return add(RECORDED(onProgress, done, total));
}

bool ToolpathRecorder::onToolChange() {
  return add(recorded("onToolChange", std::mem_fn(&ToolpathStream::onToolChange)));
}

bool ToolpathRecorder::onBreak() { return add(recorded("onBreak", std::mem_fn(&ToolpathStream::onBreak))); }

bool ToolpathRecorder::onDwell(double time) { return add(RECORDED(onDwell, time)); }

bool ToolpathRecorder::onSpindleSpeed(double speed) { return add(RECORDED(onSpindleSpeed, speed)); }

bool ToolpathRecorder::onToolAxis(const Vector3D& direction) { return add(RECORDED(onToolAxis, direction)); }

bool ToolpathRecorder::onContactNormal(const Vector3D& direction) { return add(RECORDED(onContactNormal, direction)); }

bool ToolpathRecorder::onMarking(const NCStream::MarkingFlags& flags) { return add(RECORDED(onMarking, flags)); }

bool ToolpathRecorder::onMachineAxisOrdering(const AxisOrdering& ordering) {
  return add(RECORDED(onMachineAxisOrdering, ordering));
}

bool ToolpathRecorder::onMachineAxisValues(const AxisValues& values) {
  return add(RECORDED(onMachineAxisValues, values));
}

bool ToolpathRecorder::onGroup(const char* uri) { return add(RECORDED(onGroup, uri)); }

bool ToolpathRecorder::onGroupEnd() { return add(recorded("onGroupEnd", std::mem_fn(&ToolpathStream::onGroupEnd))); }

bool ToolpathRecorder::onParameter(const char* name, const Point3D& value) {
  return add(RECORDED(onParameter, name, value));
}

bool ToolpathRecorder::onParameter(const char* name, int value) { return add(RECORDED(onParameter, name, value)); }

bool ToolpathRecorder::onParameter(const char* name, double value) { return add(RECORDED(onParameter, name, value)); }

bool ToolpathRecorder::onParameter(const char* name, const char* value) {
  return add(RECORDED(onParameter, name, value));
}

bool ToolpathRecorder::onParameter(const char* name, const wchar_t* value) {
  return add(RECORDED(onParameter, name, value));
}

bool ToolpathRecorder::onCommand(unsigned command) { return add(RECORDED(onCommand, command)); }

bool ToolpathRecorder::onExpandOpen() {
  return add(recorded("onExpandOpen", std::mem_fn(&ToolpathStream::onExpandOpen)));
}

bool ToolpathRecorder::onExpandClose() {
  return add(recorded("onExpandClose", std::mem_fn(&ToolpathStream::onExpandClose)));
}

bool ToolpathRecorder::onTurnGroup(const char* uri) { return add(RECORDED(onTurnGroup, uri)); }

bool ToolpathRecorder::onTurnGroupEnd() {
  return add(recorded("onTurnGroupEnd", std::mem_fn(&ToolpathStream::onTurnGroupEnd)));
}

bool ToolpathRecorder::onClose() { return add(recorded("onClose", std::mem_fn(&ToolpathStream::onClose))); }

// Built on the first call and shared after that. getRandomToolpath skips the first and the last
// entry, so onOpen and onClose must stay at the two ends.
const std::vector<ToolpathEvent>& everyToolpathEvent() {
  static const std::vector<ToolpathEvent> events = [] {
    const Vector3D center(0.5, 0.25, -1);
    ToolpathRecorder r;
    r.onOpen();
    r.onToolpathEntityIndex({41});
    r.onProgress(3, 8);
    r.onToolChange();
    r.onBreak();
    r.onDwell(0.75);
    r.onSpindleSpeed(12000);
    // The x of the end counts the motion events from 1 to 10, and a feedrate, where the overload
    // takes one, is 100 more: the third ends at x 3 with 103.
    r.onLinearMove({1, 2, 3}, 101, NCStream::MOVEMENT_LEAD_IN);
    r.onLinearMove({2, 2, 3}, NCStream::MOVEMENT_RAPID);
    r.onCircularMove(center, {3, 2, 3}, Vector3D::Z, 103, NCStream::MOVEMENT_CUTTING);
    r.onCircularMove(center, {4, 2, 3}, -Vector3D::Z, NCStream::MOVEMENT_HELIX_RAMP);
    r.onLinear5DMove({5, 2, 3}, Vector3D::Z, Vector3D::X, Vector3D::Y, 105, NCStream::MOVEMENT_FINISH_CUTTING);
    r.onLinear5DMove({6, 2, 3}, Vector3D::Y, Vector3D::Z, Vector3D::X, NCStream::MOVEMENT_TRANSITION);
    r.onLinear5DMove({7, 2, 3}, Vector3D::X, 107, NCStream::MOVEMENT_PLUNGE);
    r.onLinear5DMove({8, 2, 3}, Vector3D::Y, NCStream::MOVEMENT_CONNECTION);
    r.onLinearExtrude({9, 2, 3}, 109, 0.125);
    r.onCircularExtrude(center, {10, 2, 3}, Vector3D::Z, 110, 0.375);
    r.onToolAxis(-Vector3D::Y);
    r.onContactNormal(-Vector3D::X);
    r.onMarking(NCStream::MARKING_SELECT);
    r.onMachineAxisOrdering({AxisInfo("table", "C"), AxisInfo("head", "B")});
    r.onMachineAxisValues({AxisValue(90.0), AxisValue(-15.0)});
    r.onGroup(TARN_PRIMARY_ROOT "nc/cycle/drilling");
    r.onGroupEnd();
    // The type of the second argument picks the overload, so -3 has to stay an int and 2.5 a
    // double for all five to be covered.
    r.onParameter("point", Point3D(4, 5, 6));
    r.onParameter("integer", -3);
    r.onParameter("real", 2.5);
    r.onParameter("narrow", "narrow value");
    r.onParameter("wide", L"wide value");
    r.onCommand(NCStream::OPTIONAL_STOP);
    r.onExpandOpen();
    r.onExpandClose();
    r.onTurnGroup(NCStream::getTurnGroupUri(NCStream::TURN_GROUP_CANNED_ROUGH));
    r.onTurnGroupEnd();
    r.onClose();
    return r.events;
  }();
  return events;
}

}  // namespace Tarn::Testing
