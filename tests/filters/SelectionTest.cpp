/*
 * Checks filters that drop, merge or insert events of an NC stream, by comparing what reaches a
 * recorder with what a predicate or a list of names says should. expectSelection sends each sample
 * event both to a copy of the filter and to a plain pass-through, so the expected output needs no
 * writing out by hand. Filters that remember earlier moves are driven by fixed sequences instead,
 * where an expectation depends on the calls before it, so their order matters.
 */
#include <tarn/nc/filters/FilterNCStreamByRemovingMotion.h>
#include <tarn/nc/filters/FilterNCStreamByRemovingNamedParams.h>
#include <tarn/nc/filters/FilterNCStreamToOnlyNamedParams.h>
#include <tarn/nc/filters/InsertMachineAxisValuesNCStream.h>
#include <tarn/nc/filters/NCMerge.h>
#include <tarn/nc/filters/RemoveDuplicateRapidsNCStream.h>
#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValues.h>

#include "Filters.h"

namespace Tarn::Testing {
namespace {

using Names = std::set<std::string>;

bool isOneOf(const NCEvent& event, const Names& names) { return names.contains(event.name); }
bool isParameter(const NCEvent& event) { return event.name == "onParameter"; }
// Matches by substring, so that the starts and ends of groups and of turn groups all count.
bool isGroup(const NCEvent& event) { return event.name.find("Group") != std::string::npos; }
bool isAlwaysPassed(const NCEvent& event) { return isOneOf(event, {"onOpen", "onClose", "onToolpathEntityIndex"}); }

/// Sends each event to a copy of the filter, and expects that it passes with the receiver's answer or is dropped.
template <typename Filter>
void expectSelection(const Filter& prototype, const std::function<bool(const NCEvent&)>& passes) {
  for (const NCEvent& event : everyEvent()) {
    SCOPED_TRACE(event.text);
    NCRecorder expected, found, refusing;
    FilterNCStream plain(&expected);
    if (passes(event)) {
      event.sendTo(plain);
    }
    // A copy keeps one event from changing the state that the next one meets; state already in the
    // prototype, such as an open group, is still tested.
    Filter filter = prototype;
    filter.setNCStream(&found);
    EXPECT_TRUE(event.sendTo(filter));
    EXPECT_EQ(found.events, expected.events);

    // With a sink that refuses its first event, a passed event must return false, while a dropped
    // one returns true because the sink was not asked.
    refusing.refuseAt(0);
    filter.setNCStream(&refusing);
    EXPECT_NE(event.sendTo(filter), passes(event));
  }
}

TEST(Selection, ByCategoriesPassesWhatWasChosenAndTheContentsOfChosenGroups) {
  NCRecorder sink;
  // Each bit of choice is one switch, so 0 to 15 covers all combinations; 5, for instance, is
  // parameters and groups without context or motion.
  for (unsigned choice = 0; choice < 16; ++choice) {
    SCOPED_TRACE(choice);
    const bool parameters = choice & 1, context = choice & 2, groups = choice & 4, motion = choice & 8;
    FilterNCStreamByCategories filter(&sink, parameters, context, groups, motion);
    const auto expectWhile = [&](bool inGroup) {
      expectSelection(filter, [&](const NCEvent& event) {
        // With choice 4, groups alone, a move is dropped before the group opens, passed while it
        // is open and dropped again after its end.
        return isAlwaysPassed(event) || (context && event.context) || (groups && isGroup(event)) ||
               ((parameters || (groups && inGroup)) && isParameter(event)) ||
               ((motion || (groups && inGroup)) && event.move);
      });
    };
    expectWhile(false);
    // Here context only picks which kind of group to open, so that both kinds are seen to set and
    // clear the group state.
    EXPECT_TRUE(context ? filter.onGroup("drilling") : filter.onTurnGroup("roughing"));
    expectWhile(true);
    EXPECT_TRUE(context ? filter.onGroupEnd() : filter.onTurnGroupEnd());
    expectWhile(false);
  }
}

TEST(Selection, TheOtherFiltersPassWhatTheirNamesSay) {
  const Names all{"point", "angle", "kind", "real", "integer", "wide", "narrow"};
  // These differ by case, by a prefix or by being cut short, so they match nothing as long as
  // names are compared whole.
  const Names nearMisses{"Point", "nc/real", "int"};
  expectSelection(FilterNCStreamByRemovingMotion(), [](const NCEvent& e) { return !e.move; });
  expectSelection(FilterNCStreamByRemovingNamedParams(nullptr, all), std::not_fn(isParameter));
  expectSelection(FilterNCStreamByRemovingNamedParams(nullptr, nearMisses), [](const NCEvent&) { return true; });
  expectSelection(FilterNCStreamToOnlyNamedParams(nullptr, all),
                  [](const NCEvent& e) { return isAlwaysPassed(e) || isParameter(e); });
  expectSelection(FilterNCStreamToOnlyNamedParams(nullptr, nearMisses), isAlwaysPassed);
  expectSelection(NCMerge(), [](const NCEvent& e) { return !isOneOf(e, {"onOpen", "onClose"}); });
}

// The kind goes by the name "kind" in the sets. Keeping only that name passes nothing, since its
// parameter is gone; removing it still lets "depth" through.
TEST(Selection, AKindTravelsOnlyWithItsParameterAndUnderItsOwnName) {
  const auto passed = [](auto&& filter) {
    EXPECT_TRUE(filter.onParameter("depth", 2.0, NCStream::KIND_SPATIAL));
    return filter.out.texts();
  };
  using Without = Recording<FilterNCStreamByRemovingNamedParams>;
  using Only = Recording<FilterNCStreamToOnlyNamedParams>;
  EXPECT_THAT(passed(Without(Names{"depth"})), IsEmpty());
  EXPECT_THAT(passed(Only(Names{"kind"})), IsEmpty());
  EXPECT_THAT(passed(Without(Names{"kind"})), ElementsAre(R"(onParameter("depth", 2))"));
  EXPECT_THAT(passed(Only(Names{"depth"})), ElementsAre(R"(onParameter("depth", 2))"));
}

TEST(NCMerge, OpensAndClosesOnce) {
  Recording<NCMerge> merge;
  EXPECT_TRUE(merge.onMergeOpen() && merge.onOpen() && merge.onSection() && merge.onClose() && merge.onMergeClose());
  EXPECT_THAT(merge.out.names(), ElementsAre("onOpen", "onSection", "onClose"));
}

TEST(RemoveDuplicateRapidsNCStream, DropsOnlyRapidsThatChangeNothing) {
  Recording<RemoveDuplicateRapidsNCStream> filter;
  const auto passes = [&](NCMove::Kind kind, const Vector3D& end, const Vector3D& axis = O) {
    EXPECT_TRUE((NCMove{.kind = kind, .end = end, .direction = axis}.sendTo(filter)));
    return !filter.takeMoves().empty();
  };
  EXPECT_TRUE(passes(NCMove::RAPID, O));
  EXPECT_TRUE(passes(NCMove::LINEAR, O));
  EXPECT_FALSE(passes(NCMove::RAPID, O));
  EXPECT_TRUE(passes(NCMove::RAPID_5D, O, Z));
  // Kinds of rapid are interchangeable here: the same end and axis make a duplicate, even after a
  // RAPID_5D.
  EXPECT_FALSE(passes(NCMove::RAPID_ZXN, O, Z));
  EXPECT_FALSE(passes(NCMove::RAPID_5D, O, Z));
  EXPECT_TRUE(passes(NCMove::RAPID, O));
  EXPECT_TRUE(passes(NCMove::RAPID, X));
  // A new section makes the filter forget the last rapid, so the one to X passes a second time.
  filter.onSection();
  EXPECT_TRUE(passes(NCMove::RAPID, X));
}

TEST(RemoveDuplicateRapidsNCStream, PassesARapidThatTurnsTheToolAboutItsAxisOrChangesItsNormal) {
  Recording<RemoveDuplicateRapidsNCStream> filter;
  const struct {
    Vector3D xAxis, contactNormal;
    // Read in order, as each row is compared with the row before it; end and tool axis stay the
    // same throughout.
    bool passes;
  } rapids[] = {{X, O, true}, {Y, O, true}, {Y, O, false}, {Y, X, true}, {Y, X, false}, {O, O, true}};
  for (const auto& [xAxis, contactNormal, passes] : rapids) {
    EXPECT_TRUE(filter.onRapid5D({10, 0, 50}, Z, xAxis, contactNormal, 0));
    EXPECT_EQ(filter.takeMoves().size(), passes ? 1u : 0u) << xAxis << contactNormal;
  }
  // A five-axis rapid names neither, and so changes both after a four-vector one.
  EXPECT_TRUE(filter.onRapid5D({10, 0, 50}, Z, Y, X, 0) && filter.onRapid5D({10, 0, 50}, Z, 0));
  EXPECT_EQ(filter.takeMoves().size(), 2u);
  EXPECT_TRUE(filter.onRapid5D({10, 0, 50}, Z, 0));
  EXPECT_THAT(filter.takeMoves(), IsEmpty());
}

TEST(InsertMachineAxisValuesNCStream, GivesEachStraightMoveValuesOfItsOwn) {
  constexpr const char *ORDERING = "onMachineAxisOrdering", *VALUES = "onMachineAxisValues";
  Recording<InsertMachineAxisValuesNCStream> filter;
  const auto insertedBefore = [&](NCMove::Kind kind) {
    filter.out = {};
    // Refusing the first event tells the two cases apart. If something was inserted, that is what
    // gets refused, and the move must still go out and be answered true; if nothing was, the move
    // itself is refused and the answer is false.
    filter.out.refuseAt(0);
    const bool answer = NCMove{.kind = kind}.sendTo(filter);
    std::vector<std::string> names = filter.out.names();
    // The last event is the move itself, recorded even when refused.
    names.pop_back();
    EXPECT_EQ(answer, !names.empty());
    return names;
  };
  EXPECT_THAT(insertedBefore(NCMove::LINEAR), IsEmpty());
  EXPECT_THAT(insertedBefore(NCMove::RAPID_ZXN), ElementsAre(ORDERING, VALUES));
  EXPECT_THAT(insertedBefore(NCMove::LINEAR_5D), ElementsAre(VALUES));
  EXPECT_THAT(insertedBefore(NCMove::LINEAR_EXTRUDE), IsEmpty());
  filter.onMachineAxisValues({});
  // An arc does not use up values that came from the program: the first rapid after it still
  // travels with them, and the second needs inserted ones.
  EXPECT_THAT(insertedBefore(NCMove::CW_ARC), IsEmpty());
  EXPECT_THAT(insertedBefore(NCMove::RAPID), IsEmpty());
  EXPECT_THAT(insertedBefore(NCMove::RAPID), ElementsAre(VALUES));

  filter.onMachineAxisValues({});
  filter.onSectionEnd();
  EXPECT_THAT(insertedBefore(NCMove::LINEAR), IsEmpty());
  // An ordering from the program serves as well as an inserted one, so only values are added.
  filter.onMachineAxisOrdering({});
  EXPECT_THAT(insertedBefore(NCMove::LINEAR), ElementsAre(VALUES));
}

}  // namespace
}  // namespace Tarn::Testing
