// Sends arbitrary events, out of order and with NaN, infinite and huge values, through one filter, table, writer or
// analyser. The stage may refuse them or throw one of the library's exceptions; it must not crash, hang or hoard. A
// whole program that a binary writer took must read back.

#include "support/Events.h"

#include <tarn/nc/analysis/NCAnalyze.h>
#include <tarn/nc/analysis/NCBoundingBox.h>
#include <tarn/nc/compensation/NCCompensationStream.h>
#include <tarn/nc/compensation/NCRadiusCompensationStream.h>
#include <tarn/nc/cycles/EmberCycleExpansionFilter.h>
#include <tarn/nc/cycles/NCExpansionStream.h>
#include <tarn/nc/filters/AnyTransformNCStream.h>
#include <tarn/nc/filters/FilterNCStreamByRemovingMotion.h>
#include <tarn/nc/filters/FilterNCStreamByRemovingNamedParams.h>
#include <tarn/nc/filters/FilterNCStreamToOnlyNamedParams.h>
#include <tarn/nc/filters/InsertMachineAxisValuesNCStream.h>
#include <tarn/nc/filters/MirrorTransformNCStream.h>
#include <tarn/nc/filters/NCABCInputRange.h>
#include <tarn/nc/filters/NCAxisSubstitution.h>
#include <tarn/nc/filters/NCLinearize.h>
#include <tarn/nc/filters/NCMap5D.h>
#include <tarn/nc/filters/NCMapOrigin.h>
#include <tarn/nc/filters/NCMappingStream.h>
#include <tarn/nc/filters/NCMerge.h>
#include <tarn/nc/filters/NCNormalize.h>
#include <tarn/nc/filters/RemoveDuplicateRapidsNCStream.h>
#include <tarn/nc/filters/TransformNCStream.h>
#include <tarn/nc/io/CompactNCIReader.h>
#include <tarn/nc/io/CompactNCIWriter.h>
#include <tarn/nc/io/CompactRawToolpathReader.h>
#include <tarn/nc/io/CompactRawToolpathWriter.h>
#include <tarn/nc/io/CutterLocationDataReader.h>
#include <tarn/nc/io/CutterLocationDataWriter.h>
#include <tarn/nc/io/XMLNCWriter.h>
#include <tarn/nc/optimization/NCOptimizationFilter.h>
#include <tarn/nc/stream/PreviousPositionNCStream.h>
#include <tarn/nc/table/NCTable.h>
#include <tarn/nc/toolpath/NCStreamToToolpathStreamBinder.h>
#include <tarn/nc/toolpath/ToolpathTable.h>
#include <tarn/nc/toolpath/ToolpathToNCStreamBinder.h>
#include <tarn/nc/toolpath/filters/ToolpathAxisSubstitution.h>
#include <tarn/nc/toolpath/filters/ToolpathBoundingBox.h>
#include <tarn/nc/toolpath/filters/ToolpathMillingParameterFilter.h>
#include <tarn/nc/toolpath/filters/ToolpathReplaceMoveFilter.h>
#include <tarn/nc/toolpath/filters/ToolpathStreamFeedOptimization.h>
#include <tarn/nc/toolpath/filters/ToolpathStreamOptimizationFilter.h>
#include <tarn/nc/toolpath/filters/ToolpathStreamRadiusCompensationParams.h>
#include <tarn/nc/toolpath/filters/ToolpathStreamSelectionFilter.h>
#include <tarn/nc/toolpath/filters/ToolpathStreamTransformationFilter.h>
#include <tarn/nc/toolpath/filters/ToolpathStreamValidator.h>
#include <tarn/nc/validation/DebugNCStream.h>
#include <tarn/nc/validation/NCValidateStream.h>
#include <tarn/nc/validation/TextNCStream.h>
#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/io/MemoryStream.h>

#include <sstream>

#include "support/Import.h"

namespace Tarn::Fuzz {
namespace {

/// One arc may rightly become a million lines. The sinks refuse moves beyond a budget, and the stage must then stop.
constexpr int MOVE_BUDGET = 2000;

// Ends a chain of NC stages. The count is lowered before it is compared, so with a budget of 2000
// the first 1999 moves are accepted, and the 2000th and those after it are refused. Nothing resets
// the count, so it covers all that one Run sends here.
class Sink : public NCMoveStream<NCStreamDefaultImpl> {
  bool onMove(const NCMove&) override { return --m_budget > 0; }
  int m_budget = MOVE_BUDGET;
};

class ToolpathSink : public ToolpathMoveStream<ToolpathStream> {
 public:
  bool onOpen() override { return true; }
  bool onToolpathEntityIndex(const ToolpathEntityIndex&) override { return true; }
  bool onToolChange() override { return true; }
  bool onBreak() override { return true; }
  bool onDwell(double) override { return true; }
  bool onClose() override { return true; }

