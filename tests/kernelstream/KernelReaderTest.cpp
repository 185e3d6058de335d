#include <tarn/utils/text/LocaleRegistry.h>

#include <future>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "Kernel.h"
#include "support/Damage.h"
#include "support/FiniteValues.h"
#include "support/TimeLimit.h"

namespace Tarn::Testing {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const std::string START = packed(0, text16("any header"), 1, 3, 1, 1, 3);
const std::string END = packed(2);

const Texts JOB = {
    R"(onTaskId(L"roughing"))",
    "onWarning(L\"\xC3\x98 \xF0\x9F\x94\xA7\")",
    R"(onError(L"error"))",
    "onMemoryInformation()",
    "onOpen()",
    R"(onParameter("name", L"value"))",
    "onBeginFragment()",
    "onLinearMove((1, 2, 3), rapid)",
    "onLinear5DMove((4, 5, 6), (0, 1, 0), lead_in)",
    "onCircularMove((7, 8, 9), (10, 11, 12.5), (0, 0, -1), cutting)",
    "onToolAxis((0.6, 0, 0.8))",
    "onContactNormal((0, -1, 0))",
    "onEndFragment()",
    R"(onProgress(0.25, L""))",
    "onToolChange()",
    "onMachineAxisOrdering([table:C, K\xC3\xB6pf:\xF0\x9F\x94\xA7])",
    "onMachineAxisValues([0.1, -15])",
    "onExpandOpen()",
    "onExpandClose()",
    "onTurnGroup(\"" TARN_PRIMARY_ROOT "nc/cycle/turning-TNR\")",
    "onTurnGroupEnd()",
    "onGroup(\"" TARN_PRIMARY_ROOT "nc/cycle/drilling\")",
    "onDwell(1.5)",
    "onGroupEnd()",
    "onCommand(16)",
    "onClose()",
    R"(onParameter("cpuUsage", 0.5))",
    R"(onParameter("processingTime", 2))",
    R"(onParameter("memoryUsage", 10240))",
    R"(onParameter("peakMemoryUsage", 20480))",
};

std::string getJob(bool ucs4) {
  return written([&](KernelOutputStream& out) {
    out.setUCS4(ucs4);
    writeJob(out);
  });
}

TEST(KernelReader, ReadsBothTextFormsHoweverTheBytesArrive) {
  for (const bool ucs4 : {false, true}) {
    const std::string bytes = getJob(ucs4);
    Host host;
    EXPECT_TRUE(host.read(bytes + "never read"));
    EXPECT_EQ(host.take(), JOB);
    EXPECT_EQ(host.reader.getTotalBytesRead(), bytes.size());
    EXPECT_TRUE(host.reader.hasError());
    EXPECT_TRUE(host.reader.read());
    EXPECT_THAT(host.take(), IsEmpty());

    Host slow;
    EXPECT_TRUE(slow.read<TrickleInputStream>(bytes));
    EXPECT_EQ(slow.take(), JOB);
  }
}

TEST(KernelReader, JoinsSurrogatePairsAllThroughTheLongestText) {
  std::wstring text = L"a";
  for (int i = 1; i < 0x80000; ++i) {
    text += L"\U0001F527";
  }
  text += L'z';
  const std::string bytes = written([&](KernelOutputStream& out) { out.writeWarning(text); });
  ASSERT_EQ(bytes.substr(4, 4), packed(0x100000));
  Host host;
  MemoryInputStream input(bytes);
  host.reader.setInputStream(&input);
  EXPECT_EQ(host.reader.readInt(), 24u);
  EXPECT_TRUE(host.reader.readText() == text);
}

TEST(KernelReader, AStreamCutAnywhereFailsWithoutAWord) {
  for (const bool ucs4 : {false, true}) {
    const std::string bytes = getJob(ucs4);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
      Host host;
      ASSERT_FALSE(host.read(bytes.substr(0, size))) << size;
      const Texts heard = host.take();
      ASSERT_LE(heard.size(), JOB.size());
      ASSERT_TRUE(std::equal(heard.begin(), heard.end(), JOB.begin())) << size;
    }
  }
}

TEST(KernelReader, StopsAtTheFirstRefusal) {
  const std::string bytes = getJob(false);
  for (std::size_t i = 0; i < JOB.size(); ++i) {
    Host host;
    host.session.log.refuseAt(i);
    const bool isMemory = JOB[i].starts_with("onMemory");
    const bool goesOn = isMemory || JOB[i].starts_with("onWarning") || JOB[i].starts_with("onError");
    EXPECT_EQ(host.read(bytes), goesOn) << JOB[i];
    EXPECT_EQ(host.take().size(), goesOn ? JOB.size() : i + 1) << JOB[i];
  }
}

