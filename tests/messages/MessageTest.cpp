/*
 * Pins down what a message category shows, which categories absorb one another, and how messages
 * merge and groups describe themselves. A message puts a category on a time range, and `merge`
 * needs both a category it may absorb and a range that touches. Groups hold shared messages,
 * compare them by identity, and draw their texts, severity and geometry reports from them.
 */
#include <tarn/nc/messages/NCMessageGeometryHandler.h>
#include <tarn/nc/messages/NCMessageGroupForSimulationRange.h>
#include <tarn/utils/diagnostics/Exception.h>

#include "Findings.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using enum NCMessageSeverity::Level;

TEST(NCMessageCategory, ClonesShowTheSameTextsAndIcons) {
  struct Case {
    // Bound to a temporary from the table. Brace initialisation of the aggregate keeps that
    // temporary alive as long as the array; a constructor in this struct would end that.
    const NCMessageCategory& category;
    NCMessageSource source;
    std::wstring text, shortText, icon;
  };
  using enum NCMessageSource;
  // The name "%2" must come out as it is and not be taken for a placeholder. With both flags set,
  // the text names the connection, while the icon is the one for rapid moves.
  const Case cases[] = {
      {CalculationError(), STOCK_CALCULATION, L"Stock calculation error", L"Stock calculation error", L"Icons/Error"},
      {SpindleOffCalculationError(), STOCK_CALCULATION,
       L"Stock calculation error because the main\nspindle was off during a cutting move. Check\nthe post "
       L"configuration (.kpf) file includes the\nsimulation.startSpindle instruction.",
       L"Stock calculation error", L"Icons/Error"},
      {SimulationCollision(L"%2", L"Vise", false, false), COLLISION_DETECTION, L"Collision: %2+Vise", L"%2+Vise",
       L"Icons/NCMessage/Collision"},
      {SimulationCollision(L"A", L"B", true, false), COLLISION_DETECTION, L"Collision: A+B (rapid)",
       L"Collision: A+B (rapid)", L"Icons/NCMessage/RapidCut"},
      {SimulationCollision(L"A", L"B", false, true), COLLISION_DETECTION, L"Collision: A+B (connection)",
       L"Collision: A+B (connection)", L"Icons/NCMessage/Collision"},
      {SimulationCollision(L"A", L"B", true, true), COLLISION_DETECTION, L"Collision: A+B (connection)",
       L"Collision: A+B (connection)", L"Icons/NCMessage/RapidCut"},
  };
  for (const Case& c : cases) {
    const auto clone = message(c.category);
    EXPECT_EQ(clone->getDisplayText(), c.text);
    EXPECT_EQ(clone->getShortDisplayText(), c.shortText);
    EXPECT_EQ(clone->getIconPath(), c.icon);
    EXPECT_EQ(clone->category().source(), c.source);
    EXPECT_TRUE(clone->severity().isError());
  }
}

/// A host's category on the library's base.
struct NearMiss : SimulationGeometryNCMessageCategory {
  using SimulationGeometryNCMessageCategory::SimulationGeometryNCMessageCategory;

  void reportInvolvedGeometries(NCMessageGeometryHandler& handler) const override { handler.involvesStock(); }
  std::unique_ptr<NCMessageCategory> clone() const override { return std::make_unique<NearMiss>(*this); }
  // Leaves the decision to the base, which heeds neither the two flags of a collision nor the
  // severity: this warning absorbs collisions that are errors.
  bool isEquivalent(const NCMessageCategory& other) const override {
    return SimulationGeometryNCMessageCategory::isEquivalent(other);
  }
  NCMessageSource source() const override { return NCMessageSource::COLLISION_DETECTION; }
  NCMessageSeverity severity() const override { return LEVEL_WARNING; }
};

