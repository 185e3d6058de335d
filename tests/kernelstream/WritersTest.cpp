#include <tarn/nc/kernelstream/JSONOutputStream.h>

#include <sstream>

#ifdef TARN_HAS_JSON_PARSER
#include <nlohmann/json.hpp>
#endif

#include "Kernel.h"

namespace Tarn::Testing {
namespace {

using testing::ElementsAre;

Texts getLines(const std::string& text) {
  EXPECT_TRUE(text.ends_with('\n'));
  Texts lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  return lines;
}

TEST(KernelOutputStream, WritesPackedRecords) {
  const std::string bytes = written([](KernelOutputStream& out) {
    writeJob(out);
    out.writeError(5);
    out.writeOutOfMemory(6, 7);
  });
  const std::uint64_t zero = 0;
  EXPECT_EQ(bytes, packed(0, text16(TARN_ALTERNATE_ROOT "camkernel/stream"), 1, 3, 1, 1, 3) +
                       packed(7, text16("solver"), std::uint64_t{1}, std::uint64_t{2}, 12, text16("roughing")) +
                       packed(23, text16("information"), 26, 0, 24, 4, u'\u00D8', u' ', u'\xD83D', u'\xDD27') +
                       packed(25, text16("error")) +
                       packed(4, 0, zero, zero, 0, zero, 1000 * MIB, zero, zero, 900 * MIB, zero, 0, zero) +
                       packed(13, 0, 0, 10, text16("name"), text16("value"), 16) +
                       packed(29, 1.f, 2.f, 3.f, 0, 30, 4.f, 5.f, 6.f, 0.f, 2.f, 0.f, 1) +
                       packed(31, 7.f, 8.f, 9.f, 10.f, 11.f, 12.5f, 0.f, 0.f, -1.f, 2) +
                       packed(37, 3.f, 0.f, 4.f, 38, 0.f, -5.f, 0.f, 17, 32, 0.25f, 15) +
                       packed(43, 2, text16("C"), text16("table"), 2, u'\xD83D', u'\xDD27', text16("K\xF6pf")) +
                       packed(44, 2, 0.1, -15.0, 33, 34, 35, 1, 36, 39, text16("cycle/drilling"), 41, 1.5f, 40) +
                       packed(42, 16, 14, 28, std::uint64_t{299999}, 0.5, 10 * MIB, 20 * MIB, 2) +
                       packed(8, 5, 0, 22, std::uint64_t{6}, std::uint64_t{7}));
}

TEST(KernelOutputStream, RefusesATextThatTheReaderWouldRefuse) {
  using Call = std::function<void(KernelOutputStream&, const std::wstring&)>;
  const std::pair<const char*, Call> calls[] = {
      {"error", [](auto& out, const auto& t) { out.writeError(t); }},
      {"warning", [](auto& out, const auto& t) { out.writeWarning(t); }},
      {"information", [](auto& out, const auto& t) { out.writeInformation(t); }},
      {"debug", [](auto& out, const auto& t) { out.writeDebug(t); }},
      {"module", [](auto& out, const auto& t) { out.writeModule(t, 1, 2); }},
      {"parameter name", [](auto& out, const auto& t) { out.writeParameter(t, L"v"); }},
      {"parameter value", [](auto& out, const auto& t) { out.writeParameter(L"n", t); }},
      {"task", [](auto& out, const auto& t) { out.writeTaskId(t.c_str()); }},
      {"group", [](auto& out, const auto& t) { out.writeGroupBegin(t); }},
      {"axis", [](auto& out, const auto& t) {
         AxisOrdering ordering;
         ordering.append(AxisInfo("table", "C"));
         ordering.append(AxisInfo("head", Messages::getAsString(t)));
         out.writeMachineAxisOrdering(ordering);
       }}};
  constexpr std::uint32_t LIMIT = 0x100000;
  for (const auto& [name, call] : calls) {
    for (const std::uint32_t length : {LIMIT, LIMIT + 1}) {
      const std::wstring text(length, L'x');
      bool threw = false;
      const std::string bytes = written([&](KernelOutputStream& out) {
        out.writeGroupEnd();
        try {
          call(out, text);
        } catch (const IOException&) {
          threw = true;
        }
      });
      EXPECT_EQ(threw, length > LIMIT) << name;
      if (length > LIMIT) {
        EXPECT_EQ(bytes, packed(40)) << name;
      } else {
        EXPECT_NE(bytes.find(text16(std::string(length, 'x'))), std::string::npos) << name;
      }
    }
  }
}

/// Writes a header, one move with the movement (a line, a line with a tool axis or an arc, chosen by `call`) and the
/// end, and tells whether the move threw IOException.
template <typename Writer>
std::string writtenWithMovement(int call, std::uint32_t movement, bool& threw) {
  threw = false;
  return written<Writer>([&](Writer& out) {
    out.writeHeader();
    try {
      const NCStream::Movement value{movement};
      if (call == 0) {
        out.writeLine({1, 2, 3}, value);
      } else if (call == 1) {
        out.writeLine({1, 2, 3}, Vector3D::Z, value);
      } else {
        out.writeArc({0, 2, 3}, {1, 2, 3}, Vector3D::Z, value);
      }
    } catch (const IOException&) {
      threw = true;
    }
    out.writeEnd();
  });
}

constexpr int MOVEMENT_CALLS = 3;
constexpr std::uint32_t MOVEMENTS_AT_THE_LIMIT[] = {21u, 22u, 0xFFFFFFFFu};

TEST(KernelOutputStream, RefusesAMovementAtWhichTheReaderWouldStop) {
  for (int call = 0; call < MOVEMENT_CALLS; ++call) {
    for (const std::uint32_t movement : MOVEMENTS_AT_THE_LIMIT) {
      bool threw = false;
      const std::string bytes = writtenWithMovement<KernelOutputStream>(call, movement, threw);
      EXPECT_EQ(threw, movement > 21) << movement;
      Host host;
      EXPECT_TRUE(host.read(bytes)) << movement;
      EXPECT_EQ(host.take().size(), threw ? 0u : 1u) << movement;
    }
  }
}

/// The reader stops at a tool axis or an arc's normal of zero, and a float would turn (0, 0, 1e-50) into one: the
/// writer refuses the one and keeps the direction of the other, so that the whole file reads back.
TEST(KernelOutputStream, WritesOnlyDirectionsThatTheReaderTakes) {
  struct Case {
    Vector3D direction;
    bool refused;
    Vector3D read;  // as the reader hands it on
  };
  const Case cases[] = {{{0, 0, 0}, true, {}},
                        {{0, 0, -0.0}, true, {}},
                        {{0, 0, 1e-50}, false, {0, 0, 1}},
                        {{0, -1e-300, 0}, false, {0, -1, 0}},
                        {{1e-39, 0, 0}, false, {1, 0, 0}},
                        {{0, 0, 2}, false, {0, 0, 1}}};
  for (const Case& c : cases) {
    for (int call = 0; call < 3; ++call) {
      SCOPED_TRACE(testing::Message() << c.direction << " call " << call);
      bool threw = false;
      const std::string bytes = written<KernelOutputStream>([&](KernelOutputStream& out) {
        out.writeHeader();
        out.writeLine({1, 2, 3}, NCStream::MOVEMENT_CUTTING);
        try {
          if (call == 0) {
            out.writeLine({4, 5, 6}, c.direction, NCStream::MOVEMENT_CUTTING);
          } else if (call == 1) {
            out.writeToolAxis(c.direction);
          } else {
            out.writeArc({1, 2, 3}, {4, 5, 6}, c.direction, NCStream::MOVEMENT_CUTTING);
          }
        } catch (const IOException&) {
          threw = true;
        }
        out.writeLine({7, 8, 9}, NCStream::MOVEMENT_CUTTING);
        out.writeEnd();
      });
      EXPECT_EQ(threw, c.refused);
      Host host;
      ASSERT_TRUE(host.read(bytes));
      const Texts events = host.take();
      ASSERT_EQ(events.size(), c.refused ? 2u : 3u);
      EXPECT_NE(events.back().find(show(Vector3D(7, 8, 9))), std::string::npos) << events.back();
      if (!c.refused) {
        EXPECT_NE(events[1].find(show(c.read)), std::string::npos) << events[1];
      }
    }
  }
}

TEST(KernelOutputStream, WidensEachUnitInThe32BitForm) {
  const std::string bytes = written([](KernelOutputStream& out) {
    out.setUCS4(true);
    out.writeWarning(L"a\U0001F527\uFFFF");
  });
  EXPECT_EQ(bytes, packed(24, 4, 0x61, 0xD83D, 0xDD27, 0xFFFF));
}

TEST(KernelOutputStream, LogsOnlyWhenDebugging) {
  static Texts log;
  log.clear();
  MemoryOutputStream memory;
  {
    KernelOutputStream out(&memory, [](const std::string& text) { log.push_back(text); });
    out.writeEnd();
    out.setDebug(true);
    out.writeHeader();
    out.writeParameter(L"%2", L"b");
    out.writeArc({1, 2, 3}, {4, 5, 6}, {0.9999999995, 0.00001, 0}, NCStream::MOVEMENT_RAMP);
    out.writeMachineAxisValues({AxisValue(1.5), AxisValue(2.0)});
    out.closeStream();
  }
  EXPECT_THAT(
      log,
      ElementsAre("KernelOutputStream::writeHeader()", "KernelOutputStream::writeVersion()",
                  "KernelOutputStream::writeParameter('%2', 'b')",
                  "KernelOutputStream::writeArc((1, 2, 3), (4, 5, 6), (1, 0, 0), 9)",
                  "KernelOutputStream::writeMachineAxisValues(1.5)", "KernelOutputStream::writeMachineAxisValues(2)",
                  "KernelOutputStream::~KernelOutputStream()", "KernelOutputStream::~KernelOutputStream(): done"));

  const auto withoutCallback = [](KernelOutputStream& out) {
    out.setDebug(true);
    writeJob(out);
  };
  EXPECT_EQ(written(withoutCallback), written(writeJob));
}

template <typename Writer>
class KernelWriters : public testing::Test {};
using Writers = testing::Types<KernelOutputStream, JSONOutputStream>;
TYPED_TEST_SUITE(KernelWriters, Writers);

TYPED_TEST(KernelWriters, FlushWhatAHostWaitsFor) {
  struct Target : MemoryOutputStream {
    int flushes = 0;
    void flush() override { ++flushes; }
  } target;
  TypeParam out(&target);
  const std::function<void()> urgent[] = {
      [&] { out.writeHeader(); }, [&] { out.writeProgress(1); },       [&] { out.writeProcessInfo(1, 2, 3, 4); },
      [&] { out.writeError(3); }, [&] { out.writeOutOfMemory(1, 2); }, [&] { out.writeToolpathClose(); },
      [&] { out.writeEnd(); },    [&] { out.flushStream(); }};
  for (const auto& call : urgent) {
    call();
    EXPECT_EQ(std::exchange(target.flushes, 0), 1);
  }
  writeJob(out);
  EXPECT_EQ(target.flushes, 5);
  out.closeStream();
}

TYPED_TEST(KernelWriters, SaveWhatTheyCanWhenLeftOpen) {
  struct Broken : OutputStream {
    void write(const void*, std::size_t) override { throw IOException("Broken pipe."); }
  } broken;
  MemoryOutputStream memory;
  ExpectedReports reports;
  TypeParam(&memory).writeGroupEnd();
  TypeParam(&broken).writeGroupEnd();
  TypeParam(nullptr).writeGroupEnd();
  // Destroyed while the exception of its target unwinds it, a writer cannot have been closed: that is no misuse.
  EXPECT_THROW(TypeParam(&broken).writeEnd(), IOException);
  EXPECT_EQ(reports.take(), Texts(2, "!outStream->isOpen()"));
  EXPECT_EQ(memory.getBytes(), written<TypeParam>([](auto& out) { out.writeGroupEnd(); }));
}

TYPED_TEST(KernelWriters, ReportNothingWhenTheirOwnRefusalUnwindsThem) {
  // A host that stops at the first failure lets the writer go with the exception.
  const std::function<void(TypeParam&)> refused[] = {
      [](auto& out) {
        out.writeLine({Math::NOT_A_NUMBER, 0, 0}, NCStream::MOVEMENT_CUTTING);
      },
      [](auto& out) {
        out.writeLine({1, 2, 3}, NCStream::Movement{22});
      },
      [](auto& out) { out.writeDwell(Math::INFINITE_VALUE); },
  };
  for (const auto& call : refused) {
    MemoryOutputStream memory;
    ExpectedReports reports;
    const auto stopAtFirstFailure = [&] {
      TypeParam out(&memory);
      out.writeHeader();
      out.writeToolpathOpen();
      call(out);
      out.closeStream();
    };
    EXPECT_THROW(stopAtFirstFailure(), IOException);
    EXPECT_THAT(reports.take(), testing::IsEmpty());
    // What came before the refused call is still saved.
    EXPECT_EQ(memory.getBytes(), written<TypeParam>([](auto& out) {
                out.writeHeader();
                out.writeToolpathOpen();
              }));
  }
}

TEST(JSONOutputStream, RefusesAValueThatIsNoMovement) {
  for (int call = 0; call < MOVEMENT_CALLS; ++call) {
    for (const std::uint32_t movement : MOVEMENTS_AT_THE_LIMIT) {
      bool threw = false;
      const std::string text = writtenWithMovement<JSONOutputStream>(call, movement, threw);
      EXPECT_EQ(threw, movement > 21) << movement;
      const Texts lines = getLines(text);
      ASSERT_EQ(lines.size(), threw ? 2u : 3u) << movement;
      if (!threw) {
        EXPECT_TRUE(lines[1].ends_with(R"("m":"guided rapid"}})")) << lines[1];
      }
    }
  }
}

#ifdef TARN_HAS_JSON_PARSER
/// A call with the numbers that it sends, and where each form keeps them.
struct NumberedCall {
  std::string name;
  std::vector<double> numbers;
  std::function<void(KernelOutputInterface&, const std::vector<double>&)> call;
  /// The binary record, made by hand.
  std::function<std::string(const std::vector<double>&)> record;
  /// Where the JSON record holds each number, in the order of `numbers`.
  std::vector<std::string> pointers;
  /// The binary record stores the numbers from this one on as doubles, and those before it as floats.
  std::size_t firstDouble = SIZE_MAX;
};

std::vector<NumberedCall> getNumberedCalls() {
  using Numbers = std::vector<double>;
  const auto at = [](const Numbers& n, std::size_t i) { return Vector3D(n[i], n[i + 1], n[i + 2]); };
  const auto f = [](double value) { return static_cast<float>(value); };
  const auto vector = [](const std::string& pointer) {
    return std::vector<std::string>{pointer + "/0", pointer + "/1", pointer + "/2"};
  };
  const auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) {
      all.insert(all.end(), part.begin(), part.end());
    }
    return all;
  };
  const auto cut = std::uint32_t{NCStream::MOVEMENT_CUTTING};
  return {
      {"line",
       {1.5, 2, 3},
       [=](auto& out, const Numbers& n) { out.writeLine(at(n, 0), NCStream::MOVEMENT_CUTTING); },
       [=](const Numbers& n) { return packed(29, f(n[0]), f(n[1]), f(n[2]), cut); },
       vector("/l/e")},
      {"five-axis line",
       {1.5, 2, 3, 0, 0.6, 0.8},
       [=](auto& out, const Numbers& n) { out.writeLine(at(n, 0), at(n, 3), NCStream::MOVEMENT_CUTTING); },
       [=](const Numbers& n) { return packed(30, f(n[0]), f(n[1]), f(n[2]), f(n[3]), f(n[4]), f(n[5]), cut); },
       join({vector("/m/e"), vector("/m/z")})},
      {"arc",
       {7, 8, 9, 10, 11, 12.5, 0.6, 0, 0.8},
       [=](auto& out, const Numbers& n) { out.writeArc(at(n, 0), at(n, 3), at(n, 6), NCStream::MOVEMENT_CUTTING); },
       [=](const Numbers& n) {
         return packed(31, f(n[0]), f(n[1]), f(n[2]), f(n[3]), f(n[4]), f(n[5]), f(n[6]), f(n[7]), f(n[8]), cut);
       },
       join({vector("/a/c"), vector("/a/e"), vector("/a/n")})},
      {"tool axis",
       {0, 0.6, 0.8},
       [=](auto& out, const Numbers& n) { out.writeToolAxis(at(n, 0)); },
       [=](const Numbers& n) { return packed(37, f(n[0]), f(n[1]), f(n[2])); },
       vector("/t")},
      {"contact normal",
       {0.8, 0, -0.6},
       [=](auto& out, const Numbers& n) { out.writeContactNormal(at(n, 0)); },
       [=](const Numbers& n) { return packed(38, f(n[0]), f(n[1]), f(n[2])); },
       vector("/n")},
      {"progress",
       {0.25},
       [](auto& out, const Numbers& n) { out.writeProgress(n[0]); },
       [=](const Numbers& n) { return packed(32, f(n[0])); },
       {"/progress"}},
      {"dwell",
       {1.5},
       [](auto& out, const Numbers& n) { out.writeDwell(n[0]); },
       [=](const Numbers& n) { return packed(41, f(n[0])); },
       {"/dwell/seconds"}},
      {"process figures",
       {0.5},
       [](auto& out, const Numbers& n) { out.writeProcessInfo(299999, n[0], 7, 8); },
       [](const Numbers& n) { return packed(28, std::uint64_t{299999}, n[0], std::uint64_t{7}, std::uint64_t{8}); },
       {"/process/usage"},
       0},
      {"axis values",
       {0.1, -15, 360},
       [](auto& out, const Numbers& n) {
         out.writeMachineAxisValues({AxisValue(n[0]), AxisValue(n[1]), AxisValue(n[2])});
       },
       [](const Numbers& n) { return packed(44, 3, n[0], n[1], n[2]); },
       {"/machineAxisValues/0", "/machineAxisValues/1", "/machineAxisValues/2"},
       0},
  };
}

