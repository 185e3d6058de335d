/*
 * Turns a cycle, given by kind or uri with its points and named parameters, into calls on the
 * methods that write the moves. The parameters are read once into a Settings, which expandPoint
 * copies and completes for each point in turn. Kinds that are expanded as holes go on to
 * onDrilling(DrillCycleProperties), which checks the numbers and picks the method for the kind.
 * The axis fields m_hasCustomAxis and m_customAxis are set before a point is expanded. A false
 * answer at any stage ends the cycle, and nothing here takes back the moves of earlier points.
 */
#include <tarn/nc/cycles/NCCycle.h>
#include <tarn/utils/text/Variant.h>

#include <algorithm>
#include <optional>

namespace Tarn {
namespace {

using Parameter = NCCycle::Parameter;

/// What the parameters of a cycle say.
struct Settings : NCCycle::DrillCycleProperties {
  // Kept apart from the retract and stock of the base, because readSettings must tell a height
  // that was not given from one given as 0.
  std::optional<double> givenRetract;
  std::optional<double> givenStock;
  bool repeatPass = false;
  double incrementalX = 0;
  double incrementalZ = 0;
};

// These names take TYPE_REAL alone, so a depth sent as an integer fails the whole cycle. The
// pointers reach fields of Settings and of its base alike; a further plain number needs just a
// field and a row here.
constexpr std::pair<Message, double Settings::*> REAL_PARAMETERS[] = {
    {"depth", &Settings::depth},
    {"feedrate", &Settings::feedrate},
    {"retractFeedrate", &Settings::retractFeedrate},
    {"plungeFeedrate", &Settings::plungeFeedrate},
    {"dwell", &Settings::dwell},
    {"dwellTop", &Settings::dwellTop},
    {"incrementalDepth", &Settings::incrementalDepth},
    {"incrementalDepthReduction", &Settings::incrementalDepthReduction},
    {"minimumIncrementalDepth", &Settings::minimumIncrementalDepth},
    {"accumulatedDepth", &Settings::accumulatedDepth},
    {"accumulationDepth", &Settings::accumulatedDepth},  // as generateChipBreaking spells it
    {"chipBreakDistance", &Settings::chipBreakDistance},
    {"shift", &Settings::shift},
    {"shiftOrientation", &Settings::shiftOrientation},
    {"diameter", &Settings::diameter},
    {"pitch", &Settings::pitch},
    {"backBoreDistance", &Settings::backBoreDistance},
    {"stepover", &Settings::stepover},
    {"incrementalX", &Settings::incrementalX},
    {"incrementalZ", &Settings::incrementalZ},
};

/// A height comes as a number, or as one coordinate of a point.
template <typename Height>
bool readHeight(const Parameter& parameter, double Point3D::*coordinate, Height& height) {
  // The height is written before the type is known to fit. On a false answer readSettings drops
  // the whole Settings, so the stray value goes no further.
  height = parameter.type == Parameter::TYPE_POINT ? parameter.point.*coordinate : parameter.real;
  return parameter.type == Parameter::TYPE_POINT || parameter.type == Parameter::TYPE_REAL;
}

/// The words stand in the order of the enumeration's values.
template <typename Enum>
bool readChoice(const Parameter& parameter, std::initializer_list<Message> words, Enum& choice) {
  // The index of the word becomes the value: "conventional" is second in its list and gives 1. An
  // unknown word gives the length of the list, which the false answer keeps from being used.
  const auto found = std::find(words.begin(), words.end(), parameter.text);
  choice = static_cast<Enum>(found - words.begin());
  return parameter.type == Parameter::TYPE_TEXT && found != words.end();
}

/// Answers false for a known name with a wrong type or value.
bool read(const Parameter& parameter, Settings& settings) {
  const std::string& name = parameter.name;
  for (const auto& [known, field] : REAL_PARAMETERS) {
    if (name == known) {
      settings.*field = parameter.real;
      return parameter.type == Parameter::TYPE_REAL;
    }
  }
  if (name == "clearance") {
    // Relies on the enumeration holding the turning cycles from CYCLE_THREAD_TURNING onward, and
    // on readSettings setting the cycle before it reads any parameter. For those cycles a
    // clearance point counts by its X, otherwise by its Z.
    const bool onLathe = settings.cycle >= NCCycle::CYCLE_THREAD_TURNING;
    return readHeight(parameter, onLathe ? &Point3D::x : &Point3D::z, settings.clearance);
  }
  if (name == "retract" || name == "stock") {
    return readHeight(parameter, &Point3D::z, name == "stock" ? settings.givenStock : settings.givenRetract);
  }
  if (name == "direction") {
    return readChoice(parameter, {"climb", "conventional"}, settings.direction);
  }
  if (name == "compensation") {
    return readChoice(parameter, {"computer", "control", "wear", "inverseWear"}, settings.compensation);
  }
  if (name == "threading") {
    // Any text but "left" means right-handed. For two of the tapping cycles readSettings later
    // replaces this with the hand of the tool.
    settings.orientation = parameter.text == "left" ? NCCycle::ORIENTATION_LEFT : NCCycle::ORIENTATION_RIGHT;
    return parameter.type == Parameter::TYPE_TEXT;
  }
  const bool isInteger = parameter.type == Parameter::TYPE_INTEGER;
  if (name == "numberOfSteps") {
    // A negative count wraps to a huge unsigned number here, and the next line refuses it.
    settings.numberOfSteps = static_cast<unsigned>(parameter.integer);
    return isInteger && parameter.integer >= 0;
  }
  if (name == "repeatPass") {
    settings.repeatPass = parameter.integer != 0;
    return isInteger;
  }
  // An unknown name answers true, so a parameter meant for someone else does not stop the cycle.
  return name != "dwellBeforeRetract" || isInteger;
}

// Gives nothing as soon as one parameter is refused. When a name comes twice, the later value
// wins.
std::optional<Settings> readSettings(NCCycle::Cycle cycle, const std::vector<Parameter>& parameters,
                                     const NCTool& tool) {
  Settings settings;
  settings.cycle = cycle;
  for (const Parameter& parameter : parameters) {
    if (!read(parameter, settings)) {
      return std::nullopt;
    }
  }
  // Fills in missing heights and then orders them so that clearance >= retract >= stock. Clearance
  // 10, retract 5 and stock 8 give a retract of 8 and leave the clearance at 10; a clearance of 10
  // alone gives 10 for all three. The retract has to be settled before the clearance, which is
  // raised to it.
  const double retract = settings.givenRetract.value_or(settings.clearance);
  settings.stock = settings.givenStock.value_or(retract);
  settings.retract = std::max(retract, settings.stock);
  settings.clearance = std::max(settings.clearance, settings.retract);

  // These two kinds do not name a hand, so the tool decides, even against a "threading" parameter.
  // That is why this comes after the loop.
  if (cycle == NCCycle::CYCLE_TAPPING || cycle == NCCycle::CYCLE_TAPPING_WITH_CHIP_BREAKING) {
    const bool leftHand = tool.getType() == ToolGeometry::TOOL_TAP_LEFT_HAND;
    settings.orientation = leftHand ? NCCycle::ORIENTATION_LEFT : NCCycle::ORIENTATION_RIGHT;
  }
  return settings;
}

bool expandPoint(NCCycle& generator, const Settings& settings, const NCCycle::Point& point, bool isFirst, bool isLast) {
  // Copies only the DrillCycleProperties part of the settings. The copy is new for each point, so
  // the kind that `drill` overwrites does not carry over to the next one.
  NCCycle::DrillCycleProperties hole = settings;
  hole.position = point.position;
  hole.lastPoint = isLast;
  hole.flags = point.flags;
  const auto drill = [&] {
    hole.cycle = NCCycle::CYCLE_DRILLING;
    return generator.onDrilling(hole);
  };
  switch (settings.cycle) {
    case NCCycle::CYCLE_NONE:
    case NCCycle::CYCLE_RECTANGULAR_POCKET_MILLING:
    case NCCycle::CYCLE_SLOT_MILLING:
    case NCCycle::CYCLE_CIRCULAR_SLOT_MILLING: return false;
    case NCCycle::CYCLE_CIRCULAR_POCKET_MILLING:
    case NCCycle::CYCLE_BORE_MILLING:
    case NCCycle::CYCLE_THREAD_MILLING:
    case NCCycle::CYCLE_LEFT_THREAD_MILLING:
      // The point's own flags are replaced here, not added to.
      hole.flags = settings.repeatPass ? NCCycle::FLAG_REPEAT_PASS : 0;
      return generator.onDrilling(hole);
    case NCCycle::CYCLE_CUSTOM:
    case NCCycle::CYCLE_PROBE: return drill();
    // Only the first point is drilled; the others succeed without a move.
    case NCCycle::CYCLE_PROBING_XY_CIRCULAR_HOLE: return !isFirst || drill();
    case NCCycle::CYCLE_THREAD_TURNING:
      return generator.onThreadTurning(hole.position, hole.clearance, settings.incrementalX, settings.incrementalZ,
                                       hole.pitch, hole.flags);
    case NCCycle::CYCLE_TURNING_TNR: return generator.onDrilling(hole);  // which reports that it cannot be expanded
    default:
      // Probing cycles and cycles without a toolpath succeed without a move. What is left goes to
      // onDrilling, which gives up on a kind that its switch does not list.
      return NCCycle::isCycleWithProbe(hole.cycle) || !NCCycle::getWellKnownCycleHasToolpath(hole.cycle) ||
             generator.onDrilling(hole);
  }
}

bool passOn(NCCycle& generator, const Parameter& parameter) {
  const char* name = parameter.name.c_str();
  switch (parameter.type) {
    case Parameter::TYPE_INTEGER: return generator.onParameter(name, parameter.integer);
    case Parameter::TYPE_REAL: return generator.onParameter(name, parameter.real);
    case Parameter::TYPE_TEXT: return generator.onParameter(name, parameter.text);
    // A point is skipped and counts as success; a type not listed here fails.
    default: return parameter.type == Parameter::TYPE_POINT;
  }
}

}  // namespace

// A uri for which getWellKnownCycle answers zero is written as a group holding its parameters,
// with no moves. If there are points, the answer is false even though the group was written,
// because they were not expanded.
bool NCCycle::onCycle(const char* uri, const std::vector<Point>& points, const std::vector<Parameter>& parameters) {
  if (const Cycle cycle = getWellKnownCycle(uri)) {
    return onCycle(cycle, points, parameters);
  }
  return m_target->onGroup(uri) &&
         std::ranges::all_of(parameters, [this](const Parameter& parameter) { return passOn(*this, parameter); }) &&
         m_target->onGroupEnd() && points.empty();
}

bool NCCycle::onCycle(Cycle cycle, const std::vector<Point>& points, const std::vector<Parameter>& parameters) {
  // Without points the parameters are not read at all, so a wrong one does not fail the call.
  if (points.empty()) {
    return true;
  }
  // All parameters are read before the first move, so a wrong one is found while nothing has been
  // written.
  const std::optional<Settings> settings = readSettings(cycle, parameters, m_tool);
  if (!settings) {
    return false;
  }
  // The flag is cleared before getAxis is asked, so that a custom axis from an earlier cycle does
  // not pass for the spindle's.
  m_hasCustomAxis = false;
  const Vector3D spindleAxis = getAxis();
  // One point with an axis of its own puts the whole cycle on the custom-axis path. The loop gives
  // the spindle axis to points that have none, so m_customAxis never keeps the axis of the point
  // before.
  m_hasCustomAxis = std::ranges::any_of(points, &Point::hasAxis);

  // Taken before the loop, since the passes change m_position. Thread turning goes back to this Z
  // at the end, keeping the X and Y where the last pass left them.
  const double startZ = m_position.z;
  for (const Point& point : points) {
    m_customAxis = point.hasAxis ? point.axis : spindleAxis;
    // First and last are told by address, not by value, so two equal points are not confused. A
    // single point is both.
    if (!expandPoint(*this, *settings, point, &point == &points.front(), &point == &points.back())) {
      return false;
    }
  }
  return cycle != CYCLE_THREAD_TURNING || onRapid({m_position.x, m_position.y, startZ}, 0);
}

// Unpacks the record into the arguments of the method for its kind. The check covers every kind
// and comes before the switch, so a hole refused by it causes no moves.
bool NCCycle::onDrilling(DrillCycleProperties p) {
  // A value that is not a number would send the tool nowhere. Helical cycles report a depth, and milling cycles a
  // diameter, pitch, stepover or stepdown, that is not one by their own codes.
  const bool helical =
      p.cycle == CYCLE_BORE_MILLING || p.cycle == CYCLE_THREAD_MILLING || p.cycle == CYCLE_LEFT_THREAD_MILLING;
  const double values[] = {p.clearance,
                           p.retract,
                           p.stock,
                           helical ? 0 : p.depth,
                           p.feedrate,
                           p.plungeFeedrate,
                           p.retractFeedrate,
                           p.backBoreDistance,
                           p.dwell,
                           p.dwellTop,
                           p.shift,
                           p.shiftOrientation,
                           p.incrementalDepthReduction,
                           p.minimumIncrementalDepth,
                           p.accumulatedDepth,
                           p.chipBreakDistance};
  if (!p.position.isFinite() || !getAxis().isFinite() ||
      !std::ranges::all_of(values, [](double value) { return std::isfinite(value); })) {
    return giveUp(ERROR_CANNOT_EXPAND);
  }
  // Every operation begins with the hole and ends with the flags; pecking ones go on with the peck.
  const auto call = [&](auto operation, auto... further) {
    // The extra arguments land between the feedrate and the flags, in the order given. Nearly all
    // are doubles, so two of them swapped would still compile; compare the order with the method's
    // declaration when adding a kind.
    return (this->*operation)(p.position, p.clearance, p.retract, p.stock, p.depth, p.feedrate, further..., p.flags);
  };
  const auto peck = [&](auto operation, auto... further) {
    return call(operation, p.incrementalDepth, p.incrementalDepthReduction, p.minimumIncrementalDepth, further...);
  };
  const auto breakChips = [&](auto operation, auto... further) {
    return peck(operation, p.accumulatedDepth, p.chipBreakDistance, p.dwell, further...);
  };

  switch (p.cycle) {
    // Called directly because onDrilling is overloaded, and the type of its address could not be
    // deduced by `call`.
    case CYCLE_DRILLING: return onDrilling(p.position, p.clearance, p.retract, p.stock, p.depth, p.feedrate, p.flags);
    // All three become one feed to the bottom with a dwell there.
    case CYCLE_COUNTER_BORING:
    case CYCLE_BREAK_THROUGH_DRILLING:
    case CYCLE_GUN_DRILLING: return call(&NCCycle::onCounterBoring, p.dwell);
    case CYCLE_CHIP_BREAKING: return breakChips(&NCCycle::onChipBreaking, p.dwellTop);
    case CYCLE_DEEP_DRILLING: return peck(&NCCycle::onDeepDrilling, p.dwell);
    case CYCLE_TAPPING:
      return call(p.orientation == ORIENTATION_LEFT ? &NCCycle::onLeftTapping : &NCCycle::onRightTapping, p.dwell);
    case CYCLE_LEFT_TAPPING: return call(&NCCycle::onLeftTapping, p.dwell);
    case CYCLE_RIGHT_TAPPING: return call(&NCCycle::onRightTapping, p.dwell);
    case CYCLE_TAPPING_WITH_CHIP_BREAKING: return breakChips(&NCCycle::onTappingWithChipBreaking, p.orientation);
    case CYCLE_LEFT_TAPPING_WITH_CHIP_BREAKING: return breakChips(&NCCycle::onLeftTappingWithChipBreaking);
    case CYCLE_RIGHT_TAPPING_WITH_CHIP_BREAKING: return breakChips(&NCCycle::onRightTappingWithChipBreaking);
    case CYCLE_REAMING: return call(&NCCycle::onReaming, p.retractFeedrate);
    case CYCLE_BORING: return call(&NCCycle::onBoring, p.retractFeedrate, p.dwell);
    case CYCLE_STOP_BORING: return call(&NCCycle::onStopBoring, p.dwell);
    case CYCLE_FINE_BORING: return call(&NCCycle::onFineBoring, p.dwell, p.shift, p.shiftOrientation);
    case CYCLE_BACK_BORING:
      return call(&NCCycle::onBackBoring, p.backBoreDistance, p.dwell, p.shift, p.shiftOrientation);
    case CYCLE_CIRCULAR_POCKET_MILLING:
      return onClearCircularPocket(p.position, p.clearance, p.retract, p.stock, p.depth, p.incrementalDepth, p.stepover,
                                   p.diameter, p.feedrate, p.plungeFeedrate, p.direction, p.flags);
    case CYCLE_BORE_MILLING:
      return onBoreMilling(p.position, p.clearance, p.retract, p.stock, p.depth, p.numberOfSteps, p.stepover,
                           p.diameter, p.pitch, p.feedrate, p.dwell, p.direction, p.compensation, p.lastPoint, p.flags);
    case CYCLE_THREAD_MILLING:
    case CYCLE_LEFT_THREAD_MILLING:
      // The last argument is true for a right-hand thread. CYCLE_LEFT_THREAD_MILLING makes it
      // false whatever the orientation says.
      return onThreadMilling(p.position, p.clearance, p.retract, p.stock, p.depth, p.numberOfSteps, p.stepover,
                             p.diameter, p.pitch, p.feedrate, p.dwell, p.direction, p.compensation, p.lastPoint,
                             p.flags, p.cycle == CYCLE_THREAD_MILLING && p.orientation == ORIENTATION_RIGHT);
    default: return giveUp(ERROR_CANNOT_EXPAND);
  }
}

}  // namespace Tarn
