/*
 * Checks the XML that the NC writer leaves for events, first as text and then, where libxml2 is
 * present, through that parser. A helper sends events to a fresh writer in memory and cuts off the
 * end tag, so an expectation holds only the elements. The tests share a few rules: a number that
 * is not finite refuses its event and leaves no part of it, coordinates get six significant digits
 * with tiny ones written as 0, and the compensation side is named where it changes or a section
 * begins. The answer of a call has to agree with what was written.
 */
#include <tarn/nc/io/XMLNCWriter.h>
#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/values/NCContext.h>
#include <tarn/nc/values/TaggedFrame.h>
#include <tarn/utils/io/MemoryStream.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <optional>
#include <sstream>

#ifdef TARN_HAS_LIBXML2
#include <libxml/parser.h>
#endif

#include "Curves.h"
#include "support/Geometry.h"
#include "support/NCRecorder.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

const std::string HEAD =
    "<?xml version='1.0' encoding='utf-8' standalone='yes'?>\n"
    "<nc xmlns='http://kernel.tarn.example/xml/2008/nc' version='1.0'>\n";

/// The lines that some events leave, without the document around them.
std::string body(const std::function<void(XMLNCWriter&)>& send) {
  MemoryOutputStream memory;
  // The second argument leaves out an element that otherwise stands before the first event's. The
  // parser test with the hostile texts builds its writer without it and steps over that element.
  XMLNCWriter writer(&memory, true);
  send(writer);
  writer.onClose();
  // No head shows because no onOpen is sent. The text is cut at the end tag; without one rfind
  // would give npos, and substr would return the whole text.
  return memory.getBytes().substr(0, memory.getBytes().rfind("</nc>\n"));
}

TEST(XMLNCWriter, WritesEveryEventThatItHasAPlaceFor) {
  MemoryOutputStream memory;
  XMLNCWriter writer(&memory, true);
  // An event that the writer has no element for answers with this result, so false sets it apart
  // from those that were written.
  writer.setResult(false);
  for (const NCEvent& event : everyEvent()) {
    // Curves become lines from where the tool stands, and have a test of their own.
    if (event.move && event.move->isCurve()) {
      continue;
    }
    const bool accepted = event.sendTo(writer);
    const bool written = !body(event.sendTo).empty();
    EXPECT_EQ(accepted, written) << event;
  }
  // Item 20 of everyEvent, between the context and the tool change, is taken from the writer
  // itself, so only its place is checked here. A linear5d with four vectors calls its axis zAxis
  // and one with two calls it direction, while rapid5d says direction for both. A full circle is
  // an arc with circle='yes'.
  EXPECT_EQ(memory.getBytes(), HEAD + R"(<parameter name='point' value='4 5 6' type='point3d'/>
<parameter name='kind' value='3' type='integer'/>
<parameter name='angle' value='1.5' type='float'/>
<parameter name='real' value='2.5' type='float'/>
<parameter name='integer' value='-3' type='integer'/>
<parameter name='wide' value='wide value' type='string'/>
<parameter name='narrow' value='narrow value' type='string'/>
<context unit='millimeters' compensation='tip' origin='7 8 9' plane='1 0 0 0 1 0 0 0 1' wcs-origin='0 0 0' wcs-plane='1 0 0 0 1 0 0 0 1' work-offset='0'/>
)" + body([](NCStream& s) { everyEvent()[20].sendTo(s); }) +
                                   R"(<tool-change/>
<section>
<group id='http://nc.tarn-system.example/namespace/nc/cycle/drilling'>
</group>
</section>
<dwell revolutions='0.75'/>
<rapid to='1 2 3'/>
<rapid5d to='2 2 3' direction='0 0.6 0.8' xAxis='1 0 0' contactNormal='0.8 0 0.6'/>
<rapid5d to='3 2 3' direction='0 0.6 0.8'/>
<linear to='4 2 3' feed='104'/>
<linear5d to='5 2 3' zAxis='0 0.6 0.8' xAxis='1 0 0' contactNormal='0.8 0 0.6' feed='105'/>
<linear5d to='6 2 3' direction='0 0.6 0.8' feed='106'/>
<linear to='7 2 3' feed='107'/>
<arc-cw to='8 2 3' center='0.5 0.25 -1' feed='108'/>
<arc-ccw to='9 2 3' center='0.5 0.25 -1' feed='109'/>
<circular to='10 2 3' center='0.5 0.25 -1' sweep='-1.25' feed='110'/>
<arc-cw to='11 2 3' center='0.5 0.25 -1' feed='111'/>
<arc-ccw to='12 2 3' center='0.5 0.25 -1' feed='112'/>
<circular to='13 2 3' center='0.5 0.25 -1' sweep='1.75' feed='113'/>
<arc-cw to='14 2 3' center='0.5 0.25 -1' feed='114' circle='yes'/>
<arc-ccw to='15 2 3' center='0.5 0.25 -1' feed='115' circle='yes'/>
<line number='250'/>
<axis-ordering values='"C" "B"' />
<axis-values values='90 -15' />
<tagged-frame tag="WorkCS" base-frame-tag="ModelCS" frame-origin='1 2 4' frame-xaxis='0 1 0' frame-zaxis='0 0 1' />
</nc>
)");
}