/// Sends the call between the open and the close of a toolpath, and notes whether it threw IOException.
template <typename Writer>
std::string writtenAround(const std::function<void(KernelOutputInterface&)>& call, bool& threw) {
  threw = false;
  return written<Writer>([&](Writer& out) {
    out.writeHeader();
    out.writeToolpathOpen();
    try {
      call(out);
    } catch (const IOException&) {
      threw = true;
    }
    out.writeToolpathClose();
    out.writeEnd();
  });
}

TEST(KernelWriters, WriteOnlyTheNumbersThatTheyWereSentOrThrow) {
  bool threw = false;
  const std::string binaryFrame = writtenAround<KernelOutputStream>([](auto&) {}, threw);
  const std::string jsonFrame = writtenAround<JSONOutputStream>([](auto&) {}, threw);
  const std::size_t binaryStart =
      packed(0, text16(TARN_ALTERNATE_ROOT "camkernel/stream"), 1, 3, 1, 1, 3, 13, 0, 0).size();

  for (const NumberedCall& call : getNumberedCalls()) {
    for (std::size_t i = 0; i <= call.numbers.size(); ++i) {
      const bool sound = i == call.numbers.size();  // The last round sends the numbers as they are.
      for (const double replacement : {Math::NOT_A_NUMBER, Math::INFINITE_VALUE, -Math::INFINITE_VALUE, 1e39}) {
        std::vector<double> numbers = call.numbers;
        if (!sound) {
          numbers[i] = replacement;
        }
        const std::string context =
            call.name + (sound ? " as sent" : ", number " + std::to_string(i) + " as " + std::to_string(replacement));
        const auto send = [&](KernelOutputInterface& out) { call.call(out, numbers); };
        const bool finite = std::ranges::all_of(numbers, [](double n) { return std::isfinite(n); });

        // The binary form: floats hold no number beyond their range.
        bool binaryHeld = finite;
        for (std::size_t k = 0; k < std::min(call.firstDouble, numbers.size()); ++k) {
          binaryHeld = binaryHeld && std::abs(numbers[k]) <= std::numeric_limits<float>::max();
        }
        const std::string bytes = writtenAround<KernelOutputStream>(send, threw);
        EXPECT_EQ(threw, !binaryHeld) << context;
        std::string expected = binaryFrame;
        if (binaryHeld) {
          expected.insert(binaryStart, call.record(numbers));
        }
        EXPECT_EQ(bytes, expected) << context;
        Host host;
        EXPECT_TRUE(host.read(bytes)) << context;

        // The JSON form holds any finite double.
        const std::string text = writtenAround<JSONOutputStream>(send, threw);
        EXPECT_EQ(threw, !finite) << context;
        for (const char* word : {"nan", "inf", "null"}) {
          EXPECT_EQ(text.find(word), std::string::npos) << context << ": " << word;
        }
        const Texts lines = getLines(text);
        ASSERT_EQ(lines.size(), getLines(jsonFrame).size() + (finite ? 1 : 0)) << context;
        if (!finite) {
          EXPECT_EQ(text, jsonFrame) << context;
          continue;
        }
        const nlohmann::json record = nlohmann::json::parse(lines[2]);
        for (std::size_t k = 0; k < numbers.size(); ++k) {
          const nlohmann::json& number = record.at(nlohmann::json::json_pointer(call.pointers[k]));
          // An arc's normal that lies on an axis is written as that axis.
          const bool onAxis = call.name == "arc" && !sound && i >= 6 && numbers[i] == 1e39;
          const double wanted = !onAxis ? numbers[k] : k == i ? 1 : k >= 6 ? 0 : numbers[k];
          EXPECT_EQ(number.get<double>(), wanted) << context << ", JSON number " << k;
        }
        if (sound) {
          break;
        }
      }
    }
  }
}
#endif

