/*
 * Feeds short line-based tool path programs to a reader and compares the events that reach a
 * target with ones sent by hand or written as text. Tool sizes and the work plane show only in the
 * context and tool that go out at a section's first move or dwell, so the helpers put a move after
 * their parameter. A malformed line ends in an exception, a missing header or a line out of order
 * in a false result, and the target is closed in both cases.
 */
#include <tarn/nc/io/KernelCLDReader.h>
#include <tarn/nc/stream/NCParseException.h>
#include <tarn/nc/table/NCTable.h>

#include "Files.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using ::testing::ElementsAre;
using Reader = KernelCLDReader;

const std::string URI = TARN_KERNEL_ROOT "camkernel/format/cld";
const std::string HEADER = "# " + URI + "\n";
const std::string POINT = "POINT, (1, 2, 3), CUT\n";

Imported fromLines(const std::string& lines) { return imported<Reader>(HEADER + lines); }

/// The context and the tool of a section after one parameter.
NCContext contextAfter(const std::string& parameter) {
  // The events begin with onOpen, onContext and onTool, so the context is at 1 and the tool at 2.
  // The point is needed because OPEN alone sends nothing.
  return *fromLines("PARAMETER, " + parameter + "\nOPEN\n" + POINT).events.at(1).context;
}
NCTool toolAfter(const std::string& parameter, const std::string& firstMove = POINT) {
  return *fromLines("PARAMETER, " + parameter + "\nOPEN\n" + firstMove).events.at(2).tool;
}

// Blank lines stand before the header here, and the spaces added with + keep blanks at line ends
// visible. A section with only a parameter sends no section events, a CLOSE with nothing open is
// accepted, and the end of the text has to end the last section.
const std::string PROGRAM = "\n \t\n  #  " + URI + " " + R"(
# A comment.
PARAMETER, cutterDiameter, 10
PARAMETER, cornerRadius, "2" # quoted
PARAMETER, fluteLength, 20
PARAMETER, shoulderLength, 25
PARAMETER, shaftDiameter, 8
PARAMETER, bodyLength, 40
OPEN  # a comment, with a comma
PARAMETER, strategy, a, b # c
CONTACTNORMAL, (0, 0, 1) and more
POINT,(1,2,3),RAPID
  POINT, ( -1.5 , "+2" , 3e1 ) , "LEAD_IN"  # quoted
PARAMETER, taperAngle, 3

POINT5D, (4, 5, 6), (0, 0, 2), RAPID
POINT5D, (7, 8, 9), (0, -3, 0), DEPOSIT
ARC, (1, 0, 0), (2, 0, 0), (0, 0, -5), RAPID
DWELL, 0.5
CLOSE)" + " " + R"(
CLOSE,
"OPEN" #
PARAMETER, "a, b" , ""
CLOSE#
OPEN
DWELL, 1)";

TEST(KernelCLDReader, ReadsAProgramWithEitherLineEnd) {
  NCTool tool;
  // The program names no tool type, so it must come from the sizes: a corner radius of 2 on a
  // diameter of 10 gives a bull nose mill, and the later taper angle of 3 a tapered one.
  tool.setType(NCTool::TOOL_BULL_NOSE_END_MILL);
  tool.setCutterDiameter(10);
  tool.setCornerRadius(2);
  tool.setFluteLength(20);
  tool.setShoulderLength(25);
  tool.setShaftDiameter(8);
  tool.setBodyLength(40);

  NCRecorder e;
  e.onOpen();
  e.onParameter("strategy", "a, b # c");
  e.onContext({}) && e.onTool(tool) && e.onSection();
  e.onRapid({1, 2, 3}, 0);
  e.onLinear({-1.5, 2, 30}, 0, 0x10000);
  e.onRapid5D({4, 5, 6}, {0, 0, 1}, 0);
  // The direction (0, -3, 0) arrives at unit length. DEPOSIT is movement 16 and shows as 0x4,
  // while LEAD_IN, 1, shows as 0x10000 two moves earlier.
  e.onLinear5D({7, 8, 9}, {0, -1, 0}, 0, 0x4);
  e.onCCWArc({1, 0, 0}, {2, 0, 0}, {0, 0, -1}, 0, 0);
  e.onDwell(0.5, 0);
  e.onSectionEnd();
  e.onParameter("a, b", "");
  tool.setTaperAngle(3);
  tool.setType(NCTool::TOOL_TAPERED_MILL);
  e.onContext({}) && e.onTool(tool) && e.onSection();
  e.onDwell(1, 0);
  e.onSectionEnd();
  e.onClose();

  for (const std::string lineEnd : {"\n", "\r\n"}) {
    std::string text;
    for (const char c : PROGRAM) {
      text += c == '\n' ? lineEnd : std::string(1, c);
    }
    const Imported file = imported<Reader>(text);
    EXPECT_TRUE(file.result);
    EXPECT_EQ(file.events, e.events);
  }
}