 private:
  bool onMove(const ToolpathMove&) override { return --m_budget > 0; }
  int m_budget = MOVE_BUDGET;
};

/// The toolpath table and box leave the moves with a feed to the host.
template <typename Base>
class DroppingFeeds : public Base {
  // These answer true without storing anything, so a move with a feed never looks like a refusal.
  // The overloads without a feed are still those of Base.
  bool onLinearMove(const Vector3D&, double, NCStream::Movement) override { return true; }
  bool onCircularMove(const Vector3D&, const Vector3D&, const Vector3D&, double, NCStream::Movement) override {
    return true;
  }
  bool onLinear5DMove(const Vector3D&, const Vector3D&, double, NCStream::Movement) override { return true; }
};

// Runs one step and takes the exceptions that a stage may throw as a normal outcome. Any other
// exception passes through and, if nothing further out catches it, ends the process, which the
// fuzzer reports.
void attempt(auto action) {
  try {
    action();
  } catch (const Exception&) {
  } catch (const std::bad_optional_access&) {  // A turning tool with an unknown hand, or a holder without a frame.
  }
}

// One fuzz input as a source of choices, together with the ends that stages write to. Stages are
// given pointers to these members, so the Run has to outlive them.
struct Run : Dice {
  using Dice::Dice;

  /// Mostly begins in good order, or few events would get past the first check. Goes on after refusals.
  template <typename Stage>
  void feed(Stage&& stage) {
    // Stage is deduced as a reference for a named filter and as a plain type for a temporary. The
    // reference has to be taken off, since `is_base_of` is false for reference types.
    constexpr bool IS_NC = std::is_base_of_v<NCStream, std::remove_reference_t<Stage>>;
    // Events go through the interface, not the concrete type. DroppingFeeds makes its overrides
    // private and hides the other overloads of the same names, and neither matters to a virtual
    // call through the base reference.
    std::conditional_t<IS_NC, NCStream, ToolpathStream>& stream = stage;
    // 224 of the 256 values of a byte, seven in eight, give an orderly start.
    const bool orderly = byte() < 224;
    if (orderly) {
      // This call has no attempt of its own: an exception from it leaves `feed` for the attempt
      // around the whole stage, and no further event is sent.
      stream.onOpen();
      if constexpr (IS_NC) {
        attempt([&] { startAnySection(*this, stream); });
      }
    }
    // Each event has its own attempt, so one that throws does not keep the next from being sent.
    // The loop ends only when the input is used up, so `sendAnyEvent` has to consume some of it
    // each time.
    while (!isSpent()) {
      attempt([&] { sendAnyEvent(*this, stream); });
    }
    // The section end and the close are sent whether or not a section is open, so a stage must
    // bear them out of place too. With separate attempts, a throw from the first does not prevent
    // the second.
    if constexpr (IS_NC) {
      attempt([&] { stream.onSectionEnd(); });
    }
    attempt([&] { stream.onClose(); });
  }