#ifdef TARN_HAS_JSON_PARSER
TEST(KernelWriters, SnapOnlyANormalThatLiesOnAnAxis) {
  const std::pair<Vector3D, Vector3D> cases[] = {
      {{2, 0, 1.5}, {2, 0, 1.5}},     {{0, 0, 5}, {0, 0, 1}},         {{0, -3, 1e-5}, {0, -1, 0}},
      {{0.6, 0, 0.8}, {0.6, 0, 0.8}}, {{1.5, 0.5, 0}, {1.5, 0.5, 0}}, {{0.9999999995, 0.00001, 0}, {1, 0, 0}},
  };
  for (const auto& [normal, written] : cases) {
    const auto send = [&](KernelOutputInterface& out) {
      out.writeArc({1, 2, 3}, {4, 5, 6}, normal, NCStream::MOVEMENT_CUTTING);
    };
    const auto f = [](double v) { return static_cast<float>(v); };
    EXPECT_EQ(Testing::written(send),
              packed(31, 1.f, 2.f, 3.f, 4.f, 5.f, 6.f, f(written.x), f(written.y), f(written.z), 2))
        << normal;
    const nlohmann::json record = nlohmann::json::parse(Testing::written<JSONOutputStream>(send));
    EXPECT_EQ(record["a"]["n"], nlohmann::json::array({written.x, written.y, written.z})) << normal;
  }
}
#endif

