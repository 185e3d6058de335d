/*
 * Looks up the feed and the spindle speed for a kind of movement, each with a switch of its own
 * that groups the movements differently. The stored value is returned as it is, so a field left at
 * 0 gives 0 and does not fall back to the cutting feed or the general speed.
 */
#include <tarn/nc/toolpath/FeedsAndSpeeds.h>

namespace Tarn {

// The -1 for a rapid is a marker and not a feed, so callers must test for it before calculating
// with the result.
double FeedsAndSpeeds::getFeedrate(NCStream::Movement movement) const {
  switch (movement) {
    case NCStream::MOVEMENT_RAPID: return -1;
    case NCStream::MOVEMENT_LEAD_IN:
    case NCStream::MOVEMENT_GUIDED_RAPID: return leadInFeedrate;
    case NCStream::MOVEMENT_LEAD_OUT:
    case NCStream::MOVEMENT_GUIDED_LEAD: return leadOutFeedrate;
    case NCStream::MOVEMENT_HELIX_RAMP:
    case NCStream::MOVEMENT_PROFILE_RAMP:
    case NCStream::MOVEMENT_ZIGZAG_RAMP:
    case NCStream::MOVEMENT_RAMP: return rampFeedrate;
    case NCStream::MOVEMENT_TRANSITION: return transitionFeedrate;
    case NCStream::MOVEMENT_DIRECT: return directFeedrate;
    case NCStream::MOVEMENT_PLUNGE: return plungeFeedrate;
    case NCStream::MOVEMENT_REDUCED: return reducedFeedrate;
    case NCStream::MOVEMENT_FINISH_CUTTING: return finishingFeedrate;
    case NCStream::MOVEMENT_HIGH_FEED: return highFeedrate;
    case NCStream::MOVEMENT_DEPOSITING: return depositingFeedrate;
    case NCStream::MOVEMENT_CONNECTION: return connectionFeedrate;
    case NCStream::MOVEMENT_DRILL_BREAKTHROUGH: return breakthroughFeedrate;
    case NCStream::MOVEMENT_GUN_DRILL_POSITIONING: return gunDrillPositioningFeedrate;
    default: return cuttingFeedrate;
  }
}

// Helix, profile and zigzag ramps share the ramp feed but get the general speed here.
// outputSpindleSpeeds is not consulted.
double FeedsAndSpeeds::getSpindleSpeed(NCStream::Movement movement) const {
  switch (movement) {
    case NCStream::MOVEMENT_REDUCED: return reducedSpindleSpeed;
    case NCStream::MOVEMENT_RAMP: return rampSpindleSpeed;
    case NCStream::MOVEMENT_DRILL_BREAKTHROUGH: return breakthroughSpindleSpeed;
    case NCStream::MOVEMENT_GUN_DRILL_POSITIONING:
    case NCStream::MOVEMENT_GUIDED_LEAD:
    case NCStream::MOVEMENT_GUIDED_RAPID: return guidedSpindleSpeed;
    default: return spindleSpeed;
  }
}

}  // namespace Tarn
