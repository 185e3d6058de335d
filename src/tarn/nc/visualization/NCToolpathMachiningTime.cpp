#include <tarn/nc/visualization/NCToolpath.h>
#include <tarn/nc/visualization/detail/Model.h>

#include <algorithm>
#include <utility>

namespace Tarn {

using namespace ToolpathModel;

namespace {

constexpr double SECONDS_PER_MINUTE = 60;

double getReciprocalOrZero(double value) { return value > 0 ? 1 / value : 0; }

/// A limit that is not positive is none.
double applyLimit(double value, double limit) { return limit > 0 ? std::min(value, limit) : value; }

bool isRamp(NCStream::Movement movement) {
  return movement >= NCStream::MOVEMENT_HELIX_RAMP && movement <= NCStream::MOVEMENT_PLUNGE;
}

/// What the time of a move depends on in one section. Lengths are in the section's unit.
struct CuttingConditions {
  NCContext::Type type = NCContext::TYPE_MILLING;
  NCContext::FeedMode feedMode = NCContext::FEED_PER_MINUTE;
  /// Not where the spindle mode is unknown, or means nothing for this type of section.
  bool timed = true;
  /// Turning at constant surface speed, where the spindle speed changes along a move.
  bool speedFollowsRadius = false;
  double spindleSpeed = 0;
  double surfaceSpeed = 0;
  /// Where the spindle reaches its limit at constant surface speed; 0 where it has none.
  double radiusAtSpeedLimit = 0;
};

/// The mean of max(|x|, floor) as x runs evenly from a to b: the radius that sets the spindle speed, on average.
double getMeanRadius(double a, double b, double floor) {
  if (!(floor > 0) || (std::min(std::abs(a), std::abs(b)) >= floor && (a >= 0) == (b >= 0))) {
    return (std::abs(a) + std::abs(b)) / 2;
  }
  if (a == b) {
    return floor;
  }
  // Beyond the floor on either side |x| runs evenly, and within it the floor holds.
  const auto [low, high] = std::minmax(a, b);
  const double cuts[] = {low, std::clamp(-floor, low, high), std::clamp(floor, low, high), high};
  double sum = 0;
  for (int i = 0; i < 3; ++i) {
    const double mean = i == 1 ? floor : (std::abs(cuts[i]) + std::abs(cuts[i + 1])) / 2;
    sum += (cuts[i + 1] - cuts[i]) * mean;
  }
  return sum / (high - low);
}

CuttingConditions getConditions(const Section& section, double machineSpeedLimit) {
  const NCTool& tool = section.tool;
  const double toolSpeedLimit = tool.getMaximumSpindleSpeed();
  const double speedLimit = toolSpeedLimit > 0 ? applyLimit(toolSpeedLimit, machineSpeedLimit) : machineSpeedLimit;
  const double toSectionUnit = NCUnit::getUnitConversionFactor(tool.getUnit(), section.context.getUnit());

  CuttingConditions c{.type = section.context.getType(),
                      .feedMode = section.context.getFeedMode(),
                      .spindleSpeed = applyLimit(tool.getSpindleRPM(), speedLimit),
                      .surfaceSpeed = tool.getSurfaceSpeed() * toSectionUnit};
  if (tool.getSpindleMode() != NCTool::SPINDLE_CONSTANT_SURFACE_SPEED) {
    c.timed = tool.getSpindleMode() == NCTool::SPINDLE_CONSTANT_SPINDLE_SPEED;
  } else if (c.type == NCContext::TYPE_TURNING) {
    c.speedFollowsRadius = true;
    if (speedLimit > 0 && c.surfaceSpeed > 0) {
      c.radiusAtSpeedLimit = c.surfaceSpeed / (2 * Math::PI * speedLimit);
    }
  } else {
    const double diameter = tool.getCutterDiameter() * toSectionUnit;
    c.spindleSpeed = applyLimit((diameter > 0 ? 1 / (diameter * Math::PI) : speedLimit) * c.surfaceSpeed, speedLimit);
    c.timed = c.type == NCContext::TYPE_MILLING || c.type == NCContext::TYPE_JET || c.type == NCContext::TYPE_ADDITIVE;
  }
  return c;
}

/// Adds up the time of a toolpath, fragment by fragment.
class Stopwatch {
 public:
  Stopwatch(const std::vector<Section>& sections, const NCToolpath::MachiningTimeParameters& parameters)
      : m_sections(sections),
        m_parameters(parameters),
        m_cuttingScale(getReciprocalOrZero(parameters.feedrateFactor)),
        m_rapidScale(getReciprocalOrZero(parameters.rapidFeedrate)) {}

