/*
 * Turns events into text such as "onDwell(1.500000, 3)" and files each text twice, by method name
 * and in order of arrival. The event methods format their arguments with the `toString` overloads,
 * `join` and `getList`, and hand the result to `addInvocation`, the one place that stores. Moves
 * arrive together in `onMove`, which picks the recorded name from the kind of the move. The
 * queries only read the two stores, and nothing here empties them, so counts run over the life of
 * the object.
 */
#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/utestutils/NCStreamInvocationCounter.h>
#include <tarn/nc/values/TaggedFrame.h>
#include <tarn/utils/text/Format.h>

namespace Tarn {
namespace {

constexpr int DIGITS = 6;

// Hosts compare the texts, so each event keeps its own separator.
constexpr const char* TIGHT = ",";
constexpr const char* SPACED = ", ";

// Lets `join` take text that is already formatted, such as the placement in `onFrame`.
std::string toString(std::string text) { return text; }
std::string toString(const char* text) { return std::string(Messages::orEmpty(text)); }
std::string toString(unsigned value) { return std::to_string(value); }
std::string toString(double value) { return Format::getAsFixedString(value); }

// The separator inside a vector is fixed, whatever separator the event uses between its arguments.
std::string toString(const Vector3D& v) {
  return '(' + Format::getAsPosixString(v.x, DIGITS) + SPACED + Format::getAsPosixString(v.y, DIGITS) + SPACED +
         Format::getAsPosixString(v.z, DIGITS) + ')';
}

std::string toString(const Point3D& point) { return toString(point.getAsVector()); }

// The fold puts the separator before each argument but the first: `join(SPACED, 1.5, 3u)` gives
// "1.500000, 3".
std::string join(const char* separator, const auto& first, const auto&... others) {
  return (toString(first) + ... + (separator + toString(others)));
}

/// "{ a, b }"
std::string getList(int size, const auto& getItem) {
  // The blanks belong to the braces, so an empty list becomes "{  }" with two blanks.
  std::string text = "{ ";
  for (int i = 0; i < size; ++i) {
    text += (i > 0 ? SPACED : "") + toString(getItem(i));
  }
  return text + " }";
}

}  // namespace

// Looks up with `find`, as `operator[]` would add an entry and cannot be used in a const method. A
// name that was never recorded, or is misspelt, counts as 0.
std::uint64_t NCStreamInvocationCounter::getNumberInvocations(const std::string& name) const {
  const auto found = m_byName.find(name);
  return found == m_byName.end() ? 0 : found->second.size();
}

// The result is a copy, which later events do not change.
std::vector<std::string> NCStreamInvocationCounter::getInvocations(const std::string& name) const {
  const auto found = m_byName.find(name);
  return found == m_byName.end() ? std::vector<std::string>() : found->second;
}

std::string NCStreamInvocationCounter::getLastInvocation() const {
  return m_ordered.empty() ? std::string() : m_ordered.back().invocation;
}

// Both stores get the same text in the same step, so the lists by name add up to the ordered one.
// The name is the key that tests must ask for, letter by letter.
bool NCStreamInvocationCounter::addInvocation(const std::string& name, const std::string& arguments) {
  const std::string text = name + '(' + arguments + ')';
  m_byName[name].push_back(text);
  m_ordered.push_back({name, text});
  return true;
}

// Kept as the number of the enumerator, so renumbering the enum changes the texts.
bool NCStreamInvocationCounter::onCommand(Command command) {
  return addInvocation("onCommand", std::to_string(static_cast<int>(command)));
}

bool NCStreamInvocationCounter::onToolpathEntityIndex(const ToolpathEntityIndex& index) {
  return addInvocation("onToolpathEntityIndex", toString(index.index));
}

bool NCStreamInvocationCounter::onSpindleSpeed(double speed) {
  return addInvocation("onSpindleSpeed", toString(speed));
}

// Both overloads record under one name, so a count of "onParameter" covers points and numbers. A
// point (1, 2, 3) for "p" gives "onParameter(p,(1, 2, 3))".
bool NCStreamInvocationCounter::onParameter(const char* name, const Point3D& value) {
  return addInvocation("onParameter", join(TIGHT, name, value));
}

bool NCStreamInvocationCounter::onParameter(const char* name, double value) {
  return addInvocation("onParameter", join(TIGHT, name, value));
}

bool NCStreamInvocationCounter::onDwell(double time, unsigned flags) {
  return addInvocation("onDwell", join(SPACED, time, flags));
}

bool NCStreamInvocationCounter::onMove(const NCMove& m) {
  // The lambdas delay the formatting until a case calls for it.
  const auto arc = [&] { return join(SPACED, m.center, m.end, m.normal, m.feedrate, m.flags); };
  const auto extrudingArc = [&] { return join(TIGHT, m.center, m.end, m.normal, m.feedrate, m.extrusion, m.flags); };
  switch (m.kind) {
    case NCMove::RAPID: return addInvocation("onRapid", join(TIGHT, m.end, m.flags));
    case NCMove::RAPID_ZXN:
      return addInvocation("onRapid5DAxis", join(TIGHT, m.end, m.direction, m.xAxis, m.contactNormal, m.flags));
    case NCMove::RAPID_5D: return addInvocation("onRapid5DDirection", join(TIGHT, m.end, m.direction, m.flags));
    case NCMove::LINEAR: return addInvocation("onLinear", join(SPACED, m.end, m.feedrate, m.flags));
    case NCMove::LINEAR_ZXN:
      return addInvocation("onLinear5DAxis",
                           join(SPACED, m.end, m.direction, m.xAxis, m.contactNormal, m.feedrate, m.flags));
    case NCMove::LINEAR_5D:
      return addInvocation("onLinear5DDirection", join(SPACED, m.end, m.direction, m.feedrate, m.flags));
    // Unlike the other extruding moves, this one is written without its flags.
    case NCMove::LINEAR_EXTRUDE: return addInvocation("onLinearExtrude", join(TIGHT, m.end, m.feedrate, m.extrusion));
    case NCMove::CW_ARC: return addInvocation("onCWArc", arc());
    case NCMove::CCW_ARC: return addInvocation("onCCWArc", arc());
    case NCMove::CW_CIRCLE: return addInvocation("onCWCircle", arc());
    case NCMove::CCW_CIRCLE: return addInvocation("onCCWCircle", arc());
    case NCMove::CW_ARC_EXTRUDE: return addInvocation("onCWArcExtrude", extrudingArc());
    case NCMove::CCW_ARC_EXTRUDE: return addInvocation("onCCWArcExtrude", extrudingArc());
    case NCMove::CIRCULAR_EXTRUDE:
      return addInvocation("onCircularExtrude",
                           join(TIGHT, m.center, m.end, m.normal, m.sweep, m.feedrate, m.extrusion, m.flags));
    // Kinds without a case leave no record and get the default answer of the base.
    default: return getDefaultAnswer(m);
  }
}

bool NCStreamInvocationCounter::onMachineAxisOrdering(const AxisOrdering& ordering) {
  return addInvocation("onMachineAxisOrdering",
                       getList(ordering.size(), [&](int i) { return ordering.axisName(i).getName(); }));
}

// Values are taken in millimetres and written with fixed decimals, unlike coordinates.
bool NCStreamInvocationCounter::onMachineAxisValues(const AxisValues& values) {
  return addInvocation("onMachineAxisValues", getList(values.size(), [&](int i) { return values[i].mm(); }));
}

bool NCStreamInvocationCounter::onFrame(const TaggedFrame& frame) {
  // Origin, x axis and z axis are written, in that order. The y axis is left out.
  const Frame& axes = frame.frame();
  const std::string placement = '(' + join(SPACED, axes.origin(), axes.xAxis(), axes.zAxis()) + ')';
  return addInvocation("onFrame", join(SPACED, frame.tag(), frame.baseFrameTag(), placement));
}

}  // namespace Tarn