TEST(JSONOutputStream, WritesALineForEachRecord) {
  const std::string text = written<JSONOutputStream>([](JSONOutputStream& out) {
    writeJob(out);
    out.writeError(7);
    out.writeError(2);
    out.writeOutOfMemory(UINT64_MAX, 7);
    out.writeTurnGroupBegin(NCStream::TURN_GROUP_NONE);
    out.writeMachineAxisOrdering({});
    out.writeArc({0.1, -1e-7, 1e300}, {-2.5, 5e-324, 0}, {0.6, 0, 0.8}, NCStream::MOVEMENT_HIGH_FEED);
  });
  const Texts expected = {
      R"({"type":"orla cam kernel toolpath","version":1})",
      R"({"task":"roughing"})",
      R"({"info":{"description":"information"}})",
      R"({"debug":{"description":""}})",
      "{\"warning\":{\"description\":\"\xC3\x98 \xF0\x9F\x94\xA7\"}}",
      R"({"error":{"description":"error"}})",
      R"({"beginToolpath":true})",
      R"({"parameter":{"name":"name","value":"value"}})",
      R"({"beginFragment":true})",
      R"({"l":{"e":[1,2,3],"m":"rapid"}})",
      R"({"m":{"e":[4,5,6],"z":[0,2,0],"m":"lead in"}})",
      R"({"a":{"e":[10,11,12.5],"c":[7,8,9],"n":[0,0,-1],"m":"cut"}})",
      R"({"t":[3,0,4]})",
      R"({"n":[0,-5,0]})",
      R"({"endFragment":true})",
      R"({"progress":0.25})",
      R"({"break":true})",
      "{\"machineAxisOrdering\":[[\"C\",\"table\"],[\"\xF0\x9F\x94\xA7\",\"K\xC3\xB6pf\"]]}",
      R"({"machineAxisValues":[0.1,-15]})",
      R"({"expandOpen":true})",
      R"({"expandClose":true})",
      R"({"turnGroupBegin":{"type":"tnr"}})",
      R"({"turnGroupEnd":true})",
      R"({"groupBegin":{"name":"cycle/drilling"}})",
      R"({"dwell":{"seconds":1.5}})",
      R"({"groupEnd":true})",
      R"({"dwell":{"command":16}})",
      R"({"endToolpath":true})",
      R"({"process":{"processingTime":299999,"usage":0.5,"memoryUsage":10485760,"peakMemoryUsage":20971520}})",
      R"({"done":true})",
      R"({"error":{"id":"out of memory"}})",
      R"({"error":{"id":"internal"}})",
      R"({"outOfMemory":{"requested":18446744073709551615,"available":7}})",
      R"({"turnGroupBegin":{"type":""}})",
      R"({"machineAxisOrdering":[]})",
      R"({"a":{"e":[-2.5,5e-324,0],"c":[0.1,-1e-07,1e+300],"n":[0.6,0,0.8],"m":""}})",
  };
  EXPECT_EQ(getLines(text), expected);
  EXPECT_EQ(JSONOutputStream::getM(NCStream::MOVEMENT_PREDRILL), R"("ramp")");
  EXPECT_EQ(JSONOutputStream::getM(NCStream::MOVEMENT_HIGH_FEED), R"("")");
  EXPECT_EQ(JSONOutputStream::getM(NCStream::MOVEMENT_GUIDED_RAPID), R"("guided rapid")");
  EXPECT_EQ(JSONOutputStream::getM(22), R"("")");
}

