/*
 * Forwards toolpath events one call at a time: each method fetches the stream through next(),
 * calls the same overload there with the same arguments, and hands back the bool. The filter
 * remembers nothing about past events, so order rules such as open before close are left to the
 * receiving stream. A refusal travels back up a chain of filters as false, and an exception passes
 * through uncaught. A derived filter overrides the events it wants to change and calls these
 * versions to send the result on.
 */
#include <tarn/nc/toolpath/ToolpathStreamFilter.h>

namespace Tarn {

// With a ToolpathTable as the next stream, a second onOpen without an onClose between comes back
// as false, because the table's answer is returned as it is.
bool ToolpathStreamFilter::onOpen() { return next().onOpen(); }

bool ToolpathStreamFilter::onToolpathEntityIndex(const ToolpathEntityIndex& index) {
  return next().onToolpathEntityIndex(index);
}

bool ToolpathStreamFilter::onProgress(std::uint64_t done, std::uint64_t total) {
  return next().onProgress(done, total);
}

bool ToolpathStreamFilter::onToolChange() { return next().onToolChange(); }

bool ToolpathStreamFilter::onBreak() { return next().onBreak(); }

bool ToolpathStreamFilter::onDwell(double time) { return next().onDwell(time); }

bool ToolpathStreamFilter::onSpindleSpeed(double speed) { return next().onSpindleSpeed(speed); }

// The overloads with and without a feed are forwarded separately, and the feed is never dropped or
// added. A filter that overrides just this one therefore still lets moves without a feed through
// unchanged.
bool ToolpathStreamFilter::onLinearMove(const Vector3D& end, double feedrate, Movement movement) {
  return next().onLinearMove(end, feedrate, movement);
}

bool ToolpathStreamFilter::onLinearMove(const Vector3D& end, Movement movement) {
  return next().onLinearMove(end, movement);
}

// The three vectors share one type, so a swapped center and end would still compile. Keep the
// order center, end, normal.
bool ToolpathStreamFilter::onCircularMove(const Vector3D& center, const Vector3D& end, const Vector3D& normal,
                                          double feedrate, Movement movement) {
  return next().onCircularMove(center, end, normal, feedrate, movement);
}

bool ToolpathStreamFilter::onCircularMove(const Vector3D& center, const Vector3D& end, const Vector3D& normal,
                                          Movement movement) {
  return next().onCircularMove(center, end, normal, movement);
}

// Here too the order of the four vectors is all that tells them apart: end, zAxis, xAxis,
// contactNormal.
bool ToolpathStreamFilter::onLinear5DMove(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis,
                                          const Vector3D& contactNormal, double feedrate, Movement movement) {
  return next().onLinear5DMove(end, zAxis, xAxis, contactNormal, feedrate, movement);
}

bool ToolpathStreamFilter::onLinear5DMove(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis,
                                          const Vector3D& contactNormal, Movement movement) {
  return next().onLinear5DMove(end, zAxis, xAxis, contactNormal, movement);
}

bool ToolpathStreamFilter::onLinear5DMove(const Vector3D& end, const Vector3D& toolAxis, double feedrate,
                                          Movement movement) {
  return next().onLinear5DMove(end, toolAxis, feedrate, movement);
}

bool ToolpathStreamFilter::onLinear5DMove(const Vector3D& end, const Vector3D& toolAxis, Movement movement) {
  return next().onLinear5DMove(end, toolAxis, movement);
}

// A ToolpathTable refuses extrusion moves, so in front of one this returns false.
bool ToolpathStreamFilter::onLinearExtrude(const Vector3D& end, double feedrate, double extrusion) {
  return next().onLinearExtrude(end, feedrate, extrusion);
}

bool ToolpathStreamFilter::onCircularExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal,
                                             double feedrate, double extrusion) {
  return next().onCircularExtrude(center, end, normal, feedrate, extrusion);
}

bool ToolpathStreamFilter::onToolAxis(const Vector3D& direction) { return next().onToolAxis(direction); }

bool ToolpathStreamFilter::onContactNormal(const Vector3D& direction) { return next().onContactNormal(direction); }

bool ToolpathStreamFilter::onMarking(const NCStream::MarkingFlags& flags) { return next().onMarking(flags); }

bool ToolpathStreamFilter::onMachineAxisOrdering(const AxisOrdering& ordering) {
  return next().onMachineAxisOrdering(ordering);
}

bool ToolpathStreamFilter::onMachineAxisValues(const AxisValues& values) { return next().onMachineAxisValues(values); }

bool ToolpathStreamFilter::onGroup(const char* uri) { return next().onGroup(uri); }

bool ToolpathStreamFilter::onGroupEnd() { return next().onGroupEnd(); }

bool ToolpathStreamFilter::onParameter(const char* name, const Point3D& value) {
  return next().onParameter(name, value);
}

// The value keeps its type on the way: a ToolpathTable stores an int as VALUE_INTEGER and a double
// as VALUE_DOUBLE, so merging these overloads would change what is recorded.
bool ToolpathStreamFilter::onParameter(const char* name, int value) { return next().onParameter(name, value); }

bool ToolpathStreamFilter::onParameter(const char* name, double value) { return next().onParameter(name, value); }

// Pointers are passed on untested. What a null name or value means is decided by the receiver.
bool ToolpathStreamFilter::onParameter(const char* name, const char* value) { return next().onParameter(name, value); }

bool ToolpathStreamFilter::onParameter(const char* name, const wchar_t* value) {
  return next().onParameter(name, value);
}

bool ToolpathStreamFilter::onCommand(unsigned command) { return next().onCommand(command); }

bool ToolpathStreamFilter::onExpandOpen() { return next().onExpandOpen(); }

bool ToolpathStreamFilter::onExpandClose() { return next().onExpandClose(); }

bool ToolpathStreamFilter::onTurnGroup(const char* uri) { return next().onTurnGroup(uri); }

bool ToolpathStreamFilter::onTurnGroupEnd() { return next().onTurnGroupEnd(); }

bool ToolpathStreamFilter::onClose() { return next().onClose(); }

}  // namespace Tarn