  Sink sink;
  ToolpathSink pathSink;
  MemoryOutputStream bytes;
};

// Each value is drawn from the input in turn, so the order of these calls is part of the meaning
// of an input. Moving a call or adding one in between makes kept inputs set up a different filter.
void setUpFitting(Run& run, CommonOptimizationFilter& filter) {
  filter.setMaximumError(run.number());
  filter.setMaximumLinearError(run.number());
  filter.setLookAhead(run.code(40));
  filter.setApplyLinearFilter(run.flag());
  filter.setApplyFullArcFitting(run.flag());
  filter.setCreateExactArcs(run.flag());
  filter.setCreateArbitraryArcs(run.flag());
  filter.setPreserveArcs(run.flag());
  filter.setPreserveFullCircles(run.flag());
  filter.setPreserve5D(run.flag());
  // These limits are set only on a flag, so the filter is also run with its own defaults for them.
  if (run.flag()) {
    filter.setMaximumSweep(run.number());
    filter.setMinimumChordLength(run.number());
    filter.setMaximumRadius(run.number());
  }
}

void programTable(Run& run) {
  NCTable table;
  table.setTolerance(run.number());
  table.setAllowBigArcs(run.flag());
  table.setDiscardEmptySections(run.flag());
  table.setMapWorkOrigin(run.flag());
  // Both ids are drawn before `feed`, which goes on until the input is spent and leaves nothing to
  // choose from. They are checked neither against each other nor against the number of records, so
  // the range may be reversed or reach past the end.
  const unsigned first = run.code(20);
  const unsigned last = run.code(60);
  run.feed(table);
  // The loop goes one id too far on purpose of coverage: with 5 records it asks for 0 to 5, and an
  // empty table is still asked for id 0.
  for (unsigned id = 0; id <= table.getNumberOfRecords(); ++id) {
    table.getSpatialState(id);
    table.getTime(id);
    table.getFloatParameter(id);
    table.getSectionByRecord(id);
  }
  table.findLastPosition(first, last);
  // This export and the reordering below share one sink and so one budget: if 1500 moves arrive
  // here, the reordering gets 499 more accepted before a refusal.
  table.exportTo(&run.sink, first, last, nullptr);
  table.reorderByTools(&run.sink, 0, 200000, nullptr);
}

void toolpathTable(Run& run) {
  DroppingFeeds<ToolpathTable> table;
  run.feed(table);
  // Only ids of stored records are asked for here, so an empty table skips the loop.
  for (std::size_t id = 0; id < table.getNumberOfRecords(); ++id) {
    table.getSpatialState(id);
    table.getLength2(id);
    table.getParameter(id);
  }
  table.exportTo(&run.pathSink);
}

/// Tools arrive in events too, and every stage that gets one may ask it these things.
void toolQueries(Run& run) {
  NCTool tool = anyTool(run);
  // The queries below meet both tools as they were drawn and normalised ones.
  if (run.flag()) {
    tool.normalize();
  }
  tool.convertToUnit(NCUnit::UNIT_INCHES);
  if (tool.isTurning()) {
    tool.updateTurningProfilesForPostProcessor(run.flag());
  }
  tool.getBoundingBox(run.code<ToolGeometry::ToolSegment>(5));
  tool.getZRadius(run.number());
  tool.getShadowShoulderRadius();
}

void fiveAxisMapping(Run& run) {
  ConfigurableNCTransform5D::Configuration configuration;
  configuration.pivot = run.flag();
  // The values in braces are evaluated from left to right, so an input always describes the same
  // axis. The two axes are drawn independently and may come out parallel.
  for (auto* axis : {&configuration.axisU, &configuration.axisV}) {
    *axis = {run.flag(), run.flag(), run.direction(), run.position(), run.code(3)};
  }
  NCMap5D filter(&run.sink);
  filter.setMachineConfiguration5D(ConfigurableNCTransform5D(configuration));
  filter.setChooseClosestAngle(run.flag());
  run.feed(filter);
}

void mapping(Run& run) {
  NCMappingStream filter(&run.sink);
  filter.setScale(run.number());
  filter.setTolerance(run.number());
  filter.setRapidFilteringPolicy(run.code<NCMapRapidMoves::FilteringPolicy>(7));
  filter.setPreserveArcs(run.flag());
  filter.setFilterArcXY(run.flag());
  filter.setAllowArbitraryArcs(run.flag());
  filter.setArcRadiusRange({run.number(), run.number()});
  // Without the flag the filter keeps the tool axis it starts with, so that case is run too.
  if (run.flag()) {
    filter.setToolAxis(run.direction());
  }
  run.feed(filter);
}

/// What a writer puts first: the bytes of `onOpen`, which `onClose` flushes.
template <typename Writer>
std::string writtenHeader() {
  // The header cannot be read off after `onOpen` alone, as it may still be buffered. So one writer
  // opens and closes, another only closes, and the difference in length is the header: 20 bytes
  // against 4 leave the first 16. This needs a close that writes the same number of bytes in both.
  MemoryOutputStream opened;
  MemoryOutputStream closed;
  Writer opening(&opened);
  Writer closing(&closed);
  opening.onOpen();
  opening.onClose();
  closing.onClose();
  return opened.getBytes().substr(0, opened.getBytes().size() - closed.getBytes().size());
}

/// Watches what decides whether the file must read back: the header first and only once, and no section left open.
template <typename Writer>
class WatchedWriter : public Writer {
 public:
  using Writer::Writer;

  bool onOpen() override {
    // The state is noted before the base class is called, so an open that the writer refuses or
    // throws on counts as well.
    ++m_opened;
    m_inSection = false;
    return Writer::onOpen();
  }
  bool onSection() override {
    m_inSection = true;
    return Writer::onSection();
  }
  bool onSectionEnd() override {
    m_inSection = false;
    return Writer::onSectionEnd();
  }

