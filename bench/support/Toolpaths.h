#pragma once

#include <tarn/nc/toolpath/ToolpathStream.h>

#include "support/Programs.h"

namespace Tarn::Bench {

/// Accepts what every toolpath stream must, and does nothing. `Base` is the interface to implement.
template <typename Base = ToolpathStream>
class ToolpathSink : public Base {
 public:
  using Movement = NCStream::Movement;

  bool onOpen() override { return true; }
  bool onToolChange() override { return true; }
  bool onBreak() override { return true; }
  bool onDwell(double) override { return true; }
  bool onLinearMove(const Vector3D&, double, Movement) override { return true; }
  bool onLinearMove(const Vector3D&, Movement) override { return true; }
  bool onCircularMove(const Vector3D&, const Vector3D&, const Vector3D&, double, Movement) override { return true; }
  bool onCircularMove(const Vector3D&, const Vector3D&, const Vector3D&, Movement) override { return true; }
  bool onLinear5DMove(const Vector3D&, const Vector3D&, double, Movement) override { return true; }
  bool onLinear5DMove(const Vector3D&, const Vector3D&, Movement) override { return true; }
  bool onClose() override { return true; }
};

/// Sends a whole toolpath: a rapid to the first point, then a cutting move at ROSETTE_FEED to each of the others.
inline void sendToolpath(ToolpathStream& stream, std::span<const Vector3D> points) {
  require(stream.onOpen() && stream.onLinearMove(points.front(), NCStream::MOVEMENT_RAPID));
  for (const Vector3D& point : points.subspan(1)) {
    require(stream.onLinearMove(point, ROSETTE_FEED, NCStream::MOVEMENT_CUTTING));
  }
  require(stream.onClose());
}

}  // namespace Tarn::Bench