TEST(KernelReader, ReadsTheOlderRecords) {
  Host host;
  EXPECT_TRUE(host.read(START + packed(5, text16("x"), 6, text16("y"), 1, 2, 9, 1, 2, 11, 3, 4, 27, 0.1, 13, 7, 8) +
                        packed(18, 0.1, 0.2, 0.3, 21) + packed(19, 1.0, 2.0, 3.0, 0.0, 0.0, 2.0, 2) +
                        packed(20, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10) + END));
  EXPECT_THAT(host.take(),
              ElementsAre(R"(onProgress(0.1, L""))", "onOpen()", "onLinearMove((0.1, 0.2, 0.3), guided_rapid)",
                          "onLinear5DMove((1, 2, 3), (0, 0, 2), cutting)",
                          "onCircularMove((1, 2, 3), (4, 5, 6), (7, 8, 9), plunge)", "onClose()"));
}

TEST(KernelReader, CarriesTwelveMemoryFigures) {
  const std::uint64_t total = 7000 * MIB;
  const MemoryInformation carried = {1, 2, 3, 4, 5, 0, total, 8, 9, UINT32_MAX, 11, 0, 0, 14, 15};
  Host older;
  EXPECT_TRUE(older.read(START + packed(3, 1, 2, 3, 4, std::uint64_t{5}, total, 8, 9, UINT32_MAX, 11, 14, 15) + END));
  EXPECT_EQ(older.session.memory, carried);

  MemoryInformation all = carried;
  all.figure6 = all.figure12 = all.figure13 = 99;
  Host current;
  EXPECT_TRUE(current.read(START + written([&](auto& out) { out.writeMemoryInformation(all); }) + END));
  EXPECT_EQ(current.session.memory, carried);
}

TEST(KernelReader, WarnsOnceOfLowMemory) {
  const struct {
    std::uint64_t total, available;
    std::size_t calls, warnings;
  } cases[] = {{8192, 500, 2, 0}, {8192, 300, 2, 1}, {100, 64, 2, 1}, {100, 65, 2, 0}, {0, 0, 0, 0}};
  for (const auto& c : cases) {
    Host host;
    const MemoryInformation memory{.totalVirtualMemory = c.total * MIB, .availableVirtualMemory = c.available * MIB};
    EXPECT_TRUE(host.reader.onMemoryInformation(memory) && host.reader.onMemoryInformation(memory));
    EXPECT_EQ(host.session.log.count("onMemoryInformation"), c.calls) << c.available;
    EXPECT_EQ(host.session.log.count("onWarning"), c.warnings) << c.available;
  }
}

TEST(KernelReader, StopsOnBadInput) {
  const std::string internal = "onError(L\"Internal error (Tarn::IOException / Invalid ";
  const Texts outOfMemory = {R"(onError(L"Failed to allocate 4294967295 bytes of memory."))",
                             R"(onErrorDetail(L"The maximum continuous memory available is 7 bytes.", 0))"};
  const std::pair<std::string, Texts> cases[] = {
      {"", {}},
      {packed(0, text16("h")), {internal + "header for CAM kernel stream.).\")"}},
      {packed(0, 0x100001), {internal + "header for CAM kernel stream.).\")"}},
      {START + packed(24, 0x100001), {internal + "text for CAM kernel stream.).\")"}},
      {START + packed(1, 3, 1, 1, 4), {R"(onError(L"Unsupported kernel version."))"}},
      {START + packed(8, 3, 0), {}},
      {START + packed(-1), {}},
      {START + packed(29, 1.f, 2.f, 3.f, 22), {}},
      {START + packed(30, 1.f, 2.f, 3.f, 0.f, 0.f, 1.f, 22), {}},
      {START + packed(31, std::string(36, 0), -1), {}},
      {START + packed(21, -1, 7), outOfMemory},
      {START + packed(22, std::uint64_t{UINT32_MAX}, std::uint64_t{7}), outOfMemory},
      // Memory taken on the word of these counts would show as an internal error.
      {START + packed(43, -1, text16("X"), text16("head")), {}},
      {START + packed(44, -1, 1.0), {}},
  };
  for (const auto& [bytes, heard] : cases) {
    Host host;
    EXPECT_FALSE(host.read(bytes + END)) << testing::PrintToString(bytes);
    EXPECT_EQ(host.take(), heard);
    EXPECT_EQ(host.reader.hasEndedNormally(), bytes.empty());
    EXPECT_EQ(host.reader.didNormalErrorOccur(), heard == outOfMemory);
  }
}

