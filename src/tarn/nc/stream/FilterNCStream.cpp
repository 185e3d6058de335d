/*
 * Forwards each event to the event of the same form on the stream that `next()` returns, with the
 * arguments in the same order, and hands that stream's answer back as its own. The methods keep no
 * state and do not look at the arguments, so events leave in the order they arrive and an
 * exception from further down reaches the caller. None of them calls another event of this object,
 * so overriding one leaves the others here as they are. An override can call the version here to
 * send its altered event on.
 */
#include <tarn/nc/stream/FilterNCStream.h>

namespace Tarn {

// Wide and narrow text stay apart all the way: neither form is converted to the other, so a filter
// that must see all text has to override both.
bool FilterNCStream::passThrough(const wchar_t* text) { return next().passThrough(text); }

bool FilterNCStream::passThrough(const char* text) { return next().passThrough(text); }

bool FilterNCStream::onComment(const wchar_t* text) { return next().onComment(text); }

bool FilterNCStream::onComment(const char* text) { return next().onComment(text); }

bool FilterNCStream::onCommand(Command command) { return next().onCommand(command); }

bool FilterNCStream::onToolpathEntityIndex(const ToolpathEntityIndex& index) {
  return next().onToolpathEntityIndex(index);
}

bool FilterNCStream::onMachineCommand(unsigned command) { return next().onMachineCommand(command); }

bool FilterNCStream::onCoolant(unsigned coolant, CoolantLevel level) { return next().onCoolant(coolant, level); }

bool FilterNCStream::onSpindleSpeed(double speed) { return next().onSpindleSpeed(speed); }

// The mode and the compensation travel as two separate events and neither is remembered here. A
// filter that needs the current state must override both and keep it itself.
bool FilterNCStream::onRadiusCompensationMode(bool enable) { return next().onRadiusCompensationMode(enable); }

bool FilterNCStream::onRadiusCompensation(Compensation compensation) {
  return next().onRadiusCompensation(compensation);
}

// Nothing records that the stream is open, so a repeated `onOpen`, or an event that comes before
// it, goes on like any other.
bool FilterNCStream::onOpen() { return next().onOpen(); }

bool FilterNCStream::onParameter(const char* name, const Point3D& value) { return next().onParameter(name, value); }

bool FilterNCStream::onParameter(const char* name, double value) { return next().onParameter(name, value); }

// The static type of `value` picks the overload of the next stream, so the int 3 arrives there as
// an int and not as the double 3.0.
bool FilterNCStream::onParameter(const char* name, int value) { return next().onParameter(name, value); }

bool FilterNCStream::onParameter(const char* name, const wchar_t* value) { return next().onParameter(name, value); }

bool FilterNCStream::onParameter(const char* name, const char* value) { return next().onParameter(name, value); }

bool FilterNCStream::onStock(const Vector3D& corner, const Vector3D& oppositeCorner) {
  return next().onStock(corner, oppositeCorner);
}

bool FilterNCStream::onContext(const NCContext& context) { return next().onContext(context); }

// The tool is passed by const reference and not copied here. An override that wants to change it
// must alter a copy of its own and send that.
bool FilterNCStream::onTool(const NCTool& tool) { return next().onTool(tool); }

bool FilterNCStream::onToolChange() { return next().onToolChange(); }

bool FilterNCStream::onSection() { return next().onSection(); }

// Nesting is not counted. A filter that swallows the start of a group must also swallow the
// matching end, or the next stream receives an end without a start.
bool FilterNCStream::onGroup(const char* uri) { return next().onGroup(uri); }

bool FilterNCStream::onTurnGroup(const char* uri) { return next().onTurnGroup(uri); }

bool FilterNCStream::onGroupEnd() { return next().onGroupEnd(); }

bool FilterNCStream::onTurnGroupEnd() { return next().onTurnGroupEnd(); }

bool FilterNCStream::onSectionEnd() { return next().onSectionEnd(); }

bool FilterNCStream::onDwell(double time, unsigned flags) { return next().onDwell(time, flags); }

bool FilterNCStream::onRapid(const Vector3D& end, unsigned flags) { return next().onRapid(end, flags); }

// The four vectors have the same type, so the compiler would accept them in any order; keep end,
// `zAxis`, `xAxis`, `contactNormal`.
bool FilterNCStream::onRapid5D(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis,
                               const Vector3D& contactNormal, unsigned flags) {
  return next().onRapid5D(end, zAxis, xAxis, contactNormal, flags);
}

// Told apart from the form above by the number of arguments, three against five. A filter that
// alters five-axis rapids must handle both forms.
bool FilterNCStream::onRapid5D(const Vector3D& end, const Vector3D& direction, unsigned flags) {
  return next().onRapid5D(end, direction, flags);
}

bool FilterNCStream::onLinear(const Vector3D& end, double feedrate, unsigned flags) {
  return next().onLinear(end, feedrate, flags);
}

bool FilterNCStream::onLinear5D(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis,
                                const Vector3D& contactNormal, double feedrate, unsigned flags) {
  return next().onLinear5D(end, zAxis, xAxis, contactNormal, feedrate, flags);
}

bool FilterNCStream::onLinear5D(const Vector3D& end, const Vector3D& direction, double feedrate, unsigned flags) {
  return next().onLinear5D(end, direction, feedrate, flags);
}

// The one linear event here without flags, so a filter has none to pass on when it turns another
// linear move into this one.
bool FilterNCStream::onLinearExtrude(const Vector3D& end, double feedrate, double extrusion) {
  return next().onLinearExtrude(end, feedrate, extrusion);
}

// The centre comes before the end point in the circular events, and swapping the two would still
// compile.
bool FilterNCStream::onCWArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                             unsigned flags) {
  return next().onCWArc(center, end, normal, feedrate, flags);
}

