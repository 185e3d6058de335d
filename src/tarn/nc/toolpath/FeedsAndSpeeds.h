#pragma once

#include <tarn/nc/stream/NCStream.h>

namespace Tarn {

/// The feedrate and the spindle speed for each kind of movement of an operation.
struct TARN_API FeedsAndSpeeds {
  /// For every movement without a speed of its own.
  double spindleSpeed = 0;
  /// Also for guided rapids.
  double leadInFeedrate = 0;
  /// Also for guided leads.
  double leadOutFeedrate = 0;
  /// For all four kinds of ramp.
  double rampFeedrate = 0;
  double directFeedrate = 0;
  double reducedFeedrate = 0;
  double reducedSpindleSpeed = 0;
  /// For MOVEMENT_RAMP only.
  double rampSpindleSpeed = 0;
  /// For every movement without a feed of its own.
  double cuttingFeedrate = 0;
  double finishingFeedrate = 0;
  double transitionFeedrate = 0;
  double plungeFeedrate = 0;
  /// Belongs to no movement.
  double reserved = 0;
  double depositingFeedrate = 0;
  double highFeedrate = 0;
  double connectionFeedrate = 0;
  double breakthroughFeedrate = 0;
  double breakthroughSpindleSpeed = 0;
  double gunDrillPositioningFeedrate = 0;
  /// For gun drill positioning, guided leads and guided rapids.
  double guidedSpindleSpeed = 0;
  /// Whether ToolpathToNCStreamBinder changes the spindle speed with the movement.
  bool outputSpindleSpeeds = false;

  /// -1 for a rapid.
  double getFeedrate(NCStream::Movement movement) const;
  double getSpindleSpeed(NCStream::Movement movement) const;
};

}  // namespace Tarn
