/*
 * Checks two binary tool path formats, one that holds most numbers as doubles and a compact one
 * with floats and short records, by comparing bytes and events. Expected files are put together
 * from a code byte and its fields, and recorders show what a reader makes of them. The compact
 * writer leaves out a movement or height that the move before has already given, so reader and
 * writer must forget these at the same records, and several tests guard that agreement. A reader
 * that stops early does not close its target.
 */
#include <tarn/nc/io/CompactRawToolpathReader.h>
#include <tarn/nc/io/CompactRawToolpathWriter.h>
#include <tarn/nc/io/RawToolpathImpl.h>
#include <tarn/nc/io/RawToolpathReader.h>
#include <tarn/nc/table/NCTable.h>
#include <tarn/nc/toolpath/ToolpathToNCStreamBinder.h>

#include "support/NCRecorder.h"
#include "support/Packed.h"
#include "support/RandomToolpath.h"
#include "support/Reports.h"
#include "support/Streams.h"

namespace Tarn::Testing {
namespace {

using testing::ElementsAre;

constexpr auto CUTTING = NCStream::MOVEMENT_CUTTING;

// The C++ type of each argument sets its width in the file: 1.f takes four bytes and 1. takes
// eight, so a missing f in an expected record shifts all that follows.
std::string record(std::uint8_t code, const auto&... fields) { return packed(code, fields...); }
std::string text(const std::string& bytes) { return packed(static_cast<std::uint32_t>(bytes.size()), bytes); }

bool isStored(const ToolpathEvent& event) {
  return event.name != "onToolpathEntityIndex" && event.name != "onProgress" && !event.name.starts_with("onExpand") &&
         !event.name.ends_with("Extrude");
}

std::string write(const std::vector<ToolpathEvent>& events) {
  MemoryOutputStream memory;
  CompactRawToolpathWriter writer(&memory);
  for (const ToolpathEvent& event : events) {
    // The format has no record for an extrusion.
    const bool extrudes = event.move && event.move->isExtrusion();
    // An event without a record must still be accepted unless it extrudes, so a caller may send a
    // whole path unsorted.
    EXPECT_EQ(event.sendTo(writer), !extrudes) << event;
  }
  return memory.getBytes();
}

template <typename Reader, typename Input = MemoryInputStream>
bool read(const std::string& bytes, ToolpathStream& target) {
  Input input(bytes);
  return Reader(&target).import(&input);
}

// Numbers are doubles here where compact records have floats, except under 200, which has a float
// in both. The codes 18 and 117 carry no field, though their compact forms do.
const std::string RAW_FILE =
    record(10) + record(12) + record(13, 0.1) + record(15, text(TARN_ALTERNATE_ROOT "g")) + record(16) + record(17) +
    record(100, 0.1, 0.2, 0.3, 0) + record(18) + record(117) + record(101, 1., 2., 3., 4., 5., 6., 7., 8., 9., 2) +
    record(103, 1., 2., 3., 0., 1., 0., 10) + record(104, 16) + record(200, text(TARN_ALTERNATE_ROOT "a"), 0.5f) +
    record(201, text("b"), -3) + record(202, text("c"), text("d")) + record(203, text("e"), 0.1) +
    record(204, text("f"), 5, u'\xD83D', u'\xDD27', '\x0B') + record(205, text("g"), 0.1, 2., 3.) + record(11);

TEST(CompactRawToolpath, WritesEveryEvent) {
  const std::string center = packed(0.5f, 0.25f, -1.f);
  const std::string x = packed(1.f, 0.f, 0.f), y = packed(0.f, 1.f, 0.f), z = packed(0.f, 0.f, 1.f);
  std::string wide;
  // Wide text is stored as two bytes for each of these characters, low byte first, and its length
  // counts bytes: 10 characters give 20.
  for (const char c : std::string("wide value")) {
    wide += {c, '\0'};
  }
  // Each move has another movement than the one before it, so all are full records although the
  // height stays at 3. A feed comes as 117 ahead of its move, and a reversed normal keeps its
  // negative zeros, whose bytes differ from those of 0.f.
  EXPECT_EQ(write(everyToolpathEvent()),
            record(10) + record(12) + record(17) + record(13, 0.75f) + record(118, 12000.f) + record(117, 101.f) +
                record(100, 1.f, 2.f, 3.f, 1) + record(100, 2.f, 2.f, 3.f, 0) + record(117, 103.f) +
                record(101, 3.f, 2.f, 3.f, center, z, 2) + record(101, 4.f, 2.f, 3.f, center, -0.f, -0.f, -1.f, 6) +
                record(117, 105.f) + record(105, 5.f, 2.f, 3.f, z, x, y, 14) + record(105, 6.f, 2.f, 3.f, y, z, x, 4) +
                record(117, 107.f) + record(103, 7.f, 2.f, 3.f, x, 10) + record(103, 8.f, 2.f, 3.f, y, 17) +
                record(114, -0.f, -1.f, -0.f) + record(115, -1.f, -0.f, -0.f) + record(116, '\1') +
                record(150, 2, text("C"), text("table"), text("B"), text("head")) + record(151, 2, 90., -15.) +
                record(15, text(TARN_PRIMARY_ROOT "nc/cycle/drilling")) + record(16) +
                record(205, text("point"), 4.f, 5.f, 6.f) + record(201, text("integer"), -3) +
                record(203, text("real"), 2.5f) + record(202, text("narrow"), text("narrow value")) +
                record(204, text("wide"), text(wide)) + record(104, 2) +
                record(18, text(TARN_PRIMARY_ROOT "nc/cycle/turning-canned-rough")) + record(19) + record(11));
}

/// An extrusion that the file could give back only as a plain move, or not at all, is refused and leaves no byte.
TEST(CompactRawToolpath, RefusesAnExtrusionMove) {
  MemoryOutputStream memory;
  CompactRawToolpathWriter writer(&memory);
  ASSERT_TRUE(writer.onOpen() && writer.onLinearMove({1, 2, 3}, NCStream::MOVEMENT_CUTTING));
  // The feed of 100 must not be written either, or a 117 record would be left for whatever move
  // comes next.
  EXPECT_FALSE(writer.onLinearExtrude({4, 5, 6}, 100, 2.5));
  EXPECT_FALSE(writer.onCircularExtrude({0, 0, 3}, {-1, -2, 3}, {0, 0, 1}, 100, 3.5));
  ASSERT_TRUE(writer.onClose());
  EXPECT_EQ(memory.getBytes(), record(10) + record(100, 1.f, 2.f, 3.f, 2) + record(11));
}

TEST(CompactRawToolpath, LeavesOutWhatHasNotChanged) {
  ToolpathRecorder path;
  std::string expected;
  // The event enters the path while the first argument is evaluated, and its answer is not needed.
  // The second argument is what the writer has to add for that event.
  const auto gives = [&](bool, const std::string& bytes) { expected += bytes; };
  const std::string x = packed(1.f, 0.f, 0.f), y = packed(0.f, 1.f, 0.f), z = packed(0.f, 0.f, 1.f);
  gives(path.onOpen(), record(10));
  gives(path.onLinearMove({1, 2, 3}, CUTTING), record(100, 1.f, 2.f, 3.f, 2));
  gives(path.onSpindleSpeed(1), record(118, 1.f));
  // The movement is unchanged and the height is still 3, so after the feed 111 holds only x and y.
  gives(path.onLinearMove({4, 5, 3}, 500, CUTTING), record(117, 500.f) + record(111, 4.f, 5.f));
  // 112 and 113 are level arcs about Z and -Z: x and y of the end, then x and y of the centre. The
  // centre's height, 0 here, is not stored.
  gives(path.onCircularMove({6, 7, 0}, {8, 9, 3}, Vector3D::Z, CUTTING), record(112, 8.f, 9.f, 6.f, 7.f));
  gives(path.onCircularMove({6, 7, 0}, {4, 5, 3}, -Vector3D::Z, CUTTING), record(113, 4.f, 5.f, 6.f, 7.f));
  // An arc about Y has no level form. 108 leaves out only the movement and keeps all three
  // vectors.
  gives(path.onCircularMove(Vector3D::X, {4, 5, 3}, Vector3D::Y, CUTTING), record(108, 4.f, 5.f, 3.f, x, y));
  gives(path.onDwell(1), record(13, 1.f));
  // The height is still 3, yet after the dwell it is written again, in a 107 and not a 111. The
  // movement is still left out.
  gives(path.onLinearMove({1, 2, 3}, CUTTING), record(107, 1.f, 2.f, 3.f));
  gives(path.onLinear5DMove({1, 2, 0.1}, Vector3D::X, CUTTING), record(109, 1.f, 2.f, 0.1f, x));
  gives(path.onLinearMove({4, 5, 0.1}, CUTTING), record(111, 4.f, 5.f));
  gives(path.onCircularMove(Vector3D::X, {4, 5, 0.1}, Vector3D::Z, CUTTING), record(108, 4.f, 5.f, 0.1f, x, z));
  gives(path.onLinear5DMove(Vector3D::Z, Vector3D::X, Vector3D::Y, Vector3D::Z, CUTTING), record(110, z, x, y, z));
  gives(path.onBreak(), record(17));
  gives(path.onLinearMove({1, 2, 0.1}, CUTTING), record(107, 1.f, 2.f, 0.1f));
  gives(path.onOpen(), record(10));
  // The open makes the writer forget the movement, so the same 2 is written again in a full
  // record.
  gives(path.onLinearMove({1, 2, 3}, CUTTING), record(100, 1.f, 2.f, 3.f, 2));
  gives(path.onClose(), record(11));
  EXPECT_EQ(write(path.events), expected);
}

/// Passes on only the linear moves that a host wants, as a writer built on this one might.
class SelectiveWriter : public CompactRawToolpathWriter {
 public:
  using CompactRawToolpathWriter::CompactRawToolpathWriter;
  using CompactRawToolpathWriter::onLinearMove;