TEST(XMLNCWriter, WritesACurveAsLinesWithinItsTolerance) {
  const std::array<Vector3D, 4> points = {Vector3D(0, 0, 0), {0, 50, 0}, {50, 50, 0}, {50, 0, 0}};
  for (const NCMove::Kind kind : {NCMove::SPLINE, NCMove::BEZIER}) {
    const NCMove curve{.kind = kind, .end = points[3], .first = points[1], .second = points[2], .feedrate = 300};
    const std::string text = body([&](XMLNCWriter& w) {
      EXPECT_TRUE(w.onSection() && w.onRapid(points[0], 0) && curve.sendTo(w) && w.onLinear({50, -10, 0}, 300, 0));
    });
    std::vector<Vector3D> ends;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      if (const std::size_t to = line.find(" to='"); to != std::string::npos) {
        std::istringstream numbers(line.substr(to + 5));
        Vector3D end;
        numbers >> end.x >> end.y >> end.z;
        ends.push_back(end);
      }
    }
    // The rapid, the curve's end and the last line make three, so four means that the curve became
    // at least two lines.
    ASSERT_GE(ends.size(), 4u);
    EXPECT_EQ(ends.front(), points[0]);
    EXPECT_EQ(ends.back(), Vector3D(50, -10, 0));
    ends.pop_back();
    EXPECT_EQ(ends.back(), points[3]);
    // Six significant digits round by up to 5e-5 here.
    EXPECT_LE(getDistanceBothWays(sampleCurve(kind, points), ends), XMLNCWriter::DEFAULT_CURVE_TOLERANCE + 1e-4);
  }
}

TEST(XMLNCWriter, NamesTheSideWhereItChanges) {
  // 0x80 stands for left, 0x100 for right and both bits together for off, so 0x182 ends the cut
  // and switches off. The second move says nothing of the side, since left still holds. A new
  // section makes the writer name the side again even though right has not changed.
  EXPECT_EQ(body([](NCStream& s) {
              // 5e-10 and -0.0 are both written as 0, and 1234567 keeps six digits as 1.23457e+06.
              s.onLinear({5e-10, -0.0, 0}, 1234567, 0x81);
              s.onCWArc({}, {1, 0, 0}, {0, 0, -1}, 0.0001, 0x80);
              s.onRapid5D({}, Vector3D::Z, Vector3D::X, {}, 0x182);
              s.onRapid({Math::NOT_A_NUMBER, 0, 0}, 0x100);  // refused, so the side stays off
              s.onRapid({}, 0x103);
              s.onSection();
              s.onRapid({}, 0x100);
              // A parameter gets 17 significant digits, enough to give back the same double, where
              // a move gets six.
              s.onParameter("tenth", 0.1);
            }),
            R"(<linear to='0 0 0' feed='1.23457e+06' start='yes' compensation='left'/>
<arc-cw to='1 0 0' center='0 0 0' normal='0 0 -1' feed='0.0001'/>
<rapid5d to='0 0 0' direction='0 0 1' xAxis='1 0 0' end='yes' compensation='off'/>
<rapid to='0 0 0' start='yes' end='yes' compensation='right'/>
<section>
<rapid to='0 0 0' compensation='right'/>
<parameter name='tenth' value='0.10000000000000001' type='float'/>
)");
}

TEST(XMLNCWriter, NumbersAreThoseOfPrintf) {
  Random random;
  for (int i = 0; i < 3000; ++i) {
    const double scale = std::pow(10, random.below(17) - 8.0);
    // Every third value lies on or next to a tie of the sixth digit.
    const double value = i % 3 == 0 ? (100000 + random.below(900000) + 0.5) / 1e5 * scale : random.real(1, 10) * -scale;
    char expected[64];
    std::snprintf(expected, sizeof expected, "<dwell seconds='%g'/>\n", value);
    ASSERT_EQ(body([&](NCStream& s) { s.onDwell(value, 0); }), expected);
  }
}

