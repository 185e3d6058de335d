// Programs and toolpaths that a damaged file or a careless host may send, through every stage that filters, measures,
// fits or binds them. A stage may refuse them; no contract check may fire, since the test run fails on any report.

#include <tarn/nc/analysis/NCAnalyze.h>
#include <tarn/nc/analysis/NCBoundingBox.h>
#include <tarn/nc/filters/AnyTransformNCStream.h>
#include <tarn/nc/filters/FilterNCStreamByCategories.h>
#include <tarn/nc/filters/FilterNCStreamByRemovingMotion.h>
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
#include <tarn/nc/optimization/NCOptimizationFilter.h>
#include <tarn/nc/stream/NCStreamDefaultImpl.h>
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
#include <tarn/utils/diagnostics/Exception.h>

#include <gmock/gmock.h>

#include "support/NCRecorder.h"
#include "support/ToolpathRecorder.h"

namespace Tarn::Testing {
namespace {

// The first three are not finite. 1e300 is finite, but its square passes the largest double of
// about 1.8e308, so a length taken through squares becomes infinite although each coordinate
// passes a check for finite numbers.
constexpr double NUMBERS[] = {Math::NOT_A_NUMBER, Math::INFINITE_VALUE, -Math::INFINITE_VALUE, 1e300};
constexpr unsigned DIRECTION = NCStream::FLAG_ABSOLUTE_DIRECTION;

/// A stage may also throw one of the library's own exceptions.
void attempt(const std::function<void()>& action) {
  // Whatever does not derive from Exception leaves this function and fails the test.
  try {
    action();
  } catch (const Exception&) {
  }
}

/// One arc may become many lines. The sinks refuse moves beyond a budget, and the stage must then stop.
constexpr int MOVE_BUDGET = 5000;

// Accepts the first 4999 moves; the 5000th brings the budget to 0 and is refused, and so are the
// later ones, as the count goes on below zero. The budget is not refilled, so a sink serves one
// program.
struct Sink : NCMoveStream<NCStreamDefaultImpl> {
  bool onMove(const NCMove&) override { return --budget > 0; }
  int budget = MOVE_BUDGET;
};

// The overrides besides onMove accept their event, so the budget of moves is what makes these
// overrides refuse.
struct ToolpathSink : ToolpathMoveStream<ToolpathStream> {
  bool onOpen() override { return true; }
  bool onToolpathEntityIndex(const ToolpathEntityIndex&) override { return true; }
  bool onToolChange() override { return true; }
  bool onBreak() override { return true; }
  bool onDwell(double) override { return true; }
  bool onClose() override { return true; }
  bool onMove(const ToolpathMove&) override { return --budget > 0; }
  int budget = MOVE_BUDGET;
};

/// The toolpath table and box leave the moves with a feed to the host.
template <typename Base>
struct DroppingFeeds : Base {
  // These overrides hide the overloads without a feed from a call on the type itself. The programs
  // get the stage as a ToolpathStream&, where the hidden overloads stay reachable, so no using
  // declarations are needed.
  bool onLinearMove(const Vector3D&, double, NCStream::Movement) override { return true; }
  bool onCircularMove(const Vector3D&, const Vector3D&, const Vector3D&, double, NCStream::Movement) override {
    return true;
  }
  bool onLinear5DMove(const Vector3D&, const Vector3D&, double, NCStream::Movement) override { return true; }
};

/// Builds a stage in front of `sink` and sends the program to it.
using NCStage = std::function<void(Sink& sink, const std::function<void(NCStream&)>& program)>;

// Wraps a stage whose constructor takes just the next stream. The stage is built anew in each
// call, so nothing that one hostile program leaves in it reaches the next one. The set-up is
// captured by value, since the returned function outlives the argument.
template <typename Stage>
NCStage make(const std::function<void(Stage&)>& setUp = {}) {
  return [setUp](Sink& sink, const auto& program) {
    Stage stage(&sink);
    // Calling an empty std::function throws std::bad_function_call, so a stage without a set-up
    // must skip this.
    if (setUp) {
      setUp(stage);
    }
    program(stage);
  };
}

// Pairs each NC stage with the name that a failure shows. Stages with further constructor
// arguments, or without a next stream, cannot come from make and have a lambda of their own. A
// stage may be listed twice when its settings choose another way through it.
std::vector<std::pair<std::string, NCStage>> ncStages() {
  return {
      {"AnyTransformNCStream",
       make<AnyTransformNCStream>([](auto& s) { s.setTransform(Matrix4x4(Vector3D(1, 2, 3))); })},
      {"MirrorTransformNCStream", make<MirrorTransformNCStream>([](auto& s) {
         s.setPlane({1, 2, 3}, Vector3D::X);
       })},
      {"TransformNCStream", make<TransformNCStream>()},
      {"NCMap5D", make<NCMap5D>()},
      {"NCAxisSubstitution", make<NCAxisSubstitution>([](auto& s) { s.setTolerance(0.01); })},
      {"NCAxisSubstitution 5D",
       make<NCAxisSubstitution>([](auto& s) { s.setTolerance(0.01), s.setGenerateMultiAxis(true); })},
      {"NCMapOrigin", make<NCMapOrigin>([](auto& s) { s.setMapToTop(true), s.setMapOrigin(true); })},
      {"NCMappingStream", make<NCMappingStream>([](auto& s) { s.setTolerance(0.01), s.setScale(2); })},
      {"NCMappingStream arcs", make<NCMappingStream>([](auto& s) { s.setAllowArbitraryArcs(true); })},
      {"NCNormalize", make<NCNormalize>()},
      {"NCLinearize", make<NCLinearize>([](auto& s) { s.setTolerance(0.01); })},
      {"NCMerge", make<NCMerge>()},
      {"NCABCInputRange", make<NCABCInputRange>()},
      {"RemoveDuplicateRapidsNCStream", make<RemoveDuplicateRapidsNCStream>()},
      {"InsertMachineAxisValuesNCStream", make<InsertMachineAxisValuesNCStream>()},
      {"FilterNCStreamByRemovingMotion", make<FilterNCStreamByRemovingMotion>()},
      {"NCOptimizationFilter", make<NCOptimizationFilter>([](auto& s) { s.setMaximumError(0.01); })},
      {"FilterNCStreamByCategories",
       [](Sink& sink, const auto& program) {
         FilterNCStreamByCategories stage{&sink, true, false, true, false};
         program(stage);
       }},
      {"NCAnalyze",
       [](Sink&, const auto& program) {
         // Built without a next stream, so the sink stays unused and its budget does not limit the
         // work.
         NCAnalyze stage;
         program(stage);
       }},
      {"NCBoundingBox",
       [](Sink&, const auto& program) {
         NCBoundingBox stage;
         program(stage);
       }},
      {"NCStreamToToolpathStreamBinder",
       [](Sink&, const auto& program) {
         // The binder writes toolpath events, so it needs the other type of sink, with a budget of
         // its own. The sink is declared before the stage so that it outlives the stage that was
         // given its address.
         ToolpathSink sink;
         NCStreamToToolpathStreamBinder stage(&sink);
         program(stage);
       }},
  };
}

// Turns axis substitution on through the context, which reaches the stages as an event of the
// program and not through a setter.
NCContext onCylinder(double radius) {
  NCContext context;
  context.setAxisSubstitution(true);
  context.setAxisSubstitutionRadius(radius);
  return context;
}

/// Each move of each kind, also with an absolute direction, with each number in turn not finite or huge, and with each
/// vector in turn zero.
std::vector<NCMove> hostileMoves() {
  // Each move that is not skipped gives 118 entries: 2 for the flags, 8 vectors times 13 (3
  // coordinates times 4 numbers, and one zero vector) for 104, and 3 scalars times 4 numbers for
  // 12.
  std::vector<NCMove> moves;
  for (const NCEvent& event : everyEvent()) {
    // Events that are not moves carry nothing to damage here, and NURBS moves are left out of
    // these variants.
    if (!event.move || event.move->kind == NCMove::NURBS) {
      continue;
    }
    const NCMove& move = *event.move;
    moves.push_back(move);
    moves.push_back(move);
    // Adds the flag to those the move already has, so its kind of movement stays the same.
    moves.back().flags |= DIRECTION;
    // Each variant starts from a fresh copy of the good move, so one member at a time is damaged
    // and no bad value hides the effect of another. A member that a kind of move does not send
    // merely repeats the good program.
    for (Vector3D NCMove::*field : {&NCMove::end, &NCMove::center, &NCMove::normal, &NCMove::direction, &NCMove::xAxis,
                                    &NCMove::contactNormal, &NCMove::first, &NCMove::second}) {
      for (std::size_t i = 0; i < 3; ++i) {
        for (const double number : NUMBERS) {
          moves.push_back(move);
          (moves.back().*field)[i] = number;
        }
      }
      moves.push_back(move);
      // As an end or a center this is the origin, an ordinary point; as a normal, direction or
      // axis it has no length and cannot be normalized.
      moves.back().*field = Vector3D();
    }
    // The scalars get the four bad numbers but no zero.
    for (double NCMove::*field : {&NCMove::sweep, &NCMove::feedrate, &NCMove::extrusion}) {
      for (const double number : NUMBERS) {
        moves.push_back(move);
        moves.back().*field = number;
      }
    }
  }
  return moves;
}

/// A section that runs `body` between two good moves, in one of a few contexts.
void section(NCStream& stream, const NCContext& context, const std::function<void(NCStream&)>& body) {
  // The answers of the stream are ignored on purpose of the loop above it: a stage that has
  // refused an event still gets the rest of the program, as from a host that does not check.
  stream.onOpen();
  stream.onContext(context);
  stream.onTool(NCTool());
  stream.onSection();
  // Gives the body a known start point, so that what goes wrong comes from the hostile move and
  // not from a missing position.
  stream.onRapid({1, 2, 30}, 0);
  body(stream);
  // Brings the tool back to a finite point wherever the body left it. The arc then fits: its start
  // (5, 5) and its end (10, 0) both lie 5 from the center (5, 0), which makes three quarters of a
  // turn counterclockwise.
  stream.onLinear({5, 5, 30}, 100, 0);
  stream.onCCWArc({5, 0, 30}, {10, 0, 30}, Vector3D::Z, 100, 0);
  stream.onSectionEnd();
  stream.onClose();
}

/// Events out of their order, with nothing wrong in their numbers.
const std::vector<std::function<void(NCStream&)>> OUT_OF_ORDER = {
    [](NCStream& s) {  // moves before any open or section
      // An arc needs a start point to have a radius and a sweep, and no earlier event has given
      // one.
      s.onCCWArc({}, Vector3D::X, Vector3D::Z, 100, 0);
      s.onLinear5D(Vector3D::X, Vector3D::Z, 100, DIRECTION);
      s.onSectionEnd();
      s.onClose();
    },
    [](NCStream& s) {  // a section that opens with an arc, and a group that is never ended
      // Both brackets are opened twice, with no end in between.
      s.onOpen(), s.onOpen(), s.onSection(), s.onSection();
      // The first move of the section is an arc, so its start has not been set by any move of this
      // program.
      s.onCWArc({}, Vector3D::X, Vector3D::Z, 100, 0);
      s.onGroup("g");
      s.onLinear(Vector3D::Y, 100, 0);
      s.onSectionEnd();
      s.onSection();
      // Group "g" began in the section before and is ended here, across the section border; the
      // second end has no group left to close.
      s.onGroupEnd(), s.onGroupEnd();
      // Still open when the program closes, and the second close then meets a stream that is
      // already closed.
      s.onGroup("h");
      s.onClose();
      s.onClose();
    },
};

// Runs each stage with each hostile move in each context, then with the misordered programs. Apart
// from attempt there is nothing to assert: the output may be anything, and what counts is that no
// contract check reports and no foreign exception gets out.
TEST(HostilePrograms, PassEveryNCStageWithoutAContractCheck) {
  const std::vector<NCMove> moves = hostileMoves();
  const NCContext contexts[] = {NCContext(), onCylinder(10), onCylinder(0.5)};
  for (const auto& [name, stage] : ncStages()) {
    // Names the stage in a failure message; the context and the move are not part of it.
    SCOPED_TRACE(name);
    for (const NCContext& context : contexts) {
      for (const NCMove& move : moves) {
        // A new sink for each move restores the full budget; a shared one would run out and make
        // later stages stop before they reach their hostile move.
        Sink sink;
        attempt([&] {
          // The hostile move is turned back into an event call by sendTo, on the same stream that
          // section is feeding.
          stage(sink, [&](NCStream& s) { section(s, context, [&](NCStream& body) { move.sendTo(body); }); });
        });
      }
    }
    // These programs send no context, so they run once for each stage, outside the loop over
    // contexts.
    for (const auto& program : OUT_OF_ORDER) {
      Sink sink;
      attempt([&] { stage(sink, program); });
    }
  }
}

using ToolpathStage = std::function<void(ToolpathSink& sink, const std::function<void(ToolpathStream&)>& path)>;

// Does for toolpath stages what make does for NC stages: a new stage in each call, set up if a
// set-up was given, in front of the sink.
template <typename Stage>
ToolpathStage makeToolpath(const std::function<void(Stage&)>& setUp = {}) {
  return [setUp](ToolpathSink& sink, const auto& path) {
    Stage stage(&sink);
    if (setUp) {
      setUp(stage);
    }
    path(stage);
  };
}

// Toolpath counterpart of ncStages, again with lambdas for the stages that need other arguments or
// end the chain themselves.
std::vector<std::pair<std::string, ToolpathStage>> toolpathStages() {
  using Validator = ToolpathStreamValidator;
  return {
      {"ToolpathAxisSubstitution",
       makeToolpath<ToolpathAxisSubstitution>([](auto& s) { s.setAxisSubstitution(10), s.setTolerance(0.01); })},
      {"ToolpathAxisSubstitution 5D", makeToolpath<ToolpathAxisSubstitution>([](auto& s) {
         // 10 and 0.5 are also the radii of the contexts in the NC test; here they are set on the
         // stage itself.
         s.setAxisSubstitution(0.5), s.setTolerance(0.01), s.setGenerateMultiAxis(true);
       })},
      {"ToolpathMillingParameterFilter", makeToolpath<ToolpathMillingParameterFilter>()},
      {"ToolpathStreamRadiusCompensationParams", makeToolpath<ToolpathStreamRadiusCompensationParams>()},
      {"ToolpathStreamSelectionFilter", makeToolpath<ToolpathStreamSelectionFilter>()},
      {"ToolpathStreamFeedOptimization", makeToolpath<ToolpathStreamFeedOptimization>([](auto& s) {
         s.setResolution(0.01), s.setMaximumAngularChange(0.5), s.setMinimumRadius(1), s.setSlowdownDistance(2);
       })},
      {"ToolpathStreamOptimizationFilter", makeToolpath<ToolpathStreamOptimizationFilter>([](auto& s) {
         s.setMaximumError(0.01), s.setMaximumSweep(Math::PI / 4);
       })},
      {"ToolpathStreamValidator", makeToolpath<Validator>([](auto& s) { s.setUseLog(true); })},
      {"ToolpathReplaceMoveFilter",
       [](ToolpathSink& sink, const auto& path) {
         ToolpathReplaceMoveFilter stage(&sink, NCStream::MOVEMENT_RAPID, NCStream::MOVEMENT_HIGH_FEED);
         path(stage);
       }},
      {"ToolpathStreamTransformationFilter",
       [](ToolpathSink& sink, const auto& path) {
         ToolpathStreamTransformationFilter stage{&sink, Matrix4x4(Vector3D(1, 2, 3)), Matrix4x4(), true, true};
         path(stage);
       }},
      {"ToolpathTable",
       [](ToolpathSink&, const auto& path) {
         // The table takes no next stream and stores what it gets, so the sink is unused; the
         // wrapper supplies the overloads with a feed.
         DroppingFeeds<ToolpathTable> stage;
         path(stage);
       }},
      {"ToolpathBoundingBox",
       [](ToolpathSink&, const auto& path) {
         DroppingFeeds<ToolpathBoundingBox> stage;
         path(stage);
       }},
      {"ToolpathToNCStreamBinder",
       [](ToolpathSink&, const auto& path) {
         // The way back to NC, with an NC sink that has its own budget and outlives the binder.
         Sink sink;
         ToolpathToNCStreamBinder stage(&sink);
         stage.setLinearizationTolerance(0.01);
         path(stage);
       }},
  };
}

std::vector<ToolpathMove> hostileToolpathMoves() {
  // A move without a feed gives 83 entries: itself, 6 vectors times 13 for 78, and 4 extrusions.
  // One with a feed gives 4 more, so 87.
  std::vector<ToolpathMove> moves;
  for (const ToolpathEvent& event : everyToolpathEvent()) {
    if (!event.move) {
      continue;
    }
    const ToolpathMove& move = *event.move;
    moves.push_back(move);
    for (Vector3D ToolpathMove::*field :
         {&ToolpathMove::end, &ToolpathMove::center, &ToolpathMove::normal, &ToolpathMove::direction,
          &ToolpathMove::xAxis, &ToolpathMove::contactNormal}) {
      for (std::size_t i = 0; i < 3; ++i) {
        for (const double number : NUMBERS) {
          moves.push_back(move);
          (moves.back().*field)[i] = number;
        }
      }
      moves.push_back(move);
      moves.back().*field = Vector3D();
    }
    for (const double number : NUMBERS) {
      moves.push_back(move);
      moves.back().extrusion = number;
      // The feed is optional here. Writing a number into an empty one would give the move a feed,
      // and so make it a different move from the one under test.
      if (move.feedrate) {
        moves.push_back(move);
        moves.back().feedrate = number;
      }
    }
  }
  return moves;
}

const std::vector<std::function<void(ToolpathStream&)>> TOOLPATHS_OUT_OF_ORDER = {
    [](ToolpathStream& s) {  // before any open, then closed twice
      // No position is known yet, so the start of this arc is undefined by the path.
      s.onCircularMove({}, Vector3D::X, Vector3D::Z, NCStream::MOVEMENT_CUTTING);
      s.onLinearMove(Vector3D::Y, NCStream::MOVEMENT_CUTTING);
      s.onToolAxis(Vector3D::Z);
      s.onContactNormal(Vector3D::X);
      s.onClose(), s.onClose();
    },
    [](ToolpathStream& s) {  // opened twice, opening with an arc, a group that is never ended
      s.onOpen(), s.onOpen();
      s.onCircularMove({}, Vector3D::X, Vector3D::Z, NCStream::MOVEMENT_CUTTING);
      s.onToolAxis(Vector3D::Z);
      s.onContactNormal(Vector3D::X);
      // The second group opens inside the first, and neither is ended before the path closes.
      s.onGroup("g"), s.onGroup("h");
      s.onLinearMove(Vector3D::Y, NCStream::MOVEMENT_CUTTING);
      s.onClose(), s.onClose();
    },
    [](ToolpathStream& s) {  // arcs without a feed that are not finite
      s.onOpen();
      s.onLinearMove(Vector3D::X, NCStream::MOVEMENT_CUTTING);
      // Each round damages one argument at a time: the center, the end and the normal of an arc,
      // then the end of a line.
      for (const double number : NUMBERS) {
        s.onCircularMove({number, 0, 0}, Vector3D::Y, Vector3D::Z, NCStream::MOVEMENT_CUTTING);
        s.onCircularMove({}, {0, number, 0}, Vector3D::Z, NCStream::MOVEMENT_CUTTING);
        s.onCircularMove({}, Vector3D::X, {0, 0, number}, NCStream::MOVEMENT_CUTTING);
        s.onLinearMove({number, 0, 0}, NCStream::MOVEMENT_CUTTING);
        // The arguments of this arc are good, but the line before it ended at the bad number, so
        // here the start point is what damages the arc.
        s.onCircularMove({}, Vector3D::Y, Vector3D::Z, NCStream::MOVEMENT_CUTTING);
      }
      s.onClose();
    },
    [](ToolpathStream& s) {  // extruding arcs whose extrusion stays or falls
      s.onOpen();
      // Sets the extrusion to 5 at (10, 0, 0), the start of the arcs, which all have radius 10
      // about the origin. The first arc keeps 5, the second falls to 2, and the last goes to minus
      // infinity, so none of them has a positive difference to spread along its length.
      s.onLinearExtrude({10, 0, 0}, 100, 5);
      s.onCircularExtrude({}, {-10, 0, 0}, Vector3D::Z, 100, 5);
      s.onCircularExtrude({}, {10, 0, 0}, Vector3D::Z, 100, 2);
      s.onCircularExtrude({}, {0, 10, 0}, Vector3D::Z, 100, -Math::INFINITE_VALUE);
      s.onClose();
    },
};

// The same plan as for the NC stages, without contexts: each stage gets each hostile move between
// good ones, then the misordered paths.
TEST(HostilePrograms, PassEveryToolpathStageWithoutAContractCheck) {
  const std::vector<ToolpathMove> moves = hostileToolpathMoves();
  for (const auto& [name, stage] : toolpathStages()) {
    SCOPED_TRACE(name);
    for (const ToolpathMove& move : moves) {
      ToolpathSink sink;
      attempt([&] {
        stage(sink, [&](ToolpathStream& s) {
          s.onOpen();
          // The position, tool axis and contact normal are set first, so a stage that keeps them
          // has good values when the hostile move arrives.
          s.onLinearMove({1, 2, 30}, NCStream::MOVEMENT_RAPID);
          s.onToolAxis(Vector3D::Z);
          s.onContactNormal(Vector3D::X);
          move.sendTo(s);
          // Returns to a finite point 5 away from the center of the arc that follows, so that this
          // arc is good whatever the hostile move was.
          s.onLinearMove({5, 5, 30}, 100, NCStream::MOVEMENT_CUTTING);
          s.onCircularMove({5, 0, 30}, {10, 0, 30}, Vector3D::Z, NCStream::MOVEMENT_CUTTING);
          s.onClose();
        });
      });
    }
    for (const auto& path : TOOLPATHS_OUT_OF_ORDER) {
      ToolpathSink sink;
      attempt([&] { stage(sink, path); });
    }
  }
}

}  // namespace
}  // namespace Tarn::Testing