TEST(JSONOutputStream, AnAxisNameCannotForgeARecord) {
  EXPECT_EQ(JSONOutputStream::toJSON({AxisInfo("a\xFF", "\"]]}\n{\\\x01")}),
            "[[\"\\\"]]}\\n{\\\\\\u0001\",\"a\xEF\xBF\xBD\"]]");
}

#ifdef TARN_HAS_JSON_PARSER
TEST(JSONOutputStream, AnotherParserReadsBackHostileTextsAndAnyNumber) {
  std::wstring hostile = L"\"}}\n{\\%1%2\u2028\U0001F527";
  for (wchar_t c = 0; c < 0x100; ++c) {
    hostile += c;
  }
  const std::string narrow = Messages::getAsString(hostile);
  Random random;
  std::vector<AxisValue> numbers;
  for (int exponent = -1070; exponent < 1024; exponent += 3) {
    numbers.emplace_back(std::ldexp(random.real(-1, 1), exponent));
  }

  std::vector<nlohmann::json> records;
  for (const std::string& line : getLines(written<JSONOutputStream>([&](JSONOutputStream& out) {
         out.writeParameter(hostile, hostile + wchar_t{0xD800});
         out.writeMachineAxisOrdering({AxisInfo(narrow, narrow + "\xC3")});
         out.writeMachineAxisValues(AxisValues(numbers));
         writeJob(out);
       }))) {
    records.push_back(nlohmann::json::parse(line));
  }
  ASSERT_EQ(records.size(), 33u);
  EXPECT_EQ(records[0]["parameter"]["name"], narrow);
  EXPECT_EQ(records[0]["parameter"]["value"], narrow + "\xEF\xBF\xBD");
  EXPECT_EQ(records[1]["machineAxisOrdering"][0][0], narrow + "\xEF\xBF\xBD");
  EXPECT_EQ(records[1]["machineAxisOrdering"][0][1], narrow);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    EXPECT_EQ(records[2]["machineAxisValues"][i].get<double>(), numbers[i].value());
  }
}
#endif

}  // namespace
}  // namespace Tarn::Testing