  bool isWholeProgram(std::string_view file) const {
    // A second open rules the file out, and so do bytes written before the open, since the file
    // then does not begin with the header. Such files are not required to read back.
    return m_opened == 1 && !m_inSection && file.starts_with(writtenHeader<Writer>());
  }

 private:
  int m_opened = 0;
  bool m_inSection = false;
};

/// What a writer takes with true of a whole program, its reader takes with true: it writes no value that the reader
/// refuses.
template <typename Writer, typename Reader>
void roundTrip(Run& run) {
  WatchedWriter<Writer> writer(&run.bytes);
  run.feed(writer);
  // Without a budget: the writer may rightly make a curve many lines.
  NCStreamDefaultImpl sink;
  // Read it as: if the program is whole, the reader must accept it. The `||` stops at the first
  // true operand, so other files are not read at all.
  require(!writer.isWholeProgram(run.bytes.getBytes()) || importBytes<Reader>(run.bytes.getBytes(), sink));
}

/// The same for a toolpath, which the reader takes up to its first close, and whose every open starts afresh.
void rawToolpathRoundTrip(Run& run) {
  CompactRawToolpathWriter writer(&run.bytes);
  run.feed(writer);
  // The writer makes no more moves than it is given, which are fewer than the sink's budget.
  ToolpathSink sink;
  MemoryInputStream input(run.bytes.getBytes());
  // Opens are not counted here, unlike in `roundTrip`; the file only has to begin with the header.
  const bool whole = run.bytes.getBytes().starts_with(writtenHeader<CompactRawToolpathWriter>());
  require(!whole || CompactRawToolpathReader(&sink).import(&input));
}

using Stage = void (*)(Run&);

/// Kept inputs name their stage by its place here, so new ones go at the end.
constexpr Stage STAGES[] = {
    programTable,
    toolpathTable,
    toolQueries,
    [](Run& r) { r.feed(XMLNCWriter(&r.bytes)); },
    [](Run& r) { r.feed(CompactNCIWriter(&r.bytes)); },
    [](Run& r) { r.feed(CutterLocationDataWriter(&r.bytes)); },
    [](Run& r) { r.feed(CompactRawToolpathWriter(&r.bytes)); },
    [](Run& r) { r.feed(NCAnalyze()); },
    [](Run& r) { r.feed(NCBoundingBox()); },
    [](Run& r) { r.feed(PreviousPositionNCStream(&r.sink)); },
    [](Run& r) { r.feed(NCExpansionStream(&r.sink)); },
    [](Run& r) { r.feed(EmberCycleExpansionFilter(&r.sink)); },
    [](Run& r) { r.feed(NCCompensationStream(&r.sink)); },
    [](Run& r) {
      NCRadiusCompensationStream filter(&r.sink);
      filter.setLookAhead(r.code(20));
      r.feed(filter);
    },
    [](Run& r) {
      NCOptimizationFilter filter(&r.sink);
      setUpFitting(r, filter);
      r.feed(filter);
    },
    [](Run& r) {
      // The chain is joined from its end: the validator passes events to `debug`, which passes
      // them to the sink. All three must be connected before the first event is fed.
      DebugNCStream debug;
      debug.setNCStream(&r.sink);
      NCValidateStream validator;
      validator.setNCStream(&debug);
      validator.setUseLog(true);
      validator.setContinueOnError(r.flag());
      r.feed(validator);
    },
    [](Run& r) {
      std::ostringstream text;
      r.feed(TextNCStream(&text));
    },
    [](Run& r) { r.feed(NCStreamToToolpathStreamBinder(&r.pathSink)); },
    [](Run& r) {
      ToolpathToNCStreamBinder binder(&r.sink);
      binder.setForceHighFeedrate(r.flag());
      binder.setOutputMovementType(r.flag());
      binder.setLinearizationTolerance(r.number());
      r.feed(binder);
    },
    [](Run& r) {
      ToolpathAxisSubstitution filter(&r.pathSink);
      filter.setAxisSubstitution(r.number());
      filter.setTolerance(r.number());
      filter.setGenerateMultiAxis(r.flag());
      r.feed(filter);
    },
    [](Run& r) { r.feed(DroppingFeeds<ToolpathBoundingBox>()); },
    [](Run& r) { r.feed(ToolpathMillingParameterFilter(&r.pathSink)); },
    [](Run& r) {
      r.feed(ToolpathReplaceMoveFilter(&r.pathSink, NCStream::MOVEMENT_RAPID, NCStream::MOVEMENT_HIGH_FEED));
    },
    [](Run& r) {
      ToolpathStreamFeedOptimization filter(&r.pathSink);
      filter.setResolution(r.number());
      filter.setMaximumAngularChange(r.number());
      filter.setMinimumRadius(r.number());
      filter.setSlowdownDistance(r.number());
      filter.setOnlyInner(r.flag());
      filter.setUseExactStop(r.flag());
      r.feed(filter);
    },
    [](Run& r) {
      ToolpathStreamOptimizationFilter filter(&r.pathSink);
      setUpFitting(r, filter);
      filter.setPreserveLinking(r.flag());
      r.feed(filter);
    },
    [](Run& r) { r.feed(ToolpathStreamRadiusCompensationParams(&r.pathSink)); },
    [](Run& r) { r.feed(ToolpathStreamSelectionFilter(&r.pathSink)); },
    [](Run& r) {
      // Braces instead of parentheses matter here: they fix the evaluation from left to right. As
      // ordinary function arguments the two transforms and two flags could be drawn in any order,
      // and the same input would mean different things with different compilers.
      r.feed(ToolpathStreamTransformationFilter{&r.pathSink, r.transform(), r.transform(), r.flag(), r.flag()});
    },
    [](Run& r) {
      ToolpathStreamValidator validator(&r.pathSink);
      validator.setUseLog(true);
      r.feed(validator);
    },
    fiveAxisMapping,
    mapping,
    [](Run& r) {
      AnyTransformNCStream filter(&r.sink);
      filter.setTransform(r.transform());
      filter.setAxialOffset(r.number());
      if (r.flag()) {
        filter.setDesiredOrientation(r.plane());
      }
      r.feed(filter);
    },
    [](Run& r) {
      MirrorTransformNCStream filter(&r.sink);
      filter.setPlane({1, 2, 3}, r.direction());
      r.feed(filter);
    },
    [](Run& r) {
      TransformNCStream filter(&r.sink);
      filter.setTransform(r.transform());
      r.feed(filter);
    },
    [](Run& r) {
      NCAxisSubstitution filter(&r.sink);
      filter.setTolerance(r.number());
      filter.setPreserveContext(r.flag());
      filter.setPreserveOrigin(r.flag());
      filter.setGenerateMultiAxis(r.flag());
      r.feed(filter);
    },
    [](Run& r) {
      NCLinearize filter(&r.sink);
      filter.setTolerance(r.number());
      r.feed(filter);
    },
    [](Run& r) {
      NCMapOrigin filter(&r.sink);
      filter.setMapToWCS(r.flag());
      filter.setMapToTop(r.flag());
      filter.setMapOrigin(r.flag());
      r.feed(filter);
    },
    [](Run& r) { r.feed(NCNormalize(&r.sink)); },
    [](Run& r) { r.feed(NCMerge(&r.sink)); },
    [](Run& r) { r.feed(NCABCInputRange(&r.sink)); },
    [](Run& r) { r.feed(RemoveDuplicateRapidsNCStream(&r.sink)); },
    [](Run& r) { r.feed(InsertMachineAxisValuesNCStream(&r.sink)); },
    [](Run& r) {
      // In braces for the same reason, as four flags are drawn in one expression.
      r.feed(FilterNCStreamByCategories{&r.sink, r.flag(), r.flag(), r.flag(), r.flag()});
    },
    [](Run& r) { r.feed(FilterNCStreamByRemovingMotion(&r.sink)); },
    [](Run& r) { r.feed(FilterNCStreamByRemovingNamedParams(&r.sink, {"kind"})); },
    [](Run& r) { r.feed(FilterNCStreamToOnlyNamedParams(&r.sink, {"depth"})); },
    roundTrip<CompactNCIWriter, CompactNCIReader>,
    roundTrip<CutterLocationDataWriter, CutterLocationDataReader>,
    rawToolpathRoundTrip,
};

}  // namespace
}  // namespace Tarn::Fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Tarn::Fuzz;
  Run run({data, size});
  // The stages beyond the last are left free, so that adding one changes no kept input.
  if (const unsigned stage = run.below(64); stage < std::size(STAGES)) {
    // This attempt takes what a stage throws outside the attempts in `feed`, such as from a
    // setter, a table query or an export. The rest of that stage is then skipped. Draws of 49 to
    // 63 name no stage, and such an input does nothing.
    attempt([&] { STAGES[stage](run); });
  }
  // Refused events and unused stage numbers also end in 0, so libFuzzer may keep such inputs in
  // its corpus.
  return 0;
}