TEST(XMLNCWriter, RefusesAMoveFrameOrContextThatIsNotFinite) {
  const NCMove::Kind kinds[] = {NCMove::RAPID,      NCMove::RAPID_5D, NCMove::LINEAR,     NCMove::LINEAR_5D,
                                NCMove::LINEAR_ZXN, NCMove::CW_ARC,   NCMove::CCW_CIRCLE, NCMove::CIRCULAR};
  const std::function<void(NCMove&, double)> fields[] = {
      [](NCMove& m, double v) { m.end.y = v; },    [](NCMove& m, double v) { m.center.x = v; },
      [](NCMove& m, double v) { m.normal.z = v; }, [](NCMove& m, double v) { m.direction.z = v; },
      [](NCMove& m, double v) { m.xAxis.x = v; },  [](NCMove& m, double v) { m.contactNormal.y = v; },
      [](NCMove& m, double v) { m.sweep = v; },    [](NCMove& m, double v) { m.feedrate = v; }};
  const auto written = [](const NCMove& move, bool& answer) {
    return body([&](NCStream& s) { answer = move.sendTo(s); });
  };
  for (const NCMove::Kind kind : kinds) {
    // None of the numbers that get replaced is 0.25 here, so the change tried below must show in
    // the text if the element holds the field.
    const NCMove base{.kind = kind,
                      .end = {1, 2, 3},
                      .center = {1, 0, 3},
                      .normal = Vector3D::Y,
                      .direction = Vector3D::Z,
                      .xAxis = Vector3D::X,
                      .contactNormal = Vector3D::Y,
                      .sweep = 1,
                      .feedrate = 100};
    for (std::size_t f = 0; f < std::size(fields); ++f) {
      // A field that the element holds shows when it changes.
      NCMove changed = base;
      fields[f](changed, 0.25);
      bool answer = false;
      // Whether an element holds a field is found by comparing texts, not from a list by kind: a
      // rapid, for example, shows no feed, so changing its feedrate changes nothing.
      const bool isWritten = written(changed, answer) != written(base, answer);
      for (const double bad : {Math::NOT_A_NUMBER, Math::INFINITE_VALUE, -Math::INFINITE_VALUE}) {
        NCMove damaged = base;
        fields[f](damaged, bad);
        const std::string lines = written(damaged, answer);
        // A bad number is refused only where it would be written; in a field that the element
        // leaves out it must change neither the answer nor the text. The answer is checked before
        // the next line, which may send the base move and set it again.
        EXPECT_EQ(answer, !isWritten) << kind << " " << f;
        EXPECT_EQ(lines, isWritten ? "" : written(base, answer)) << kind << " " << f;
      }
    }
  }
  // Magnitudes below 1e-9 come out as a plain 0 without a sign.
  EXPECT_EQ(body([](NCStream& s) { s.onLinear({1e-10, -9e-10, 3}, 100, 0); }), "<linear to='0 0 3' feed='100'/>\n");

  for (const Vector3D& origin : {Vector3D(Math::NOT_A_NUMBER, 0, 0), Vector3D(0, 0, Math::INFINITE_VALUE)}) {
    bool answer = true;
    const TaggedFrame frame("t", "", *Frame::make(Point3D(origin), Vector3D::X, Vector3D::Z));
    EXPECT_EQ(body([&](NCStream& s) { answer = s.onFrame(frame); }), "");
    EXPECT_FALSE(answer);
  }

  // So is a context whose work frame or coordinate system holds one.
  Matrix3x3 damagedPlane = Matrix3x3::getIdentity();
  damagedPlane[1].y = Math::NOT_A_NUMBER;
  const std::function<void(NCContext&)> damages[] = {
      [](NCContext& c) {
        c.setOrigin({0, Math::NOT_A_NUMBER, 0});
      },
      [&](NCContext& c) { c.setPlane(damagedPlane); },
      [](NCContext& c) {
        c.setWCSOrigin({Math::INFINITE_VALUE, 0, 0});
      },
      [&](NCContext& c) { c.setWCSPlane(damagedPlane); },
  };
  for (const auto& damage : damages) {
    NCContext context;
    damage(context);
    bool answer = true;
    EXPECT_EQ(body([&](NCStream& s) { answer = s.onContext(context); }), "");
    EXPECT_FALSE(answer);
  }
  bool answer = false;
  EXPECT_NE(body([&](NCStream& s) { answer = s.onContext(NCContext()); }), "");
  EXPECT_TRUE(answer);
}

TEST(XMLNCWriter, ListsPlanesColumnByColumn) {
  NCContext context;
  context.setUnit(NCUnit::UNIT_INCHES);
  context.setCompensation(NCContext::COMPENSATION_CENTER);
  // The rows 1 2 3, 4 5 6 and 7 8 9 come out as 1 4 7 2 5 8 3 6 9, one column after another.
  context.setPlane(Matrix3x3::fromRows({1, 2, 3}, {4, 5, 6}, {7, 8, 9}));
  context.setWCSOrigin({0, 0, 2});
  // With all 32 bits set, the offset is written as the signed number -1.
  context.setWorkOffset(0xFFFFFFFF);
  // The two attributes for axis substitution appear once this is set; a default context shows
  // neither.
  context.setAxisSubstitution(true);
  context.setAxisSubstitutionRadius(50);
  EXPECT_EQ(body([&](NCStream& s) { s.onContext(context); }),
            "<context unit='inches' compensation='center' origin='0 0 0' plane='1 4 7 2 5 8 3 6 9' wcs-origin='0 0 2' "
            "wcs-plane='1 0 0 0 1 0 0 0 1' work-offset='-1' axis-substitution='yes' axis-substitution-radius='50'/>\n");
}