TEST(NCMessageCategory, EquivalenceIsDecidedByTheAbsorbingSide) {
  struct Row {
    const NCMessageCategory& category;
    // One character per row of the table, in table order; an x marks a category that this row
    // absorbs. A new row therefore lengthens the string of every row.
    std::string_view absorbs;
  };
  // The relation is one-sided: the plain calculation error absorbs the spindle-off one, and
  // `NearMiss` absorbs collisions, but not the other way round. The order of the two parts does
  // not matter, the case of their letters does.
  const Row rows[] = {
      {CalculationError(), "xx......"},
      {SpindleOffCalculationError(), ".x......"},
      {SimulationCollision(L"Tool", L"Stock", false, false), "..xx...."},
      {SimulationCollision(L"Stock", L"Tool", false, false), "..xx...."},
      {SimulationCollision(L"Tool", L"stock", false, false), "....x..."},
      {SimulationCollision(L"Tool", L"Stock", true, false), ".....x.."},
      {SimulationCollision(L"Tool", L"Stock", false, true), "......x."},
      {NearMiss(L"Tool", L"Stock"), "..xx.xxx"},
  };
  for (const Row& row : rows) {
    std::string absorbs;
    for (const Row& other : rows) {
      absorbs += row.category.isEquivalent(other.category) ? 'x' : '.';
    }
    EXPECT_EQ(absorbs, row.absorbs);
  }
}

TEST(NCMessage, AbsorbsEquivalentMessagesThatItTouches) {
  const NormalRun asInAHost;
  const auto collision = message(toolHits(L"Stock"), 1, 2);
  // From 2 to 2.5 is a gap, so the equal category does not help. In the next call the ranges
  // overlap but the category differs, and in the third the other message has no range at all.
  EXPECT_FALSE(collision->merge(*message(toolHits(L"Stock"), 2.5, 3)));
  EXPECT_FALSE(collision->merge(*message(CalculationError(), 0, 3)));
  EXPECT_FALSE(collision->merge(UnplacedMessage(toolHits(L"Stock").clone())));
  EXPECT_EQ(collision->getDebugInfo(), L"[1.000000 to 2.000000] Collision: Tool+Stock");

  EXPECT_TRUE(collision->merge(*message(toolHits(L"Stock"), 2, 3)));
  EXPECT_EQ(collision->range(), over(1, 3));
  EXPECT_EQ(collision->getDisplayTextLocation(), at(1));
  EXPECT_TRUE(collision->appliesTo(at(1)) && collision->appliesTo(at(3)));
  EXPECT_FALSE(collision->appliesTo(at(3.5)));

  const auto plain = message(CalculationError(), 1, 2);
  const auto spindleOff = message(SpindleOffCalculationError(), 0, 1);
  EXPECT_FALSE(spindleOff->merge(*plain));
  EXPECT_TRUE(plain->merge(*spindleOff));
  EXPECT_EQ(plain->getDebugInfo(), L"[0.000000 to 2.000000] Stock calculation error");
}

TEST(NCMessage, CannotBeMadeWithoutACategory) {
  ExpectedReports reports;
  EXPECT_THROW(NCMessageForSimulationRange(nullptr, over(0, 1)), NullPointerException);
  EXPECT_THAT(reports.take(), ElementsAre("m_category"));
}

NCMessageGroupForSimulationRange groupOf(std::initializer_list<Finding> findings) {
  NCMessageGroupForSimulationRange group(over(0, 1));
  for (const Finding& finding : findings) {
    // Makes a new message each time, so a finding listed twice counts as two messages.
    group.add(message(finding));
  }
  return group;
}

TEST(NCMessageGroup, DescribesErrorsBeforeWarnings) {
  const Finding warning(L"Worn", LEVEL_WARNING);
  const Finding info(L"Idle", LEVEL_INFO);
  const NCMessageGroup mixed = groupOf({warning, Finding(L"Gouge"), Finding(L""), info, Finding(L"Crash")});
  // Errors come first, then warnings, both in the order of adding; infos and empty texts are left
  // out. The separator also joins the headings to their lines. The short text and the list of
  // descriptions keep the infos and do not sort by severity.
  EXPECT_EQ(mixed.groupDescription(L"\n", true), L"Errors\n   Gouge\n   Crash\nWarnings\n   Worn");
  EXPECT_EQ(mixed.groupDescription(L"; ", false), L"Gouge; Crash; Worn");
  EXPECT_EQ(mixed.groupShortDescription(L", "), L"W, G, I, C");
  EXPECT_THAT(mixed.allDescriptions(), ElementsAre(L"Worn", L"Gouge", L"Idle", L"Crash"));

  EXPECT_EQ(groupOf({warning, warning}).groupDescription(L"|", true), L"Warnings|   Worn|   Worn");
  EXPECT_EQ(groupOf({Finding(L"Gouge")}).groupDescription(L"|", true), L"Errors|   Gouge");
  // None of these yields a line, so no heading appears either, not even for the error with the
  // empty text.
  EXPECT_EQ(groupOf({info, Finding(L""), Finding(L"None", LEVEL_NONE)}).groupDescription(L"|", true), L"");
}

