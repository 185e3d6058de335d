#pragma once

#include "support/Geometry.h"
#include "support/ToolpathRecorder.h"

namespace Tarn::Testing {

/// `onOpen`, `count` events drawn from those of `everyToolpathEvent` that `wanted` accepts, and `onClose`.
///
/// Moves get random ends and centres, exact in single precision. They often keep the height and the movement of the
/// move before them. The result obeys no rule of order: brackets need not match, and arcs need not fit their start.
inline ToolpathRecorder getRandomToolpath(Random& random, std::size_t count,
                                          const std::function<bool(const ToolpathEvent&)>& wanted) {
  const auto coordinate = [&] { return (random.below(1 << 20) - 0x1p19) / 1024; };
  const std::vector<ToolpathEvent>& samples = everyToolpathEvent();
  ToolpathRecorder path;
  path.onOpen();
  double height = 0;
  auto movement = NCStream::MOVEMENT_RAPID;
  while (path.events.size() <= count) {
    const ToolpathEvent& event = samples[1 + random.below(samples.size() - 2)];
    if ((!event.move && random.chance(0.7)) || !wanted(event)) {
      continue;
    }
    if (!event.move) {
      event.sendTo(path);
      continue;
    }
    height = random.chance(0.3) ? coordinate() : height;
    movement = random.chance(0.3) ? NCStream::Movement{random.below(NCStream::NUMBER_OF_MOVEMENTS)} : movement;
    ToolpathMove move = *event.move;
    move.end = {coordinate(), coordinate(), height};
    move.center = {coordinate(), coordinate(), height};
    move.normal = random.chance(0.2) ? Vector3D::Y : move.normal;
    move.movement = movement;
    move.sendTo(path);
  }
  path.onClose();
  return path;
}

}  // namespace Tarn::Testing
