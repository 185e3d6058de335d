#pragma once

#include <tarn/nc/stream/NCMove.h>

#include <span>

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
    return send(NCMove::RAPID, end, flags, [](NCMove&) {});
  }
  bool onRapid5D(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis, const Vector3D& contactNormal,
                 unsigned flags) override {
    return send(NCMove::RAPID_ZXN, end, flags, [&contactNormal, &xAxis, &zAxis](NCMove& move) {
      move.direction = zAxis;
      move.xAxis = xAxis;
      move.contactNormal = contactNormal;
    });
  }
  bool onRapid5D(const Vector3D& end, const Vector3D& direction, unsigned flags) override {
    return send(NCMove::RAPID_5D, end, flags, [&direction](NCMove& move) { move.direction = direction; });
  }
  bool onLinear(const Vector3D& end, double feedrate, unsigned flags) override {
    return send(NCMove::LINEAR, end, flags, [feedrate](NCMove& move) { move.feedrate = feedrate; });
  }
  bool onLinear5D(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis, const Vector3D& contactNormal,
                  double feedrate, unsigned flags) override {
    return send(NCMove::LINEAR_ZXN, end, flags, [&contactNormal, feedrate, &xAxis, &zAxis](NCMove& move) {
      move.direction = zAxis;
      move.xAxis = xAxis;
      move.contactNormal = contactNormal;
      move.feedrate = feedrate;
    });
  }
  bool onLinear5D(const Vector3D& end, const Vector3D& direction, double feedrate, unsigned flags) override {
    return send(NCMove::LINEAR_5D, end, flags, [&direction, feedrate](NCMove& move) {
      move.direction = direction;
      move.feedrate = feedrate;
    });
  }
  bool onLinearExtrude(const Vector3D& end, double feedrate, double extrusion) override {
    return send(NCMove::LINEAR_EXTRUDE, end, 0, [extrusion, feedrate](NCMove& move) {
      move.feedrate = feedrate;
      move.extrusion = extrusion;
    });
  }
  bool onCWArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
               unsigned flags) override {
    return sendArc(NCMove::CW_ARC, center, end, normal, 0, feedrate, 0, flags);
  }
  bool onCCWArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                unsigned flags) override {
    return sendArc(NCMove::CCW_ARC, center, end, normal, 0, feedrate, 0, flags);
  }
  bool onCircular(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double sweep, double feedrate,
                  unsigned flags) override {
    return sendArc(NCMove::CIRCULAR, center, end, normal, sweep, feedrate, 0, flags);
  }
  bool onCWArcExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                      double extrusion, unsigned flags) override {
    return sendArc(NCMove::CW_ARC_EXTRUDE, center, end, normal, 0, feedrate, extrusion, flags);
  }
  bool onCCWArcExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                       double extrusion, unsigned flags) override {
    return sendArc(NCMove::CCW_ARC_EXTRUDE, center, end, normal, 0, feedrate, extrusion, flags);
  }
  bool onCircularExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double sweep,
                         double feedrate, double extrusion, unsigned flags) override {
    return sendArc(NCMove::CIRCULAR_EXTRUDE, center, end, normal, sweep, feedrate, extrusion, flags);
  }
  bool onCWCircle(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                  unsigned flags) override {
    return sendArc(NCMove::CW_CIRCLE, center, end, normal, 0, feedrate, 0, flags);
  }
  bool onCCWCircle(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                   unsigned flags) override {
    return sendArc(NCMove::CCW_CIRCLE, center, end, normal, 0, feedrate, 0, flags);
  }
  bool onSpline(const Vector3D& first, const Vector3D& second, const Vector3D& end, double feedrate,
                unsigned flags) override {
    return sendCurve(NCMove::SPLINE, first, second, end, feedrate, flags);
  }
  bool onBezier(const Vector3D& first, const Vector3D& second, const Vector3D& end, double feedrate,
                unsigned flags) override {
    return sendCurve(NCMove::BEZIER, first, second, end, feedrate, flags);
  }
  bool onNURBS(const Vector3D* points, unsigned numberOfPoints, const double* knots, unsigned numberOfKnots,
               double feedrate, unsigned flags) override {
    const std::span<const Vector3D> controlPoints(points, points ? numberOfPoints : 0);
    const Vector3D end = controlPoints.empty() ? Vector3D() : controlPoints.back();
    return send(NCMove::NURBS, end, flags, [&controlPoints, feedrate, knots, numberOfKnots](NCMove& move) {
      move.feedrate = feedrate;
      move.points = controlPoints;
      move.knots = {knots, knots ? numberOfKnots : 0};
    });
  }

 protected:
  virtual bool onMove(const NCMove& move) = 0;

 private:
  // Zeroing a whole NCMove for every event costs several times the event itself. So the events fill one move that the
  // stream keeps, writing the fields of their kind; when the kind changes, the fields of the one before are zeroed
  // first. So every field that an event does not carry is zero, as NCMove promises. An event that arrives while
  // `onMove` is still running (a stream that calls its own motion events from there, perhaps with fields of the move in
  // hand) gets a fresh move of its own and leaves the kept one alone. The fills take numbers by value, which keeps
  // them in registers on the way.
  template <typename Fill>
  bool send(NCMove::Kind kind, const Vector3D& end, unsigned flags, const Fill& fill) {
    if (m_sending) {
      NCMove move;
      move.kind = kind;
      move.end = end;
      move.flags = flags;
      fill(move);
      return onMove(move);
    }
    if (m_move.kind != kind) {
      clear(m_move);
      m_move.kind = kind;
    }
    m_move.end = end;
    m_move.flags = flags;
    fill(m_move);
    const InUse inUse(m_sending);
    return onMove(m_move);
  }

  bool sendArc(NCMove::Kind kind, const Vector3D& center, const Vector3D& end, const Vector3D& normal, double sweep,
               double feedrate, double extrusion, unsigned flags) {
    return send(kind, end, flags, [&center, extrusion, feedrate, &normal, sweep](NCMove& move) {
      move.center = center;
      move.normal = normal;
      move.sweep = sweep;
      move.feedrate = feedrate;
      move.extrusion = extrusion;
    });
  }

  bool sendCurve(NCMove::Kind kind, const Vector3D& first, const Vector3D& second, const Vector3D& end, double feedrate,
                 unsigned flags) {
    return send(kind, end, flags, [feedrate, &first, &second](NCMove& move) {
      move.first = first;
      move.second = second;
      move.feedrate = feedrate;
    });
  }

  /// Marks the kept move as in use while `onMove` runs, and until it has answered or thrown.
  class InUse {
   public:
    explicit InUse(bool& sending) : m_sending(sending) { m_sending = true; }
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;
    ~InUse() { m_sending = false; }

   private:
    bool& m_sending;
  };

  /// Zeroes the fields that a move of its kind carries.
  static void clear(NCMove& move) {
    move.end = {};
    move.feedrate = 0;
    move.flags = 0;
    if (move.isFiveAxis()) {
      move.direction = {};
      move.xAxis = {};
      move.contactNormal = {};
    }
    if (move.isCircular()) {
      move.center = {};
      move.normal = {};
      move.sweep = 0;
    }
    if (move.isExtrusion()) {
      move.extrusion = 0;
    }
    if (move.isCurve()) {
      move.first = {};
      move.second = {};
      move.points = {};
      move.knots = {};
    }
  }

  NCMove m_move;
  bool m_sending = false;
};

}  // namespace Tarn