bool FilterNCStream::onCCWArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                              unsigned flags) {
  return next().onCCWArc(center, end, normal, feedrate, flags);
}

// `sweep` stands before `feedrate`, and both are doubles. With a sweep of 2 and a feedrate of 500,
// swapped arguments would compile and ask for a sweep of 500.
bool FilterNCStream::onCircular(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double sweep,
                                double feedrate, unsigned flags) {
  return next().onCircular(center, end, normal, sweep, feedrate, flags);
}

// `extrusion` follows `feedrate` and precedes `flags`. The unsigned flags would convert silently
// to a double, so a changed order may again go unnoticed.
bool FilterNCStream::onCWArcExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal,
                                    double feedrate, double extrusion, unsigned flags) {
  return next().onCWArcExtrude(center, end, normal, feedrate, extrusion, flags);
}

bool FilterNCStream::onCCWArcExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal,
                                     double feedrate, double extrusion, unsigned flags) {
  return next().onCCWArcExtrude(center, end, normal, feedrate, extrusion, flags);
}

bool FilterNCStream::onCircularExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal,
                                       double sweep, double feedrate, double extrusion, unsigned flags) {
  return next().onCircularExtrude(center, end, normal, sweep, feedrate, extrusion, flags);
}

// A circle stays a circle and is not rewritten as an arc, so the next stream can still tell the
// two apart by the event it receives.
bool FilterNCStream::onCWCircle(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                                unsigned flags) {
  return next().onCWCircle(center, end, normal, feedrate, flags);
}

bool FilterNCStream::onCCWCircle(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                                 unsigned flags) {
  return next().onCCWCircle(center, end, normal, feedrate, flags);
}

bool FilterNCStream::onSpline(const Vector3D& first, const Vector3D& second, const Vector3D& end, double feedrate,
                              unsigned flags) {
  return next().onSpline(first, second, end, feedrate, flags);
}

bool FilterNCStream::onBezier(const Vector3D& first, const Vector3D& second, const Vector3D& end, double feedrate,
                              unsigned flags) {
  return next().onBezier(first, second, end, feedrate, flags);
}

// Both arrays go on as the caller's own pointers, with neither the pointers nor the counts
// checked. An override that changes control points needs an array of its own that lives until the
// call returns.
bool FilterNCStream::onNURBS(const Vector3D* points, unsigned numberOfPoints, const double* knots,
                             unsigned numberOfKnots, double feedrate, unsigned flags) {
  return next().onNURBS(points, numberOfPoints, knots, numberOfKnots, feedrate, flags);
}

bool FilterNCStream::onSkip() { return next().onSkip(); }

// The number goes on as it came; a filter that adds or drops events does not cause any renumbering
// here.
bool FilterNCStream::onLineNumber(unsigned line) { return next().onLineNumber(line); }

bool FilterNCStream::onMachineAxisOrdering(const AxisOrdering& ordering) {
  return next().onMachineAxisOrdering(ordering);
}

bool FilterNCStream::onMachineAxisValues(const AxisValues& values) { return next().onMachineAxisValues(values); }

bool FilterNCStream::onFrame(const TaggedFrame& frame) { return next().onFrame(frame); }

// The link to the next stream survives the close, so a second `onClose` or a later event is still
// forwarded.
bool FilterNCStream::onClose() { return next().onClose(); }

}  // namespace Tarn
