#pragma once

#include <tarn/Export.h>

#include <atomic>

namespace Tarn {

/// Work that several threads do together.
class TARN_API ParallelJob {
 public:
  virtual ~ParallelJob() = default;

  /// The most workers that the job can keep busy.
  virtual unsigned getMaximumConcurrency() const = 0;

  /// The body of one worker. All workers run it at the same time.
  virtual void execute() = 0;

  /// Runs the job on the calling thread and as many more as the job and the machine allow, and waits for all of them.
  /// Answers false when a worker threw.
  static bool run(ParallelJob& job);
};

/// A job of numbered work items, which the workers take one by one.
class TARN_API SimpleParallelJob : public ParallelJob {
 public:
  static constexpr unsigned NO_ITEM = ~0u;

  explicit SimpleParallelJob(unsigned numberOfItems) : m_numberOfItems(numberOfItems) {}

  unsigned getMaximumConcurrency() const override { return m_numberOfItems; }

 protected:
  /// The lowest item that no worker has taken, or NO_ITEM.
  unsigned getNext();

 private:
  unsigned m_numberOfItems;
  std::atomic<unsigned> m_next = 0;
};

}  // namespace Tarn
