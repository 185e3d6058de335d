/*
 * Shared fixtures for the cycle tests: a generator wired to its own recorder, and sample data for
 * a hole and a probed feature. Tests take a sample, change the fields they care about, run it
 * through RecordingCycle and then read the recorded events and errors. Expected coordinates
 * elsewhere are worked out from these numbers, so changing one breaks those expectations.
 */
#pragma once

#include <tarn/nc/cycles/NCCycle.h>

#include "support/Geometry.h"
#include "support/NCRecorder.h"

namespace Tarn::Testing {

inline NCTool endMill(double diameter) {
  NCTool tool;
  tool.setType(ToolGeometry::TOOL_FLAT_END_MILL);
  tool.setNumber(1);
  tool.setCutterDiameter(diameter);
  tool.setShaftDiameter(diameter);
  tool.setFluteLength(20);
  tool.setShoulderLength(25);
  tool.setBodyLength(40);
  tool.setSpindleRPM(5000);
  return tool;
}

/// A generator with a 6 mm end mill that records what it writes and why it gives up.
struct RecordingCycle : NCCycle {
  // The stream is set in the body because the base is constructed before the recorder exists. The
  // default start is at height 50, the clearance of sampleHole, so no rise precedes the move to
  // the hole.
  explicit RecordingCycle(const Vector3D& start = {0, 0, 50}) {
    setStream(&out);
    setTool(endMill(6));
    setCurrentPosition(start);
  }
  // The generator holds the address of its own recorder, so a member-wise copy would go on writing
  // into the original's.
  RecordingCycle(const RecordingCycle&) = delete;

  void onError(ErrorCode code) override { errors.push_back(code); }

  NCRecorder out;
  std::vector<ErrorCode> errors;
};

/// A 20 mm hole at (10, 20), 10 deep, with values for every cycle that takes DrillCycleProperties.
inline NCCycle::DrillCycleProperties sampleHole(NCCycle::Cycle cycle) {
  // Designated initializers must keep the order in which the fields are declared. The bottom is at
  // 0 - 10 = -10, and pecks of 4 stop at -4, -8 and -10.
  return {.position = {10, 20, 50},
          .cycle = cycle,
          .clearance = 50,
          .retract = 5,
          .stock = 0,
          .depth = 10,
          .diameter = 20,
          .pitch = 4,
          .feedrate = 100,
          .plungeFeedrate = 60,
          .backBoreDistance = 2,
          .dwell = 0.5,
          .shift = 1,
          .incrementalDepth = 4,
          .accumulatedDepth = 8,
          .chipBreakDistance = 0.25,
          .stepover = 2};
}

/// The same hole as the parameters of a group.
inline std::vector<NCCycle::Parameter> sampleParameters() {
  const std::pair<const char*, double> values[] = {
      {"clearance", 50},       {"retract", 5},          {"stock", 0},
      {"depth", 10},           {"diameter", 20},        {"pitch", 4},
      {"dwell", 0.5},          {"feedrate", 100},       {"plungeFeedrate", 60},
      {"backBoreDistance", 2}, {"incrementalDepth", 4}, {"shift", 1},
      {"stepover", 2},         {"accumulatedDepth", 8}, {"chipBreakDistance", 0.25}};
  std::vector<NCCycle::Parameter> parameters;
  for (const auto& [name, value] : values) {
    parameters.push_back({.name = name, .type = NCCycle::Parameter::TYPE_REAL, .real = value});
  }
  return parameters;
}

// Has static storage because sampleProbe stores its address, which must outlive the call.
inline constexpr Vector3D PROBE_START(100, 200, 10);

/// A 4 mm probe and a feature of 40 by 20.
inline NCCycle::ProbeCycleProperties sampleProbe(unsigned cycle) {
  return {.position = &PROBE_START,
          .cycle = NCCycle::Cycle(cycle),
          .feedrate = 300,
          .probeDiameter = 4,
          .clearance = 50,
          .featureClearance = 10,
          .depth = 6,
          .approachDistance = 3,
          .touchSpacing = 5,
          .planeAngle = Math::PI / 4,
          .pcdStartAngle = 90,
          .sizeX = 40,
          .sizeY = 20,
          .angle1 = 0,
          .angle2 = Math::HALF_PI,
          .angle3 = Math::PI,
          .featureCount = 1,
          .positiveX = true};
}

inline std::vector<NCCycle::Cycle> drillingCycles() {
  std::vector<NCCycle::Cycle> cycles;
  // Counts with an unsigned, since an enum has no built-in increment, and includes the last value.
  for (unsigned value = 0; value <= NCCycle::CYCLE_TOOL_CALL; ++value) {
    if (NCCycle::isDrillingCycle(NCCycle::Cycle(value))) {
      cycles.push_back(NCCycle::Cycle(value));
    }
  }
  return cycles;
}

}  // namespace Tarn::Testing