  void add(const Fragment& fragment) {
    if (m_tracker.enters(fragment)) {
      closeSection(m_conditions.type != NCContext::TYPE_JET);
      openSection(fragment.sectionId);
    }
    if (fragment.entities.size() < 2) {
      return;
    }
    if (m_conditions.timed) {
      for (std::size_t i = 1; i < fragment.entities.size(); ++i) {
        m_sectionMinutes += getMinutes(fragment, i);
      }
    }
    trackRamp(isRamp(fragment.movement));
  }

  /// The total in seconds.
  double finish() {
    trackRamp(false);
    closeSection(true);
    return m_closedMinutes * SECONDS_PER_MINUTE + m_toolChangeSeconds;
  }

 private:
  static constexpr std::uint32_t NONE = 0xFFFFFFFF;

  void openSection(std::uint32_t sectionId) {
    m_sectionId = sectionId;
    if (sectionId < m_sections.size()) {
      const Section& section = m_sections[sectionId];
      m_conditions = getConditions(section, m_parameters.maximumSpindleSpeed);
      if (std::exchange(m_toolNumber, section.tool.getNumber()) != section.tool.getNumber()) {
        m_toolChangeSeconds += m_parameters.toolChangeTime;
      }
    }
  }

  void closeSection(bool withToolChange) {
    if (m_sectionId < m_sections.size()) {
      const Section& section = m_sections[m_sectionId];
      const bool newTool = m_sectionId == 0 || m_sections[m_sectionId - 1].tool.getNumber() != section.tool.getNumber();
      section.machiningTime =
          m_sectionMinutes * SECONDS_PER_MINUTE + (withToolChange && newTool ? m_parameters.toolChangeTime : 0);
    }
    m_closedMinutes += std::exchange(m_sectionMinutes, 0);
  }

  void trackRamp(bool inRamp) {
    if (m_conditions.type == NCContext::TYPE_JET && std::exchange(m_inRamp, inRamp) && !inRamp) {
      m_sectionMinutes += m_parameters.rampExitTime;
    }
  }

  double getMinutes(const Fragment& fragment, std::size_t i) const {
    const double distance = getSegmentLength(fragment, i);
    const double feed = fragment.entities[i].feedrate;
    if (m_conditions.feedMode == NCContext::FEED_PER_MINUTE) {
      return getMinutesAtFeed(distance, feed);
    }
    if (m_conditions.feedMode != NCContext::FEED_PER_REVOLUTION) {
      return 0;
    }
    if (!m_conditions.speedFollowsRadius) {
      return getMinutesAtFeed(distance, feed * m_conditions.spindleSpeed);
    }
    if (!(feed > 0)) {
      return distance * m_rapidScale;
    }
    // Near the axis the spindle is held at its limit, as if the tool turned on a larger radius.
    const auto getX = [&](std::size_t j) -> double { return fragment.entities[j].position.x; };
    const double meanCircumference =
        2 * Math::PI * getMeanRadius(getX(i - 1), getX(i), m_conditions.radiusAtSpeedLimit);
    return m_conditions.surfaceSpeed > 0
               ? meanCircumference * distance / (feed * m_conditions.surfaceSpeed) * m_cuttingScale
               : 0;
  }

  double getMinutesAtFeed(double distance, double feedPerMinute) const {
    return feedPerMinute > 0 ? distance / feedPerMinute * m_cuttingScale : distance * m_rapidScale;
  }

  const std::vector<Section>& m_sections;
  NCToolpath::MachiningTimeParameters m_parameters;
  double m_cuttingScale;
  double m_rapidScale;

  SectionTracker m_tracker;
  std::uint32_t m_sectionId = NONE;
  std::uint32_t m_toolNumber = NONE;
  CuttingConditions m_conditions;
  bool m_inRamp = false;
  double m_sectionMinutes = 0;
  double m_closedMinutes = 0;
  double m_toolChangeSeconds = 0;
};

}  // namespace

double NCToolpath::getMachiningTime(const MachiningTimeParameters& parameters, bool) const {
  Stopwatch stopwatch(sections, parameters);
  for (const Fragment& fragment : fragments) {
    stopwatch.add(fragment);
  }
  return stopwatch.finish() + additionalTime;
}

double NCToolpath::getMachiningTime(double feedrateFactor, double rapidFeedrate, double maximumSpindleSpeed,
                                    double toolChangeTime, bool flag) const {
  return getMachiningTime({feedrateFactor, rapidFeedrate, maximumSpindleSpeed, toolChangeTime}, flag);
}

}  // namespace Tarn
