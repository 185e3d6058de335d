#pragma once

#include <tarn/nc/stream/NCMove.h>

namespace Tarn {

/// Gathers the 18 motion events into one, `onMove`, so that a rule for all of them is written once and none is missed.
///
/// `Base` is the stream class to extend. A derived class may still override single motion events, which then do not
/// reach `onMove`. A filter that lifts every move:
///
///     class Lift : public NCMoveStream<FilterNCStream> {
///       bool onMove(const NCMove& move) override {
///         NCMove lifted = move;
///         lifted.end.z += 5;  // and likewise its other points
///         return lifted.sendTo(next());
///       }
///     };
template <typename Base>
class NCMoveStream : public Base {
 public:
  using Base::Base;

  bool onRapid(const Vector3D& end, unsigned flags) override {
    return onMove({.kind = NCMove::RAPID, .end = end, .flags = flags});
  }
  bool onRapid5D(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis, const Vector3D& contactNormal,
                 unsigned flags) override {
    return onMove({.kind = NCMove::RAPID_ZXN,
                   .end = end,
                   .direction = zAxis,
                   .xAxis = xAxis,
                   .contactNormal = contactNormal,
                   .flags = flags});
  }
  bool onRapid5D(const Vector3D& end, const Vector3D& direction, unsigned flags) override {
    return onMove({.kind = NCMove::RAPID_5D, .end = end, .direction = direction, .flags = flags});
  }
  bool onLinear(const Vector3D& end, double feedrate, unsigned flags) override {
    return onMove({.kind = NCMove::LINEAR, .end = end, .feedrate = feedrate, .flags = flags});
  }
  bool onLinear5D(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis, const Vector3D& contactNormal,
                  double feedrate, unsigned flags) override {
    return onMove({.kind = NCMove::LINEAR_ZXN,
                   .end = end,
                   .direction = zAxis,
                   .xAxis = xAxis,
                   .contactNormal = contactNormal,
                   .feedrate = feedrate,
                   .flags = flags});
  }
  bool onLinear5D(const Vector3D& end, const Vector3D& direction, double feedrate, unsigned flags) override {
    return onMove(
        {.kind = NCMove::LINEAR_5D, .end = end, .direction = direction, .feedrate = feedrate, .flags = flags});
  }
  bool onLinearExtrude(const Vector3D& end, double feedrate, double extrusion) override {
    return onMove({.kind = NCMove::LINEAR_EXTRUDE, .end = end, .feedrate = feedrate, .extrusion = extrusion});
  }
  bool onCWArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
               unsigned flags) override {
    return onMove(
        {.kind = NCMove::CW_ARC, .end = end, .center = center, .normal = normal, .feedrate = feedrate, .flags = flags});
  }
  bool onCCWArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                unsigned flags) override {
    return onMove({.kind = NCMove::CCW_ARC,
                   .end = end,
                   .center = center,
                   .normal = normal,
                   .feedrate = feedrate,
                   .flags = flags});
  }
  bool onCircular(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double sweep, double feedrate,
                  unsigned flags) override {
    return onMove({.kind = NCMove::CIRCULAR,
                   .end = end,
                   .center = center,
                   .normal = normal,
                   .sweep = sweep,
                   .feedrate = feedrate,
                   .flags = flags});
  }
  bool onCWArcExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                      double extrusion, unsigned flags) override {
    return onMove({.kind = NCMove::CW_ARC_EXTRUDE,
                   .end = end,
                   .center = center,
                   .normal = normal,
                   .feedrate = feedrate,
                   .extrusion = extrusion,
                   .flags = flags});
  }
  bool onCCWArcExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                       double extrusion, unsigned flags) override {
    return onMove({.kind = NCMove::CCW_ARC_EXTRUDE,
                   .end = end,
                   .center = center,
                   .normal = normal,
                   .feedrate = feedrate,
                   .extrusion = extrusion,
                   .flags = flags});
  }
  bool onCircularExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double sweep,
                         double feedrate, double extrusion, unsigned flags) override {
    return onMove({.kind = NCMove::CIRCULAR_EXTRUDE,
                   .end = end,
                   .center = center,
                   .normal = normal,
                   .sweep = sweep,
                   .feedrate = feedrate,
                   .extrusion = extrusion,
                   .flags = flags});
  }
  bool onCWCircle(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                  unsigned flags) override {
    return onMove({.kind = NCMove::CW_CIRCLE,
                   .end = end,
                   .center = center,
                   .normal = normal,
                   .feedrate = feedrate,
                   .flags = flags});
  }
  bool onCCWCircle(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                   unsigned flags) override {
    return onMove({.kind = NCMove::CCW_CIRCLE,
                   .end = end,
                   .center = center,
                   .normal = normal,
                   .feedrate = feedrate,
                   .flags = flags});
  }
  bool onSpline(const Vector3D& first, const Vector3D& second, const Vector3D& end, double feedrate,
                unsigned flags) override {
    return onMove(
        {.kind = NCMove::SPLINE, .end = end, .first = first, .second = second, .feedrate = feedrate, .flags = flags});
  }
  bool onBezier(const Vector3D& first, const Vector3D& second, const Vector3D& end, double feedrate,
                unsigned flags) override {
    return onMove(
        {.kind = NCMove::BEZIER, .end = end, .first = first, .second = second, .feedrate = feedrate, .flags = flags});
  }
  bool onNURBS(const Vector3D* points, unsigned numberOfPoints, const double* knots, unsigned numberOfKnots,
               double feedrate, unsigned flags) override {
    NCMove move{.kind = NCMove::NURBS, .feedrate = feedrate, .flags = flags};
    move.points = {points, points ? numberOfPoints : 0};
    move.knots = {knots, knots ? numberOfKnots : 0};
    move.end = move.points.empty() ? Vector3D() : move.points.back();
    return onMove(move);
  }

 protected:
  virtual bool onMove(const NCMove& move) = 0;
};

}  // namespace Tarn
