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
  EXPECT_THROW(TypeParam(&broken).writeEnd(), IOException);
  EXPECT_EQ(reports.take(), Texts(3, "!outStream->isOpen()"));
  EXPECT_EQ(memory.getBytes(), written<TypeParam>([](auto& out) { out.writeGroupEnd(); }));
}

TEST(JSONOutputStream, WritesALineForEachRecord) {
  const std::string text = written<JSONOutputStream>([](JSONOutputStream& out) {
    writeJob(out);
    out.writeError(7);
    out.writeError(2);
    out.writeOutOfMemory(UINT64_MAX, 7);
    out.writeTurnGroupBegin(NCStream::TURN_GROUP_NONE);
    out.writeMachineAxisOrdering({});
    out.writeArc({0.1, -1e-7, 1e300}, {Math::NOT_A_NUMBER, -Math::INFINITE_VALUE, 0}, {0.6, 0, 0.8},
                 NCStream::Movement{22});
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
      R"({"a":{"e":[null,null,0],"c":[0.1,-1e-07,1e+300],"n":[0.6,0,0.8],"m":""}})",
  };
  EXPECT_EQ(getLines(text), expected);
  EXPECT_EQ(JSONOutputStream::getM(NCStream::MOVEMENT_PREDRILL), R"("ramp")");
  EXPECT_EQ(JSONOutputStream::getM(NCStream::MOVEMENT_HIGH_FEED), R"("")");
  EXPECT_EQ(JSONOutputStream::getM(NCStream::MOVEMENT_GUIDED_RAPID), R"("guided rapid")");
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
