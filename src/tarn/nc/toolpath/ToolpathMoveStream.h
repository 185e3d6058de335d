#pragma once

#include <tarn/nc/toolpath/ToolpathMove.h>

namespace Tarn {

/// Gathers the ten motion events into one, `onMove`, so that a rule for all of them is written once and none is missed.
///
/// `Base` is the stream class to extend. A derived class may still override single motion events, which then do not
/// reach `onMove`. A filter that halves every feed:
///
///     class Slow : public ToolpathMoveStream<ToolpathStreamFilter> {
///       bool onMove(const ToolpathMove& move) override {
///         ToolpathMove slow = move;
///         if (slow.feedrate) {
///           *slow.feedrate /= 2;
///         }
///         return slow.sendTo(next());
///       }
///     };
template <typename Base>
class ToolpathMoveStream : public Base {
 public:
  using Base::Base;
  using Base::onLinearMove;

  bool onLinearMove(const Vector3D& end, double feedrate, NCStream::Movement movement) override {
    return onMove({.kind = ToolpathMove::LINEAR, .end = end, .feedrate = feedrate, .movement = movement});
  }
  bool onLinearMove(const Vector3D& end, NCStream::Movement movement) override {
    return onMove({.kind = ToolpathMove::LINEAR, .end = end, .movement = movement});
  }
  bool onCircularMove(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                      NCStream::Movement movement) override {
    return onMove({.kind = ToolpathMove::CIRCULAR,
                   .end = end,
                   .center = center,
                   .normal = normal,
                   .feedrate = feedrate,
                   .movement = movement});
  }
  bool onCircularMove(const Vector3D& center, const Vector3D& end, const Vector3D& normal,
                      NCStream::Movement movement) override {
    return onMove(
        {.kind = ToolpathMove::CIRCULAR, .end = end, .center = center, .normal = normal, .movement = movement});
  }
  bool onLinear5DMove(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis, const Vector3D& contactNormal,
                      double feedrate, NCStream::Movement movement) override {
    return onMove({.kind = ToolpathMove::LINEAR_ZXN,
                   .end = end,
                   .direction = zAxis,
                   .xAxis = xAxis,
                   .contactNormal = contactNormal,
                   .feedrate = feedrate,
                   .movement = movement});
  }
  bool onLinear5DMove(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis, const Vector3D& contactNormal,
                      NCStream::Movement movement) override {
    return onMove({.kind = ToolpathMove::LINEAR_ZXN,
                   .end = end,
                   .direction = zAxis,
                   .xAxis = xAxis,
                   .contactNormal = contactNormal,
                   .movement = movement});
  }
  bool onLinear5DMove(const Vector3D& end, const Vector3D& toolAxis, double feedrate,
                      NCStream::Movement movement) override {
    return onMove({.kind = ToolpathMove::LINEAR_5D,
                   .end = end,
                   .direction = toolAxis,
                   .feedrate = feedrate,
                   .movement = movement});
  }
  bool onLinear5DMove(const Vector3D& end, const Vector3D& toolAxis, NCStream::Movement movement) override {
    return onMove({.kind = ToolpathMove::LINEAR_5D, .end = end, .direction = toolAxis, .movement = movement});
  }
  bool onLinearExtrude(const Vector3D& end, double feedrate, double extrusion) override {
    return onMove({.kind = ToolpathMove::LINEAR_EXTRUDE, .end = end, .feedrate = feedrate, .extrusion = extrusion});
  }
  bool onCircularExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                         double extrusion) override {
    return onMove({.kind = ToolpathMove::CIRCULAR_EXTRUDE,
                   .end = end,
                   .center = center,
                   .normal = normal,
                   .feedrate = feedrate,
                   .extrusion = extrusion});
  }

 protected:
  virtual bool onMove(const ToolpathMove& move) = 0;
};

}  // namespace Tarn
