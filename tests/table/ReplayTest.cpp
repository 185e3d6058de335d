/*
 * Checks that a table exported to another stream sends back what it was given, apart from the
 * changes spelled out here. RandomProgram feeds the same random events to a table and a recorder,
 * rewriting moves for the recorder into the form the replay should have, and keeps the tool's
 * state for each record. The first tests compare exports and states with those notes; the later
 * ones try refusals, progress, curves, ranges and malformed records on tables of their own.
 */
#include <tarn/nc/stream/NCStreamDefaultImpl.h>

#include "Tables.h"

namespace Tarn::Testing {
namespace {

using T = NCTable;
using testing::Pair;

/// Sends random sections to a table, and notes on the side what a replay must send and where each record leaves the
/// tool.
class RandomProgram {
 public:
  NCTable table;
  NCRecorder expected;
  /// By record id; empty before the first move of a section.
  std::vector<std::optional<T::SpatialState>> states;

  explicit RandomProgram(std::uint64_t seed) : m_random(seed) {
    table.onOpen();
    expected.onOpen();
    // The table gets its stock last, yet the replay has it right after onOpen. Corners are sorted
    // per axis: x comes as 4 and -1 and returns as -1 to 4. The second stock changes nothing.
    expected.onStock({-1, -2, -3}, {4, 5, 6});
    for (unsigned number = 1; number <= 3; ++number) {
      addOtherEvent();
      addSection(number);
    }
    table.onStock({4, -2, 6}, {-1, 5, -3});
    table.onStock({}, {9, 9, 9});
    EXPECT_TRUE(table.onClose());
    expected.onClose();
  }

 private:
  // Each call must go with exactly one new record in the table, or states no longer lines up with
  // the record ids.
  void beginRecord() {
    const unsigned line = m_random.below(1000);
    table.onLineNumber(line);
    expected.onLineNumber(line);
    states.push_back(m_state);
  }

  // The callable runs once for each stream, so random choices are made before it is built; drawn
  // inside, they would differ.
  template <typename Send>
  void add(Send send) {
    beginRecord();
    EXPECT_TRUE(send(table));
    send(expected);
  }

  void addSection(unsigned number) {
    NCContext context;
    context.setOrigin(m_random.position());
    NCTool tool;
    tool.setNumber(number);
    const bool multiAxis = m_random.chance(0.5);
    m_state.reset();
    // All of this makes one record. The recorder alone is given the parameter, because the table
    // isn't told it but must send it in the replay.
    add([&](NCStream& s) {
      return s.onContext(context) && s.onTool(tool) &&
             (&s == &table || s.onParameter(TARN_PRIMARY_ROOT "nc/parameter/content-multiaxis", int{multiAxis})) &&
             s.onSection();
    });
    m_fiveAxis = false;
    m_plainAxis = Vector3D::Z;
    // Has to follow the section's record directly: the spatial test reads states[id + 1] for a
    // section, and circular moves need m_state filled.
    addMove(NCMove::RAPID);
    for (int i = 0; i < 30; ++i) {
      const auto kind = static_cast<NCMove::Kind>(m_random.below(NCMove::NURBS));
      const bool inGroup = m_random.chance(0.2);
      if (inGroup) {
        add([](NCStream& s) { return s.onGroup("cycle"); });
      }
      addOtherEvent();
      // Five-axis moves are kept out of sections noted as not multi-axis, and step 20 forces one
      // into the others, so the expected parameter holds whatever is drawn.
      if (multiAxis || !NCMove{.kind = kind}.isFiveAxis()) {
        addMove(multiAxis && i == 20 ? NCMove::LINEAR_5D : kind);
      }
      if (inGroup) {
        add([](NCStream& s) { return s.onGroupEnd(); });
      }
    }
    add([](NCStream& s) { return s.onSectionEnd(); });
  }

  void addOtherEvent() {
    // The places, among NCStream's events, of those that are stored as they come.
    constexpr std::size_t PLAIN[] = {0, 1, 2, 3, 4, 6, 7, 8, 12, 14, 15, 16, 17, 28, 47, 49, 50, 51};
    // The numbers are places in everyEvent(), so an event inserted there shifts the later ones.
    add(everyEvent()[PLAIN[m_random.below(std::size(PLAIN))]].sendTo);
  }