TEST(XMLNCWriter, DescribesCuttersAndJets) {
  NCTool tool;
  tool.setType(ToolGeometry::TOOL_FLAT_END_MILL);
  tool.setNumber(3);
  tool.setCutterDiameter(10);
  tool.setCornerRadius(1);
  tool.setFluteLength(20);
  tool.setShoulderLength(25);
  tool.setBodyLength(40);
  tool.setThreadPitch(2);
  tool.setDiameterOffset(4);
  tool.setLengthOffset(5);
  tool.setSpindleRPM(8000);
  tool.setSpindleDirection(false);
  tool.setCoolant(NCTool::Coolant(5));
  tool.setVendor(L"A & B");
  // Each pair is a length and then a diameter, while the element names the diameter first. No
  // shaft diameter is set on its own, yet 12 is written, which is the diameter of the second
  // section.
  tool.setShaft({{5, 10}, {15, 12}});
  tool.setHolder({{30, 40}});
  EXPECT_EQ(body([&](NCStream& s) { s.onTool(tool); }),
            "<tool type='flat end mill' number='3' diameter='10' corner-radius='1' taper-angle='0' taper-angle2='0' "
            "flute-length='20' shoulder-length='25' body-length='40' shaft-diameter='12' thread-pitch='2' "
            "diameter-offset='4' length-offset='5' spindle-rpm='8000' spindle-direction='ccw' "
            "coolant='air through tool' unit='millimeters'>\n"
            "  <vendor>A &amp; B</vendor>\n"
            "  <shaft>\n    <section diameter='10' length='5'/>\n    <section diameter='12' length='15'/>\n  </shaft>\n"
            "  <holder>\n    <section diameter='40' length='30'/>\n  </holder>\n"
            "</tool>\n");

  tool.setCoolant(NCTool::Coolant(99));
  EXPECT_THAT(body([&](NCStream& s) { s.onTool(tool); }), testing::HasSubstr(" coolant='' "));

  tool.setCutHeight(1.5);
  tool.setJetDiameter(0.3);
  tool.setKerfWidth(0.4);
  tool.setMachineQualityControl(L"fine");
  tool.setPierceTime(2);
  tool.setPressure(3);
  tool.setAbrasiveFlowRate(4);
  tool.setAssistGas(L"N2");
  tool.setPierceHeight(5);
  tool.setPiercePower(6);
  // The cutter's sizes are still set on this tool, but a jet writes its own diameter of 0.3, not
  // 10, and leaves out corner radius, tapers and flute length.
  const std::string common =
      " number='3' cut-height='1.5' diameter='0.3' kerf-width='0.4' machine-quality-control='fine' pierce-time='2' "
      "pressure='3' ";
  tool.setType(ToolGeometry::TOOL_WATERJET);
  // That `unit=` comes right after the flow rate shows that the laser's values, though set, are
  // not written for a water jet.
  EXPECT_THAT(body([&](NCStream& s) { s.onTool(tool); }), testing::HasSubstr(common + "abrasive-flow-rate='4' unit="));
  tool.setType(ToolGeometry::TOOL_LASER_CUTTER);
  EXPECT_THAT(body([&](NCStream& s) { s.onTool(tool); }),
              testing::HasSubstr(common + "assist-gas='N2' pierce-height='5' pierce-power='6' unit="));
}

#ifdef TARN_HAS_LIBXML2
TEST(XMLNCWriter, HostileTextsSurviveAnIndependentParserUnderACommaLocale) {
  // Besides characters that XML has to escape, this holds a control character, a lone 0xFF byte,
  // an encoded surrogate, U+FFFF and a sequence cut off at the end. Each of these has to become
  // one replacement character, the three bytes of the surrogate together, while the valid
  // four-byte character passes unchanged.
  const char* hostile = "<a href=\"x\">&'\t\r\n]]>\x01\xFF\xED\xA0\x80\xEF\xBF\xBF\xF0\x9F\x94\xA7\xC3";
  const std::string bad = "\xEF\xBF\xBD";
  const std::wstring wide = {L'<', 0x1B, 0xD800, 0xFFFE, L'\n'};
  NCTool tool;
  tool.setComment(wide);

  // German numbers use a decimal comma, so a writer that formatted by the locale would turn 0.5
  // into 0,5.
  ASSERT_TRUE(std::setlocale(LC_ALL, "de_DE.UTF-8")) << "The package locales-all is missing.";
  MemoryOutputStream memory;
  XMLNCWriter writer(&memory);
  writer.onOpen();
  writer.onParameter(hostile, wide.c_str());
  writer.onTool(tool);
  writer.onGroup(hostile);
  writer.onFrame(TaggedFrame(hostile, hostile, {}));
  writer.onMachineAxisOrdering({AxisInfo("", hostile)});
  writer.onLinear({0.5, 0, 0}, 1, 0);
  writer.onGroupEnd();
  writer.onClose();
  // The locale belongs to the whole process, so it has to go back before the checks and before
  // other tests run.
  std::setlocale(LC_ALL, "C");

  const std::string& text = memory.getBytes();
  // A line feed inside a text has to be written as a character reference. A raw one would raise
  // this count, and in an attribute the parser would turn it into a space.
  EXPECT_EQ(std::ranges::count(text, '\n'), 15);
  EXPECT_THAT(text, testing::HasSubstr("to='0.5 0 0'"));
  const std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> document(
      xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET), xmlFreeDoc);
  ASSERT_TRUE(document);
  const auto attribute = [&](const char* name) {
    // The first element under the root is the one that the writer adds by itself, so the parameter
    // is its next sibling. xmlGetProp returns a copy, which has to be freed with xmlFree.
    xmlNode* meta = xmlFirstElementChild(xmlDocGetRootElement(document.get()));
    const std::unique_ptr<xmlChar, xmlFreeFunc> value(xmlGetProp(xmlNextElementSibling(meta), BAD_CAST name), xmlFree);
    return std::string(reinterpret_cast<char*>(value.get()));
  };
  EXPECT_EQ(attribute("name"), "<a href=\"x\">&'\t\r\n]]>" + bad + bad + bad + bad + "\xF0\x9F\x94\xA7" + bad);
  EXPECT_EQ(attribute("value"), "<" + bad + bad + bad + "\n");
}

