// The moves. A value that a kind of move does not have is zero, and passes the checks that it shares with the others.

#include <tarn/nc/validation/NCValidateStream.h>

#include <algorithm>

namespace Tarn {
namespace {

constexpr const wchar_t* INVALID_END = L"Invalid end point '%1'.";
constexpr const wchar_t* INVALID_FEED = L"Invalid feedrate '%1'.";
constexpr const wchar_t* INVALID_EXTRUSION = L"Invalid extrusion '%1'.";

struct AxisTexts {
  const wchar_t* invalid;
  const wchar_t* notNormalized;
};
constexpr AxisTexts TOOL_AXIS_TEXTS = {L"Invalid tool axis '%1'.", L"Tool axis not normalized '%1'."};
constexpr AxisTexts Z_AXIS_TEXTS = {L"Invalid Z axis '%1'.", L"Z axis not normalized '%1'."};

// `direction` is reported as the Z axis if the move has four vectors, and as the tool axis
// otherwise.
const AxisTexts& getAxisTexts(const NCMove& move) { return move.isFourVector() ? Z_AXIS_TEXTS : TOOL_AXIS_TEXTS; }

// `point` is filled with the end of the curve, not with the point that is not finite. `feed` takes
// the feedrate first and then the end.
struct CurveTexts {
  const wchar_t* point;
  const wchar_t* end;
  const wchar_t* feed;
};
constexpr CurveTexts SPLINE_TEXTS = {L"Invalid point for spline at '%1'.", L"Invalid end point '%1' for spline.",
                                     L"Invalid feedrate '%1' for spline at '%2'."};
constexpr CurveTexts BEZIER_TEXTS = {L"Invalid point for bezier at '%1'.", L"Invalid end point '%1' for bezier.",
                                     L"Invalid feedrate '%1' for bezier at '%2'."};

/// A rapid with four vectors may start and end a cut as a feed move does.
bool followsRapidRules(const NCMove& move) { return move.isRapid() && !move.isFourVector(); }

}  // namespace

// The checks need the position before the move, which is the start of an arc, so it is replaced
// only once they have passed. A move that is stopped leaves the old position for the next arc.
bool NCValidateStream::onMove(const NCMove& move) {
  if (!validateMove(move)) {
    return false;
  }
  arrive(move);
  m_motion.position = move.end;
  return countEvent() && move.sendTo(next());
}

// Circular moves and curves return early and so take no part in the check for mixed motion.
bool NCValidateStream::validateMove(const NCMove& move) {
  if (move.isCircular()) {
    return validateCircular(move);
  }
  if (move.isCurve()) {
    return validateCurve(move);
  }
  return validateVectors(move) && (followsRapidRules(move) ? validateRapid(move) : validateLinear(move)) &&
         (move.isFiveAxis() || move.isExtrusion() || validateThreeAxis(move));
}

// Runs twice for an accepted move that goes through `validateThreeAxis`, there and in `onMove`, so
// a second call must leave the state as the first did.
void NCValidateStream::arrive(const NCMove& move) {
  if (followsRapidRules(move) || (move.flags & FLAG_END_CUTTING)) {
    m_motion.cutting = false;
  }
  m_motion.positionKnown = true;
  m_motion.multiAxisSeen = m_motion.multiAxisSeen || move.isFiveAxis();
}

bool NCValidateStream::validateVectors(const NCMove& move) {
  return validateFinite(move.end, INVALID_END) &&
         (!move.isFiveAxis() || (validateFinite(move.direction, getAxisTexts(move).invalid) &&
                                 validateFinite(move.xAxis, L"Invalid X axis '%1'.") &&
                                 validateFinite(move.contactNormal, L"Invalid contact normal '%1'.")));
}

bool NCValidateStream::validateRapid(const NCMove& move) {
  // The flags are not handed to `validateCuttingState` here, so a start flag on such a rapid is
  // reported but starts no cut.
  return validateInSection() &&
         warningIf(move.flags & (FLAG_START_CUTTING | FLAG_END_CUTTING),
                   L"Change of cutting/non-cutting state for rapid move.") &&
         (!move.isFiveAxis() || validateOrientation(move)) &&
         warningIf(m_motion.cutting, L"Cutting move not ended before rapid move.");
}

bool NCValidateStream::validateLinear(const NCMove& move) {
  return validateFinite(move.feedrate, INVALID_FEED) && validateFinite(move.extrusion, INVALID_EXTRUSION) &&
         validateFeedMove(move.feedrate, move.flags) && (!move.isFiveAxis() || validateOrientation(move));
}

bool NCValidateStream::validateFeedMove(double feedrate, unsigned flags) {
  // Callers test first that the feedrate is finite, because NaN < 0 is false and would pass here.
  // A feedrate of 0 passes.
  return validateInSection() && validateCuttingState(flags) && warningIf(feedrate < 0, INVALID_FEED, feedrate);
}

bool NCValidateStream::validateCuttingState(unsigned flags) {
  // The start is recorded before the end is tested, so that one move may do both. With no cut
  // running, start and end together pass and `arrive` ends the cut, while an end alone is
  // reported.
  if (flags & FLAG_START_CUTTING) {
    if (!warningIf(m_motion.cutting, L"Start of cutting move when already cutting.")) {
      return false;
    }
    m_motion.cutting = true;
  }
  return warningIf(!m_motion.cutting && (flags & FLAG_END_CUTTING), L"End of cutting move when not cutting.");
}

bool NCValidateStream::validateThreeAxis(const NCMove& move) {
  // The move has ended its cut, even if this last finding stops it.
  arrive(move);
  // Only a 3-axis move after a multi-axis one is reported: of linear moves with 3, 5 and 3 axes in
  // one section, it is the third. The mark stays set until the next `onSection`.
  return warningIf(m_motion.multiAxisSeen, L"Mixed multi-axis and 3-axis motion.");
}

bool NCValidateStream::validateOrientation(const NCMove& move) {
  // The mode is that of the last accepted context, or unit vector before there is one. It governs
  // `direction` alone: the X axis and a contact normal other than zero must have unit length in
  // each mode. Vector mode does not ask for unit length.
  const auto validateAxis = [&] {
    switch (m_multiAxisMode) {
      case NCContext::MULTI_AXIS_UNIT_VECTOR:
        return validateNormalized(move.direction, getAxisTexts(move).notNormalized);
      case NCContext::MULTI_AXIS_VECTOR:
        return warningIf(move.direction.isImproper(), getAxisTexts(move).invalid, move.direction);
      default:
        // Any three angles will do, but they cannot stand for a Z axis.
        return errorIf(m_multiAxisMode != NCContext::MULTI_AXIS_ANGLES || move.isFourVector(),
                       L"Unsupported multi-axis mode.");
    }
  };
  return validateAxis() && (!move.isFourVector() || (validateNormalized(move.xAxis, L"X axis not normalized '%1'.") &&
                                                     validateContactNormal(move.contactNormal)));
}

bool NCValidateStream::validateCircular(const NCMove& move) {
  // `validateArc` comes after the tests for finite values, so it sees others only if an error was
  // let through. The sweep must be finite but is not compared with the end points.
  return validateInSection() && errorIf(!m_motion.positionKnown, L"Unknown start position for circular move.") &&
         validateCuttingState(move.flags) && validateFinite(move.center, L"Invalid center '%1'.") &&
         validateFinite(move.end, INVALID_END) && validateFinite(move.normal, L"Invalid normal '%1'.") &&
         validateFinite(move.feedrate, INVALID_FEED) && warningIf(move.feedrate < 0, INVALID_FEED, move.feedrate) &&
         validateArc(m_motion.position, move.center, move.end, move.normal, m_maySpiral) &&
         validateFinite(move.sweep, L"Invalid sweep '%1'.") && validateFinite(move.extrusion, INVALID_EXTRUSION);
}

bool NCValidateStream::validateCurve(const NCMove& move) {
  const CurveTexts& texts = move.kind == NCMove::SPLINE ? SPLINE_TEXTS : BEZIER_TEXTS;
  // The feedrate text takes two values, one more than `validateFinite` passes on, hence the direct
  // `errorIf`. Unlike an arc, a curve needs no known start position.
  return errorIf(!move.first.isFinite(), texts.point, move.end) &&
         errorIf(!move.second.isFinite(), texts.point, move.end) && validateFinite(move.end, texts.end) &&
         errorIf(!std::isfinite(move.feedrate), texts.feed, move.feedrate, move.end) &&
         validateFeedMove(move.feedrate, move.flags);
}

bool NCValidateStream::onNURBS(const Vector3D* points, unsigned numberOfPoints, const double* knots,
                               unsigned numberOfKnots, double feedrate, unsigned flags) {
  const auto validatePoint = [&](const Vector3D& point) { return validateFinite(point, L"Invalid control point."); };
  const auto validateKnot = [&](double knot) { return validateFinite(knot, L"Invalid knot."); };
  // The pointers are tested again because an error that is let through continues the chain, and
  // `all_of` would then read through null. Each point or knot that is not finite is a finding of
  // its own until one stops the event.
  const bool accepted = errorIf(!points, L"Invalid control points for NURBS.") &&
                        errorIf(numberOfPoints == 0, L"Invalid number of control points for NURBS.") &&
                        errorIf(!knots, L"Invalid knots for NURBS.") &&
                        (!points || std::all_of(points, points + numberOfPoints, validatePoint)) &&
                        (!knots || std::all_of(knots, knots + numberOfKnots, validateKnot)) &&
                        validateFinite(feedrate, INVALID_FEED) && validateFeedMove(feedrate, flags);
  if (!accepted) {
    return false;
  }
  // `arrive` is not called, as it would also mark the position as known, while this event gives
  // `m_motion.position` no value.
  if (flags & FLAG_END_CUTTING) {
    m_motion.cutting = false;
  }
  return countEvent() && next().onNURBS(points, numberOfPoints, knots, numberOfKnots, feedrate, flags);
}

}  // namespace Tarn
