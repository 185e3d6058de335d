#pragma once

#include <tarn/nc/cycles/NCCycle.h>

#include <span>

namespace Tarn {

/// Writes the path of a probe's centre for one probing cycle, to the nominal contacts and back. Nothing is measured.
///
/// Every move is an `onLinear` at the cycle's feed, marked as a rapid, a lead-in or a lead-out. A move to the start
/// comes first; the rest is bracketed by the two commands of EmberCycleExpansionFilter.
class TARN_API ProbePathExpander {
 public:
  /// The target is not owned, and the position in `properties` is not used.
  ProbePathExpander(NCStream* target, NCCycle::ProbeCycleProperties properties)
      : m_target(target), m_cycle(properties) {}

  /// Writes the path from `start`, and stops with false at the first event that the target refuses.
  ///
  /// Nothing is written and the answer is false for a cycle that has no path (the asymmetric ones, those that also
  /// touch in Z, the XYZ corner), for a plane that lies along the probing direction, and for a pitch circle of more
  /// than `Helix::MAXIMUM_SEGMENTS` features. So it is for a probe of negative diameter, and for one wider than the
  /// hole, channel or partial hole that it touches from the inside (a hole with an island, and each hole of a pitch
  /// circle, included), which would go through the wall: its path would end in the material.
  bool expandProbing(Vector3D start, NCStream::Movement);

 private:
  struct Step {
    Vector3D end;
    NCStream::Movement movement;
  };

  /// Where to touch a feature: a direction from its middle, and how far its surface lies that way.
  struct Touch {
    Vector3D direction;
    double distance;
  };

  /// The side of a surface from which the probe comes, as the sign of its offset from the feature's middle.
  enum Side { INSIDE = -1, OUTSIDE = 1 };

  bool fitsFeature() const;
  bool expandCycle();
  bool expandProbingXOrY(const Vector3D& axis);
  bool expandProbingZ();
  bool expandProbingXOrYChannel(const Vector3D& axis);
  bool expandProbingXOrYChannelWithIsland(const Vector3D& axis);
  bool expandProbingXOrYWall(const Vector3D& axis);
  bool expandProbingXOrYPlaneAngle(bool alongX);
  bool expandProbingXYInnerCorner();
  bool expandProbingXYOuterCorner();
  bool expandProbingXYPcd(bool (ProbePathExpander::*probeFeature)(const Vector3D&, std::span<const Touch>, Side),
                          Side side);

  /// Lowers the probe in the middle and touches outward from there.
  bool touchFromMiddle(const Vector3D& top, std::span<const Touch> touches, Side side);
  /// Lowers the probe beside each contact in turn, as an island or a boss requires.
  bool touchEachFromAbove(const Vector3D& top, std::span<const Touch> touches, Side side);
  bool touchFromAbove(const Vector3D& middle, const Touch& touch, Side side, double passHeight);

  bool begin(const Vector3D& start);
  bool write(std::initializer_list<Step> steps);
  Vector3D atTouchHeight(const Vector3D& top) const { return {top.x, top.y, top.z - m_cycle.depth}; }
  Vector3D aboveStart(double height) const { return {m_start.x, m_start.y, height}; }

  SafePointer<NCStream> m_target;
  NCCycle::ProbeCycleProperties m_cycle;
  Vector3D m_start;
};

}  // namespace Tarn
