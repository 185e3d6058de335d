#pragma once

#include <tarn/nc/tool/ToolGeometry.h>

namespace Tarn {

/// Receives the half outline of a rotating tool, step by step from the tip upwards, to measure or to draw it.
///
/// A point is a radius and a height above the tip, in the tool's unit. Each step starts where the one before it ended.
/// No radius and no rise is negative. A step answers false to end the walk, and nothing more is sent after that.
class TARN_API IToolSketch {
 public:
  /// The point that the accepted steps have reached. The walk measures its next step from it.
  virtual double getZ() const = 0;
  virtual double getRadius() const = 0;

  /// The part of the tool to which the following steps belong. It may be named again, but never goes back.
  virtual void setSegment(ToolGeometry::ToolSegment segment) = 0;

  virtual bool horizontalTo(double radius) = 0;
  virtual bool verticalTo(double dz) = 0;
  virtual bool linearTo(double radius, double dz) = 0;

  /// An arc of `radius` through `sweep`, from 0 to π: counter-clockwise when the radius points right and the height up.
  /// `startAngle` is the direction from its centre to the current point, so a ball nose is `circularTo(R, π/2, 3π/2)`.
  /// The receivers of this library pass over an arc whose radius or sweep is below 1e-9.
  virtual bool circularTo(double radius, double sweep, double startAngle) = 0;
  /// The same clockwise: a hollow corner that flares outwards is `circularCWTo(r, π/2, π)`.
  virtual bool circularCWTo(double radius, double sweep, double startAngle) = 0;

  virtual ~IToolSketch() = default;

 protected:
  IToolSketch() = default;
  IToolSketch(const IToolSketch&) = default;
  IToolSketch& operator=(const IToolSketch&) = default;
};

}  // namespace Tarn
