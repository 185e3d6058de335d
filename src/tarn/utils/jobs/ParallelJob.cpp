/*
 * Runs one job body on several threads at once and hands out item numbers from a shared atomic
 * counter, so that no two workers get the same item.
 */
#include <tarn/utils/jobs/ParallelJob.h>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace Tarn {

bool ParallelJob::run(ParallelJob& job) {
  std::atomic<bool> failed = false;
  const auto work = [&] {
    try {
      job.execute();
    } catch (...) {
      failed = true;
    }
  };

  // The machine may report 0 threads when it cannot tell; the calling thread still works then.
  const unsigned workers = std::min(job.getMaximumConcurrency(), std::thread::hardware_concurrency());
  std::vector<std::thread> threads;
  threads.reserve(workers);
  try {
    while (threads.size() + 1 < workers) {
      threads.emplace_back(work);
    }
  } catch (const std::system_error&) {
    // The system has no more threads to give; those that started share the work.
  }
  work();
  for (std::thread& thread : threads) {
    thread.join();
  }
  return !failed;
}

unsigned SimpleParallelJob::getNext() {
  unsigned item = m_next;
  while (item < m_numberOfItems) {
    // A failed exchange reloads `item`, so the bound is tested again before the next try.
    if (m_next.compare_exchange_weak(item, item + 1)) {
      return item;
    }
  }
  return NO_ITEM;
}

}  // namespace Tarn