/// An event with the numbers that its element holds, to be sent with any of them replaced. `send` may set a number to
/// what the event's value keeps of it.
struct NumberedEvent {
  std::string name;
  std::vector<double> numbers;
  std::function<bool(NCStream&, std::vector<double>&)> send;
  /// The whole numbers that it holds besides.
  std::vector<double> integers = {};
};

std::vector<NumberedEvent> getNumberedEvents() {
  using Numbers = std::vector<double>;
  const auto at = [](const Numbers& n, std::size_t i) { return Vector3D(n[i], n[i + 1], n[i + 2]); };
  // Makes a sender for one type of tool. The number and the two offsets are fixed at 3, 4 and 5,
  // and the events list those that their element shows as `integers`, so that they are accounted
  // for on reading back.
  const auto tool = [](ToolGeometry::Type type, const auto& set) {
    return [=](NCStream& s, Numbers& n) {
      NCTool t;
      t.setType(type);
      t.setNumber(3);
      t.setDiameterOffset(4);
      t.setLengthOffset(5);
      {
        const NormalRun unchecked;  // The tool's own setters check less than the writer.
        set(t, n);
      }
      return s.onTool(t);
    };
  };
  const auto cutter = tool(ToolGeometry::TOOL_BALL_END_MILL, [](NCTool& t, const Numbers& n) {
    t.setCutterDiameter(n[0]);
    t.setCornerRadius(n[1]);
    t.setTaperAngle(n[2]);
    t.setTaperAngle2(n[3]);
    t.setFluteLength(n[4]);
    t.setShoulderLength(n[5]);
    t.setBodyLength(n[6]);
    t.setThreadPitch(n[7]);
    t.setSpindleRPM(n[8]);
    t.setShaft({{n[9], n[10]}});
    t.setHolder({{n[11], n[12]}});
  });
  const auto jet = [](NCTool& t, const Numbers& n) {
    t.setCutHeight(n[0]);
    t.setJetDiameter(n[1]);
    t.setKerfWidth(n[2]);
    t.setPierceTime(n[3]);
    t.setPressure(n[4]);
  };
  const auto waterjet = [jet](NCTool& t, const Numbers& n) {
    jet(t, n);
    t.setAbrasiveFlowRate(n[5]);
  };
  const auto laser = [jet](NCTool& t, const Numbers& n) {
    jet(t, n);
    t.setPierceHeight(n[5]);
    t.setPiercePower(n[6]);
  };
  const auto context = [at](NCStream& s, Numbers& n) {
    NCContext c;
    c.setOrigin(at(n, 0));
    // Numbers 3 to 11 fill this plane by rows and 15 to 23 the other one, though the element lists
    // columns. The test looks numbers up by value, so their order does not matter.
    c.setPlane(Matrix3x3::fromRows(at(n, 3), at(n, 6), at(n, 9)));
    c.setWCSOrigin(at(n, 12));
    c.setWCSPlane(Matrix3x3::fromRows(at(n, 15), at(n, 18), at(n, 21)));
    c.setAxisSubstitution(true);
    c.setAxisSubstitutionRadius(n[24]);
    // The setter may keep another number than it was given. The test has to judge by the one kept,
    // so it is written back.
    n[24] = c.getAxisSubstitutionRadius();
    return s.onContext(c);
  };
  // This has length 1, since 0.36 + 0.64 = 1. As the normal of an arc it differs from Z, for which
  // the writer gives no normal, so its numbers must appear.
  const Numbers tilted = {0, 0.6, 0.8};
  const auto join = [](std::initializer_list<Numbers> parts) {
    Numbers all;
    for (const Numbers& part : parts) {
      all.insert(all.end(), part.begin(), part.end());
    }
    return all;
  };
  // A fourth member lists numbers that the element shows besides the sent ones, such as the 0 and
  // 1 of a frame's axes. All numbers have few enough digits that six hold them exactly, so the
  // test can compare with ==.
  return {
      {"dwell", {1.5}, [](NCStream& s, Numbers& n) { return s.onDwell(n[0], 0); }},
      {"dwell in revolutions",
       {2.5},
       [](NCStream& s, Numbers& n) { return s.onDwell(n[0], NCStream::FLAG_DWELL_REVOLUTIONS); }},
      {"point parameter", {4, 5, 6}, [at](NCStream& s, Numbers& n) { return s.onParameter("p", Point3D(at(n, 0))); }},
      {"float parameter", {2.5}, [](NCStream& s, Numbers& n) { return s.onParameter("f", n[0]); }},
      {"float parameter of a kind",
       {1.5},
       [](NCStream& s, Numbers& n) { return s.onParameter("a", n[0], NCStream::KIND_ANGULAR); },
       {NCStream::KIND_ANGULAR}},
      {"axis values",
       {90, -15, 0.5},
       [](NCStream& s, Numbers& n) {
         return s.onMachineAxisValues({AxisValue(n[0]), AxisValue(n[1]), AxisValue(n[2])});
       }},
      {"frame",
       {1, 2, 4},
       [at](NCStream& s, Numbers& n) {
         return s.onFrame(TaggedFrame("w", "m", *Frame::make(Point3D(at(n, 0)), Vector3D::X, Vector3D::Z)));
       },
       {0, 1}},
      {"context",
       join({{7, 8, 9}, {0, -1, 0, 1, 0, 0, 0, 0, 1}, {1, 2, 3}, {1, 0, 0, 0, 0, -1, 0, 1, 0}, {64}}),
       context,
       {0}},
      {"cutter", {10, 1, 0.5, 0.25, 20, 25, 40, 2, 8000, 5, 12, 30, 40}, cutter, {3, 4, 5}},
      {"waterjet", {1.5, 0.3, 0.4, 2, 3, 4}, tool(ToolGeometry::TOOL_WATERJET, waterjet), {3}},
      {"laser", {1.5, 0.3, 0.4, 2, 3, 5, 6}, tool(ToolGeometry::TOOL_LASER_CUTTER, laser), {3}},
      {"rapid", {1, 2, 3}, [at](NCStream& s, Numbers& n) { return s.onRapid(at(n, 0), 0); }},
      {"rapid5d", join({{1, 2, 3}, tilted}),
       [at](NCStream& s, Numbers& n) { return s.onRapid5D(at(n, 0), at(n, 3), 0); }},
      {"rapid5d with four vectors", join({{1, 2, 3}, tilted, {1, 0, 0}, {0.8, 0, 0.6}}),
       [at](NCStream& s, Numbers& n) { return s.onRapid5D(at(n, 0), at(n, 3), at(n, 6), at(n, 9), 0); }},
      {"linear", {1, 2, 3, 100}, [at](NCStream& s, Numbers& n) { return s.onLinear(at(n, 0), n[3], 0); }},
      {"linear5d", join({{1, 2, 3}, tilted, {100}}),
       [at](NCStream& s, Numbers& n) { return s.onLinear5D(at(n, 0), at(n, 3), n[6], 0); }},
      {"linear5d with four vectors", join({{1, 2, 3}, tilted, {1, 0, 0}, {0.8, 0, 0.6}, {100}}),
       [at](NCStream& s, Numbers& n) { return s.onLinear5D(at(n, 0), at(n, 3), at(n, 6), at(n, 9), n[12], 0); }},
      {"arc", join({{1, 0, 3}, {1, 2, 3}, tilted, {100}}),
       [at](NCStream& s, Numbers& n) { return s.onCWArc(at(n, 0), at(n, 3), at(n, 6), n[9], 0); }},
      {"circle", join({{1, 0, 3}, {1, 2, 3}, tilted, {100}}),
       [at](NCStream& s, Numbers& n) { return s.onCCWCircle(at(n, 0), at(n, 3), at(n, 6), n[9], 0); }},
      {"circular", join({{1, 0, 3}, {1, 2, 3}, tilted, {1.25, 100}}),
       [at](NCStream& s, Numbers& n) { return s.onCircular(at(n, 0), at(n, 3), at(n, 6), n[9], n[10], 0); }},
  };
}