TEST(KernelCLDReader, KnowsEveryMovement) {
  std::string lines = "OPEN\n";
  for (const std::string name :
       {"RAPID",        "LEAD_IN",         "CUT",     "LEAD_OUT",   "LINK_TRANSITION", "LINK_DIRECT", "RAMP_HELIX",
        "RAMP_PROFILE", "RAMP_ZIG_ZAG",    "RAMP",    "PLUNGE",     "PREDRILL",        "EXTENDED",    "REDUCED",
        "FINISH_CUT",   "HIGH_ENGAGEMENT", "DEPOSIT", "CONNECTION", "BREAKTHROUGH",    "GUNDRILL_POS"}) {
    lines += "POINT, (0, 0, 0), " + name + "\n";
  }
  std::vector<unsigned> movements;
  for (const NCMove& move : fromLines(lines).moves()) {
    movements.push_back(NCStream::getMovement(move.flags));
  }
  // The numbers follow the order of the names, except that HIGH_ENGAGEMENT, at position 15, shares
  // 13 with REDUCED.
  EXPECT_THAT(movements, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 13, 16, 17, 18, 19));
}

TEST(KernelCLDReader, NumbersLinesFromZeroAndErrorsFromOne) {
  Reader reader;
  reader.setPassThroughLineNumbers(true);
  reader.setPassOnComments(true);
  NCRecorder target;
  EXPECT_TRUE(importInto(target, HEADER + "# remark", reader));
  EXPECT_THAT(target.texts(),
              ElementsAre("onOpen()", "onLineNumber(0)", "onLineNumber(1)", "onLineNumber(2)", "onClose()"));

  for (const std::string keyword : {"open", "OPEN now", "POINT , (1, 2, 3), CUT"}) {
    try {
      fromLines("\n#\n\n" + keyword);
      ADD_FAILURE() << keyword;
    } catch (const NCParseException& error) {
      EXPECT_EQ(error.getLineNumber(), 5u);
    }
  }
}

TEST(KernelCLDReader, ThrowsAfterClosingForAMalformedLine) {
  // An unquoted last value runs to the end of its line, so in `CUT # remark` the remark would
  // belong to the movement's name. 1e999 exceeds the range of a double.
  for (const std::string line :
       {"POINT, (1, 2), CUT", "POINT, (1, 2, 3, CUT", "POINT, 1, 2, 3), CUT", "POINT, (1, 2, 3) CUT",
        "POINT, (1, 2, 3)", "POINT, (1, nan, 3), CUT", "POINT, (1e999, 2, 3), CUT", "POINT, (1, 2, 3), cut",
        "POINT, (1, 2, 3), CUT # remark", "POINT, (1, 2, 3), \"CUT", "POINT, (1, 2, 3), \"CUT\" more",
        "POINT5D, (1, 2, 3), CUT", "ARC, (1, 2, 3), (1, 2, 3), CUT", "DWELL", "DWELL, 1 s", "CLOSE, now",
        "CONTACTNORMAL, (0, 0", "PARAMETER, \"name\" value", "PARAMETER, cutterDiameter, wide"}) {
    NCRecorder target;
    EXPECT_THROW(importInto<Reader>(target, HEADER + "OPEN\n" + line), ParseException) << line;
    EXPECT_THAT(target.names(), ElementsAre("onOpen", "onClose")) << line;
  }
}

TEST(KernelCLDReader, FailsAfterClosingWithoutAHeaderOrOutOfOrder) {
  for (const std::string& text :
       {std::string(), std::string(" \n\n"), "OPEN\n" + HEADER, "# remark\n" + HEADER, URI, HEADER + POINT,
        HEADER + "DWELL, 1", HEADER + "OPEN\nOPEN", HEADER + "OPEN\nCLOSE\n" + POINT,
        HEADER + "OPEN\n" + POINT + "OPEN", HEADER + "OPEN\n" + POINT + "CLOSE\n" + POINT}) {
    const Imported file = imported<Reader>(text);
    EXPECT_TRUE(!file.result && file.isClosed()) << text;
  }
  const NormalRun normal;
  EXPECT_THROW(Reader().import(TemporaryFile(HEADER).path()), NullPointerException);
}

