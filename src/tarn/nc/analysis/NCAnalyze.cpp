// Programs and sections, and the model of feed and spindle.

#include <tarn/nc/analysis/NCAnalyze.h>

namespace Tarn {
namespace {

// These numbers arrive as the value of the feed-unit parameter. onParameter accepts them as a
// range, so they must stay without gaps.
enum FeedUnit { PER_MINUTE = 0, PER_REVOLUTION = 1, INVERSE_TIME = 2 };

constexpr double FEET_PER_METER = 3.280839895013124;
constexpr double METERS_PER_FOOT = 0.30479999999999996;

/// On the axis a constant surface speed would ask for an infinite spindle speed.
constexpr double RPM_ON_AXIS = 1000;

/// At constant surface speed an arc is timed as chords within this tolerance, but no more than so many.
constexpr double TIMING_TOLERANCE = 0.001;
constexpr unsigned MAXIMUM_TIMING_CHORDS = 40;

/// Surface speeds are counted in metres or in feet.
double getSurfaceUnit(NCUnit::Unit unit) { return unit == NCUnit::UNIT_INCHES ? 12 : 1000; }

}  // namespace

// The statistics of the program are not cleared here. onSectionEnd replaces them when the first
// section ends.
bool NCAnalyze::onOpen() {
  forgetPosition();
  m_position = {};
  m_numberOfSections = 0;
  m_lastToolNumber.reset();
  m_state = MotionState::RAPID;
  m_constantSurfaceSpeed = false;
  m_inverseTime = false;
  return true;
}

void NCAnalyze::forgetPosition() {
  // The coordinates stay in m_position, and the flag alone says that they do not count.
  m_positionKnown = false;
  m_firstRapidPending = true;
}

bool NCAnalyze::onContext(const NCContext& context) {
  m_context = context;
  // Turning starts with feed per revolution, until onSection takes the feed mode from the context.
  m_turning = m_feedPerRevolution = context.getType() == NCContext::TYPE_TURNING;
  return true;
}

bool NCAnalyze::onTool(const NCTool& tool) {
  m_tool = tool;
  return true;
}

bool NCAnalyze::onToolChange() {
  ++m_section.m_counts[Stats::TOOL_CHANGES];
  ++m_section.m_counts[Stats::ENTITIES];
  m_state = MotionState::RAPID;
  return true;
}

// Context and tool must have arrived before, since units, plane and spindle are taken from them.
bool NCAnalyze::onSection() {
  m_section = {};
  m_section.m_numberOfSections = ++m_numberOfSections;
  // The first section has no earlier tool to compare with and counts no change here.
  if (m_lastToolNumber && *m_lastToolNumber != m_tool.getNumber()) {
    ++m_section.m_counts[Stats::TOOL_CHANGES];
  }
  m_lastToolNumber = m_tool.getNumber();

  m_unitFactor = NCUnit::getUnitConversionFactor(m_context.getUnit(), m_unit);
  m_turning = m_context.getType() == NCContext::TYPE_TURNING;
  m_feedPerRevolution = m_context.getFeedMode() == NCContext::FEED_PER_REVOLUTION;
  setUpSpindle();

  // Takes the position from global coordinates into those of the section; the transpose undoes the
  // rotation. With an unturned plane and the origin at (10, 0, 0), (12, 0, 5) becomes (2, 0, 5).
  // onSectionEnd goes the opposite way, so the position carries over from section to section.
  m_position = m_context.getPlane().getTranspose() * (m_position - getInUnit(m_context.getOrigin()));
  if (m_context.isDisjoint()) {
    forgetPosition();
  }
  m_state = MotionState::RAPID;
  return true;
}

void NCAnalyze::setUpSpindle() {
  m_spindleRPM = m_tool.getSpindleRPM();
  m_constantSurfaceSpeed = m_tool.getSpindleMode() == NCTool::SPINDLE_CONSTANT_SURFACE_SPEED;
  if (m_constantSurfaceSpeed) {
    // Kept in metres or feet, as the section counts. A metric tool with 200000 gives 200, which an
    // inch section turns into about 656 feet.
    m_surfaceSpeed = m_tool.getSurfaceSpeed() / getSurfaceUnit(m_tool.getUnit());
    if (m_tool.getUnit() != m_context.getUnit()) {
      m_surfaceSpeed *= m_tool.getUnit() == NCUnit::UNIT_INCHES ? METERS_PER_FOOT : FEET_PER_METER;
    }
  }
  const double toolLimit = m_tool.getMaximumSpindleSpeed();
  // The lower limit wins if both are set: 3000 for the tool and 2000 for the machine give 2000. A
  // tool limit of zero leaves the machine's.
  const bool machineIsSlower = m_maximumSpindleRPM > 0 && m_maximumSpindleRPM < toolLimit;
  m_currentMaximumSpindleRPM = toolLimit > 0 && !machineIsSlower ? toolLimit : m_maximumSpindleRPM;
}

bool NCAnalyze::onSectionEnd() {
  const Matrix4x4 toGlobal(m_context.getPlane(), getInUnit(m_context.getOrigin()));
  m_position = toGlobal * m_position;
  // The first section replaces the totals, so that a further program does not add to the one
  // before.
  if (m_numberOfSections > 1) {
    m_stats.addSection(m_section.getPlaced(toGlobal));
  } else {
    // Also for a section end that a host sends without a section.
    m_stats = m_section.getPlaced(toGlobal);
  }
  // The listener gets the section in its own coordinates, while the totals above took it in global
  // ones.
  const bool goOn = onSectionStats(m_section);
  m_section = {};
  return goOn;
}

bool NCAnalyze::onParameter(const char* name, int value) {
  const Message uri = Messages::orEmpty(name);
  // A value outside the range leaves both flags as they were.
  if (uri == TARN_PRIMARY_ROOT "nc/parameter/feed-unit" && value >= PER_MINUTE && value <= INVERSE_TIME) {
    m_feedPerRevolution = value == PER_REVOLUTION;
    m_inverseTime = value == INVERSE_TIME;
  } else if (uri == TARN_PRIMARY_ROOT "nc/parameter/constant-surface-speed") {
    if (m_constantSurfaceSpeed && value == 0) {
      // The spindle keeps the speed that it has at this diameter.
      m_spindleRPM = getSpindleRPM(getTurningDiameter(m_position / m_unitFactor));
    }
    m_constantSurfaceSpeed = value != 0;
  }
  return true;
}

bool NCAnalyze::onParameter(const char* name, double value) {
  const Message uri = Messages::orEmpty(name);
  // This one sets revolutions in either mode. The meaning of spindle-speed depends on the mode, so
  // the mode must be switched first.
  if (uri == TARN_PRIMARY_ROOT "nc/parameter/spindle-rpm") {
    m_spindleRPM = std::abs(value);
  } else if (uri == TARN_PRIMARY_ROOT "nc/parameter/spindle-speed") {
    (m_constantSurfaceSpeed ? m_surfaceSpeed : m_spindleRPM) = std::abs(value);
  } else if (uri == TARN_PRIMARY_ROOT "nc/parameter/maximum-spindle-speed") {
    m_maximumSpindleRPM = value > 0 ? value : NO_SPINDLE_LIMIT;
  }
  return true;
}

bool NCAnalyze::onDwell(double time, unsigned flags) {
  if (flags & FLAG_DWELL_REVOLUTIONS) {
    // The time came as a number of revolutions: 10 at 600 RPM take 1 second. A spindle at rest
    // gives no time.
    time = m_spindleRPM > 0 ? time / m_spindleRPM * 60 : 0;
  }
  // Tests the total that onSectionEnd would form, before anything is counted. In the first section
  // the old total is left out, since it will be replaced.
  const double programTime = m_numberOfSections > 1 ? m_stats.m_sums[Stats::DWELL_TIME] : 0;
  if (!std::isfinite(m_section.m_sums[Stats::DWELL_TIME] + programTime + time)) {
    return false;
  }
  m_section.m_sums[Stats::DWELL_TIME] += time;
  ++m_section.m_counts[Stats::DWELLS];
  ++m_section.m_counts[Stats::ENTITIES];
  return true;
}

/// For a feed and an end as the event gave them.
double NCAnalyze::getFeedrate(const Vector3D& end, double feed) const {
  // Written as a negation so that NaN also ends here.
  if (!(feed > 0)) {
    return 0;
  }
  if (m_inverseTime) {
    // The feed is the inverse of the minutes for the move: a distance of 50 at 4 gives 200 per
    // minute, thus a quarter of a minute.
    return (getInUnit(end) - m_position).getModulus() * feed;
  }
  if (m_feedPerRevolution) {
    // The diameter comes from the unconverted end, since getCSS is also in the unit of the
    // section. Only the product is converted.
    return getInUnit(feed * (m_turning ? getSpindleRPM(getTurningDiameter(end)) : m_spindleRPM));
  }
  return getInUnit(feed);
}

double NCAnalyze::getSpindleRPM(double diameter) const {
  double rpm = m_spindleRPM;
  if (m_constantSurfaceSpeed) {
    // With a surface speed of 200000 and a diameter of 50 this is about 1273 RPM, before the limit
    // below.
    rpm = Math::isZero(diameter) ? RPM_ON_AXIS : getCSS() / (diameter * Math::PI);
  }
  return std::min(rpm, m_currentMaximumSpindleRPM);
}

double NCAnalyze::getCSS() const { return m_surfaceSpeed * getSurfaceUnit(m_context.getUnit()); }

double NCAnalyze::getConstantFeedTime(const Vector3D& start, const Vector3D& end, double feed) const {
  TARN_CHECK(m_constantSurfaceSpeed, "constantSurfaceSpeed");
  if (!(feed > 0 && getCSS() > 0)) {
    return 0;
  }
  const double meanDiameter = (getTurningDiameter(start) + getTurningDiameter(end)) * 0.5 / m_unitFactor;
  // Length over feed gives revolutions, and each takes the circumference over the surface speed.
  // From diameter 50 to 30 over a length of 10, at feed 0.2 and speed 200000, that is 40 * pi * 10
  // / 40000, about 0.031 minutes.
  return meanDiameter * Math::PI * ((end - start).getModulus() / m_unitFactor) / (getCSS() * feed);
}

double NCAnalyze::getConstantFeedTime(const Helix& helix, double feed) const {
  // The diameter changes along an arc, so each chord is timed with its own mean.
  const unsigned chords = std::min(helix.getNumberOfSegments(TIMING_TOLERANCE), MAXIMUM_TIMING_CHORDS);
  double minutes = 0;
  Vector3D start = helix.getStart();
  for (unsigned i = 1; i <= chords; ++i) {
    const Vector3D end = helix.getP(static_cast<double>(i) / chords);
    minutes += getConstantFeedTime(start, end, feed);
    start = end;
  }
  return minutes;
}

Vector3D NCAnalyze::getAxisTimes(const Vector3D& end) const {
  // The limits belong to the axes of the machine, so the travel is turned out of the section's
  // plane. The origin cancels out in a difference.
  const Vector3D travel = m_context.getPlane() * (end - m_position);
  const auto time = [](double distance, double limit) {
    // An axis without a usable limit adds no time and avoids a division by zero.
    return limit >= Math::EPSILON ? std::abs(distance) / limit : 0;
  };
  return {time(travel.x, m_maximumFeed.x), time(travel.y, m_maximumFeed.y), time(travel.z, m_maximumFeed.z)};
}

double NCAnalyze::limitByAxes(double minutes, const Vector3D& end) const {
  const Vector3D times = getAxisTimes(end);
  // The axes move together, so the slowest decides: 0.1 minutes by feed and 0.2 by one axis give
  // 0.2.
  return std::max({minutes, times.x, times.y, times.z});
}

}  // namespace Tarn