/// The number that a whole token of an attribute stands for, if it is one.
std::optional<double> getNumber(std::string_view token) {
  double number = 0;
  // from_chars ignores the locale and also reads nan and inf, so such a token would count as a
  // number. A token with anything left after its digits is not one.
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), number);
  return error == std::errc() && end == token.data() + token.size() ? std::optional(number) : std::nullopt;
}

/// Every number in the attributes of the elements below the root, as another parser reads them.
std::vector<double> getNumbersOfElements(const std::string& document) {
  const std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> tree(
      xmlReadMemory(document.data(), static_cast<int>(document.size()), nullptr, nullptr, XML_PARSE_NONET), xmlFreeDoc);
  EXPECT_TRUE(tree);
  std::vector<double> numbers;
  // The lambda calls itself for nested elements, such as a tool's shaft sections, so it needs a
  // std::function that it can capture by reference. It reads only what lies below the given node,
  // and the version='1.0' of the root is therefore not counted.
  const std::function<void(xmlNode*)> visit = [&](xmlNode* parent) {
    for (xmlNode* element = tree ? xmlFirstElementChild(parent) : nullptr; element;
         element = xmlNextElementSibling(element)) {
      for (xmlAttr* a = element->properties; a; a = a->next) {
        const std::unique_ptr<xmlChar, xmlFreeFunc> value(xmlNodeListGetString(tree.get(), a->children, 1), xmlFree);
        std::istringstream words(reinterpret_cast<const char*>(value.get()));
        for (std::string word; words >> word;) {
          if (const std::optional<double> number = getNumber(word)) {
            numbers.push_back(*number);
          }
        }
      }
      visit(element);
    }
  };
  if (tree) {
    visit(xmlDocGetRootElement(tree.get()));
  }
  return numbers;
}

