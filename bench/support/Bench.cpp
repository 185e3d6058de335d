/*
 * Times pieces of work and prints each figure beside its target. Benchmark objects enter their
 * functions by name in one map as they are built; `main` then runs those whose name starts with
 * the given prefix and hands each a Row. A Row turns what `seconds` or `allocations` returns into
 * a figure for `print`. `brief` has to be set before the first benchmark runs, since `seconds`,
 * `ratio` and `print` read it. A missed target changes the printed verdict, not the exit code.
 */
#include "support/Bench.h"

#include <tarn/utils/text/Format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

#include <benchmark/benchmark.h>

namespace Tarn::Bench {
namespace {

bool brief = false;

// The map is built on the first call, so a Benchmark that is a global of another source file can
// enter itself whatever the order in which globals are initialised.
std::map<std::string, std::function<void(const Row&)>>& benchmarks() {
  static std::map<std::string, std::function<void(const Row&)>> instance;
  return instance;
}

Vector3D rosettePoint(std::size_t i) {
  // Example: i = 2500 lies a quarter of the way round lap 1, so t is pi / 2, r is 40 - 8 = 32 and
  // the point is (0, 32, -0.5).
  const double t = Math::TWO_PI * static_cast<double>(i % ROSETTE_LAP) / ROSETTE_LAP;
  const double r = 40 + 8 * std::sin(7 * t);
  return {r * std::cos(t), r * std::sin(t), -0.5 * static_cast<double>(i / ROSETTE_LAP)};
}

/// Measured anew for each figure, since the speed of a shared machine drifts.
double secondsPerU() {
  return seconds([] {
           for (std::size_t i = 0; i < ROSETTE_LAP; ++i) {
             benchmark::DoNotOptimize(rosettePoint(i));
           }
         }) /
         ROSETTE_LAP;
}

struct BestTime : benchmark::BenchmarkReporter {
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) {
        // The accumulated time covers all iterations of a run: 0.03 s over 1000 iterations counts
        // as 30 microseconds.
        seconds = std::min(seconds, run.real_accumulated_time / static_cast<double>(run.iterations));
      }
    }
  }

  double seconds = Math::INFINITE_VALUE;
};

}  // namespace

const std::vector<Vector3D>& rosette() {
  static const std::vector<Vector3D> points = [] {
    std::vector<Vector3D> result(500 * ROSETTE_LAP);
    for (std::size_t i = 0; i < result.size(); ++i) {
      result[i] = rosettePoint(i);
    }
    return result;
  }();
  return points;
}

double seconds(const Work& work) {
  auto* timed = benchmark::RegisterBenchmark("work", [&](benchmark::State& state) {
    while (state.KeepRunning()) {
      work();
    }
  });
  if (brief) {
    timed->Iterations(1);
  } else {
    timed->MinTime(0.03)->Repetitions(7);
  }
  BestTime best;
  benchmark::RunSpecifiedBenchmarks(&best);
  // The lambda holds `work` by reference, so it must not stay registered: the next call would run
  // it again after `work` may be gone.
  benchmark::ClearRegisteredBenchmarks();
  return best.seconds;
}

double ratio(const Work& work, const Work& baseline) {
  const auto time = [](const Work& timed) {
    const auto start = std::chrono::steady_clock::now();
    timed();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  work();
  baseline();
  double best = Math::INFINITE_VALUE, bestBaseline = Math::INFINITE_VALUE;
  // In brief mode the limit is reached at once, and the loop still times each work once.
  const auto stop = std::chrono::steady_clock::now() + std::chrono::milliseconds(brief ? 0 : 1500);
  do {
    best = std::min(best, time(work));
    bestBaseline = std::min(bestBaseline, time(baseline));
  } while (std::chrono::steady_clock::now() < stop);
  return best / bestBaseline;
}

void Row::cost(std::size_t items, double target, const Work& work, const std::string& detail) const {
  atMost(seconds(work) / static_cast<double>(items) / secondsPerU(), target, "u", detail);
}

void Row::growth(std::size_t size, const std::function<Work(std::size_t)>& prepare, double target,
                 const std::string& detail) const {
  const double small = seconds(prepare(size));
  atMost(seconds(prepare(10 * size)) / small, target, "growth", detail);
}

void Row::noAllocationPerItem(std::size_t items, const Work& work) const {
  // 3 allocations for 6000 items give 0.5 and pass; 9 give 1.5 and miss.
  atMost(1000.0 * static_cast<double>(allocations(work).count) / static_cast<double>(items), 1, "per 1000",
         "allocations");
}

void Row::atMost(double figure, double target, const std::string& unit, const std::string& detail) const {
  print(detail, figure, unit, "at most " + Format::getAsPosixString(target), figure <= target);
}

void Row::note(double figure, const std::string& unit, const std::string& detail) const {
  print(detail, figure, unit, "no target", true);
}

void Row::print(const std::string& detail, double figure, const std::string& unit, const std::string& target,
                bool met) const {
  const std::string name = detail.empty() ? m_name : m_name + ":" + detail;
  const char* verdict = brief ? "ran" : met ? "ok" : "MISS";
  std::printf("%-44s %9.2f %-10s %-14s %s\n", name.c_str(), figure, unit.c_str(), target.c_str(), verdict);
  std::fflush(stdout);
}

Benchmark::Benchmark(std::string name, std::function<void(const Row&)> run) {
  // `emplace` keeps the entry that is there, so a second benchmark of the same name is dropped.
  benchmarks().emplace(std::move(name), std::move(run));
}

}  // namespace Tarn::Bench

int main(int argc, char** argv) {
  using namespace Tarn::Bench;
  std::string prefix;
  for (const std::string& argument : std::vector<std::string>(argv + 1, argv + argc)) {
    if (argument == "--brief") {
      brief = true;
    } else {
      prefix = argument;
    }
  }
  int programNameOnly = 1;
  // The library is shown the program name alone, so it does not parse `--brief` or the prefix.
  benchmark::Initialize(&programNameOnly, argv);

  bool found = false;
  for (const auto& [name, run] : benchmarks()) {
    if (name.starts_with(prefix)) {
      run(Row(name));
      found = true;
    }
  }
  if (!found) {
    std::fprintf(stderr, "No benchmark starts with \"%s\".\n", prefix.c_str());
  }
  return found ? 0 : 1;
}