TEST(KernelCLDReader, RecognisesOnlyAnExactFirstLine) {
  Reader reader;
  // isValid is stricter than an import: a blank line before the header or a second space after the
  // # is enough for a no, though PROGRAM has both. What follows the first line does not matter.
  EXPECT_TRUE(reader.isValid(TemporaryFile(" # " + URI + " \r\nanything").path()));
  for (const std::string& text : {std::string(), "\n" + HEADER, "#  " + URI, "# " + URI + "2"}) {
    EXPECT_FALSE(reader.isValid(TemporaryFile(text).path())) << text;
  }
  EXPECT_FALSE(reader.isValid(L"no such file"));
}

TEST(KernelCLDReader, ClosesOnceWhereTheTargetRefusesOrThrows) {
  Reader reader;
  reader.setPassThroughLineNumbers(true);
  NCRecorder whole;
  ASSERT_TRUE(importInto(whole, PROGRAM, reader));
  const Texts all = whole.texts();
  for (std::size_t k = 0; k < all.size(); ++k) {
    // The recorder notes an event before it refuses or throws, so event k is included. onClose
    // follows unless event k is the onOpen at 0, when nothing was opened, or the final onClose,
    // which must not come twice.
    Texts expected(all.begin(), all.begin() + k + 1);
    if (k > 0 && k + 1 < all.size()) {
      expected.push_back("onClose()");
    }
    NCRecorder refusing;
    refusing.refuseAt(k);
    EXPECT_FALSE(importInto(refusing, PROGRAM, reader));
    EXPECT_EQ(refusing.texts(), expected);
    NCRecorder throwing;
    throwing.throwAt(k);
    EXPECT_THROW(importInto(throwing, PROGRAM, reader), RuntimeException);
    EXPECT_EQ(throwing.texts(), expected);
  }

  struct : NCRecorder {
    // An end-of-stream exception from the target must reach the caller and not be taken for the
    // end of the program's own text.
    bool onSection() override { throw EndOfStreamException("Of the target's own input."); }
  } exhausted;
  EXPECT_THROW(importInto<Reader>(exhausted, PROGRAM), EndOfStreamException);
}

TEST(KernelCLDReader, KeepsTheGoodStartOfASectionList) {
  const std::vector<ToolSection> both = {{10, 4}, {20, 6}};
  const std::vector<ToolSection> first = {{10, 4}};
  // The list gives the height reached and the radius, the tool keeps length and diameter: [10,2]
  // and [30,3] become 10 long by 4 wide and 30 - 10 = 20 long by 6 wide.
  EXPECT_EQ(toolAfter("shaft, [[10,2],[30,3]] ignored").getShaft(), both);
  EXPECT_EQ(toolAfter("holder, [ [ 1e1 , 2 ] , [ +30 , 3. ] , ]").getHolder(), both);
  // A falling height, a bad number, a cut-off or a missing comma ends the list there, and a later
  // empty list does not clear it.
  for (const std::string rest :
       {", [-5, 3], [40, 3]]", ", [30, x]]", ", [30, 3", " [30, 3]]", "]\nPARAMETER, shaft, []"}) {
    EXPECT_EQ(toolAfter("shaft, [[10, 2]" + rest).getShaft(), first) << rest;
  }
}

TEST(KernelCLDReader, TakesEveryFiniteDirectionAtUnitLengthAndRefusesZero) {
  const double s = std::sqrt(0.5);
  // Squaring 1e300 overflows and squaring 1e-300 or 1e-200 gives 0, so the length cannot come from
  // plain squares.
  for (const auto& [written, unit] : {std::pair("(1e300, 0, 1e300)", Vector3D(s, 0, s)),
                                      {"(-1e-300, 0, 1e-300)", {-s, 0, s}},
                                      {"(0, 1e-200, 0)", {0, 1, 0}},
                                      {"(0, 0, 4)", {0, 0, 1}}}) {
    const std::string direction = written;
    const Imported axis = fromLines("OPEN\nPOINT5D, (1, 2, 3), " + direction + ", CUT");
    ASSERT_TRUE(axis.result) << direction;
    EXPECT_THAT(axis.moves().at(0).direction, IsNear(unit)) << direction;
    const Imported arc = fromLines("OPEN\nPOINT, (1, 0, 0), RAPID\nARC, (0, 0, 0), (0, 1, 0), " + direction + ", CUT");
    ASSERT_TRUE(arc.result) << direction;
    EXPECT_THAT(arc.moves().at(1).normal, IsNear(unit)) << direction;
  }
  for (const std::string line : {"POINT5D, (1, 2, 3), (0, 0, 0), CUT", "POINT5D, (1, 2, 3), (0, -0, 0), RAPID",
                                 "ARC, (0, 0, 0), (0, 1, 0), (0, 0, 0), CUT"}) {
    const Imported file = fromLines("OPEN\nPOINT, (1, 0, 0), RAPID\n" + line);
    EXPECT_TRUE(!file.result && file.isClosed()) << line;
    EXPECT_EQ(file.moves().size(), 1u) << line;
  }
}