TEST(XMLNCWriter, WritesNoNumberThatWasNotSent) {
  for (const NumberedEvent& event : getNumberedEvents()) {
    for (std::size_t i = 0; i <= event.numbers.size(); ++i) {
      // The last round sends the numbers as they are.
      const bool sound = i == event.numbers.size();
      // 1e39 is finite but beyond the range of a float, so a writer that went through floats would
      // make it infinite. It has to be accepted like any other number.
      for (const double replacement : {Math::NOT_A_NUMBER, Math::INFINITE_VALUE, -Math::INFINITE_VALUE, 1e39}) {
        std::vector<double> numbers = event.numbers;
        if (!sound) {
          numbers[i] = replacement;
        }
        MemoryOutputStream memory;
        XMLNCWriter writer(&memory, true);
        writer.onOpen();
        const bool answer = event.send(writer, numbers);
        const bool closed = writer.onClose();
        const std::string& document = memory.getBytes();
        ASSERT_TRUE(document.starts_with(HEAD) && document.ends_with("</nc>\n"));
        const std::string element = document.substr(HEAD.size(), document.size() - HEAD.size() - 6);
        const std::string context =
            event.name + (sound ? " as sent" : ", number " + std::to_string(i) + " as " + std::to_string(replacement));

        // This is worked out after the send, which may have replaced a number by the one kept.
        const bool finite = std::ranges::all_of(numbers, [](double n) { return std::isfinite(n); });
        ASSERT_TRUE(closed);
        // Answer and text have to agree: an event with a bad number is refused as a whole, while
        // the document around it still closes properly.
        EXPECT_EQ(answer, finite) << context;
        EXPECT_EQ(element.empty(), !finite) << context << '\n' << element;
        EXPECT_EQ(element.find("nan"), std::string::npos) << context;
        EXPECT_EQ(element.find("inf"), std::string::npos) << context;
        std::vector<double> sent = numbers;
        sent.insert(sent.end(), event.integers.begin(), event.integers.end());
        const std::vector<double> read = getNumbersOfElements(document);
        for (const double number : read) {
          // This catches numbers that were changed or made up, a NaN included, since it equals
          // nothing. The loop after it catches numbers that were lost.
          EXPECT_TRUE(std::ranges::find(sent, number) != sent.end()) << context << ": " << number << '\n' << element;
        }
        for (const double number : finite ? numbers : std::vector<double>()) {
          EXPECT_TRUE(std::ranges::find(read, number) != read.end()) << context << ": " << number << '\n' << element;
        }
        if (sound) {
          break;
        }
      }
    }
  }
}

