/*
 * Builds managers from short lists of timed reports and compares the resulting groups as compact
 * text. `managerOf` adds the reports in list order, and `layout` writes the groups touching a wide
 * range as words such as "5-10ab". Further cases look up single locations, pass in unusable
 * messages and ranges, and change a copy next to its source. The letters in a group follow the
 * order of adding, so reordering a report list can change the expected text.
 */
#include <tarn/nc/messages/NCMessageManager.h>

#include <sstream>

#include "Findings.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

struct Report {
  const wchar_t* name;
  double start, end;
};

NCMessageManager managerOf(const std::vector<Report>& reports) {
  NCMessageManager manager;
  for (const Report& report : reports) {
    // The result is ignored, so a report that the manager absorbs or turns down shows only in the
    // layout.
    manager.addMessage(message(Finding(report.name), report.start, report.end));
  }
  return manager;
}

/// For example "0-5a 5-9ab".
std::wstring layout(const RangeOfNCMessageGroups& groups) {
  std::wostringstream text;
  const wchar_t* separator = L"";
  for (const auto& group : groups) {
    text << separator << group.startLocation().toDouble() << L'-' << group.endLocation().toDouble()
         << group.groupShortDescription(L"");
    separator = L" ";
  }
  return text.str();
}

std::wstring layout(const NCMessageManager& manager) { return layout(manager.groupsTouching(over(-100, 100))); }

TEST(NCMessageManager, CutsTheTimelineWhereTheMessagesChange) {
  // Where "a" ends at 2, the instant "z" gets a group without it, "2-2z"; where "a" starts at 2 or
  // runs across it, both share "2-2az". Equal reports that touch become one, so an instant "a" at
  // 2 vanishes in the "a" from 0 to 2.
  const std::pair<std::vector<Report>, std::wstring> cases[] = {
      {{{L"a", 0, 10}, {L"b", 5, 15}}, L"0-5a 5-10ab 10-15b"},
      {{{L"a", 0, 15}, {L"b", 5, 10}}, L"0-5a 5-10ab 10-15a"},
      {{{L"a", 0, 10}, {L"a", 10, 20}}, L"0-20a"},
      {{{L"a", 0, 4}, {L"b", 6, 8}, {L"c", 2, 7}}, L"0-2a 2-4ac 4-6c 6-7bc 7-8b"},
      {{{L"a", 0, 2}, {L"z", 2, 2}}, L"0-2a 2-2z"},
      {{{L"a", 2, 4}, {L"z", 2, 2}}, L"2-2az 2-4a"},
      {{{L"a", 0, 4}, {L"z", 2, 2}}, L"0-2a 2-2az 2-4a"},
      {{{L"a", 2, 2}, {L"a", 0, 2}}, L"0-2a"},
  };
  for (const auto& [reports, expected] : cases) {
    EXPECT_EQ(layout(managerOf(reports)), expected);
  }
}

TEST(NCMessageManager, AnswersWithTheSecondGroupAtABoundary) {
  const NCMessageManager manager =
      managerOf({{L"a", 0, 2}, {L"b", 2, 4}, {L"y", 4, 4}, {L"c", 4, 5}, {L"d", 7, 8}, {L"z", 7, 7}});
  // At 4 the groups 2-4b, 4-4yc and 4-5c meet, and the second of them answers. At 7 that is 7-8d,
  // after 7-7dz. At 0 and 5 just one group touches, so that one answers.
  const std::pair<double, std::wstring> cases[] = {{-1, L""}, {0, L"a"}, {2, L"b"}, {4, L"yc"},
                                                   {5, L"c"}, {6, L""},  {7, L"d"}};
  for (const auto& [location, expected] : cases) {
    EXPECT_EQ(manager.getMessagesByLocation(at(location)).groupShortDescription(L""), expected) << location;
  }
  EXPECT_EQ(layout(manager.groupsTouching(over(7, 7))), L"7-7dz 7-8d");
}