TEST(KernelReader, StopsAtAMoveThatIsNotFinite) {
  struct Record {
    std::uint32_t code;
    int reals;
    bool isDouble;
    bool hasMovement;
  };
  const Record records[] = {{29, 3, false, true},  {30, 6, false, true}, {31, 9, false, true}, {37, 3, false, false},
                            {38, 3, false, false}, {18, 3, true, true},  {19, 6, true, true},  {20, 9, true, true}};
  for (const Record& record : records) {
    for (int k = 0; k < record.reals; ++k) {
      for (const double bad : {Math::NOT_A_NUMBER, Math::INFINITE_VALUE, -Math::INFINITE_VALUE}) {
        std::string bytes = packed(record.code);
        for (int i = 0; i < record.reals; ++i) {
          const double value = i == k ? bad : 1;
          bytes += record.isDouble ? packed(value) : packed(static_cast<float>(value));
        }
        if (record.hasMovement) {
          bytes += packed(2);
        }
        Host host;
        EXPECT_FALSE(host.read(START + packed(13, 0, 0) + bytes + END)) << record.code << " " << k;
        EXPECT_THAT(host.take(), ElementsAre("onOpen()")) << record.code << " " << k;
      }
    }
  }
}

TEST(KernelReader, StopsAtAToolAxisOrAnArcNormalOfZero) {
  const auto zeroLast = [](auto real, int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) {
      bytes += packed(i < count - 3 ? real(1) : real(-0.0 * i));
    }
    return bytes;
  };
  const auto single = [](double v) { return static_cast<float>(v); };
  const auto twice = [](double v) { return v; };
  const std::string records[] = {packed(30) + zeroLast(single, 6) + packed(2),
                                 packed(31) + zeroLast(single, 9) + packed(2), packed(37) + zeroLast(single, 3),
                                 packed(19) + zeroLast(twice, 6) + packed(2),
                                 packed(20) + zeroLast(twice, 9) + packed(2)};
  for (const std::string& record : records) {
    Host host;
    EXPECT_FALSE(host.read(START + packed(13, 0, 0) + record + END)) << testing::PrintToString(record);
    EXPECT_THAT(host.take(), ElementsAre("onOpen()")) << testing::PrintToString(record);
  }
  // A contact normal of zero is none.
  Host host;
  EXPECT_TRUE(host.read(START + packed(13, 0, 0) + packed(38) + zeroLast(single, 3) + END));
}

TEST(KernelReader, StopsAtANumberThatIsNotFiniteOutsideAMove) {
  for (const double bad : {Math::NOT_A_NUMBER, Math::INFINITE_VALUE, -Math::INFINITE_VALUE}) {
    const float single = static_cast<float>(bad);
    const std::string records[] = {packed(41, single), packed(32, single), packed(27, bad), packed(44, 2, 90., bad),
                                   packed(28, std::uint64_t{1}, bad, std::uint64_t{2}, std::uint64_t{3})};
    for (const std::string& record : records) {
      Host host;
      EXPECT_FALSE(host.read(START + packed(13, 0, 0) + record + END)) << testing::PrintToString(record);
      EXPECT_THAT(host.take(), ElementsAre("onOpen()")) << testing::PrintToString(record);
    }
  }
}

/// A session that notes a progress that is not finite.
struct ProgressCheck : Session {
  bool onProgress(const Progress& progress) override {
    finite = finite && std::isfinite(progress.progress);
    return Session::onProgress(progress);
  }

  bool finite = true;
};

// NaN, infinity and 1e300 are written in turn into every field of every kind of record, the older ones too.
TEST(KernelReader, NeverAcceptsADamagedStreamWithAValueThatIsNotFinite) {
  const std::string olderRecords = packed(13, 0, 0, 18, 1., 2., 3., 2, 19, 1., 2., 3., 0., 0., 1., 2, 20, 1., 2., 3.,
                                          4., 5., 6., 0., 0., 1., 2, 27, 0.5, 14);
  for (const bool ucs4 : {false, true}) {
    std::string job = getJob(ucs4);
    job.insert(job.size() - END.size(), olderRecords);
    std::size_t unsound = 0;
    forEachDamagedCopy(job, [&](const std::string& bytes) {
      ProgressCheck session;
      FiniteToolpathCheck check(session.log);
      session.setStream(&check);
      KernelReader reader(&session);
      MemoryInputStream input(bytes);
      reader.setInputStream(&input);
      const bool complete = reader.read();
      unsound += !check.allows(complete) || (complete && !session.finite);
    });
    EXPECT_EQ(unsound, 0u) << ucs4;
  }
}

TEST(KernelReader, KeepsTheLowBitsOfAWideUnitInThe32BitForm) {
  Host host;
  EXPECT_TRUE(host.read(packed(0, 4, 0x68, 0x74, 0x74, 0x70, 1, 3, 1, 1, 3, 24, 2, 0x1F527, 0x10041) + END));
  EXPECT_THAT(host.take(), ElementsAre("onWarning(L\"\xEF\x94\xA7"
                                       "A\")"));
}

