/*
 * Feeds small NCI texts to MastercamNCIReader and compares the events that reach an NCRecorder, or
 * the exception that ends the import, with what is expected. The helper recording insists on a
 * successful import, while read leaves the answer or the exception to the test. Cycle blocks are
 * read both as moves and as groups, and the groups then go through NCExpansionStream for
 * comparison. The last test sets the field scanner NCIFields against sscanf.
 */
#include <tarn/nc/cycles/NCExpansionStream.h>
#include <tarn/nc/io/MastercamNCIReader.h>
#include <tarn/nc/io/detail/NCIFields.h>

#include <cstdio>

#include "support/Geometry.h"
#include "support/NCRecorder.h"
#include "support/Reports.h"
#include "support/Streams.h"

namespace Tarn::Testing {
namespace {

using testing::ElementsAre;

bool read(const std::string& text, NCStream& target, bool expand = true) {
  MastercamNCIReader reader;
  reader.setNCStream(&target);
  reader.setExpandCycles(expand);
  MemoryInputStream input(text);
  return reader.import(&input);
}

NCRecorder recording(const std::string& text, bool expand = true) {
  NCRecorder out;
  EXPECT_TRUE(read(text, out, expand)) << text;
  return out;
}

// The empty 1001 record makes the reader start a section, which puts onOpen, onContext and onTool
// at indices 0, 1 and 2.
NCTool toolOf(const std::string& records) { return *recording(records + "1001\n\n").events.at(2).tool; }

/// Clearance 50, retract 42, stock 40, and a bottom at -20.
std::string drillBlock(int type, const std::string& dwell = "0.5") {
  // The 81 record brings the hole at (1, 2) and the 100 record one at (3, 4), which must also
  // reach -20 in spite of the -99 in its line. No 80 follows, so the block is still open and the
  // caller chooses how it ends.
  return "81\n" + std::to_string(type) + " 1 2 -20 " + dwell + " 120 25 0 0 0 10 2 0 0.25 0 0 50 0 1\n" +
         "100\n0 3 4 -99 0 0 " + dwell + " -1 0 0 0 0 1\n";
}

// A record is a line with its code and a line with its values, which may be empty. The code -7
// yields no event, and reading stops at 1003.
const std::string PROGRAM =
    "1050\n12 0\n"
    "1008\n  rough pocket \n"
    "1001\n0 100 2 1 1 1 0 5000 100. 0 0. 0. 50.\n"
    "0\n0 1 2 30 500\n"
    "1\n41 10 20 5 -1 1000\n"
    "2\n1 0 3 4 1 1 7 250\n"
    "3\n2 42 3 4 1 1 5 -1 100 1\n"
    "-7\nskipped\n"
    "4\n-2 0 0\n"
    "11\n1 2 3 1 2.5 4 -2 0 0\n"
    "11\n1 2 3 1 2 13 -1 0 1100\n"
    "1\n140 0 0 0 0\n"
    "1000\n\n"
    "1003\n0 0 0\n"
    "never read";

TEST(AsciiNCI, ReadsAProgramWithEitherLineEnd) {
  std::string crlf;
  for (const char c : PROGRAM) {
    crlf += c == '\n' ? "\r\n" : std::string(1, c);
  }
  for (const std::string& text : {PROGRAM, crlf}) {
    // The tool axis is the second point less the first, not normalised: (1, 2.5, 4) - (1, 2, 3)
    // gives (0, 0.5, 1). A feed of -1 keeps the 250 of the arc for the circle and the five-axis
    // line, while -2 makes a rapid. The description keeps its blanks, so only the carriage return
    // may be dropped.
    EXPECT_THAT(
        recording(text).texts(),
        ElementsAre("onOpen()", "onParameter(\"" TARN_PRIMARY_ROOT "nc/parameter/description\", \"  rough pocket \")",
                    "onContext(unit 1, origin (0, 0, 0))", testing::StartsWith("onTool"), "onSection()",
                    "onRapid((1, 2, 30), 0x0)", "onLinear((10, 20, 5), 1, 0x81)",
                    "onCWArc((7, 1, 1), (7, 3, 4), (1, 0, 0), 250, 0x80)",
                    "onCCWCircle((1, -5, 1), (3, -5, 4), (0, 1, 0), 250, 0x102)", "onDwell(0, 0x0)",
                    "onRapid5D((1, 2, 3), (0, 0.5, 1), 0x0)", "onLinear5D((1, 2, 3), (0, 0, 10), 250, 0x3)",
                    "onLinear((0, 0, 0), 0, 0x0)", "onToolChange()", "onSectionEnd()", "onClose()"));
  }
}

TEST(AsciiNCI, ClosesOnceWhenTheTargetRefusesOrThrows) {
  const std::size_t count = recording(PROGRAM).events.size();
  for (std::size_t k = 0; k < count; ++k) {
    NCRecorder refusing;
    refusing.refuseAt(k);
    EXPECT_FALSE(read(PROGRAM, refusing));
    NCRecorder throwing;
    throwing.throwAt(k);
    EXPECT_THROW(read(PROGRAM, throwing), RuntimeException);
    for (const NCRecorder* out : {&refusing, &throwing}) {
      // The failing call is itself recorded: at k = 3 there are four events and then onClose, so
      // five. A refused onOpen gets no onClose, and a failing onClose, at the last k, must not
      // lead to a second one.
      EXPECT_EQ(out->events.size(), k == 0 ? 1 : std::min(k + 2, count));
      EXPECT_EQ(out->count("onClose"), k == 0 ? 0u : 1u);
    }
  }
}

TEST(AsciiNCI, NumbersLinesAbortsAndKnowsItsFiles) {
  NCRecorder out;
  MastercamNCIReader reader;
  const TemporaryFile file("1050\n\n5\n\n1003");
  {
    const NormalRun normal;
    EXPECT_THROW(reader.import(file.path()), NullPointerException);
  }
  reader.setNCStream(&out);
  reader.setPassThroughLineNumbers(true);
  EXPECT_TRUE(reader.import(file.path()));
  // The abort lasts beyond this call: the next import opens and closes its target but reads no
  // record.
  reader.abort();
  EXPECT_FALSE(reader.import(file.path()));
  EXPECT_THAT(out.texts(), ElementsAre("onOpen()", "onLineNumber(0)", "onLineNumber(2)", "onLineNumber(4)", "onClose()",
                                       "onOpen()", "onClose()"));

  EXPECT_TRUE(reader.isValid(file.path()));
  EXPECT_FALSE(reader.isValid(TemporaryFile("1000\n\n").path()));
  EXPECT_FALSE(reader.isValid(TemporaryFile().path()));
  EXPECT_FALSE(reader.isValid(file.path() + L".missing"));
}

TEST(AsciiNCI, BadLinesThrowWithTheirNumber) {
  const std::pair<std::string, unsigned> cases[] = {{"1050\n\nG1\n\n", 3},
                                                    {"0\n0 1 2\n", 2},
                                                    {"2\n3 0 1 1 0 0\n", 2},
                                                    {"4\n1\n", 2},
                                                    {"11\n1 2 3 4 5\n", 2},
                                                    {"1014\n1 0 0 0 1 0 0 0\n", 2},
                                                    {"1027\n1 0 0 0 1 0 0 0 1 0\n", 2},
                                                    {"81\n0 1 2 3\n", 2},
                                                    {drillBlock(0) + "100\n0 1 2 3\n", 6},
                                                    {"1\n0 nan 0 0\n", 2},
                                                    {"1\n0 0 0 0 1e39\n", 2},
                                                    {"20004\n1 10 0 0 -inf\n", 2}};
  for (const auto& [text, line] : cases) {
    NCRecorder out;
    try {
      read(text, out);
      ADD_FAILURE() << text;
    } catch (const NCParseException& exception) {
      EXPECT_EQ(exception.getLineNumber(), line) << text;
      EXPECT_EQ(out.names().back(), "onClose");
    }
  }
  // A rapid passes no feed on, so a nan in that place is let through.
  EXPECT_EQ(recording("0\n0 1 2 3 nan 1000\n").events[1].text, "onRapid((1, 2, 3), 0x1)");
}

TEST(AsciiNCI, CutOrDisorderedRecordsAnswerFalse) {
  // The lines themselves scan well here, but a values line is missing, an 80 or 100 comes with no
  // block open, or a move, an 82 or another 81 comes inside one. That ends in false, not in an
  // exception.
  for (const std::string& text :
       {std::string("0\n0 1 2 3\n1\n"), std::string("80\n\n"), std::string("100\n\n"), drillBlock(0) + "1\n0 1 2 3\n",
        drillBlock(0) + "82\n\n", drillBlock(0) + drillBlock(0)}) {
    NCRecorder out;
    EXPECT_FALSE(read(text, out)) << text;
    EXPECT_EQ(out.names().back(), "onClose");
  }
}

TEST(AsciiNCI, ANewOriginAloneStartsASection) {
  // The axes in 1014 have length 2 and must come out as the unit vectors Y, Z and X. The origin in
  // 1013 is measured along them, so 1 2 3 becomes 1Y + 2Z + 3X = (3, 1, 2).
  const NCRecorder out = recording(
      "1014\n0 2 0 0 0 2 2 0 0\n1016\n0 0 0 0 0 0 0 0 -1 0\n1000\n\n"
      "1013\n0 0 0 0 0 1 2 3 100\n1000\n\n1000\n\n");
  EXPECT_THAT(out.names(), ElementsAre("onOpen", "onContext", "onTool", "onSection", "onSectionEnd", "onContext",
                                       "onTool", "onSection", "onToolChange", "onSectionEnd", "onClose"));
  const NCContext& context = *out.events[5].context;
  EXPECT_EQ(context.getPlane(), Matrix3x3(Vector3D::Y, Vector3D::Z, Vector3D::X));
  EXPECT_EQ(context.getOrigin(), Vector3D(3, 1, 2));
  EXPECT_EQ(context.getUnit(), NCUnit::UNIT_INCHES);
  EXPECT_EQ(context.getType(), NCContext::TYPE_TURNING);
  EXPECT_EQ(context.getCompensation(), NCContext::COMPENSATION_CENTER);

  EXPECT_EQ(recording("1000\n\n1013\n0 0 0 1 0 1 2 3\n1000\n\n").count("onSection"), 2u);
}

TEST(AsciiNCI, ToolsTakeTheShapeValuesOfTheirType) {
  struct Case {
    int code;
    const char* type;
    double cornerRadius;
    double taperAngle;
  };
  // The records differ only in the type code: diameter 10, corner radius 2, angle 118. A ball end
  // mill takes half the diameter, 5, as its corner radius and a flat one drops the 2. A drill
  // keeps the 118, but a tapered mill gets 90.
  for (const Case c : {Case{3, "drill", 0, 118},
                       {9, "counter sink", 2, 118},
                       {6, "reamer", 0, 0},
                       {10, "flat end mill", 0, 0},
                       {11, "ball end mill", 5, 0},
                       {17, "tapered mill", 2, 90},
                       {19, "bull nose end mill", 2, 0},
                       {99, "unspecified", 2, 90}}) {
    const NCTool tool = toolOf("20004\n7 " + std::to_string(c.code) + " 0 0 10 2 1.25 118\n");
    EXPECT_STREQ(ToolGeometry::getToolTypeAsString(tool.getType()), c.type);
    EXPECT_EQ(tool.getCornerRadius(), c.cornerRadius) << c.type;
    EXPECT_EQ(tool.getTaperAngle(), c.taperAngle) << c.type;
  }

  const NCTool tool =
      toolOf("20004\n7 13 0 0 40 0 0 45 8 9 0 0 0 -1200 2\n20006\n0 0 0 0 0 50\n20007\n0 6 60 20 22 63 35 0 75 75 0\n");
  // The three records build one tool. The speed of -1200 loses its sign, and a holder of diameter
  // 63 and length 35 gives one section at each end.
  const std::vector<double> values = {tool.getTipDiameter(),  tool.getCutterDiameter(), tool.getSpindleRPM(),
                                      tool.getFluteLength(),  tool.getBodyLength(),     tool.getShoulderLength(),
                                      tool.getShaftDiameter()};
  EXPECT_THAT(values, ElementsAre(40, 50, 1200, 6, 60, 20, 22));
  EXPECT_THAT(tool.getHolder(), ElementsAre(ToolSection(0, 63), ToolSection(35, 63)));
  EXPECT_EQ(tool.getLengthOffset(), 9u);
  EXPECT_EQ(tool.getCoolant(), NCTool::COOLANT_MIST);
  EXPECT_EQ(tool.getUnit(), NCUnit::UNIT_INCHES);
}

TEST(AsciiNCI, DrillsFromWhereTheSectionStarts) {
  const std::vector<std::string> texts = recording("1001\n0 0 0 0 0 0 0 0 0 0 7 8 30\n" + drillBlock(3)).texts();
  // The first four events open the file and the section. From (7, 8, 30) the tool must rise to the
  // clearance of 50 before it crosses to the hole, because 30 lies below the stock at 40.
  EXPECT_THAT(std::vector(texts.begin() + 4, texts.begin() + 10),
              ElementsAre("onRapid((7, 8, 50), 0x0)", "onRapid((1, 2, 50), 0x0)", "onRapid((1, 2, 42), 0x0)",
                          "onCommand(5)", "onCommand(12)", "onLinear((1, 2, -20), 120, 0x20001)"));
}

TEST(AsciiNCI, GeneratedBlocksReachTheSameBottomsHoweverTheyEnd) {
  const auto bottoms = [](const NCRecorder& out) {
    std::vector<Vector3D> result;
    for (const NCMove& move : out.moves()) {
      // Repeated visits stay in the list, so the comparison below covers their number and order
      // too.
      if (move.end.z <= -20) {
        result.push_back(move.end);
      }
    }
    return result;
  };
  for (int type = 0; type <= 8; ++type) {
    // The last starts a section through a new origin.
    for (const char* ending :
         {"80\n\n", "1001\n\n", "1002\n\n", "1003\n\n", "", "1013\n0 0 0 0 0 1 2 3 100\n1000\n\n"}) {
      const std::string text = "1001\n\n" + drillBlock(type, type % 2 ? "0" : "0.5") + ending;
      const NCRecorder groups = recording(text, false);
      const std::vector<std::string> names = groups.names();
      // A missing onGroupEnd fails as well, since find then gives the end of names.
      EXPECT_LT(std::ranges::find(names, "onGroupEnd"), std::ranges::find(names, "onSectionEnd")) << text;

      NCRecorder expanded;
      NCExpansionStream expansion(&expanded);
      groups.replay(expansion);
      EXPECT_EQ(bottoms(expanded), bottoms(recording(text))) << text;
      EXPECT_THAT(bottoms(expanded), testing::IsSupersetOf({Vector3D(1, 2, -20), Vector3D(3, 4, -20)}));
    }
  }
}

TEST(AsciiNCI, APeckingBlockWithoutAPeckFailsRatherThanDropItsHoles) {
  for (const int type : {1, 2}) {
    std::string block = drillBlock(type);
    // The 25 is the peck depth, and the blanks around it keep 0.25 from matching.
    block.replace(block.find(" 25 "), 4, " 0 ");
    NCRecorder out;
    EXPECT_FALSE(read("1001\n\n" + block, out)) << type;
    EXPECT_TRUE(std::ranges::none_of(out.moves(), [](const NCMove& move) { return move.end.z < 40; })) << type;
  }
}

// Other C libraries round twice, or treat overflow in their own way.
#ifdef __GLIBC__
TEST(AsciiNCI, FieldsAreScannedAsByScanf) {
  // The words aim at the edges of scanning. "1.5" read by %u gives 1 and leaves .5 to the next
  // field. 1.00000005960464478 lies just above the middle between 1 and the next float, so
  // rounding to double first would end at 1.
  const char* words[] = {
      "0",      "17",    "+8",    "-3",     "4294967297", "99999999999999999999999", "1.5", ".25", "7.",
      "-.5e+2", "1E-60", "1e-42", "3.4e38", "16777217",   "1.00000005960464478",     "x",   "-",   "+-1",
      ".",      "2-3",   "4,5"};
  Random random;
  for (int i = 0; i < 5000; ++i) {
    std::string line;
    for (unsigned n = random.below(6); n > 0; --n) {
      line += std::string(random.chance(0.5) ? " " : "\t ") + words[random.below(std::size(words))];
    }
    unsigned u[2] = {};
    float g[2] = {};
    // On a blank line sscanf answers EOF, which is negative and counts as no fields here. Values
    // that were not scanned stay 0, and NCIFields must answer 0 for them too.
    const int count = std::max(std::sscanf(line.c_str(), "%u %g %g %u", u, g, g + 1, u + 1), 0);
    const NCIFields fields(line, 1, "uggu");
    ASSERT_EQ(fields.count(), static_cast<std::size_t>(count)) << line;
    ASSERT_EQ(std::tuple(fields.integer(1), fields.real(2), fields.real(3), fields.integer(4)),
              std::tuple(u[0], g[0], g[1], u[1]))
        << line;
  }
}
#endif

}  // namespace
}  // namespace Tarn::Testing