  void addMove(NCMove::Kind kind) {
    constexpr Vector3D AXES[] = {Vector3D::X, -Vector3D::Y, Vector3D::Z};
    const auto axis = [&] { return AXES[m_random.below(3)]; };
    // Braced initialisers are evaluated left to right, so the draws come in a fixed order for a
    // seed.
    NCMove move{kind,
                m_random.position(),
                m_random.position(),
                m_random.direction(),
                axis(),
                axis(),
                axis(),
                m_random.position(),
                m_random.position(),
                m_random.real(-6, 6),
                m_random.real(1, 1000),
                m_random.real(0, 5),
                m_random.below(0xFFFFFFFF)};
    // Arcs near a full turn, about 6.283, are left out unless the kind is a circle. The opening
    // rapid isn't circular, so the empty m_state isn't read for it.
    if (move.isCircular() && move.getHelix(m_state->position).getSweep() > 6.2 && kind != NCMove::CW_CIRCLE &&
        kind != NCMove::CCW_CIRCLE) {
      return;
    }
    const NCMove replayed = getReplayed(move);
    // The state is updated before beginRecord() notes it, since states holds where the move leaves
    // the tool.
    m_state = {move.end, replayed.isFiveAxis() ? replayed.direction : m_state ? m_state->direction : Vector3D::Z};
    beginRecord();
    // The table alone gets the direction at four times its length, so it has to restore the length
    // by itself.
    move.direction *= 4;
    EXPECT_TRUE(move.sendTo(table));
    replayed.sendTo(expected);
  }

  // Gives the move as the replay sends it. After a five-axis move along d, a plain rapid returns
  // as RAPID_5D along d; after a LINEAR_EXTRUDE it returns along Z. A CIRCULAR of sweep -2 returns
  // as CW_ARC, one of 0 or 2 as CCW_ARC.
  NCMove getReplayed(NCMove move) {
    move.flags &= 0x0FFFFFFF;
    if (move.isFiveAxis()) {
      m_fiveAxis = true;
      m_plainAxis = move.direction;
    } else if (move.kind == NCMove::LINEAR_EXTRUDE) {
      m_plainAxis = Vector3D::Z;
    } else if (m_fiveAxis && (move.kind == NCMove::RAPID || move.kind == NCMove::LINEAR)) {
      move.kind = move.isRapid() ? NCMove::RAPID_5D : NCMove::LINEAR_5D;
      move.direction = m_plainAxis;
    } else if (move.kind == NCMove::CIRCULAR) {
      move.kind = move.sweep < 0 ? NCMove::CW_ARC : NCMove::CCW_ARC;
    } else if (move.kind == NCMove::CIRCULAR_EXTRUDE) {
      move.kind = move.sweep < 0 ? NCMove::CW_ARC_EXTRUDE : NCMove::CCW_ARC_EXTRUDE;
    }
    return move;
  }