TEST(KernelCLDReader, InvertsTheWorkPlane) {
  // Doubles, turns by a quarter about Z and shifts; the point that it takes to zero is the work origin.
  const NCContext context = contextAfter("workPlane, [[0, -2, 0, 2], [2, 0, 0, 4], [0, 0, 2, 6], [0, 0, 0, 1]] ");
  // The matrix takes (x, y, z) to (-2y + 2, 2x + 4, 2z + 6), which is zero at (-2, 1, -3). It
  // turns (0, -1, 0) into the X direction, so that is the plane's first vector, and the factor 2
  // is dropped.
  EXPECT_THAT(context.getOrigin(), IsNear(Vector3D(-2, 1, -3)));
  EXPECT_THAT(context.getPlane(), IsNear(Matrix3x3({0, -1, 0}, {1, 0, 0}, {0, 0, 1})));
  EXPECT_TRUE(contextAfter("workPlane, None") == NCContext());

  // Refused are text after the matrix, a short row, a missing row, a third row that is the sum of
  // the first two, and a last row other than 0, 0, 0, 1.
  for (const std::string rest : {"[0,0,1,0],[0,0,0,1]] more", "[0,0,1,0],[0,0,0]]", "[0,0,1,0]]",
                                 "[1,1,0,0],[0,0,0,1]]", "[0,0,0,1],[0,0,1,0]]"}) {
    const Imported file = fromLines("PARAMETER, workPlane, [[1,0,0,0],[0,1,0,0]," + rest);
    EXPECT_TRUE(!file.result && file.isClosed()) << rest;
  }
}

TEST(KernelCLDReader, TakesATurningCutterAndAContour) {
  const std::string list = "[[0, 0], [2, 0], [3, 1, 2, 1, False], [4, 2, 4, 1, True ], [5, 3, 4, 3, true], [9, ?]]";
  const std::string insert = "turnFarmTestInsert, " + list;
  using Entity = ToolProfileEntity;
  const NCTool tool = toolAfter(insert);
  EXPECT_EQ(tool.getType(), NCTool::TOOL_TURNING_GENERAL);
  // Two numbers are a line's end; five are an arc's end, its centre and a flag that arrives
  // inverted. `true` in small letters reads like False, and [9, ?] ends the list.
  EXPECT_THAT(tool.getTurningCutter(),
              ElementsAre(Entity::makeLine({0, 0}), Entity::makeLine({2, 0}), Entity::makeArc({3, 1}, {2, 1}, true),
                          Entity::makeArc({4, 2}, {4, 1}, false), Entity::makeArc({5, 3}, {4, 3}, true)));
  // The insert becomes the cutter when the section starts with a move, not with a dwell.
  EXPECT_EQ(toolAfter(insert, "DWELL, 1").getType(), NCTool::TOOL_FLAT_END_MILL);
  EXPECT_EQ(toolAfter("turnFarmTestInsert, []").getType(), NCTool::TOOL_FLAT_END_MILL);

  const std::string contour = "PARAMETER, turnFarmTestContour, ";
  const std::string lines = "PARAMETER, " + insert + "\n" + contour + list + "\n" + contour + "[[1, 1]]";
  // A recorder sees neither the insert nor the contour, while the table takes both. The contour's
  // second list, a single point, does not replace the first.
  EXPECT_THAT(fromLines(lines).names(), ElementsAre("onOpen", "onClose"));
  NCTable table;
  EXPECT_TRUE(importInto<Reader>(table, HEADER + lines));
  EXPECT_TRUE(table.isTurningCutterSpecified());
  Boundary2D expected;
  expected.addLine({0, 0}, {2, 0});
  expected.addArc({2, 0}, {3, 1}, {2, 1}, true);
  expected.addArc({3, 1}, {4, 2}, {4, 1}, false);
  expected.addArc({4, 2}, {5, 3}, {4, 3}, true);
  EXPECT_TRUE(table.getTurningContour() == expected);
}

}  // namespace
}  // namespace Tarn::Testing