  // Only the overload without a feed is replaced. The one with a feed has to come through here and
  // write its 117 only together with the move, or a move dropped here would leave its feed in the
  // file.
  bool onLinearMove(const Vector3D& end, Movement movement) override {
    if (end.x < 0) {
      return true;
    }
    if (std::isnan(end.x)) {
      throw IOException("Not written.");
    }
    return CompactRawToolpathWriter::onLinearMove(end, movement);
  }
};

TEST(CompactRawToolpath, AFeedIsWrittenOnlyWithItsMove) {
  MemoryOutputStream memory;
  SelectiveWriter writer(&memory);
  EXPECT_TRUE(writer.onOpen());
  EXPECT_TRUE(writer.onLinearMove({1, 2, 3}, 100, CUTTING));
  EXPECT_TRUE(writer.onLinearMove({-1, 2, 3}, 200, CUTTING));
  EXPECT_THROW(writer.onLinearMove({Math::NOT_A_NUMBER, 2, 3}, 300, CUTTING), IOException);
  // Neither the 200 of the dropped move nor the 300 of the one that threw may stick to this move,
  // which has no feed of its own. Its height matches the 3 last written, so it becomes a 111.
  EXPECT_TRUE(writer.onLinearMove({4, 5, 3}, CUTTING));
  EXPECT_TRUE(writer.onLinearMove({6, 7, 3}, 400, CUTTING));
  EXPECT_TRUE(writer.onClose());
  EXPECT_EQ(memory.getBytes(), record(10) + record(117, 100.f) + record(100, 1.f, 2.f, 3.f, 2) + record(111, 4.f, 5.f) +
                                   record(117, 400.f) + record(111, 6.f, 7.f) + record(11));
}

TEST(CompactRawToolpath, RandomToolpathsComeBack) {
  Random random;
  const ToolpathRecorder path = getRandomToolpath(random, 5000, isStored);
  const std::string bytes = write(path.events);
  ToolpathRecorder back, trickled;
  EXPECT_TRUE(read<CompactRawToolpathReader>(bytes, back));
  EXPECT_TRUE((read<CompactRawToolpathReader, TrickleInputStream>(bytes, trickled)));
  EXPECT_EQ(back.events, path.events);
  EXPECT_EQ(trickled.events, path.events);
}

TEST(CompactRawToolpath, ReadsWhatTheWriterNeverWrites) {
  ToolpathRecorder out;
  // The codes 14 and 250 are passed over without an event, of two feeds in a row the later counts,
  // and the record after the closing 11 is not read. The feed of 2 waits through the parameter,
  // goes to the first move and is used up by it.
  EXPECT_TRUE(read<CompactRawToolpathReader>(record(10) + record(14) + record(250) + record(117, 1.f) +
                                                 record(117, 2.f) + record(200, text(TARN_ALTERNATE_ROOT "a"), 0.5f) +
                                                 record(100, 1.f, 2.f, 3.f, 0) + record(111, 4.f, 5.f) + record(11) +
                                                 record(12),
                                             out));
  EXPECT_THAT(out.texts(),
              ElementsAre("onOpen()", "onParameter(\"" TARN_PRIMARY_ROOT "a\", 0.5)",
                          "onLinearMove((1, 2, 3), 2, rapid)", "onLinearMove((4, 5, 3), rapid)", "onClose()"));
}

TEST(CompactRawToolpath, RefusesAMoveAtTheLastHeightBeforeAnyHeight) {
  const std::pair<std::string, std::vector<std::string>> openings[] = {
      {record(10), {"onOpen"}},
      {record(10) + record(12), {"onOpen", "onToolChange"}},
      {record(10) + record(17), {"onOpen", "onBreak"}},
      {record(10) + record(13, 1.f), {"onOpen", "onDwell"}},
      {record(10) + record(100, 1.f, 2.f, 3.f, 2) + record(10), {"onOpen", "onLinearMove", "onOpen"}}};
  // These hold only x and y and need a height from a move before them. A tool change, break or
  // dwell supplies none, and the height of a toolpath before the last open is gone.
  const std::string levelMoves[] = {record(111, 1.f, 2.f), record(112, 1.f, 2.f, 0.f, 0.f),
                                    record(113, 1.f, 2.f, 0.f, 0.f)};
  for (const auto& [opening, names] : openings) {
    for (const std::string& move : levelMoves) {
      ToolpathRecorder out;
      // The sound move after the bad one must not arrive: the reader stops there, answers false
      // and sends no close.
      EXPECT_FALSE(read<CompactRawToolpathReader>(opening + move + record(100, 1.f, 2.f, 3.f, 0) + record(11), out));
      EXPECT_EQ(out.names(), names);
    }
  }
}

TEST(CompactRawToolpath, RefusesAMoveThatKeepsTheMovementBeforeAnyMovement) {
  const std::pair<std::string, std::vector<std::string>> openings[] = {
      {record(10), {"onOpen"}},
      {record(10) + record(117, 5.f) + record(12), {"onOpen", "onToolChange"}},
      {record(10) + record(118, 1.f) + record(13, 1.f), {"onOpen", "onSpindleSpeed", "onDwell"}},
      {record(10) + record(100, 1.f, 2.f, 3.f, 2) + record(10), {"onOpen", "onLinearMove", "onOpen"}}};
  const std::string x = packed(1.f, 0.f, 0.f), z = packed(0.f, 0.f, 1.f);
  // These bring their own height but no movement. The feed in the second opening shows no event of
  // its own, as it waits for a move.
  const std::string nextMoves[] = {record(107, 1.f, 2.f, 3.f), record(108, 1.f, 2.f, 3.f, x, z),
                                   record(109, 1.f, 2.f, 3.f, z), record(110, 1.f, 2.f, 3.f, z, x, z)};
  for (const auto& [opening, names] : openings) {
    for (const std::string& move : nextMoves) {
      ToolpathRecorder out;
      EXPECT_FALSE(read<CompactRawToolpathReader>(opening + move + record(100, 1.f, 2.f, 3.f, 0) + record(11), out));
      EXPECT_EQ(out.names(), names);
    }
  }
}

TEST(CompactRawToolpath, EachToolpathOfAFileKeepsItsCutsMovementsAndHeights) {
  // Two toolpaths with no close between them, as the writer leaves them.
  MemoryOutputStream memory;
  CompactRawToolpathWriter writer(&memory);
  EXPECT_TRUE(writer.onOpen() && writer.onLinearMove({0, 0, 5}, NCStream::MOVEMENT_RAPID) &&
              writer.onLinearMove({1, 0, 5}, CUTTING) && writer.onLinearMove({2, 0, 5}, CUTTING));
  EXPECT_TRUE(writer.onOpen() && writer.onLinearMove({0, 1, 8}, NCStream::MOVEMENT_RAPID) &&
              writer.onLinearMove({3, 1, 8}, 250, NCStream::MOVEMENT_FINISH_CUTTING) && writer.onClose());

  NCTable table;
  ToolpathToNCStreamBinder binder(&table);
  // The binder gives this feed to cuts that have none, so the first two cuts run at 100 and the
  // last at its own 250.
  binder.setFeedsAndSpeeds({.cuttingFeedrate = 100});
  EXPECT_TRUE(table.onOpen() && table.onContext(NCContext()) && table.onTool(NCTool()));
  EXPECT_TRUE(read<CompactRawToolpathReader>(memory.getBytes(), binder));
  EXPECT_TRUE(table.onClose());

  NCRecorder replayed;
  EXPECT_TRUE(table.exportTo(&replayed, nullptr));
  std::vector<std::string> path;
  for (const NCEvent& event : replayed.events) {
    if (event.move || event.name.starts_with("onSection")) {
      path.push_back(event.text);
    }
  }
  // The low bits mark the first and the last cut: 0x20001 starts, 0x20002 ends, and the lone cut
  // of the second toolpath does both in 0xe0003. The movement sits above them, 2 for cutting and
  // 14 for finish cutting.
  EXPECT_THAT(path, ElementsAre("onSection()", "onRapid((0, 0, 5), 0x0)", "onLinear((1, 0, 5), 100, 0x20001)",
                                "onLinear((2, 0, 5), 100, 0x20002)", "onSectionEnd()", "onSection()",
                                "onRapid((0, 1, 8), 0x0)", "onLinear((3, 1, 8), 250, 0xe0003)", "onSectionEnd()"));

  // Written by hand: the second toolpath takes a movement and then a height from the first, which no writer does.
  ToolpathRecorder out;
  EXPECT_FALSE(read<CompactRawToolpathReader>(record(10) + record(100, 1.f, 2.f, 3.f, 2) + record(10) +
                                                  record(107, 4.f, 5.f, 6.f) + record(111, 7.f, 8.f) + record(11),
                                              out));
  EXPECT_THAT(out.names(), ElementsAre("onOpen", "onLinearMove", "onOpen"));

  // Nor does a feed left before the open belong to the next toolpath's first move.
  ToolpathRecorder afterFeed;
  EXPECT_TRUE(read<CompactRawToolpathReader>(
      record(10) + record(117, 5.f) + record(10) + record(100, 1.f, 2.f, 3.f, 2) + record(11), afterFeed));
  EXPECT_THAT(afterFeed.texts(), ElementsAre("onOpen()", "onOpen()", "onLinearMove((1, 2, 3), cutting)", "onClose()"));
}

TEST(RawToolpathReaders, StopAtANumberThatIsNotFiniteOutsideAMove) {
  for (const double bad : {Math::NOT_A_NUMBER, Math::INFINITE_VALUE, -Math::INFINITE_VALUE}) {
    const float single = static_cast<float>(bad);
    const std::string compact[] = {record(13, single),
                                   record(118, single),
                                   record(200, text("depth"), single),
                                   record(203, text("depth"), single),
                                   record(205, text("clearance"), 1.f, single, 3.f),
                                   record(151, 2, 90., bad)};
    for (const std::string& damaged : compact) {
      ToolpathRecorder out;
      EXPECT_FALSE(read<CompactRawToolpathReader>(record(10) + damaged + record(11), out));
      EXPECT_THAT(out.texts(), ElementsAre("onOpen()"));
    }
    const std::string raw[] = {record(13, bad), record(200, text("depth"), single), record(203, text("depth"), bad),
                               record(205, text("clearance"), 1., bad, 3.)};
    for (const std::string& damaged : raw) {
      ToolpathRecorder out;
      EXPECT_FALSE(read<RawToolpathReader>(record(10) + damaged + record(11), out));
      EXPECT_THAT(out.texts(), ElementsAre("onOpen()"));
    }
  }
}

TEST(RawToolpathReaders, StopAtAMoveWithNoMovement) {
  // The strings of zeros fill the vectors: 36 bytes are nine floats for end, centre and normal, 24
  // are two vectors and 48 are four. The doubles further down take twice the room, 72 and 48 bytes
  // for three and two vectors.
  const std::string moves[] = {record(100, 1.f, 2.f, 3.f, 22), record(101, std::string(36, 0), 255),
                               record(103, std::string(24, 0), -1), record(105, std::string(48, 0), 1000)};
  for (const std::string& move : moves) {
    ToolpathRecorder out;
    // The 107 takes over the last movement, so reading on would hand it the refused number.
    EXPECT_FALSE(read<CompactRawToolpathReader>(record(10) + move + record(107, 1.f, 2.f, 3.f) + record(11), out));
    EXPECT_THAT(out.texts(), ElementsAre("onOpen()"));
  }
  for (const std::string& move :
       {record(100, 1., 2., 3., 22), record(101, std::string(72, 0), 255), record(103, std::string(48, 0), -1)}) {
    ToolpathRecorder out;
    // Movement 21 is still taken, while 22 is refused.
    EXPECT_FALSE(read<RawToolpathReader>(record(10) + record(100, 1., 2., 3., 21) + move + record(11), out));
    EXPECT_THAT(out.texts(), ElementsAre("onOpen()", "onLinearMove((1, 2, 3), guided_rapid)"));
  }
}

TEST(CompactRawToolpath, TheWriterRefusesAMoveWithNoMovement) {
  using Send = std::function<bool(ToolpathStream&, NCStream::Movement)>;
  const Vector3D end(1, 2, 3);
  const Send moves[] = {
      [&](ToolpathStream& s, NCStream::Movement m) { return s.onLinearMove(end, m); },
      [&](ToolpathStream& s, NCStream::Movement m) { return s.onLinearMove(end, 5, m); },
      [&](ToolpathStream& s, NCStream::Movement m) { return s.onCircularMove({}, end, Vector3D::Z, m); },
      [&](ToolpathStream& s, NCStream::Movement m) { return s.onCircularMove({}, end, Vector3D::Z, 5, m); },
      [&](ToolpathStream& s, NCStream::Movement m) { return s.onLinear5DMove(end, Vector3D::Z, m); },
      [&](ToolpathStream& s, NCStream::Movement m) { return s.onLinear5DMove(end, Vector3D::Z, 5, m); },
      [&](ToolpathStream& s, NCStream::Movement m) { return s.onLinear5DMove(end, Vector3D::Z, Vector3D::X, {}, m); },
      [&](ToolpathStream& s, NCStream::Movement m) {
        return s.onLinear5DMove(end, Vector3D::Z, Vector3D::X, {}, 5, m);
      },
  };
  const auto last = static_cast<NCStream::Movement>(NCStream::NUMBER_OF_MOVEMENTS - 1);
  for (std::size_t i = 0; i < std::size(moves); ++i) {
    // Also after a move at the same height, which a move of the same movement would take its height from.
    for (const bool after : {false, true}) {
      bool answer = false;
      // Builds a file from an open, perhaps a move at height 3, the move under test and a close,
      // and sets `answer` as a side effect. With no movement given the move is not sent, which
      // yields the bytes to compare with.
      const auto written = [&](std::optional<NCStream::Movement> movement) {
        MemoryOutputStream memory;
        CompactRawToolpathWriter writer(&memory);
        writer.onOpen();
        if (after) {
          writer.onLinearMove({0, 0, 3}, last);
        }
        answer = movement && moves[i](writer, *movement);
        writer.onClose();
        return memory.getBytes();
      };
      const std::string without = written(std::nullopt);
      ToolpathRecorder out;
      // The highest movement has to pass through writer and reader, which shows that the refusals
      // below begin right above it.
      EXPECT_TRUE(read<CompactRawToolpathReader>(written(last), out)) << i;
      EXPECT_TRUE(answer) << i;
      EXPECT_EQ(out.events.size(), after ? 4u : 3u) << i;
      for (const auto movement : {NCStream::NUMBER_OF_MOVEMENTS, 0xFFFFFFFFu}) {
        // Equal bytes mean that a refused move leaves nothing behind, not even its feed of 5. The
        // answer is checked after this line because `written` sets it.
        EXPECT_EQ(written(static_cast<NCStream::Movement>(movement)), without) << i << " " << movement;
        EXPECT_FALSE(answer) << i << " " << movement;
      }
    }
  }
}

TEST(CompactRawToolpath, TheWriterThrowsOnNullAndWritesNothing) {
  const NormalRun normal;
  CompactRawToolpathWriter writer;
  for (const ToolpathEvent& event : everyToolpathEvent()) {
    if (isStored(event)) {
      EXPECT_THROW(event.sendTo(writer), NullPointerException) << event;
    }
  }
  MemoryOutputStream memory;
  writer.setOutputStream(&memory);
  // The null has to be noticed before the code byte goes out, or a lone code would stand ahead of
  // the 11.
  EXPECT_THROW(writer.onGroup(nullptr), NullPointerException);
  EXPECT_THROW(writer.onTurnGroup(nullptr), NullPointerException);
  EXPECT_THROW(writer.onParameter(nullptr, 1), NullPointerException);
  writer.onClose();
  EXPECT_EQ(memory.getBytes(), record(11));
}

TEST(RawToolpath, ReadsEveryRecord) {
  ToolpathRecorder out;
  EXPECT_TRUE(read<RawToolpathReader>(RAW_FILE, out));
  // The file puts an arc's end before its centre while the method takes the centre first, so (1,
  // 2, 3) comes back second. A parameter's name moves from the alternate root to the primary one,
  // a group's does not. The wide text is 5 bytes long: the two halves of one character and an odd
  // byte that is dropped.
  EXPECT_THAT(
      out.texts(),
      ElementsAre("onOpen()", "onToolChange()", "onDwell(0.1)", "onGroup(\"" TARN_ALTERNATE_ROOT "g\")", "onGroupEnd()",
                  "onBreak()", "onLinearMove((0.1, 0.2, 0.3), rapid)",
                  "onCircularMove((4, 5, 6), (1, 2, 3), (7, 8, 9), cutting)",
                  "onLinear5DMove((1, 2, 3), (0, 1, 0), plunge)", "onCommand(16)",
                  "onParameter(\"" TARN_PRIMARY_ROOT "a\", 0.5)", R"(onParameter("b", -3))", R"(onParameter("c", "d"))",
                  R"(onParameter("e", 0.1))", "onParameter(\"f\", L\"\xF0\x9F\x94\xA7\")",
                  R"(onParameter("g", (0.1, 2, 3)))", "onClose()"));
  EXPECT_EQ(RawToolpathImpl::toVector(Vector3D(0.1, 0, 0)).x, double{0.1f});
}

template <typename Reader>
void expectSoundFailures(const std::string& file) {
  ToolpathRecorder whole;
  ASSERT_TRUE(read<Reader>(file, whole));
  // Cut at any length, even 0, the file must end in an exception, since its closing record is the
  // very last byte. The events up to there must be a true start of the whole.
  for (std::size_t size = 0; size < file.size(); ++size) {
    ToolpathRecorder out;
    EXPECT_THROW(read<Reader>(file.substr(0, size), out), EndOfStreamException) << size;
    // std::equal with three iterators reads as many events of `whole` as `out` has, so the count
    // is checked first.
    ASSERT_LT(out.events.size(), whole.events.size());
    EXPECT_TRUE(std::equal(out.events.begin(), out.events.end(), whole.events.begin())) << size;
  }
  for (std::size_t i = 0; i < whole.events.size(); ++i) {
    ToolpathRecorder out;
    out.refuseAt(i);
    EXPECT_FALSE(read<Reader>(file, out));
    // Event i was sent and refused, and no onClose follows it.
    EXPECT_EQ(out.events.size(), i + 1);
  }

  ToolpathRecorder out;
  EXPECT_FALSE(read<Reader>(record(12) + file, out));
  EXPECT_TRUE(out.events.empty());
  // A length or count of -1 claims far more than the 64 bytes that follow, and reading has to run
  // into the end of the input.
  for (const std::string& huge : {record(15, -1), record(204, 0, -1), record(150, -1), record(151, -1)}) {
    EXPECT_THROW(read<Reader>(record(10) + huge + std::string(64, 0), out), EndOfStreamException);
  }

  const NormalRun normal;
  MemoryInputStream input(file);
  EXPECT_THROW(Reader(nullptr).import(&input), NullPointerException);
  EXPECT_THROW(Reader(&out).import(nullptr), NullPointerException);
}

TEST(CompactRawToolpath, FailsWithoutClosing) {
  expectSoundFailures<CompactRawToolpathReader>(write(everyToolpathEvent()));
}

TEST(RawToolpath, FailsWithoutClosing) { expectSoundFailures<RawToolpathReader>(RAW_FILE); }

}  // namespace
}  // namespace Tarn::Testing
