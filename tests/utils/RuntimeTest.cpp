/*
 * Checks the runtime support: contract reports, exception names, time in microseconds and parallel
 * jobs. ExpectedReports collects what the contracts report until take() hands it over, and a
 * NormalRun object switches to normal behaviour for as long as it lives.
 */
#include <tarn/utils/SafePointer.h>
#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/jobs/ParallelJob.h>
#include <tarn/utils/jobs/Time.h>

#include <gmock/gmock.h>

#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using testing::ElementsAre;

TEST(Contracts, AreReportedInTestRunsAndNotEvaluatedOtherwise) {
  ExpectedReports reports;
  int evaluations = 0;
  // The condition counts its own evaluations and is false whenever it runs, so one counter shows
  // whether it was evaluated.
  const auto check = [&] { TARN_EXPECTS(++evaluations < 0); };
  check();
  {
    const NormalRun normal;
    check();
  }
  EXPECT_EQ(evaluations, 1);
  EXPECT_THROW(*SafePointer<int>(), NullPointerException);
  EXPECT_THAT(reports.take(), ElementsAre("EXPECTS:++evaluations < 0", "object"));
}

TEST(Contracts, AnInternalErrorIsReportedOnce) {
  ExpectedReports reports;
  const NormalRun normal;
  for (int i = 0; i < 3; ++i) {
    // The three errors come from one place in the code, and only the first is reported.
    TARN_INTERNAL_ERROR("Impossible.");
  }
  EXPECT_THAT(reports.take(), ElementsAre("Impossible."));
}

TEST(Exception, KnowsItsReadableTypeName) {
  // Held through the base class, so the name must come from the object's real type. The reference
  // keeps the temporary alive.
  const Exception& exception = EndOfStreamException(L"\u00D8");
  EXPECT_EQ(exception.getTypeName(), "Tarn::EndOfStreamException");
  EXPECT_STREQ(exception.what(), "\xC3\x98");
}

TEST(Time, CountsMicroseconds) {
  // 2000 was a leap year, so 29 February lies in between and makes it two days.
  EXPECT_EQ(Date(1, 3, 2000) - Date(28, 2, 2000), 2 * 86'400'000'000);
  EXPECT_GT(Date::getNow() - Date(1, 1, 2020), 0);

  Time::Update hourly(3'600'000'000);
  // The first call is due at once; the next only after an hour.
  EXPECT_TRUE(hourly.update());
  EXPECT_FALSE(hourly.update());
}

TEST(ParallelJob, DoesEachItemOnceAndReportsAThrow) {
  struct Job : SimpleParallelJob {
    explicit Job(unsigned failing) : SimpleParallelJob(1000), failing(failing) {}
    void execute() override {
      for (unsigned item = getNext(); item != NO_ITEM; item = getNext()) {
        // Threads may count without a lock because no item is handed out twice, so each writes to
        // its own element.
        item == failing ? throw RuntimeException() : ++visits[item];
      }
    }
    unsigned failing;
    std::vector<int> visits = std::vector<int>(1000);
  };
  // NO_ITEM ends the loop before the comparison, so this job never throws.
  Job sound(Job::NO_ITEM);
  EXPECT_TRUE(ParallelJob::run(sound));
  EXPECT_THAT(sound.visits, testing::Each(1));
  Job broken(500);
  EXPECT_FALSE(ParallelJob::run(broken));
}

}  // namespace
}  // namespace Tarn::Testing
