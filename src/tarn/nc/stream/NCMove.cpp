/*
 * Turns a stored move back into geometry or into the event it came from, in both cases by
 * switching on `kind`. `sendTo` is the reverse of what NCMoveStream does when it fills a move.
 */
#include <tarn/nc/stream/NCMove.h>

namespace Tarn {

// Meant for moves for which `isCircular()` holds. The default takes the two counterclockwise arcs,
// but would also treat a line as one. Only the `CIRCULAR` kinds carry a sweep; the others give a
// direction instead.
Helix NCMove::getHelix(const Vector3D& start) const {
  switch (kind) {
    case CIRCULAR:
    case CIRCULAR_EXTRUDE: return {center, start, end, sweep, normal};
    case CW_CIRCLE: return {center, start, end, normal, Helix::CIRCLE_CW};
    case CCW_CIRCLE: return {center, start, end, normal, Helix::CIRCLE_CCW};
    case CW_ARC:
    case CW_ARC_EXTRUDE: return {center, start, end, normal, Helix::ARC_CW};
    default: return {center, start, end, normal, Helix::ARC_CCW};
  }
}

bool NCMove::sendTo(NCStream& stream) const {
  switch (kind) {
    case RAPID: return stream.onRapid(end, flags);
    // `direction` holds the `zAxis` of the four-vector form.
    case RAPID_ZXN: return stream.onRapid5D(end, direction, xAxis, contactNormal, flags);
    case RAPID_5D: return stream.onRapid5D(end, direction, flags);
    case LINEAR: return stream.onLinear(end, feedrate, flags);
    case LINEAR_ZXN: return stream.onLinear5D(end, direction, xAxis, contactNormal, feedrate, flags);
    case LINEAR_5D: return stream.onLinear5D(end, direction, feedrate, flags);
    // `flags` is dropped here, as the event has no place for it.
    case LINEAR_EXTRUDE: return stream.onLinearExtrude(end, feedrate, extrusion);
    case CW_ARC: return stream.onCWArc(center, end, normal, feedrate, flags);
    case CCW_ARC: return stream.onCCWArc(center, end, normal, feedrate, flags);
    case CIRCULAR: return stream.onCircular(center, end, normal, sweep, feedrate, flags);
    case CW_ARC_EXTRUDE: return stream.onCWArcExtrude(center, end, normal, feedrate, extrusion, flags);
    case CCW_ARC_EXTRUDE: return stream.onCCWArcExtrude(center, end, normal, feedrate, extrusion, flags);
    case CIRCULAR_EXTRUDE: return stream.onCircularExtrude(center, end, normal, sweep, feedrate, extrusion, flags);
    case CW_CIRCLE: return stream.onCWCircle(center, end, normal, feedrate, flags);
    case CCW_CIRCLE: return stream.onCCWCircle(center, end, normal, feedrate, flags);
    case SPLINE: return stream.onSpline(first, second, end, feedrate, flags);
    case BEZIER: return stream.onBezier(first, second, end, feedrate, flags);
    // `end` is not sent: it is only a copy, so moving a NURBS means sending changed `points`.
    case NURBS:
      return stream.onNURBS(points.data(), static_cast<unsigned>(points.size()), knots.data(),
                            static_cast<unsigned>(knots.size()), feedrate, flags);
  }
  // Reached only if `kind` holds no enumerator. With no default label, compilers can warn when a
  // new kind lacks a case.
  return false;
}

}  // namespace Tarn
