/*
 * Expands hole cycles into rapids, feeds, dwells and spindle commands. The methods named after a
 * cycle mostly just choose options and pass them to onBoringImpl, which feeds to the bottom once,
 * or to onPeckingImpl, which gets there in several pecks; onBackBoring has a sequence of its own
 * because it cuts upward. Each of the three builds a Hole for the heights and commands and checks
 * its numbers before the first move. The steps then run as one && chain whose order is the
 * machining order, and the first step that fails ends the cycle. Several steps start from
 * m_position, so they depend on the step before.
 */
#include <tarn/nc/cycles/detail/Hole.h>

#include <algorithm>

// Joins adjacent string literals, so the name has to be a literal itself.
#define EXPANDED(name) TARN_PRIMARY_ROOT "nc/cycle/" name "/expanded"

namespace Tarn {
namespace {

// A tap is tied to its thread, so it has to be fed out, and in step with the spindle, just as it
// went in.
constexpr unsigned TAPPING = NCCycle::OPTION_FEED_OUT | NCCycle::OPTION_SYNCHRONIZED;
constexpr unsigned LEFT_TAPPING = TAPPING | NCCycle::OPTION_LEFT_HAND;
constexpr unsigned RIGHT_TAPPING = TAPPING | NCCycle::OPTION_RIGHT_HAND;

/// Without a stated minimum, no peck is shorter than this share of the first.
constexpr double SHORTEST_PECK = 0.01;

}  // namespace

// Gives the point at a height, moved sideways from the centre of the hole by the shift.
Vector3D NCCycle::Hole::shiftedAt(double height, double shift, double orientation) const {
  if (m_onLathe) {
    // On a lathe the height is an X value and the shift is taken off Y; the orientation plays no
    // part.
    return {height, m_position.y - shift, 0};
  }
  const Vector2D polar = Vector2D::getPolar(shift, orientation);
  // A shift of 0.5 at orientation 0 is (0.5, 0) in polar form. With the spindle along Z or Y it
  // moves the tool 0.5 along X; with the spindle along X, 0.5 along Y. The spindle's own axis
  // stays 0 here and gets the height at the end.
  Vector3D offset;
  if (m_cycle.m_hasCustomAxis) {
    offset = m_cycle.getRadialOffset(polar);
  } else {
    // The two other machine axes in their own order, which about Y is left-handed.
    offset[m_cycle.m_spindleAxis == 0 ? 1 : 0] = polar.x;
    offset[m_cycle.m_spindleAxis < 2 ? 2 : 1] = polar.y;
  }
  return m_cycle.getReplacedAxis(m_position + offset, height);
}

// Goes to a height above a position without a slanted rapid where the present position is known.
// From a height of 20 to one of 50 the tool first rises to 50 where it stands and then crosses
// over; from 80 it crosses at 80 and then comes down to 50. With an unknown position, or at the
// right height already, one rapid is written.
bool NCCycle::onPreliminaryMotion(const Vector3D& position, double height, unsigned) {
  if (m_hasCustomAxis) {
    // With a custom axis a single five-axis rapid goes to the position as given; the height is not
    // used.
    return reached(m_target->onRapid5D(position, m_customAxis, 0), position);
  }
  const auto at = [this](const Vector3D& point, double h) {
    return m_turning ? Vector3D(h, point.y, 0) : getReplacedAxis(point, h);
  };
  // Heights are X values on a lathe and lie along the spindle axis otherwise, the same choice that
  // `at` makes.
  const double current = m_turning ? m_position.x : getCurrentCoordinate();
  if (isCurrentPositionKnown() && current != height) {
    if (!writeRapid(current > height ? at(position, current) : at(m_position, height))) {
      return false;
    }
  }
  return writeRapid(at(position, height));
}

// Runs the cycles that reach the bottom in one feed. The options decide how the tool leaves: by
// rapid, by feed, with the spindle stopped, or moved off the wall first.
bool NCCycle::onBoringImpl(const char*, const Vector3D& position, double clearance, double retract, double stock,
                           double depth, double feedrate, double dwell, double shift, double shiftOrientation,
                           unsigned options, unsigned flags) {
  const Hole hole(*this, m_turning, position, clearance, retract, stock, depth, flags);
  // Checked before `approach`, so that a bad number is found while the tool has not moved.
  if (!hole.isSound({feedrate, dwell, shift, shiftOrientation})) {
    return giveUp(ERROR_CANNOT_EXPAND);
  }
  // Synchronization implies feeding out, since a rapid would tear the thread that the tap has just
  // cut.
  const bool feedsOut = options & (OPTION_FEED_OUT | OPTION_SYNCHRONIZED);
  const bool stops = options & OPTION_STOP_SPINDLE;
  const bool shifts = options & OPTION_SHIFT;
  const bool synchronized = options & OPTION_SYNCHRONIZED;

  // The cut is marked from START to END. When the tool also feeds out, END is left off here and
  // set on the way out by `leave`, so the two feeds form one cut.
  const auto feedIn = [&] {
    return hole.turnTap(options, true) && hole.commandIf(synchronized, NCStream::ACTIVATE_SPEED_FEED_SYNCHRONIZATION) &&
           onLinear(hole.at(hole.bottom), feedrate, Hole::CUTTING | Hole::START | (feedsOut ? 0 : Hole::END));
  };
  // The spindle is orientated before the sideways move, because the shift has a fixed direction
  // and clears the wall only if the cutting edge points the right way.
  const auto moveOffWall = [&] {
    return hole.command(NCStream::ORIENTATE_SPINDLE) &&
           onLinear(hole.shiftedAt(hole.bottom, shift, shiftOrientation), feedrate, Hole::CUTTING);
  };
  const auto leave = [&] {
    // On a lathe a tool that does not feed out has nothing to do here; the last rapid of the cycle
    // takes it to the return height.
    if (m_turning) {
      return !feedsOut || onLinear(hole.at(retract), feedrate, Hole::CUTTING | Hole::END);
    }
    // A stopped spindle is not given a turning direction. The feed out starts from m_position and
    // not from the centre of the hole, which keeps any sideways offset. A shifted tool is centred
    // again only at the clearance height; centring it lower would drag the edge over the finished
    // wall.
    return (stops || hole.turnTap(options, false)) &&
           (feedsOut ? onLinear(getReplacedAxis(m_position, retract), feedrate, Hole::LEAD_OUT | Hole::END)
                     : hole.liftTo(clearance)) &&
           (!shifts || onRapid(hole.at(clearance), 0));
  };

  // The order matters: the dwell comes while the spindle still turns, the spindle stops before the
  // tool moves off the wall, synchronization lasts until the tap is out, and the spindle restarts
  // only after `leave`.
  return hole.approach(position) && feedIn() && hole.dwell(dwell) && hole.commandIf(stops, NCStream::STOP_SPINDLE) &&
         (!shifts || moveOffWall()) && leave() &&
         hole.commandIf(synchronized, NCStream::DEACTIVATE_SPEED_FEED_SYNCHRONIZATION) &&
         hole.commandIf(stops, NCStream::START_SPINDLE) &&
         writeRapid(m_turning ? hole.at(hole.returnHeight) : getReplacedAxis(m_position, hole.returnHeight));
}

// Runs the cycles that reach the bottom in pecks, with either a full retract or a short back-off
// between them. Tapping shares the sequence, but feeds where a drill would rapid.
bool NCCycle::onPeckingImpl(const char*, const Vector3D& position, double clearance, double retract, double stock,
                            double depth, double feedrate, double incrementalDepth, double incrementalDepthReduction,
                            double minimumIncrementalDepth, double accumulatedDepth, double chipBreakDistance,
                            double dwell, double dwellTop, unsigned options, unsigned flags) {
  // A control refuses a pecking cycle without a peck; drilling the hole in one feed would break a drill that was
  // meant to peck. A lathe drills in one feed whatever the peck.
  if (!m_turning && !(incrementalDepth >= Math::EPSILON)) {
    // The test is written as a negation so that it also catches a peck that is not a number; the
    // list given to isSound does not contain the peck.
    return giveUp(ERROR_BAD_STEPDOWN);
  }
  const Hole hole(*this, m_turning, position, clearance, retract, stock, depth, flags);
  if (!hole.isSound({feedrate, incrementalDepthReduction, minimumIncrementalDepth, accumulatedDepth, chipBreakDistance,
                     dwell, dwellTop})) {
    return giveUp(ERROR_CANNOT_EXPAND);
  }
  // A negative reduction counts as none, so it cannot make the pecks grow.
  const double reduction = incrementalDepthReduction < Math::EPSILON ? 0 : incrementalDepthReduction;
  // With a first peck of 5 and no stated minimum, the reduction stops at 0.05.
  const double minimum =
      minimumIncrementalDepth < Math::EPSILON ? incrementalDepth * SHORTEST_PECK : minimumIncrementalDepth;
  // Calls `peck(level, next, first)` for each peck until it answers false, and answers whether the bottom was reached.
  const auto forEachPeck = [&](auto peck) {
    // Starts at the stock height, so no peck is spent on the air above it.
    double level = stock;
    double step = incrementalDepth;
    // The limit keeps tiny pecks from running on without end; using it up answers false.
    for (int i = 0; i < Hole::MAXIMUM_LEVELS; ++i) {
      const double next = hole.stepDown(level, step);
      // NaN from stepDown means that there is no next level. It is caught before `peck` sees it,
      // since no later comparison with NaN would hold.
      if (std::isnan(next) || !peck(level, next, i == 0)) {
        return false;
      }
      // An exact comparison, which relies on stepDown answering hole.bottom itself for the last
      // peck. A value merely close to it would not end the loop.
      if (next == hole.bottom) {
        return true;
      }
      level = next;
      // With a first peck of 5, a reduction of 1 and a minimum of 3, the steps are 5, 4, 3, 3 and
      // so on.
      step = std::max(step - reduction, minimum);
    }
    return false;
  };
  // Pecks too small to reach the bottom are found out before the first move.
  if (!m_turning && !forEachPeck([](double, double, bool) { return true; })) {
    return giveUp(ERROR_BAD_STEPDOWN);
  }
  // Each peck is a complete cut with its own START and END.
  const auto cutTo = [&](double level) {
    return onLinear(hole.at(level), feedrate, Hole::CUTTING | Hole::START | Hole::END);
  };
  if (m_turning) {
    return hole.approach(position) && cutTo(hole.bottom) && hole.dwell(dwell) && writeRapid(hole.at(hole.returnHeight));
  }

  const bool stops = options & OPTION_STOP_SPINDLE;
  const bool synchronized = options & OPTION_SYNCHRONIZED;
  // A tap cannot rapid inside its thread.
  const auto travelTo = [&](double height, unsigned mark) {
    const Vector3D end = hole.at(height);
    return synchronized ? onLinear(end, feedrate, Hole::CUTTING | mark) : reached(m_target->onRapid(end, mark), end);
  };
  // Retracts in full once the depth cut since the last full retract reaches accumulatedDepth, and
  // otherwise only backs off. From a stock of 0 with pecks of 4 and an accumulated depth of 10,
  // the tool backs off at -4 and -8 and retracts at -12, where the count starts again.
  // lastFullRetract lives in the lambda, so peckToBottom has to use this one object and not a
  // copy.
  auto clearChips = [&, lastFullRetract = stock](double level) mutable {
    if (lastFullRetract - level >= accumulatedDepth) {
      lastFullRetract = level;
      return travelTo(retract, 0);
    }
    // A negative distance asks for the default of getChipBreakDistance, while 0 is taken as it is.
    // With a distance of 0.5 the tool backs off from -4 to -3.5.
    const double backOff = chipBreakDistance < 0 ? getChipBreakDistance() : chipBreakDistance;
    return onLinear(hole.at(level + backOff), feedrate, Hole::CUTTING) && hole.dwell(dwellTop);
  };
  const auto peckToBottom = [&] {
    // From the second peck on, the tool first travels to the safe distance above the level already
    // cut, so that the feed starts clear of the material: after a peck to -5 and with a distance
    // of 1, at -4. The tap is set turning inward before that travel and outward after the cut. The
    // last peck skips clearChips, because the steps after the loop take the tool out.
    return forEachPeck([&](double level, double next, bool first) {
      return hole.turnTap(options, true) && (first || travelTo(level + getSafeDistance(), FLAG_REAPPROACH)) &&
             cutTo(next) &&
             (next == hole.bottom ? stops || hole.turnTap(options, false)
                                  : hole.turnTap(options, false) && clearChips(next));
    });
  };

  // A tap is fed back to the retract height before synchronization ends, as it must not leave the
  // thread without it. The closing rapid is written only if it goes up, so a tool that already
  // stands at or above the return height is not sent down.
  return hole.approach(position) && hole.commandIf(synchronized, NCStream::ACTIVATE_SPEED_FEED_SYNCHRONIZATION) &&
         peckToBottom() && hole.dwell(dwell) && hole.commandIf(stops, NCStream::START_SPINDLE) &&
         (!synchronized || (travelTo(retract, 0) && hole.command(NCStream::DEACTIVATE_SPEED_FEED_SYNCHRONIZATION))) &&
         (!(hole.returnHeight > getCurrentCoordinate()) || writeRapid(hole.at(hole.returnHeight)));
}

// Enters the hole off centre, cuts upward from the bottom on centre and leaves off centre again.
// The shift lets a cutter wider than the hole pass through it.
bool NCCycle::onBackBoring(const Vector3D& position, double clearance, double retract, double stock, double depth,
                           double feedrate, double backBoreDistance, double dwell, double shift,
                           double shiftOrientation, unsigned flags) {
  const Hole hole(*this, false, position, clearance, retract, stock, depth, flags);
  if (!hole.isSound({feedrate, backBoreDistance, dwell, shift, shiftOrientation})) {
    return giveUp(ERROR_CANNOT_EXPAND);
  }
  if (m_turning) {
    // The tool is still brought to the clearance before a lathe gives up on the cycle.
    return onPreliminaryMotion(position, clearance, flags) && giveUp(ERROR_NOT_FOR_TURNING);
  }
  // The cut runs upward from the bottom; one that ran downward would go below it.
  if (backBoreDistance < 0) {
    return false;
  }
  const auto centered = [&](double height) { return onRapid(hole.at(height), 0); };
  // Without a positive shift the off-centre moves become centred ones.
  const auto shifted = [&](double height) {
    return shift > 0 ? onRapid(hole.shiftedAt(height, shift, shiftOrientation), 0) : centered(height);
  };
  // With the bottom at -20 and a distance of 5 the cut ends at -15. With a retract of 2 the tool
  // then leaves to 2; if the cut ended above the retract, `outside` would be that end, so leaving
  // never moves the tool down.
  const double top = hole.bottom + backBoreDistance;
  const double outside = std::max(top, retract);

  // The spindle stands still while the tool goes down off centre, and starts again only when the
  // tool is centred at the bottom.
  const auto enter = [&] {
    return shifted(std::min(clearance, retract)) && hole.command(NCStream::STOP_SPINDLE) && shifted(hole.bottom) &&
           centered(hole.bottom) && hole.command(NCStream::START_SPINDLE);
  };
  // The reverse of `enter`: the tool leaves the wall at the end of the cut, rises off centre and
  // is centred only outside, where the spindle may turn again.
  const auto leave = [&] {
    return hole.command(NCStream::STOP_SPINDLE) && hole.command(NCStream::ORIENTATE_SPINDLE) && shifted(top) &&
           shifted(outside) && centered(outside) && hole.command(NCStream::START_SPINDLE);
  };
  return hole.approach(position) && enter() &&
         onLinear(hole.at(top), feedrate, Hole::CUTTING | Hole::START | Hole::END) && hole.dwell(dwell) && leave() &&
         writeRapid(hole.at(hole.returnHeight));
}

bool NCCycle::onDrilling(const Vector3D& position, double clearance, double retract, double stock, double depth,
                         double feedrate, unsigned flags) {
  // The zeros stand for the dwell, the shift, its orientation and the options, which leaves a feed
  // in and a rapid out.
  return onBoringImpl(EXPANDED("drilling"), position, clearance, retract, stock, depth, feedrate, 0, 0, 0, 0, flags);
}

bool NCCycle::onCounterBoring(const Vector3D& position, double clearance, double retract, double stock, double depth,
                              double feedrate, double dwell, unsigned flags) {
  return onBoringImpl(EXPANDED("counter-boring"), position, clearance, retract, stock, depth, feedrate, dwell, 0, 0, 0,
                      flags);
}

bool NCCycle::onReaming(const Vector3D& position, double clearance, double retract, double stock, double depth,
                        double feedrate, double, unsigned flags) {
  // Feeds out as well as in, so that no rapid is drawn along the reamed wall, and does not dwell.
  return onBoringImpl(EXPANDED("reaming"), position, clearance, retract, stock, depth, feedrate, 0, 0, 0,
                      OPTION_FEED_OUT, flags);
}

bool NCCycle::onBoring(const Vector3D& position, double clearance, double retract, double stock, double depth,
                       double feedrate, double, double dwell, unsigned flags) {
  return onBoringImpl(EXPANDED("boring"), position, clearance, retract, stock, depth, feedrate, dwell, 0, 0,
                      OPTION_FEED_OUT, flags);
}

bool NCCycle::onStopBoring(const Vector3D& position, double clearance, double retract, double stock, double depth,
                           double feedrate, double dwell, unsigned flags) {
  return onBoringImpl(EXPANDED("drilling"), position, clearance, retract, stock, depth, feedrate, dwell, 0, 0,
                      OPTION_STOP_SPINDLE, flags);
}

bool NCCycle::onFineBoring(const Vector3D& position, double clearance, double retract, double stock, double depth,
                           double feedrate, double dwell, double shift, double shiftOrientation, unsigned flags) {
  // Stop and shift belong together: the tool can move off the wall in a known direction only with
  // the spindle at rest.
  return onBoringImpl(EXPANDED("fine-boring"), position, clearance, retract, stock, depth, feedrate, dwell, shift,
                      shiftOrientation, OPTION_STOP_SPINDLE | OPTION_SHIFT, flags);
}

bool NCCycle::onLeftTapping(const Vector3D& position, double clearance, double retract, double stock, double depth,
                            double feedrate, double dwell, unsigned flags) {
  return onBoringImpl(EXPANDED("left-tapping"), position, clearance, retract, stock, depth, feedrate, dwell, 0, 0,
                      LEFT_TAPPING, flags);
}

bool NCCycle::onRightTapping(const Vector3D& position, double clearance, double retract, double stock, double depth,
                             double feedrate, double dwell, unsigned flags) {
  return onBoringImpl(EXPANDED("right-tapping"), position, clearance, retract, stock, depth, feedrate, dwell, 0, 0,
                      RIGHT_TAPPING, flags);
}

bool NCCycle::onChipBreaking(const Vector3D& position, double clearance, double retract, double stock, double depth,
                             double feedrate, double incrementalDepth, double incrementalDepthReduction,
                             double minimumIncrementalDepth, double accumulatedDepth, double chipBreakDistance,
                             double dwell, double dwellTop, unsigned flags) {
  return onPeckingImpl(EXPANDED("chip-breaking"), position, clearance, retract, stock, depth, feedrate,
                       incrementalDepth, incrementalDepthReduction, minimumIncrementalDepth, accumulatedDepth,
                       chipBreakDistance, dwell, dwellTop, 0, flags);
}

bool NCCycle::onDeepDrilling(const Vector3D& position, double clearance, double retract, double stock, double depth,
                             double feedrate, double incrementalDepth, double incrementalDepthReduction,
                             double minimumIncrementalDepth, double dwell, unsigned flags) {
  // An accumulated depth of 0 is reached by every peck, so clearChips retracts in full each time
  // and the distance of -1 is not used.
  return onPeckingImpl(EXPANDED("deep-drilling"), position, clearance, retract, stock, depth, feedrate,
                       incrementalDepth, incrementalDepthReduction, minimumIncrementalDepth, 0, -1, dwell, 0, 0, flags);
}

bool NCCycle::onTappingWithChipBreaking(const Vector3D& position, double clearance, double retract, double stock,
                                        double depth, double feedrate, double incrementalDepth,
                                        double incrementalDepthReduction, double minimumIncrementalDepth,
                                        double accumulatedDepth, double chipBreakDistance, double dwell,
                                        Orientation orientation, unsigned flags) {
  // Any orientation but left taps right-handed. The 0 after the dwell is dwellTop, so a tap does
  // not wait after backing off.
  return onPeckingImpl(EXPANDED("tapping-with-chip-breaking"), position, clearance, retract, stock, depth, feedrate,
                       incrementalDepth, incrementalDepthReduction, minimumIncrementalDepth, accumulatedDepth,
                       chipBreakDistance, dwell, 0, orientation == ORIENTATION_LEFT ? LEFT_TAPPING : RIGHT_TAPPING,
                       flags);
}

bool NCCycle::onLeftTappingWithChipBreaking(const Vector3D& position, double clearance, double retract, double stock,
                                            double depth, double feedrate, double incrementalDepth,
                                            double incrementalDepthReduction, double minimumIncrementalDepth,
                                            double accumulatedDepth, double chipBreakDistance, double dwell,
                                            unsigned flags) {
  return onPeckingImpl(EXPANDED("left-tapping-with-chip-breaking"), position, clearance, retract, stock, depth,
                       feedrate, incrementalDepth, incrementalDepthReduction, minimumIncrementalDepth, accumulatedDepth,
                       chipBreakDistance, dwell, 0, LEFT_TAPPING, flags);
}

bool NCCycle::onRightTappingWithChipBreaking(const Vector3D& position, double clearance, double retract, double stock,
                                             double depth, double feedrate, double incrementalDepth,
                                             double incrementalDepthReduction, double minimumIncrementalDepth,
                                             double accumulatedDepth, double chipBreakDistance, double dwell,
                                             unsigned flags) {
  return onPeckingImpl(EXPANDED("right-tapping-with-chip-breaking"), position, clearance, retract, stock, depth,
                       feedrate, incrementalDepth, incrementalDepthReduction, minimumIncrementalDepth, accumulatedDepth,
                       chipBreakDistance, dwell, 0, RIGHT_TAPPING, flags);
}

}  // namespace Tarn
