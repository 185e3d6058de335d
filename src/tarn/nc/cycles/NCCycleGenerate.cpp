/*
 * Writes a cycle as one group in the target stream: its URI, its parameters, a linear move for
 * each hole, then the group's end. `generate` does all of this, and the methods named after cycles
 * only choose the cycle and sort its values into lists. Each step runs only if the target accepted
 * those before it, so a refusal also leaves out the group's end. Drilling, chip breaking and deep
 * drilling go on to `updateCurrentPosition` once the group is complete. `generateCyclePoints`
 * writes the moves alone, without a group.
 */
#include <tarn/nc/cycles/NCCycle.h>
#include <tarn/nc/cycles/detail/CycleNames.h>

#include <algorithm>

namespace Tarn {

bool NCCycle::generate(Cycle cycle, const Holes& points, std::initializer_list<double> common,
                       std::initializer_list<std::pair<const char*, double>> further,
                       std::initializer_list<std::pair<const char*, double>> ifPositive) {
  // Values in `common` get their names by position alone, so callers must keep this order, and a
  // list of more than five would read past the array.
  constexpr const char* COMMON_NAMES[] = {"clearance", "retract", "stock", "depth", "feedrate"};
  // The cycle is the index into `CYCLE_NAMES`, so the table's rows must stay in the order of the
  // enum.
  const std::string uri = TARN_PRIMARY_ROOT "nc/cycle/" + std::string(CYCLE_NAMES[cycle].name);
  bool accepted = m_target->onGroup(uri.c_str());
  for (std::size_t i = 0; i < common.size(); ++i) {
    // After a refusal the loops still run to their end, but the short circuit keeps them from
    // writing anything more.
    accepted = accepted && m_target->onParameter(COMMON_NAMES[i], common.begin()[i]);
  }
  for (const auto& [name, value] : further) {
    accepted = accepted && m_target->onParameter(name, value);
  }
  for (const auto& [name, value] : ifPositive) {
    // A value below the tolerance is left out and counts as accepted. The negated comparison
    // leaves out NaN as well.
    accepted = accepted && (!(value >= Math::EPSILON) || m_target->onParameter(name, value));
  }
  // A hole is no move: the first is written even where the tool stands, as when a bored hole is reamed next.
  for (std::size_t i = 0; accepted && i < points.size(); ++i) {
    // The holes carry a feedrate of 0, since the real one has already gone out as the `feedrate`
    // parameter.
    accepted = i == 0 ? reached(m_target->onLinear(points[i], 0, 0), points[i]) : onLinear(points[i], 0, 0);
  }
  // With no holes the group is still written, with its parameters only, and the answer can be
  // true.
  return accepted && m_target->onGroupEnd();
}

bool NCCycle::generateCyclePoints(const Holes& points, unsigned flags) {
  // Stops at the first refused point, and answers true for an empty list.
  return std::ranges::all_of(points, [&](const Vector3D& point) { return onLinear(point, 0, flags); });
}

bool NCCycle::generateDrilling(const Holes& points, double clearance, double retract, double stock, double depth,
                               double feedrate, unsigned flags) {
  // The order matters: the position is updated only after the target has taken the whole group.
  return generate(CYCLE_DRILLING, points, {clearance, retract, stock, depth, feedrate}) &&
         updateCurrentPosition(points, clearance, flags);
}

bool NCCycle::generateCounterBoring(const Holes& points, double clearance, double retract, double stock, double depth,
                                    double feedrate, double dwell, unsigned) {
  // Dwell is in the second list here, so a dwell of 0 is still written, unlike in chip breaking.
  return generate(CYCLE_COUNTER_BORING, points, {clearance, retract, stock, depth, feedrate}, {{"dwell", dwell}});
}

bool NCCycle::generateBoring(const Holes& points, double clearance, double retract, double stock, double depth,
                             double feedrate, double dwell, unsigned) {
  return generate(CYCLE_BORING, points, {clearance, retract, stock, depth, feedrate}, {{"dwell", dwell}});
}

bool NCCycle::generateStopBoring(const Holes& points, double clearance, double retract, double stock, double depth,
                                 double feedrate, double dwell, unsigned) {
  return generate(CYCLE_STOP_BORING, points, {clearance, retract, stock, depth, feedrate}, {{"dwell", dwell}});
}

bool NCCycle::generateFineBoring(const Holes& points, double clearance, double retract, double stock, double depth,
                                 double feedrate, double dwell, double shift, unsigned) {
  // The target receives the parameters in list order: the five common ones, then dwell, then
  // shift.
  return generate(CYCLE_FINE_BORING, points, {clearance, retract, stock, depth, feedrate},
                  {{"dwell", dwell}, {"shift", shift}});
}

bool NCCycle::generateReaming(const Holes& points, double clearance, double retract, double stock, double depth,
                              double feedrate, unsigned) {
  return generate(CYCLE_REAMING, points, {clearance, retract, stock, depth, feedrate});
}

// The three tapping methods write the same five parameters, and only the cycle in the group's URI
// tells them apart.
bool NCCycle::generateTapping(const Holes& points, double clearance, double retract, double stock, double depth,
                              double feedrate, unsigned) {
  return generate(CYCLE_TAPPING, points, {clearance, retract, stock, depth, feedrate});
}

bool NCCycle::generateLeftTapping(const Holes& points, double clearance, double retract, double stock, double depth,
                                  double feedrate, unsigned) {
  return generate(CYCLE_LEFT_TAPPING, points, {clearance, retract, stock, depth, feedrate});
}

bool NCCycle::generateRightTapping(const Holes& points, double clearance, double retract, double stock, double depth,
                                   double feedrate, unsigned) {
  return generate(CYCLE_RIGHT_TAPPING, points, {clearance, retract, stock, depth, feedrate});
}

bool NCCycle::generateChipBreaking(const Holes& points, double clearance, double retract, double stock, double depth,
                                   double feedrate, double incrementalDepth, double incrementalDepthReduction,
                                   double minimumIncrementalDepth, double accumulationDepth, double dwell,
                                   double dwellTop, unsigned flags) {
  // `incrementalDepth` is written whatever its value. The five values after it appear only from
  // `Math::EPSILON` up, so a `dwellTop` of 0 leaves no trace in the group.
  return generate(CYCLE_CHIP_BREAKING, points, {clearance, retract, stock, depth, feedrate},
                  {{"incrementalDepth", incrementalDepth}},
                  {{"incrementalDepthReduction", incrementalDepthReduction},
                   {"minimumIncrementalDepth", minimumIncrementalDepth},
                   {"accumulationDepth", accumulationDepth},
                   {"dwell", dwell},
                   {"dwellTop", dwellTop}}) &&
         updateCurrentPosition(points, clearance, flags);
}

bool NCCycle::generateDeepDrilling(const Holes& points, double clearance, double retract, double stock, double depth,
                                   double feedrate, double incrementalDepth, double incrementalDepthReduction,
                                   double minimumIncrementalDepth, double dwell, unsigned flags) {
  return generate(CYCLE_DEEP_DRILLING, points, {clearance, retract, stock, depth, feedrate},
                  {{"incrementalDepth", incrementalDepth}},
                  {{"incrementalDepthReduction", incrementalDepthReduction},
                   {"minimumIncrementalDepth", minimumIncrementalDepth},
                   {"dwell", dwell}}) &&
         updateCurrentPosition(points, clearance, flags);
}

}  // namespace Tarn
