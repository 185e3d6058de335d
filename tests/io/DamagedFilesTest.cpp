#include <tarn/nc/io/CompactNCIReader.h>
#include <tarn/nc/io/CompactNCIWriter.h>
#include <tarn/nc/io/CompactRawToolpathReader.h>
#include <tarn/nc/io/CompactRawToolpathWriter.h>
#include <tarn/nc/io/CutterLocationDataReader.h>
#include <tarn/nc/io/CutterLocationDataWriter.h>
#include <tarn/nc/io/KernelCLDReader.h>
#include <tarn/nc/io/MastercamNCIReader.h>
#include <tarn/nc/io/RawToolpathReader.h>
#include <tarn/nc/io/XMLNCWriter.h>
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/table/NCTable.h>
#include <tarn/nc/values/TaggedFrame.h>

#include <cstdio>
#include <regex>

#include "Files.h"
#include "support/Damage.h"
#include "support/FiniteValues.h"
#include "support/Packed.h"
#include "support/RandomToolpath.h"

namespace Tarn::Testing {
namespace {

/// Reads any bytes into a table, asks it about every record and replays it as XML.
template <typename Reader>
void expectTableSurvives(const Bytes& file, const std::function<void(Reader&)>& configure) {
  NCTable table;
  table.setTolerance(0.01);
  try {
    Reader reader;
    configure(reader);
    importInto<Reader>(table, file, std::move(reader));
  } catch (const IOException&) {
    // A binary header cut short.
  } catch (const ParseException&) {
    // A line of text that cannot be parsed.
  }
  for (unsigned id = 0; id <= table.getNumberOfRecords(); ++id) {
    table.getSpatialState(id);
    table.getFloatParameter(id);
    table.getLength(id);
  }
  MemoryOutputStream memory;
  XMLNCWriter xml(&memory);
  table.exportTo(&xml, nullptr);
}

/// A program of every event and many moves, as a writer leaves it.
template <typename Writer>
Bytes sampleFile(Random& random) {
  return written<Writer>([&](Writer& writer) {
    for (const NCEvent& event : everyEvent()) {
      if (event.name != "onClose") {
        event.sendTo(writer);
      }
      if (event.name == "onSection") {
        for (int i = 0; i < 40; ++i) {
          randomMove(random).sendTo(writer);
        }
      }
    }
  });
}

/// Cut short, with bits flipped, or with counts and lengths made huge: whatever a reader makes of it, the table that
/// takes it in answers every query and replays as XML without a crash, a hang or a report.
template <typename Writer, typename Reader>
void expectDamageIsSurvived() {
  Random random(3);
  const Bytes good = sampleFile<Writer>(random);
  for (int round = 0; round < 1500; ++round) {
    Bytes bad = good;
    const unsigned kind = random.below(4);
    if (kind == 0) {
      bad.resize(random.below(bad.size()));
    }
    for (int changes = kind == 0 ? 0 : 1 + random.below(4); changes > 0; --changes) {
      const std::size_t at = random.below(bad.size() - 3);
      if (kind == 1) {
        bad[at] = static_cast<char>(bad[at] ^ (1 << random.below(8)));
      } else {
        bad.replace(at, 4, u32(kind == 2 ? 0xFFFFFFFF : 0x7FFFFFF0));
      }
    }
    expectTableSurvives<Reader>(bad, [](Reader&) {});
  }
}

TEST(DamagedFiles, AreSurvivedByTheReadersAndTheTable) {
  expectDamageIsSurvived<CompactNCIWriter, CompactNCIReader>();
  expectDamageIsSurvived<CutterLocationDataWriter, CutterLocationDataReader>();
}

/// A short program of every event from `onOpen` on, with a few moves in its section.
template <typename Writer>
Bytes smallSampleFile() {
  Random random(13);
  return written<Writer>([&](Writer& writer) {
    bool open = false;
    for (const NCEvent& event : everyEvent()) {
      open = open || event.name == "onOpen";
      // A curve is written as a hundred lines, which would only make the file longer to damage.
      if (open && event.name != "onClose" && !(event.move && event.move->isCurve())) {
        event.sendTo(writer);
      }
      if (event.name == "onSection") {
        for (int i = 0; i < 3; ++i) {
          randomMove(random).sendTo(writer);
        }
      }
    }
  });
}

/// A compact NC file with a record of every kind that its reader knows: those that the writer writes, for each layout
/// of a context and of a tool, and the older ones, put together by hand.
Bytes everyCompactNCIRecord() {
  Bytes file = smallSampleFile<CompactNCIWriter>();
  file += written<CompactNCIWriter>([](CompactNCIWriter& writer) {
    NCContext context;
    // Each change calls for a later layout, which holds the fields of the ones before.
    context.setAxisSubstitution(true);
    context.setAxisSubstitutionRadius(20);
    writer.onContext(context);
    context.setTailstock(true);
    writer.onContext(context);
    context.setOptional(true);
    writer.onContext(context);
    context.setTurningToolOrientation(0.5);
    writer.onContext(context);
    context.setDynamicWorkOffset(2);
    writer.onContext(context);
    context.setFCSOrigin({1, 2, 3});
    writer.onContext(context);
    NCTool tool;
    tool.setShaft({{30, 31}});
    tool.setHolder({{32, 33}});
    tool.setSpindleRPM(1800);
    tool.setRampingSpindleRPM(900);
    tool.setHolderGaugeLength(1);
    tool.setTaperAngle2(2);
    tool.setNumberOfTeeth(3);
    tool.setProfileRadius(4);
    tool.setShoulderDiameter(5);
    tool.setMaximumCutterDiameter(6);
    tool.setChamferWidth(7);
    tool.setMaximumSpindleSpeed(8);
    for (const NCTool::Type type :
         {NCTool::TOOL_FLAT_END_MILL, NCTool::TOOL_TURNING_GENERAL, NCTool::TOOL_LASER_WIRE, NCTool::TOOL_WATERJET}) {
      tool.setType(type);
      writer.onTool(tool);
    }
  });
  // Layouts that are read but no longer written: a context, a parameter, and tools that grew from one to the next.
  const Bytes v21 = f32(10, 2, 45, 14, 15, 6, 16) + u32(17) + f32(1800) + u32(19, 20, 8, 4, 1, 5, 0);
  const Bytes v23 = u32(1) + f64(10, 0.1, 2, 45, 14, 15, 6, 16) + u32(17) + f64(1800) + u32(19, 20, 8, 4, 1, 5, 0);
  const Bytes v27 =
      u32(1) + f64(10, 0.1, 2, 45, 14, 15, 6, 16) + u32(17) + f64(1800) + u32(19, 20, 8, 4, 1, 1, 5, 0) + f64(0.2, 0.3);
  const Bytes v1032 = u32(1) + f64(10, 0.1, 2, 45, 14, 15, 6, 16) + u32(17, 3) + f64(1800, 900, 120) +
                      u32(19, 20, 21, 8, 4, 1, 1, 5, 0) + f64(0.2, 0.3);
  const Bytes sections = f32(30, 31, 32, 33);
  const Bytes turning = u32(1, 4) + f64(50, 51, 52, 53) + u32('G', 'C') + f64(54) + u32(9, 'K', 'L') +
                        f64(55, 56, 57, 58, 59) + u32(3) + f64(60) + u32(1, 1);
  return file + u32(20, 1, 0) + f32(0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1) + u32(13) + narrow("single") + f32(2.5) +
         u32(21) + v21 + f32(32, 33) + u32(22, 1) + v21 + f32(32, 33) + u32(23) + v23 + f32(32, 33) + u32(25) + v23 +
         f64(0.2) + f32(32, 33) + u32(26) + v23 + f64(0.2, 0.3) + f32(32, 33) + u32(27) + v27 + sections + u32(1030) +
         v27 + sections + turning + u32(1032) + v1032 + sections + turning + u32(31);
}

/// The damaged copies that a reader accepted although it delivered a value that is not finite, in any event, or left a
/// section open.
template <typename Reader>
std::size_t countUnsoundAcceptances(const Bytes& good) {
  FiniteProgramCheck whole;
  EXPECT_TRUE(whole.allows(importInto<Reader>(whole, good)));
  std::size_t unsound = 0;
  forEachDamagedCopy(good, [&](const Bytes& file) {
    FiniteProgramCheck check;
    unsound += !check.allows(importInto<Reader>(check, file));
  });
  return unsound;
}

template <typename Reader>
std::size_t countUnsoundToolpaths(const Bytes& good) {
  ToolpathRecorder all;
  FiniteToolpathCheck finite(all);
  MemoryInputStream whole(good);
  EXPECT_TRUE(finite.allows(Reader(&finite).import(&whole)));
  std::size_t unsound = 0;
  forEachDamagedCopy(good, [&](const Bytes& file) {
    ToolpathRecorder sink;
    FiniteToolpathCheck check(sink);
    MemoryInputStream input(file);
    bool accepted = false;
    try {
      accepted = Reader(&check).import(&input);
    } catch (const EndOfStreamException&) {
      // Documented for data that ends early.
    }
    unsound += !check.allows(accepted);
  });
  return unsound;
}

// NaN, infinity and 1e300 are written in turn into every field of every kind of record.
TEST(DamagedFiles, NeverReadWithTrueAsANumberThatIsNotFiniteOrAnOpenSection) {
  EXPECT_EQ(countUnsoundAcceptances<CompactNCIReader>(everyCompactNCIRecord()), 0u);
  EXPECT_EQ(countUnsoundAcceptances<CutterLocationDataReader>(smallSampleFile<CutterLocationDataWriter>()), 0u);

  // Every kind of event once, then random moves that often keep the movement or the height of the one before.
  const auto isWritten = [](const ToolpathEvent& event) {
    return event.name != "onToolpathEntityIndex" && event.name != "onProgress" && !event.name.starts_with("onExpand");
  };
  Random random(17);
  const ToolpathRecorder path = getRandomToolpath(random, 120, isWritten);
  MemoryOutputStream compact;
  CompactRawToolpathWriter writer(&compact);
  for (const ToolpathEvent& event : everyToolpathEvent()) {
    if (isWritten(event) && event.name != "onClose") {
      event.sendTo(writer);
    }
  }
  for (std::size_t i = 1; i < path.events.size(); ++i) {
    path.events[i].sendTo(writer);
  }
  EXPECT_EQ(countUnsoundToolpaths<CompactRawToolpathReader>(compact.getBytes()), 0u);

  // The library writes no raw toolpath, so this one is put together by hand: every record that carries a number.
  const auto record = [](std::uint8_t code, const auto&... fields) { return packed(code, fields...); };
  const auto name = [](const std::string& text) { return packed(static_cast<std::uint32_t>(text.size()), text); };
  const Bytes raw = record(10) + record(100, 0.5, 1., 2., 2) + record(101, 1., 2., 3., 4., 5., 6., 0., 0., 1., 2) +
                    record(103, 1., 2., 3., 0., 1., 0., 10) + record(13, 0.25) + record(100, 7., 8., 9., 0) +
                    record(200, name("single"), 1.5f) + record(201, name("integer"), -3) +
                    record(203, name("real"), 2.5) + record(205, name("point"), 4., 5., 6.) + record(104, 16) +
                    record(11);
  EXPECT_EQ(countUnsoundToolpaths<RawToolpathReader>(raw), 0u);
}

/// An event that sends `value` in one field, and whether each format writes that field as a 32-bit float.
struct FloatField {
  const char* name;
  std::function<bool(NCStream&, double)> send;
  bool singleInCompactNC;
  bool singleInCutterLocations;
};

NCTool toolWith(void (NCTool::*set)(double), double value) {
  NCTool tool;
  (tool.*set)(value);
  return tool;
}

const FloatField FLOAT_FIELDS[] = {
    {"end",
     [](NCStream& s, double v) {
       return s.onLinear({1, v, 3}, 100, 0);
     },
     true, true},
    {"feed",
     [](NCStream& s, double v) {
       return s.onLinear({1, 2, 3}, v, 0);
     },
     true, false},
    {"centre",
     [](NCStream& s, double v) {
       return s.onCWArc({v, 0, 0}, {1, 0, 0}, Vector3D::Z, 100, 0);
     },
     true, true},
    {"normal",
     [](NCStream& s, double v) {
       return s.onCCWArc({}, {1, 0, 0}, {0, 0, v}, 100, 0);
     },
     true, true},
    {"sweep",
     [](NCStream& s, double v) {
       return s.onCircular({}, {1, 0, 0}, Vector3D::Z, v, 100, 0);
     },
     true, true},
    {"tool axis",
     [](NCStream& s, double v) {
       return s.onLinear5D({1, 2, 3}, {0, 0, v}, 100, 0);
     },
     true, true},
    {"dwell", [](NCStream& s, double v) { return s.onDwell(v, 0); }, true, false},
    {"spindle speed", [](NCStream& s, double v) { return s.onSpindleSpeed(v); }, true, false},
    {"work origin",
     [](NCStream& s, double v) {
       NCContext context;
       context.setOrigin({0, 0, v});
       return s.onContext(context);
     },
     true, true},
    {"shaft",
     [](NCStream& s, double v) {
       NCTool tool;
       tool.setShaft({ToolSection(v, 10)});
       return s.onTool(tool);
     },
     true, false},
    {"cutter diameter", [](NCStream& s, double v) { return s.onTool(toolWith(&NCTool::setCutterDiameter, v)); }, false,
     true},
    {"holder gauge length", [](NCStream& s, double v) { return s.onTool(toolWith(&NCTool::setHolderGaugeLength, v)); },
     false, false},
    {"stock",
     [](NCStream& s, double v) {
       return s.onStock({0, 0, 0}, {1, v, 1});
     },
     true, false},
    {"parameter", [](NCStream& s, double v) { return s.onParameter("depth", v); }, false, true},
    {"point parameter", [](NCStream& s, double v) { return s.onParameter("clearance", Point3D(1, 2, v)); }, false,
     true},
    {"axis value",
     [](NCStream& s, double v) {
       return s.onMachineAxisValues(AxisValues({AxisValue(1.0), AxisValue(v)}));
     },
     false, false},
    {"frame",
     [](NCStream& s, double v) {
       return s.onFrame(TaggedFrame("WorkCS", "", Frame::make(Point3D(1, v, 3), Vector3D::X, Vector3D::Z).value()));
     },
     false, false}};

/// A writer of 32-bit floats refuses a finite value beyond their range, which would read back as infinity, and writes
/// nothing of the event. NaN and infinity, which its reader would take for damage, it refuses the same way in every
/// field that it holds, in either precision. The largest float is written, and read back as it was.
template <typename Writer, typename Reader>
void expectSinglePrecisionIsGuarded(bool FloatField::*isSingle, const std::function<bool(const FloatField&)>& isHeld) {
  const Bytes opened = written<Writer>([](Writer& w) { w.onOpen(); });
  for (const FloatField& field : FLOAT_FIELDS) {
    for (const double beyond : {1e39, -1e300, Math::NOT_A_NUMBER, Math::INFINITE_VALUE, -Math::INFINITE_VALUE}) {
      const bool refused = std::isfinite(beyond) ? field.*isSingle : isHeld(field);
      bool answer = false;
      const Bytes file = written<Writer>([&](Writer& w) { w.onOpen() && (answer = field.send(w, beyond)); });
      EXPECT_EQ(answer, !refused) << field.name << " " << beyond;
      if (refused) {
        EXPECT_EQ(file, opened) << field.name << " " << beyond;
      }
    }
    bool answer = false;
    const Bytes file =
        written<Writer>([&](Writer& w) { w.onOpen() && (answer = field.send(w, std::numeric_limits<float>::max())); });
    EXPECT_TRUE(answer) << field.name;
    FiniteProgramCheck check;
    EXPECT_TRUE(importInto<Reader>(check, file)) << field.name;
  }
}

TEST(DamagedFiles, WritersOfSinglePrecisionRefuseWhatItCannotHold) {
  expectSinglePrecisionIsGuarded<CompactNCIWriter, CompactNCIReader>(&FloatField::singleInCompactNC,
                                                                     [](const FloatField&) { return true; });
  // Every number that cutter-location data holds is single.
  expectSinglePrecisionIsGuarded<CutterLocationDataWriter, CutterLocationDataReader>(
      &FloatField::singleInCutterLocations, [](const FloatField& field) { return field.singleInCutterLocations; });

  using Send = std::function<bool(ToolpathStream&, double)>;
  const std::pair<const char*, Send> events[] = {
      {"end",
       [](ToolpathStream& s, double v) {
         return s.onLinearMove({1, v, 3}, NCStream::MOVEMENT_CUTTING);
       }},
      {"feed",
       [](ToolpathStream& s, double v) {
         return s.onLinearMove({1, 2, 3}, v, NCStream::MOVEMENT_CUTTING);
       }},
      {"end with a feed",
       [](ToolpathStream& s, double v) {
         return s.onLinearMove({1, 2, v}, 5, NCStream::MOVEMENT_CUTTING);
       }},
      {"level end",
       [](ToolpathStream& s, double v) {
         return s.onLinearMove({1, 2, 3}, NCStream::MOVEMENT_CUTTING) &&
                s.onLinearMove({v, 2, 3}, NCStream::MOVEMENT_CUTTING);
       }},
      {"level arc centre",
       [](ToolpathStream& s, double v) {
         return s.onLinearMove({1, 2, 3}, NCStream::MOVEMENT_CUTTING) &&
                s.onCircularMove({0, v, 3}, {1, 0, 3}, -Vector3D::Z, 5, NCStream::MOVEMENT_CUTTING);
       }},
      {"centre",
       [](ToolpathStream& s, double v) {
         return s.onCircularMove({v, 0, 0}, {1, 0, 0}, Vector3D::Z, 5, NCStream::MOVEMENT_CUTTING);
       }},
      {"arc end",
       [](ToolpathStream& s, double v) {
         return s.onCircularMove({}, {1, 0, v}, Vector3D::Z, NCStream::MOVEMENT_CUTTING);
       }},
      {"arc normal",
       [](ToolpathStream& s, double v) {
         return s.onCircularMove({}, {1, 0, 0}, {v, 0, 1}, NCStream::MOVEMENT_CUTTING);
       }},
      {"feed of an arc",
       [](ToolpathStream& s, double v) {
         return s.onCircularMove({}, {1, 0, 0}, Vector3D::Z, v, NCStream::MOVEMENT_CUTTING);
       }},
      {"tool axis",
       [](ToolpathStream& s, double v) {
         return s.onLinear5DMove({1, 2, 3}, {0, 0, v}, NCStream::MOVEMENT_CUTTING);
       }},
      {"tool axis with a feed",
       [](ToolpathStream& s, double v) {
         return s.onLinear5DMove({1, 2, 3}, {0, v, 1}, 5, NCStream::MOVEMENT_CUTTING);
       }},
      {"feed of a five-axis move",
       [](ToolpathStream& s, double v) {
         return s.onLinear5DMove({1, 2, 3}, Vector3D::Z, v, NCStream::MOVEMENT_CUTTING);
       }},
      {"tool X axis",
       [](ToolpathStream& s, double v) {
         return s.onLinear5DMove({1, 2, 3}, Vector3D::Z, {v, 0, 0}, Vector3D::Y, NCStream::MOVEMENT_CUTTING);
       }},
      {"contact normal",
       [](ToolpathStream& s, double v) {
         return s.onLinear5DMove({1, 2, 3}, Vector3D::Z, Vector3D::X, {0, v, 0}, 5, NCStream::MOVEMENT_CUTTING);
       }},
      {"feed of a four-vector move",
       [](ToolpathStream& s, double v) {
         return s.onLinear5DMove({1, 2, 3}, Vector3D::Z, Vector3D::X, Vector3D::Y, v, NCStream::MOVEMENT_CUTTING);
       }},
      {"dwell", [](ToolpathStream& s, double v) { return s.onDwell(v); }},
      {"spindle speed", [](ToolpathStream& s, double v) { return s.onSpindleSpeed(v); }},
      {"parameter", [](ToolpathStream& s, double v) { return s.onParameter("depth", v); }},
      {"point parameter", [](ToolpathStream& s, double v) { return s.onParameter("clearance", Point3D(1, 2, v)); }},
      {"axis event", [](ToolpathStream& s, double v) { return s.onToolAxis({0, 0, v}); }},
      // The one number that the format holds in double precision.
      {"axis value", [](ToolpathStream& s, double v) {
         return s.onMachineAxisValues(AxisValues({AxisValue(1.0), AxisValue(v)}));
       }}};
  for (const auto& [name, send] : events) {
    for (const double value : {1e39, -1e300, Math::NOT_A_NUMBER, Math::INFINITE_VALUE, -Math::INFINITE_VALUE,
                               static_cast<double>(std::numeric_limits<float>::max())}) {
      const bool fits = std::string_view(name) == "axis value" ? std::isfinite(value)
                                                               : std::abs(value) <= std::numeric_limits<float>::max();
      MemoryOutputStream before, after;
      CompactRawToolpathWriter start(&before), writer(&after);
      start.onOpen();
      // A level move refused after the move that gives its height leaves that move.
      if (std::string_view(name).starts_with("level")) {
        start.onLinearMove({1, 2, 3}, NCStream::MOVEMENT_CUTTING);
      }
      start.onClose();
      writer.onOpen();
      EXPECT_EQ(send(writer, value), fits) << name;
      writer.onClose();
      EXPECT_EQ(after.getBytes() == before.getBytes(), !fits) << name;
      if (fits) {
        ToolpathRecorder sink;
        FiniteToolpathCheck check(sink);
        MemoryInputStream input(after.getBytes());
        EXPECT_TRUE(check.allows(CompactRawToolpathReader(&check).import(&input))) << name;
      }
    }
  }
}

/// The `to` attribute of each move, as the document has it.
std::vector<std::string> getWrittenEnds(const std::string& xml) {
  static const std::regex END(" to='([^']*)'");
  std::vector<std::string> ends;
  for (std::sregex_iterator found(xml.begin(), xml.end(), END), last; found != last; ++found) {
    ends.push_back((*found)[1]);
  }
  return ends;
}

/// An end as the document writes it: six significant digits, and 0 within 1e-9 of zero.
std::string asWritten(const Vector3D& end) {
  const auto coordinate = [](double value) { return std::abs(value) >= 1e-9 ? value : 0; };
  char text[96];
  std::snprintf(text, sizeof text, "%g %g %g", coordinate(end.x), coordinate(end.y), coordinate(end.z));
  return text;
}

/// Read into a table and written as XML, a damaged file gives the ends that its reader delivered, in their order, and
/// no other: not a NaN as 0. Extrusions and curves have no element.
template <typename Reader>
void expectOnlyDeliveredEndsAreWritten(const Bytes& good) {
  std::size_t foreign = 0;
  forEachDamagedCopy(good, [&](const Bytes& file) {
    NCRecorder delivered;
    importInto<Reader>(delivered, file);
    std::vector<std::string> held;
    for (const NCMove& move : delivered.moves()) {
      held.push_back(asWritten(move.end));
    }
    // A big sweep goes on whole, not as the arcs of a replay, which end at points of their own.
    NCTable table;
    table.setAllowBigArcs(true);
    importInto<Reader>(table, file);
    MemoryOutputStream memory;
    XMLNCWriter xml(&memory, true);
    table.exportTo(&xml, nullptr);
    xml.onClose();
    const std::vector<std::string> ends = getWrittenEnds(memory.getBytes());
    foreign += ends.size() > held.size() || !std::equal(ends.begin(), ends.end(), held.begin());
  });
  EXPECT_EQ(foreign, 0u);
}

TEST(DamagedFiles, ReachXMLOnlyWithTheCoordinatesThatTheyHold) {
  expectOnlyDeliveredEndsAreWritten<CompactNCIReader>(smallSampleFile<CompactNCIWriter>());
  expectOnlyDeliveredEndsAreWritten<CutterLocationDataReader>(smallSampleFile<CutterLocationDataWriter>());
}

/// Cut, with characters dropped, replaced or put in, and with huge or odd numbers.
template <typename Reader>
void expectTextDamageIsSurvived(const std::string& good, const std::function<void(Reader&)>& configure) {
  const char* pieces[] = {"1e999", "-1e999", "nan", "inf", "4294967295", "99999999999", "9e18", "1e-320", "-", ",",
                          "(",     "[",      "]",   ")",   "[[",         "\"",          "#",    "\n",     " "};
  Random random(5);
  for (int round = 0; round < 1500; ++round) {
    std::string bad = good;
    for (int changes = 1 + random.below(4); changes > 0 && !bad.empty(); --changes) {
      const std::size_t at = random.below(bad.size());
      switch (random.below(4)) {
        case 0: bad.erase(at, 1 + random.below(5)); break;
        case 1: bad.insert(at, pieces[random.below(std::size(pieces))]); break;
        case 2: bad[at] = static_cast<char>(random.below(256)); break;
        default: bad.resize(at);
      }
    }
    expectTableSurvives(bad, configure);
  }
}

TEST(DamagedFiles, AreSurvivedByTheTextReadersAndTheTable) {
  const std::string nci =
      "1050\n12 0\n1008\n  rough pocket \n1001\n0 100 2 1 1 1 0 5000 100. 0 0. 0. 50.\n0\n0 1 2 30 500\n"
      "1\n41 10 20 5 -1 1000\n2\n1 0 3 4 1 1 7 250\n3\n2 42 3 4 1 1 5 -1 100 1\n4\n-2 0 0\n"
      "11\n1 2 3 1 2.5 4 -2 0 0\n81\n1 1 2 -20 0.5 120 25 0 0 0 10 2 0 0.25 0 0 50 0 1\n"
      "100\n0 3 4 -99 0 0 0.5 -1 0 0 0 0 1\n1\n140 0 0 0 0\n1000\n\n1003\n0 0 0\n";
  for (const bool expand : {true, false}) {
    expectTextDamageIsSurvived<MastercamNCIReader>(nci, [&](MastercamNCIReader& r) { r.setExpandCycles(expand); });
  }
  const std::string kernelText = "# " TARN_KERNEL_ROOT
                                 "camkernel/format/cld\n"
                                 "PARAMETER, cutterDiameter, 10\n"
                                 "PARAMETER, workPlane, [[1,0,0,0],[0,1,0,0],[0,0,1,0],[0,0,0,1]]\n"
                                 "PARAMETER, turnFarmTestInsert, [[0, 0], [2, 0], [3, 1, 2, 1, False], [5, 3, 4, 3]]\n"
                                 "OPEN\nPOINT,(1,2,3),RAPID\nPOINT, ( -1.5 , \"+2\" , 3e1 ) , \"LEAD_IN\"\n"
                                 "POINT5D, (4, 5, 6), (0, 0, 2), RAPID\nARC, (1, 0, 0), (2, 0, 0), (0, 0, -5), CUT\n"
                                 "DWELL, 0.5\nCLOSE\n";
  expectTextDamageIsSurvived<KernelCLDReader>(kernelText, [](KernelCLDReader&) {});
}

}  // namespace
}  // namespace Tarn::Testing