TEST(NCMessageManager, OneSidedEquivalenceIsALegalState) {
  NCMessageManager manager;
  EXPECT_TRUE(manager.addMessage(message(CalculationError(), 5, 10)));
  // Fails through a report if the sanity check takes these neighbours for the same set.
  EXPECT_TRUE(manager.addMessage(message(SpindleOffCalculationError(), 0, 5)));
  EXPECT_EQ(manager.numMessageGroups(), 2u);

  // The instant at 5 touches both held messages and its category absorbs either, so one message
  // from 0 to 10 is left. The result is false although the groups have changed.
  EXPECT_FALSE(manager.addMessage(message(CalculationError(), 5, 5)));
  EXPECT_EQ(manager.getDebugInfo(false, true), L"Groups: 1\n0[0.000000 to 10.000000]Stock calculation error\n");
}

TEST(NCMessageManager, DropsWhatHasNoPlaceOnTheTimeline) {
  NCMessageManager manager = managerOf({{L"a", 0, 4}, {L"b", 6, 8}});
  {
    ExpectedReports reports;
    EXPECT_FALSE(manager.addMessage(std::make_unique<UnplacedMessage>(CalculationError().clone())));
    EXPECT_THAT(reports.take(), ElementsAre("Managing non-NCMessageForSimulationRange messages is not implemented."));
  }
  const NormalRun asInAHost;
  EXPECT_FALSE(manager.addMessage(nullptr));
  EXPECT_FALSE(NCMessageGroupManager().addMessage(nullptr));
  EXPECT_FALSE(manager.addMessage(message(Finding(L"c"), 7, 2)));
  EXPECT_FALSE(manager.addMessage(message(Finding(L"c"), std::nan(""), 2)));
  EXPECT_FALSE(manager.addMessage(message(Finding(L"c"), 2, std::nan(""))));
  EXPECT_EQ(layout(manager), L"0-4a 6-8b");
}

TEST(NCMessageManager, QueriesSurviveBadArguments) {
  const NormalRun asInAHost;
  const NCMessageManager manager = managerOf({{L"a", 0, 1}, {L"b", 2, 3}, {L"c", 4, 5}});
  for (const auto& run : {manager.groupsTouching(over(5, 0)), manager.groupsStartingIn(over(5, 0))}) {
    EXPECT_EQ(run.end() - run.begin(), 0);
  }
  EXPECT_EQ(manager.messageGroupAtIndex(3), nullptr);
  const SimulationLocation nowhere = at(std::nan(""));
  EXPECT_TRUE(manager.getMessagesByLocation(nowhere).isEmpty());
  EXPECT_FALSE(manager.getNextEvent(nowhere) || manager.getPreviousEvent(nowhere));
}

TEST(NCMessageManager, CopiesGoTheirOwnWay) {
  NCMessageManager original = managerOf({{L"a", 0, 15}, {L"b", 5, 10}});
  NCMessageManager copy = original;
  // The two changes in `copy` let its pieces of "a" join into 0-20. Were the messages shared,
  // `original` would show an "a" that ends at 20.
  copy.addMessage(message(Finding(L"a"), 15, 20));
  copy.removeIf([](const NCMessage& held) { return held.getDisplayText() == L"b"; });
  EXPECT_EQ(layout(original), L"0-5a 5-10ab 10-15a");
  original.clear();
  EXPECT_TRUE(original.isEmpty());
  EXPECT_EQ(layout(copy), L"0-20a");
}

TEST(NCMessageManager, ListsMessagesByStartAndThenByEnd) {
  // Added in the reverse of the listed order. The message list is sorted, while the text of a
  // group keeps the order of adding, hence "b, a".
  const NCMessageManager manager = managerOf({{L"c", 1, 2}, {L"b", 0, 2}, {L"a", 0, 1}});
  EXPECT_EQ(manager.getDebugInfo(false, false), L"");
  EXPECT_EQ(manager.getDebugInfo(true, true),
            L"Messages: 3\n"
            L"0[0.000000 to 1.000000] a\n"
            L"1[0.000000 to 2.000000] b\n"
            L"2[1.000000 to 2.000000] c\n"
            L"Groups: 2\n"
            L"0[0.000000 to 1.000000]b, a\n"
            L"1[1.000000 to 2.000000]c, b\n");
}

}  // namespace
}  // namespace Tarn::Testing
