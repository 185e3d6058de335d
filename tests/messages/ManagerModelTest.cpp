// Drives a manager and a plain list of messages with the same random steps. Messages end on a small grid, so that equal
// ends, touching ranges and zero lengths are the rule.

#include <tarn/nc/messages/NCMessageManager.h>

#include <algorithm>

#include "Findings.h"
#include "support/Geometry.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using Group = NCMessageGroupForSimulationRange;
using MessageSet = std::set<const NCMessage*>;

// Starts run from 0 to 13 and lengths up to 13, so the last possible end is 26. Scans up to 2 *
// GRID therefore pass every message.
constexpr unsigned GRID = 14;

// One message the manager should hold, with its range after merging. The manager owns the message;
// the pointer serves as its identity. The category belongs to the fixture.
struct Live {
  const NCMessage* message;
  const NCMessageCategory* category;
  double start, end;
};

// A message that spans several groups ends up in the set once.
MessageSet messagesOf(const auto& groupOrRun) {
  MessageSet messages;
  groupOrRun.insertMessagesInto(messages);
  return messages;
}

// Applies each random change to the manager and to m_live, then compares the two. Each round
// starts empty, and the run stops at the first step that fails, before later steps can blur the
// cause.
class NCMessageManagerModel : public testing::Test {
 protected:
  void run(int rounds) {
    for (int round = 0; round < rounds; ++round) {
      m_manager.clear();
      m_live.clear();
      for (int step = 0; step < 16; ++step) {
        m_random.chance(0.8) ? addOne() : removeSome();
        checkLocations();
        checkInvariants();
        checkQueries();
        ASSERT_FALSE(HasFailure()) << "round " << round << ", step " << step << ": "
                                   << testing::PrintToString(m_manager.getDebugInfo(true, true));
      }
    }
  }

  // Open to the tests so that one can replace it and run other steps.
  Random m_random;

 private:
  void addOne() {
    const NCMessageCategory* categories[] = {&m_plain, &m_spindleOff, &m_stock, &m_vise, &m_warning};
    const NCMessageCategory* category = categories[m_random.below(std::size(categories))];
    const double start = m_random.below(GRID);
    // About a third of the messages have no length by choice. The rest are up to 3 long, or in one
    // case of five up to 13.
    const double end = start + (m_random.chance(0.35) ? 0 : m_random.below(m_random.chance(0.2) ? GRID : 4));
    auto added = message(*category, start, end);

    // The address is noted before the message is moved into the manager. On a merge the new
    // message survives and absorbs the old ones.
    Live grown{added.get(), category, start, end};
    const std::size_t absorbed = std::erase_if(m_live, [&](const Live& live) {
      // Comparing with the original range is enough. Equivalent live messages never touch each
      // other, so one that touches only the grown part would have been merged earlier. Adding 3 to
      // 5 beside 1 to 3 and 5 to 8 gives 1 to 8.
      if (live.end < start || end < live.start || !category->isEquivalent(*live.category)) {
        return false;
      }
      grown.start = std::min(grown.start, live.start);
      grown.end = std::max(grown.end, live.end);
      return true;
    });
    m_live.push_back(grown);
    EXPECT_EQ(m_manager.addMessage(std::move(added)), absorbed == 0);
    EXPECT_EQ(rangeOf(*grown.message), over(grown.start, grown.end));
  }

  void removeSome() {
    // The choice is drawn once per message and fixed in a set before either side changes, so both
    // drop the same ones however often the predicate is called.
    const MessageSet doomed = liveWhere([&](const Live&) { return m_random.chance(0.3); });
    std::erase_if(m_live, [&](const Live& live) { return doomed.contains(live.message); });
    m_manager.removeIf([&](const NCMessage& held) { return doomed.contains(&held); });
  }

  MessageSet liveWhere(const std::function<bool(const Live&)>& condition) const {
    MessageSet messages;
    for (const Live& live : m_live) {
      if (condition(live)) {
        messages.insert(live.message);
      }
    }
    return messages;
  }

  void checkLocations() const {
    for (double x = -0.5; x < 2 * GRID; x += 0.5) {
      // Skips locations where a message starts or ends, so strict comparisons suffice; the other
      // two checks cover the boundaries. Starting at -0.5 and ending past the last message also
      // tests empty places.
      if (std::ranges::none_of(m_live, [=](const Live& live) { return live.start == x || live.end == x; })) {
        EXPECT_EQ(messagesOf(m_manager.getMessagesByLocation(at(x))),
                  liveWhere([=](const Live& live) { return live.start < x && x < live.end; }))
            << "at " << x;
      }
    }
    EXPECT_EQ(m_manager.numberOfMessages(), m_live.size());
  }

