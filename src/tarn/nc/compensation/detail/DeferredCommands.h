#pragma once

#include <tarn/nc/stream/NCStream.h>

#include <iterator>

/// The commands that wait for the next move, as a set with one bit for each.
namespace Tarn::DeferredCommands {

/// Bit by bit. A set is written in this order.
inline constexpr NCStream::Command COMMANDS[] = {
    NCStream::SPINDLE_CLOCKWISE,
    NCStream::SPINDLE_COUNTERCLOCKWISE,
    NCStream::START_SPINDLE,
    NCStream::STOP_SPINDLE,
    NCStream::ORIENTATE_SPINDLE,
    NCStream::ACTIVATE_SPEED_FEED_SYNCHRONIZATION,
    NCStream::DEACTIVATE_SPEED_FEED_SYNCHRONIZATION,
    NCStream::LOCK_MULTI_AXIS,
    NCStream::UNLOCK_MULTI_AXIS,
    NCStream::POWER_ON,
    NCStream::POWER_OFF,
};

/// 0 for a command that does not wait.
constexpr unsigned getMask(NCStream::Command command) {
  for (unsigned bit = 0; bit < std::size(COMMANDS); ++bit) {
    if (COMMANDS[bit] == command) {
      return 1u << bit;
    }
  }
  return 0;
}

/// A set has no order, so a command takes out those that it overrules.
inline unsigned add(unsigned set, NCStream::Command command) {
  const auto overruled = [command] {
    switch (command) {
      case NCStream::SPINDLE_CLOCKWISE: return getMask(NCStream::SPINDLE_COUNTERCLOCKWISE);
      case NCStream::SPINDLE_COUNTERCLOCKWISE: return getMask(NCStream::SPINDLE_CLOCKWISE);
      case NCStream::START_SPINDLE: return getMask(NCStream::STOP_SPINDLE) | getMask(NCStream::ORIENTATE_SPINDLE);
      case NCStream::STOP_SPINDLE: return getMask(NCStream::START_SPINDLE);
      default: return getMask(NCStream::getOppositeCommand(command));
    }
  };
  return (set & ~overruled()) | getMask(command);
}

/// The commands of two moves as those of one, now that nothing lies between them: each later command overrules as
/// it would have on arrival, so that the machine ends as the later one asked, whatever the earlier one found it doing.
inline unsigned merge(unsigned earlier, unsigned later) {
  for (unsigned bit = 0; later >> bit != 0; ++bit) {
    if (later >> bit & 1) {
      earlier = add(earlier, COMMANDS[bit]);
    }
  }
  return earlier;
}

}  // namespace Tarn::DeferredCommands