TEST(KernelReader, KeepsWhatHasArrivedOfAnUnknownRecord) {
  const std::string stray = "Segmentation fault (core dumped) in the kernel";
  const auto getPending = [](const Host& host) {
    return std::string(host.reader.getPendingData().begin(), host.reader.getPendingData().end());
  };
  Host host;
  const std::string bytes = START + stray;
  MemoryInputStream input(bytes);
  host.reader.setInputStream(&input);
  std::uint64_t accepted = 0;
  EXPECT_FALSE(host.reader.read(&accepted));
  EXPECT_EQ(getPending(host), stray.substr(0, 31));
  EXPECT_EQ(accepted, START.size());
  EXPECT_EQ(host.reader.getTotalBytesRead(), START.size() + 31);

  Host slow;
  EXPECT_FALSE(slow.read<TrickleInputStream>(bytes));
  EXPECT_EQ(getPending(slow), "Segm");
}

TEST(KernelReader, LetsNoExceptionOut) {
  struct Failing : InputStream {
    std::function<void()> fail;
    std::size_t readSome(void*, std::size_t) override { return fail(), 0; }
  } input;
  Host host;
  host.reader.setInputStream(&input);
  input.fail = [] { throw RuntimeException(); };
  EXPECT_FALSE(host.reader.read());
  input.fail = [] { throw 1; };
  host.session.log.throwAt(1);
  EXPECT_FALSE(host.reader.read());
  EXPECT_THAT(host.take(),
              ElementsAre("onError(L\"Internal error (Tarn::RuntimeException).\")", R"(onError(L"Internal error."))"));

  ExpectedReports reports;
  EXPECT_FALSE(KernelReader(nullptr).read());
  EXPECT_THAT(reports.take(), ElementsAre("m_session.isValid()", "Restricted flow"));
}

TEST(KernelReader, DropsRepeatsAndRewordsKnownTexts) {
  LocaleRegistry::registerMessage(L"No input contours have been specified.", L"Keine Konturen.");
  Host host;
  EXPECT_TRUE(host.read(written([](KernelOutputStream& out) {
    out.writeHeader();
    out.writeToolpathClose();
    out.writeToolpathOpen();
    out.writeToolpathOpen();
    for (const wchar_t* task : {L"", L"a", L"a", L""}) {
      out.writeTaskId(task);
    }
    out.writeWarning(L"No flat areas found");
    out.writeWarning(L"Open curves were selected. These will be ignored.");
    out.writeError(L"No input contours have been specified.");
    out.writeTurnGroupBegin(NCStream::TurnGroupType{3});
    out.writeProcessInfo(UINT64_MAX, 0, 1023, UINT64_MAX);
    out.writeEnd();
  })));
  EXPECT_THAT(host.take(),
              ElementsAre("onOpen()", R"(onTaskId(L"a"))", R"(onTaskId(L""))", R"(onWarning(L"No flat areas found."))",
                          R"(onWarning(L"Open contours have been detected. Try lowering the chaining tolerance."))",
                          R"(onError(L"Keine Konturen."))", R"(onTurnGroup(""))", R"(onParameter("cpuUsage", 0))",
                          R"(onParameter("processingTime", 2147483647))", R"(onParameter("memoryUsage", 0))",
                          R"(onParameter("peakMemoryUsage", 2147483647))", "onClose()"));
}

#ifndef _WIN32
TEST(KernelReaderThreads, PassesOnEachFlushedRecordOfALivePipe) {
  struct Listener : Session {
    std::promise<void> heard[3];
    bool onProgress(const Progress& progress) override {
      if (const std::size_t count = log.events.size(); count < std::size(heard)) {
        heard[count].set_value();
      }
      return Session::onProgress(progress);
    }
  } session;
  const TemporaryFile pipe;
  std::filesystem::remove(FileSystem::toPath(pipe.path()));
  ASSERT_EQ(mkfifo(FileSystem::toPath(pipe.path()).c_str(), 0600), 0);

  const std::jthread kernel([&] {
    FileOutputStream file(pipe.path());
    KernelOutputStream out(&file);
    out.writeHeader();
    for (int i = 0; i < 3; ++i) {
      const std::future<void> heard = session.heard[i].get_future();
      out.writeProgress(i);
      // A reader that holds the record back never hears it: the writer then goes on, so that the reader ends.
      EXPECT_EQ(heard.wait_for(TEST_TIME_LIMIT / 4), std::future_status::ready) << "record " << i << " not heard";
    }
    writeJob(out);
    out.closeStream();
  });
  FileInputStream file(pipe.path());
  KernelReader reader(&session);
  reader.setInputStream(&file);
  EXPECT_TRUE(reader.read());
  const Texts heard = session.log.texts();
  ASSERT_GE(heard.size(), 3u);
  EXPECT_EQ(Texts(heard.begin() + 3, heard.end()), JOB);
}
#endif

}  // namespace
}  // namespace Tarn::Testing