  void checkInvariants() const {
    const Group* previous = nullptr;
    // Groups are read by index until the manager returns null.
    for (std::size_t i = 0; const Group* group = m_manager.messageGroupAtIndex(i); ++i, previous = group) {
      const double start = group->startLocation().toDouble();
      const double end = group->endLocation().toDouble();
      const MessageSet expected = liveWhere([=](const Live& live) {
        // Matters for a group without length: a message from 2 to 5 is not in the group at 5,
        // while one from 5 to 5 or from 5 to 8 is.
        const bool isOver = live.start < live.end && live.end == start;
        return live.start <= start && end <= live.end && !isOver;
      });
      EXPECT_LE(start, end);
      EXPECT_FALSE(group->isEmpty());
      EXPECT_EQ(messagesOf(*group), expected);
      EXPECT_EQ(group->severity().isError(),
                std::ranges::any_of(expected, [](const NCMessage* held) { return held->severity().isError(); }));
      if (previous) {
        EXPECT_LE(previous->endLocation(), at(start));
        // Neighbours that touch must differ in their messages, or they should have been one group.
        EXPECT_TRUE(previous->endLocation() < at(start) || messagesOf(*previous) != expected);
      }
    }
  }

  void checkQueries() {
    // Half steps put both ends of the query on grid points as well as between them, and a length
    // of 0 is possible.
    const double from = m_random.below(2 * GRID) * 0.5;
    const double to = from + m_random.below(8) * 0.5;
    std::vector<const Group*> touching, starting;
    std::optional<SimulationLocationRange> before, after;
    for (std::size_t i = 0; const Group* group = m_manager.messageGroupAtIndex(i); ++i) {
      const double start = group->startLocation().toDouble();
      if (start <= to && at(from) <= group->endLocation()) {
        touching.push_back(group);
      }
      if (from <= start && start <= to) {
        starting.push_back(group);
      }
      // Overwritten until the starts reach from, so the last earlier group remains, whereas after
      // keeps the first later one. This relies on the order that checkInvariants has just
      // confirmed. With starts 2, 5 and 9 and from at 5, they are the groups at 2 and 9.
      if (start < from) {
        before = group->range();
      }
      if (start > from && !after) {
        after = group->range();
      }
    }
    const RangeOfNCMessageGroups run = m_manager.groupsTouching(over(from, to));
    EXPECT_EQ(addressesOf(run), touching);
    EXPECT_EQ(addressesOf(m_manager.groupsStartingIn(over(from, to))), starting);
    EXPECT_EQ(m_manager.getPreviousEvent(at(from)), before);
    EXPECT_EQ(m_manager.getNextEvent(at(from)), after);

    const MessageSet expected = liveWhere([=](const Live& live) { return live.start <= to && from <= live.end; });
    EXPECT_EQ(messagesOf(run), expected);
    // A message lying in several groups of the run counts once.
    EXPECT_EQ(run.numDistinctMessages(), expected.size());
  }

  // Compares addresses, so the queries have to return the manager's own groups, in order, and not
  // merely equal ones.
  static std::vector<const Group*> addressesOf(const RangeOfNCMessageGroups& run) {
    std::vector<const Group*> addresses;
    for (const Group& group : run) {
      addresses.push_back(&group);
    }
    return addresses;
  }

  const CalculationError m_plain;
  const SpindleOffCalculationError m_spindleOff;
  // Shares its class with m_vise and differs only in the body, so the two must be kept apart by
  // content.
  const SimulationCollision m_stock = toolHits(L"Stock");
  const SimulationCollision m_vise = toolHits(L"Vise");
  const Finding m_warning{L"Worn", NCMessageSeverity::LEVEL_WARNING};
  NCMessageManager m_manager;
  std::vector<Live> m_live;
};

TEST_F(NCMessageManagerModel, AgreesWithAPlainList) { run(300); }

TEST_F(NCMessageManagerModel, AgreesWithAPlainListWhenChecksAreOff) {
  const NormalRun asInAHost;
  m_random = Random(2);
  run(300);
}

}  // namespace
}  // namespace Tarn::Testing