/// Each event of a random program, found again through the parser: values with six digits, parameters exact.
TEST(XMLNCWriter, RandomEventsReadBackThroughAnIndependentParser) {
  struct Expected {
    std::string element;
    // Numbers are compared within a tolerance and texts letter by letter, which is why whole
    // numbers are kept as texts.
    std::vector<std::pair<std::string, std::vector<double>>> numbers;
    std::vector<std::pair<std::string, std::string>> texts;
  };
  Random random(4);
  const auto real = [&] {
    const double scale = std::pow(10, random.below(9) - 4.0);
    return random.real(-10, 10) * scale;
  };
  const auto vector = [&] { return Vector3D(real(), real(), real()); };
  const auto coordinates = [](const Vector3D& v) { return std::vector<double>{v.x, v.y, v.z}; };
  const std::wstring wide = L"\u00e9<&\t\n\r'\"\U0001F527\U0010FFFD";

  MemoryOutputStream memory;
  XMLNCWriter writer(&memory, true);
  writer.onOpen();
  std::vector<Expected> expected;
  // Follows the side that the writer last named, since a side is expected in the text only on a
  // change.
  NCStream::Compensation side = NCStream::RADIUS_COMPENSATION_OFF;
  for (int i = 0; i < 2000; ++i) {
    // The low two bits are the start and end marks, and about one time in five 0x80 for left or
    // 0x100 for right is added.
    const unsigned flags = random.below(4) | (random.chance(0.2) ? 0x80 << random.below(2) : 0);
    Expected e;
    const auto addFlags = [&] {
      if (flags & NCStream::FLAG_START_CUTTING)
        e.texts.emplace_back("start", "yes");
      if (flags & NCStream::FLAG_END_CUTTING)
        e.texts.emplace_back("end", "yes");
      const NCStream::Compensation now = NCStream::getRadiusCompensation(flags);
      const char* names[] = {"off", "left", "right"};
      // exchange stores the new side and returns the old one, so the text is added just on a
      // change. Only moves may call this, and only once e has been assigned, because the
      // assignment would wipe texts added before it.
      if (std::exchange(side, now) != now)
        e.texts.emplace_back("compensation", names[now]);
    };
    const Vector3D end = vector(), center = vector(), axis = random.direction(), x = random.direction();
    const double feed = std::abs(real()), sweep = real();
    switch (random.below(12)) {
      case 0:
        writer.onRapid(end, flags);
        e = {"rapid", {{"to", coordinates(end)}}};
        break;
      case 1:
        writer.onLinear(end, feed, flags);
        e = {"linear", {{"to", coordinates(end)}, {"feed", {feed}}}};
        break;
      case 2:
        writer.onRapid5D(end, axis, flags);
        e = {"rapid5d", {{"to", coordinates(end)}, {"direction", coordinates(axis)}}};
        break;
      case 3:
        writer.onLinear5D(end, axis, x, center, feed, flags);
        // The random centre, a vector of any length, serves as the contact normal, so the writer
        // must not scale that vector to length 1.
        e = {"linear5d",
             {{"to", coordinates(end)},
              {"zAxis", coordinates(axis)},
              {"xAxis", coordinates(x)},
              {"contactNormal", coordinates(center)},
              {"feed", {feed}}}};
        break;
      case 4:
        writer.onCWArc(center, end, axis, feed, flags);
        e = {"arc-cw",
             {{"to", coordinates(end)},
              {"center", coordinates(center)},
              {"normal", coordinates(axis)},
              {"feed", {feed}}}};
        break;
      case 5:
        writer.onCircular(center, end, Vector3D::Z, sweep, feed, flags);
        // The normal is Z here, for which no attribute is written, so none is expected.
        e = {"circular",
             {{"to", coordinates(end)}, {"center", coordinates(center)}, {"sweep", {sweep}}, {"feed", {feed}}}};
        break;
      case 6:
        writer.onCCWCircle(center, end, axis, feed, flags);
        e = {"arc-ccw",
             {{"to", coordinates(end)},
              {"center", coordinates(center)},
              {"normal", coordinates(axis)},
              {"feed", {feed}}},
             {{"circle", "yes"}}};
        break;
      case 7: {
        // The magnitude goes from 1e-20 and less up to about 1e19, and a parameter has to come
        // back exactly throughout.
        const double value = random.real(-1, 1) * std::pow(10, random.below(40) - 20.0);
        writer.onParameter("real", value);
        expected.push_back({"parameter", {{"value", {value}}}, {{"name", "real"}, {"type", "float"}}});
        continue;
      }
      case 8: {
        const int value = static_cast<int>(random.below(0xFFFFFFFF));
        writer.onParameter("integer", value);
        expected.push_back(
            {"parameter", {}, {{"name", "integer"}, {"value", std::to_string(value)}, {"type", "integer"}}});
        continue;
      }
      case 9:
        writer.onParameter("\u00e9\U0001F527", wide.c_str());
        expected.push_back(
            {"parameter",
             {},
             {{"name", "\u00e9\U0001F527"}, {"value", Messages::getAsString(wide)}, {"type", "string"}}});
        continue;
      case 10:
        writer.onDwell(feed, flags & NCStream::FLAG_DWELL_REVOLUTIONS);
        expected.push_back({"dwell", {{flags & NCStream::FLAG_DWELL_REVOLUTIONS ? "revolutions" : "seconds", {feed}}}});
        continue;
      default: {
        // A line number can exceed the largest int and must not come out negative.
        const unsigned line = random.below(0xFFFFFFFF);
        writer.onLineNumber(line);
        expected.push_back({"line", {}, {{"number", std::to_string(line)}}});
        continue;
      }
    }
    addFlags();
    expected.push_back(e);
  }
  writer.onClose();

  const std::string& text = memory.getBytes();
  const std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> document(
      xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET), xmlFreeDoc);
  ASSERT_TRUE(document);
  xmlNode* element = xmlFirstElementChild(xmlDocGetRootElement(document.get()));
  for (std::size_t i = 0; i < expected.size(); ++i, element = xmlNextElementSibling(element)) {
    ASSERT_TRUE(element) << i;
    const Expected& e = expected[i];
    ASSERT_EQ(reinterpret_cast<const char*>(element->name), e.element) << i;
    std::size_t attributes = 0;
    for (xmlAttr* a = element->properties; a; a = a->next) {
      ++attributes;
    }
    // The count catches an attribute that was not expected, which the lookups by name below would
    // miss.
    EXPECT_EQ(attributes, e.numbers.size() + e.texts.size()) << i << ' ' << e.element;
    const auto attribute = [&](const std::string& name) {
      const std::unique_ptr<xmlChar, xmlFreeFunc> value(xmlGetProp(element, BAD_CAST name.c_str()), xmlFree);
      return value ? std::string(reinterpret_cast<char*>(value.get())) : "(none)";
    };
    for (const auto& [name, value] : e.texts) {
      EXPECT_EQ(attribute(name), value) << i << ' ' << name;
    }
    for (const auto& [name, values] : e.numbers) {
      std::istringstream words(attribute(name));
      words.imbue(std::locale::classic());
      for (const double value : values) {
        // Once a read has failed, the next one leaves this NaN in place, and a comparison with NaN
        // is false, so the check below fails.
        double read = Math::NOT_A_NUMBER;
        words >> read;
        const bool exact = e.element == "parameter";
        // Half a unit in the sixth digit is at most 5e-6 of the value, reached near 1.00000.
        // Magnitudes below 1e-9 may have been written as 0, and parameters have to be exact.
        const double allowed = exact ? 0 : std::abs(value) < 1e-9 ? 1e-9 : 5e-6 * std::abs(value);
        EXPECT_LE(std::abs(read - value), allowed) << i << ' ' << name << ' ' << value;
      }
      // The end of the attribute has to be reached, or it holds more numbers than expected.
      EXPECT_TRUE(words.eof()) << i << ' ' << name;
    }
  }
  EXPECT_FALSE(element);
}
#endif

}  // namespace
}  // namespace Tarn::Testing