  Random m_random;
  std::optional<T::SpatialState> m_state;
  bool m_fiveAxis = false;
  Vector3D m_plainAxis;
};

TEST(TableReplay, RandomProgramsComeBackAsDocumented) {
  for (int seed = 0; seed < 20; ++seed) {
    const RandomProgram program(seed);
    const NCRecorder actual = exported(program.table);
    ASSERT_EQ(actual.events.size(), program.expected.events.size()) << seed;
    for (std::size_t i = 0; i < actual.events.size(); ++i) {
      ASSERT_EQ(actual.events[i], program.expected.events[i]) << seed;
    }
  }
}

TEST(TableReplay, ATableThatRecordsAReplayReplaysTheSame) {
  for (int seed = 0; seed < 5; ++seed) {
    const RandomProgram program(seed);
    const NCRecorder first = exported(program.table);
    NCTable copy;
    ASSERT_TRUE(program.table.exportTo(&copy, nullptr));
    EXPECT_EQ(exported(copy).texts(), first.texts()) << seed;
  }
}

TEST(TableReplay, SpatialStateEqualsAForwardSimulation) {
  for (int seed = 0; seed < 20; ++seed) {
    const RandomProgram program(seed);
    const auto& states = program.states;
    ASSERT_EQ(states.size(), program.table.getNumberOfRecords());
    EXPECT_EQ(program.table.getPosition(0), Vector3D::O) << "before the first section";
    for (std::size_t id = 1; id < states.size(); ++id) {
      // At its first record, a section stands where its opening rapid goes.
      const T::SpatialState expected = states[id] ? *states[id] : *states[id + 1];
      EXPECT_EQ(program.table.getSpatialState(id).position, expected.position) << seed << ' ' << id;
      EXPECT_EQ(program.table.getSpatialState(id).direction, expected.direction) << seed << ' ' << id;
    }
    EXPECT_EQ(program.table.getSpatialState(UINT64_MAX).position, states.back()->position);
  }
}

TEST(TableReplay, StopsAtEveryRefusalAndLetsExceptionsThrough) {
  NCTable table = startedTable();
  table.onCircular({}, at(0), Vector3D::Z, 2 * Math::TWO_PI, 100, 0);
  for (const NCEvent& event : everyEvent()) {
    if (event.name != "onSectionEnd") {
      event.sendTo(table);
    }
  }
  const std::vector<std::string> all = exported(table).texts();
  // Stops the replay at each event in turn. The recorder keeps the event it fails on, so k + 1
  // texts are expected.
  for (std::size_t k = 0; k < all.size(); ++k) {
    SCOPED_TRACE(all[k]);
    std::vector<std::string> expected(all.begin(), all.begin() + k + 1);
    NCRecorder throwing;
    throwing.throwAt(k);
    EXPECT_THROW(table.exportTo(&throwing, nullptr), RuntimeException);
    EXPECT_EQ(throwing.texts(), expected);

    // Events 0 and 1 come before the records and the last one is the closing itself; a refusal
    // there ends the replay with no further onClose and no final report. With 10 events, k from 2
    // to 8 gets both.
    const bool inRecords = k >= 2 && k + 1 < all.size();
    if (inRecords) {
      expected.push_back("onClose()");
    }
    NCRecorder refusing;
    refusing.refuseAt(k);
    Listener listener;
    EXPECT_FALSE(table.exportTo(&refusing, &listener));
    EXPECT_EQ(refusing.texts(), expected);
    EXPECT_EQ(!listener.reports.empty() && listener.reports.back().second == 1, inRecords);
  }
}

TEST(TableReplay, ListenerIsAskedRarelyAndMayStopIt) {
  NCTable table = startedTable();
  while (table.getNumberOfRecords() < 10000) {
    table.onSkip();
  }
  Listener listener;
  NCStreamDefaultImpl sink;
  EXPECT_TRUE(table.exportTo(&sink, &listener));
  // The listener is asked at records 0, 4096 and 8192, then gets a closing (1, 1). The subset
  // match allows fewer reports but no others.
  EXPECT_THAT(listener.reports,
              testing::IsSubsetOf({Pair(0, 10000), Pair(4096, 10000), Pair(8192, 10000), Pair(1, 1)}));

  listener = {};
  listener.answer = false;
  NCRecorder target;
  EXPECT_FALSE(table.exportTo(&target, &listener));
  EXPECT_THAT(target.names(), ElementsAre("onOpen", "onClose"));
  EXPECT_THAT(listener.reports, ElementsAre(Pair(0, 10000), Pair(1, 1)));
}

TEST(TableReplay, CurvesKeepTheirOwnPointsAndKnots) {
  NCTable table = startedTable();
  NCRecorder sent;
  for (const unsigned count : {3000u, 3u}) {
    const std::vector<Vector3D> points(count, at(count));
    const std::vector<double> knots(count + 4, count);
    table.onNURBS(points.data(), count, knots.data(), count + 4, 100, 0xF0000001);
    sent.onNURBS(points.data(), count, knots.data(), count + 4, 100, 1);
    // Without points the call leaves no record: two from startedTable() and two curves make the 4
    // below.
    table.onNURBS(nullptr, count, knots.data(), count, 100, 0);
  }
  EXPECT_EQ(table.getNumberOfRecords(), 4u);
  EXPECT_THAT(exported(table).texts(), testing::IsSupersetOf(sent.texts()));
}

TEST(TableReplay, ABadRangeSendsNothing) {
  const NormalRun normalRun;
  const NCTable table = startedTable();
  // With two records, first must be 0 or 1 and last from first to 2. An empty table takes the same
  // ranges and sends just the opening and closing.
  for (const auto& [first, last] : {std::pair(0u, 3u), {2u, 2u}, {1u, 0u}, {~0u, ~0u}}) {
    NCRecorder target;
    EXPECT_FALSE(table.exportTo(&target, first, last, nullptr));
    EXPECT_THAT(target.events, IsEmpty());
    EXPECT_TRUE(NCTable().exportTo(&target, first, last, nullptr));
    EXPECT_THAT(target.names(), ElementsAre("onOpen", "onClose"));
  }
  EXPECT_FALSE(table.exportTo(nullptr, nullptr));
}

/// The records of a range replay as they do in the whole program: a big arc is split from where the tool stood.
TEST(TableReplay, ARangeReplaysAsThatSliceOfTheWholeProgram) {
  Random random(2);
  for (int trial = 0; trial < 20; ++trial) {
    NCTable table;
    table.setTolerance(trial % 3 == 0 ? 0.01 : 0);
    table.setDiscardEmptySections(trial % 2 == 0);
    ASSERT_TRUE(table.onOpen() && table.onStock({0, 0, 0}, {1, 1, 1}));
    for (int section = 0; section < 4; ++section) {
      table.onSection();
      table.onRapid(random.position(), 0);
      for (int i = 0; i < (section == 2 ? 0 : 30); ++i) {
        table.onLineNumber(random.below(1000));
        const Vector3D center = random.position();
        switch (random.below(8)) {
          case 0: table.onRapid(random.position(), 0); break;
          case 1: table.onLinear(random.position(), 100, CUTTING); break;
          case 2: table.onCircular(center, random.position(), Vector3D::Z, random.real(-20, 20), 100, CUTTING); break;
          case 3: table.onCCWArc(center, random.position(), Vector3D::Z, 100, CUTTING); break;
          case 4: table.onLinear5D(random.position(), random.direction(), 100, CUTTING); break;
          case 5: table.onParameter("p", random.real(0, 1), NCStream::KIND_ANGULAR); break;
          case 6: table.onGroup("g") && table.onRapid(random.position(), 0) && table.onGroupEnd(); break;
          default: table.onDwell(1, 0);
        }
      }
      ASSERT_TRUE(table.onSectionEnd());
    }
    ASSERT_TRUE(table.onClose());

    // Each record of the whole replay begins with its line number; erased records send nothing.
    const std::vector<std::string> whole = exported(table).texts();
    std::vector<std::vector<std::string>> eventsOf(table.getNumberOfRecords());
    unsigned id = 0;
    for (std::size_t i = 2; i + 1 < whole.size(); ++i) {
      // id is one past the record being gathered, so the first line number moves it from 0 to 1
      // and events go to eventsOf[0]. Erased records are stepped over, as they have no line number
      // to count them by.
      if (whole[i].starts_with("onLineNumber")) {
        while (table.getRecord(id).type == T::TYPE_NONE) {
          ++id;
        }
        ++id;
      }
      eventsOf.at(id - 1).push_back(whole[i]);
    }
    for (int k = 0; k < 30; ++k) {
      const unsigned first = random.below(table.getNumberOfRecords());
      // last runs from first to the record count: with 5 records and first 3 it is 3, 4 or 5, so
      // empty ranges are tried too.
      const unsigned last = first + random.below(table.getNumberOfRecords() - first + 1);
      std::vector<std::string> expected = {whole[0], whole[1]};
      for (unsigned record = first; record < last; ++record) {
        expected.insert(expected.end(), eventsOf[record].begin(), eventsOf[record].end());
      }
      expected.push_back("onClose()");
      NCRecorder part;
      EXPECT_TRUE(table.exportTo(&part, first, last, nullptr));
      ASSERT_EQ(part.texts(), expected) << trial << ' ' << first << ' ' << last;
    }
  }
}

TEST(TableReplay, ARecordThatMeansNothingEndsIt) {
  const T::Record records[] = {
      {.type = T::TYPE_UNASSIGNED},
      {.type = static_cast<T::Type>(200)},
      {.type = T::TYPE_SECTION, .sectionId = 1},
      {.type = T::TYPE_PARAMETER, .parameter = {.valueKind = static_cast<T::ValueKind>(5)}},
      {.type = T::TYPE_CIRCULAR_EXTRUDE, .circular = {.flags = T::FLAG_CIRCLE}},
      {.type = T::TYPE_NURBS, .nurbs = {.firstControlPoint = ~0u, .numberOfControlPoints = 1}},
  };
  NCTable table = startedTable();
  table.onComment("text 0");
  for (const T::Record& record : records) {
    NCRecorder target;
    // The line number goes out before the record is refused, so it is the one event seen. In the
    // last record, ~0u plus 1 wraps to 0 in 32 bits, and a plain sum would take that range as
    // fitting.
    EXPECT_FALSE(table.pushRecord(&target, record, {}));
    EXPECT_THAT(target.names(), ElementsAre("onLineNumber"));
  }
}

}  // namespace
}  // namespace Tarn::Testing
