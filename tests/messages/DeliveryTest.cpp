/*
 * Follows findings from a report to a listener: straight through a collector, held back and merged
 * by an accumulator, and from several threads into one buffer. The tests send findings with
 * report() and take them out with drain(), whose texts include the range, so one comparison covers
 * text, range and order. Draining empties the buffer, so each check sees only what arrived since
 * the previous one.
 */
#include <tarn/nc/messages/NCMessageAccumulator.h>
#include <tarn/nc/messages/NCMessageBuffer.h>

#include <atomic>
#include <map>
#include <stdexcept>
#include <thread>

#include "Findings.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

std::vector<std::wstring> drain(NCMessageBuffer& buffer) {
  std::vector<std::wstring> texts;
  for (const auto& taken : buffer.messages()) {
    texts.push_back(taken->getDebugInfo());
  }
  return texts;
}

void report(auto& receiver, const std::wstring& name, double start, double end) {
  receiver.addMessage(Finding(name).clone(), over(start, end));
}

TEST(NCMessageCollector, PassesReportsOnUnmerged) {
  NCMessageBuffer buffer;
  NCMessageCollector collector(&buffer), withoutListener(nullptr);
  report(collector, L"cleared", 0, 1);
  buffer.clear();
  report(collector, L"a", 1, 2);
  report(withoutListener, L"dropped", 0, 1);
  // Same text and a touching range, yet it arrives as a second message, in the order of reporting
  // and not of the timeline.
  report(collector, L"a", 0, 1);
  EXPECT_THAT(drain(buffer), ElementsAre(L"[1.000000 to 2.000000] a", L"[0.000000 to 1.000000] a"));
  EXPECT_THAT(drain(buffer), IsEmpty());
}

TEST(NCMessageAccumulator, HoldsAFindingBackUntilItEnds) {
  const NormalRun asInAHost;
  NCMessageBuffer buffer;
  {
    NCMessageAccumulator accumulator{NCMessageCollector(&buffer)};
    // The ranges 0 to 1, 1 to 2 and 2 to 3 touch, so they grow into one held message from 0 to 3.
    for (const double start : {0, 1, 2}) {
      report(accumulator, L"a", start, start + 1);
    }
    EXPECT_THAT(drain(buffer), IsEmpty());
    // The gap between 3 and 3.5 ends the held finding. Below, b overlaps a but has another text,
    // which ends it as well.
    report(accumulator, L"a", 3.5, 5);
    EXPECT_THAT(drain(buffer), ElementsAre(L"[0.000000 to 3.000000] a"));
    report(accumulator, L"b", 4, 6);
    EXPECT_THAT(drain(buffer), ElementsAre(L"[3.500000 to 5.000000] a"));
    accumulator.dispatch();
    // Nothing is held any more, so the second call must not deliver b again.
    accumulator.dispatch();
    EXPECT_THAT(drain(buffer), ElementsAre(L"[4.000000 to 6.000000] b"));
    // Touches the b already delivered, so it starts a new message, which the destructor delivers.
    report(accumulator, L"b", 6, 7);
  }
  EXPECT_THAT(drain(buffer), ElementsAre(L"[6.000000 to 7.000000] b"));
}

TEST(NCMessageAccumulator, MovingTakesListenerAndMessageAndDiscardsTheTargetsOwn) {
  NCMessageBuffer sourceBuffer, targetBuffer;
  {
    NCMessageAccumulator source{NCMessageCollector(&sourceBuffer)};
    NCMessageAccumulator target{NCMessageCollector(&targetBuffer)};
    report(source, L"a", 0, 1);
    report(target, L"discarded", 0, 1);
    NCMessageAccumulator moved(std::move(source));
    // The finding and its listener have now passed from source through moved to target. The next
    // report extends it to 0 to 2 and reaches the source's buffer.
    target = std::move(moved);
    report(target, L"a", 1, 2);
  }
  EXPECT_THAT(drain(sourceBuffer), ElementsAre(L"[0.000000 to 2.000000] a"));
  EXPECT_THAT(drain(targetBuffer), IsEmpty());
}

TEST(NCMessageAccumulator, KeepsAListenersExceptionInsideItsDestructor) {
  struct Failing : NCMessageListener {
    void addMessage(std::unique_ptr<NCMessage>) override { throw std::runtime_error("full"); }
  } listener;
  ExpectedReports reports;
  {
    NCMessageAccumulator accumulator{NCMessageCollector(&listener)};
    report(accumulator, L"a", 0, 1);
    // An explicit dispatch lets the exception through to the caller. At the end of the scope the
    // destructor may not throw, so the failure shows up as a report instead.
    EXPECT_THROW(accumulator.dispatch(), std::runtime_error);
  }
  EXPECT_THAT(reports.take(), ElementsAre(testing::HasSubstr("lost")));
}

TEST(NCMessageBufferThreads, LoseNothingAndKeepTheirOrderWhileItIsDrained) {
  constexpr int THREADS = 4;
  constexpr int REPORTS = 5000;
  NCMessageBuffer buffer;
  std::atomic<int> running = THREADS;
  std::vector<std::thread> threads;
  for (int i = 0; i < THREADS; ++i) {
    threads.emplace_back([&, name = std::to_wstring(i)] {
      NCMessageCollector collector(&buffer);
      for (int step = 0; step < REPORTS; ++step) {
        report(collector, name, step, step + 1);
      }
      --running;
    });
  }

  std::map<std::wstring, int> received;
  int outOfOrder = 0;
  for (bool last = false; !last; std::this_thread::yield()) {
    // Must be read before draining. Once it is 0 all reports are in the buffer, so this last drain
    // gets the rest; read afterwards, reports added in between could be missed.
    last = running == 0;
    for (const auto& taken : buffer.messages()) {
      // Each thread's starts count up from 0, so the number already received under its name is the
      // next start expected.
      outOfOrder += rangeOf(*taken).startLocation() != at(received[taken->getDisplayText()]++);
    }
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(outOfOrder, 0);
  for (int i = 0; i < THREADS; ++i) {
    EXPECT_EQ(received[std::to_wstring(i)], REPORTS);
  }
}

}  // namespace
}  // namespace Tarn::Testing
