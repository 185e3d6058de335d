#pragma once

#include <tarn/utils/math/Vector3D.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

/// Machines differ and are noisy, so every figure is a ratio taken within one run.
///
/// One u is the time to compute one point of the rosette. Growth is the time for ten times the work over the time for
/// the work; quadratic work gives 100.
namespace Tarn::Bench {

/// Something to time. It is run many times, and must do the same each time.
using Work = std::function<void()>;

inline constexpr std::size_t ROSETTE_LAP = 2000;
inline constexpr double ROSETTE_FEED = 1000;

/// The common workload, in millimetres: 500 laps of a seven-leaved curve, each 0.5 lower than the one before.
const std::vector<Vector3D>& rosette();

/// The best time of a few runs.
double seconds(const Work& work);

/// The best time of `work` over that of `baseline`, from runs of the two in turn for a second and a half. A shared
/// machine is slower at times, and slows the two unequally, so both are taken from the times when it was not.
double ratio(const Work& work, const Work& baseline);

struct Allocations {
  std::size_t count = 0;
  std::size_t bytes = 0;
  /// The most bytes from operator new held at once, above those held when the run began.
  std::size_t peak = 0;
};

/// What one run asks of operator new.
Allocations allocations(const Work& work);

/// Prints the lines of one benchmark. A `detail` such as "bytes" is added to the row's name.
class Row {
 public:
  explicit Row(std::string name) : m_name(std::move(name)) {}

  /// The time of `work` in u for each of its items.
  void cost(std::size_t items, double target, const Work& work, const std::string& detail = {}) const;

  /// `prepare(n)` sets up work of size n, untimed. It is called with `size` and with ten times that.
  void growth(std::size_t size, const std::function<Work(std::size_t)>& prepare, double target = 20,
              const std::string& detail = {}) const;

  /// Setting up may allocate, items may not: at most one allocation for a thousand of them.
  void noAllocationPerItem(std::size_t items, const Work& work) const;

  void atMost(double figure, double target, const std::string& unit, const std::string& detail = {}) const;

  /// A figure that has no target.
  void note(double figure, const std::string& unit, const std::string& detail) const;

 private:
  void print(const std::string& detail, double figure, const std::string& unit, const std::string& target,
             bool met) const;

  std::string m_name;
};

/// Adds a row to the program: `const Benchmark chain8("stream/chain8", [](const Row& row) { ... });`
struct Benchmark {
  Benchmark(std::string name, std::function<void(const Row&)> run);
};

}  // namespace Tarn::Bench