TEST(NCMessageGroup, SeverityFollowsTheWorstMessage) {
  auto group = groupOf({Finding(L"Worn", LEVEL_WARNING), Finding(L"Idle", LEVEL_INFO)});
  const std::shared_ptr error = message(Finding(L"Gouge"));
  EXPECT_TRUE(group.severity().isWarning());
  group.add(error);
  EXPECT_TRUE(group.severity().isError());
  EXPECT_TRUE(group.remove(error.get()));
  EXPECT_FALSE(group.remove(error.get()));
  EXPECT_TRUE(group.severity().isWarning());
  group.removeIf([](const NCMessage& held) { return held.severity().isWarning(); });
  EXPECT_TRUE(group.severity().isInfo());
  group.clear();
  EXPECT_EQ(group.severity(), NCMessageSeverity());
}

TEST(NCMessageGroup, ComparesMessagesByIdentity) {
  const std::shared_ptr a = message(CalculationError());
  const std::shared_ptr b = message(CalculationError());
  NCMessageGroupForSimulationRange ab(over(0, 1)), ba = ab, onlyB = ab;
  // The second `a` and the null pointer leave no trace: `ab` ends up with two messages, just like
  // `ba`.
  for (const auto& added : {a, b, a, {}}) {
    ab.add(added);
  }
  ba.add(b);
  ba.add(a);
  onlyB.add(b);

  EXPECT_TRUE(ab.hasSameMessages(ba));
  EXPECT_FALSE(ab.hasSameMessages(onlyB) || onlyB.hasSameMessages(ab));
  EXPECT_TRUE(onlyB.onlyContains(b.get()));
  EXPECT_FALSE(onlyB.onlyContains(a.get()) || ab.onlyContains(a.get()));
  EXPECT_EQ(ab.numSharedMessages(onlyB), 1u);
  EXPECT_EQ(onlyB.numMessagesNotIn(ab), 0u);

  std::vector<const NCMessage*> list;
  // Both calls append to `list`: first `a`, which `onlyB` lacks, then `b` and `a` in the order in
  // which `ba` got them.
  ab.messagesNotIn(onlyB, list);
  ba.insertMessagesInto(list);
  EXPECT_THAT(list, ElementsAre(a.get(), b.get(), a.get()));
}

TEST(NCMessageGroup, AsksEachCategoryForItsGeometries) {
  struct StockCounter : NCMessageGeometryHandler {
    void involvesMachinePart(const std::string&) override {}
    void involvesFixture() override {}
    void involvesStock() override { ++count; }
    void involvesToolHolder() override {}
    void involvesToolShaft() override {}
    void involvesToolFlute() override {}
    int count = 0;
  } handler;
  NCMessageGroupForSimulationRange group(over(0, 1));
  // `NearMiss` reports the stock whatever its names say. The collision between the two names the
  // stock as well but adds nothing to the count, which is why three messages give 2.
  group.add(message(NearMiss(L"Shaft", L"Stock")));
  group.add(message(toolHits(L"Stock")));
  group.add(message(NearMiss(L"Holder", L"Stock")));
  group.reportInvolvedGeometries(handler);
  EXPECT_EQ(handler.count, 2);
  EXPECT_EQ(group.groupShortDescription(L" "), L"Shaft+Stock Tool+Stock Holder+Stock");
}

}  // namespace
}  // namespace Tarn::Testing
