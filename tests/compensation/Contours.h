#pragma once

#include <tarn/nc/compensation/NCRadiusCompensationStream.h>
#include <tarn/utils/math/Line.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "support/Geometry.h"
#include "support/NCRecorder.h"

#ifdef _WIN32
// Of the system's own interface, declared here so that no test sees the macros of its headers. A FILETIME is a count
// of 100 ns in two 32-bit halves, low first, as a little-endian 64-bit integer holds it.
extern "C" __declspec(dllimport) void* __stdcall GetCurrentProcess();
extern "C" __declspec(dllimport) int __stdcall GetProcessTimes(void* process, std::uint64_t* creation,
                                                               std::uint64_t* exit, std::uint64_t* kernel,
                                                               std::uint64_t* user);
#endif

namespace Tarn::Testing {

constexpr unsigned LEFT = NCStream::FLAG_COMPENSATION_LEFT;
constexpr unsigned RIGHT = NCStream::FLAG_COMPENSATION_RIGHT;
constexpr double RADIUS = 2;

/// A tool of radius 2, whether it mills or turns.
inline NCTool cutter(double radius = RADIUS) {
  NCTool tool;
  tool.setType(ToolGeometry::TOOL_TURNING_GENERAL);
  tool.setCutterDiameter(2 * radius);
  tool.getTurningParameterization().cornerRadius = radius;
  return tool;
}

/// A filter inside a section, with the tool at the origin and nothing recorded yet.
struct Compensating {
  explicit Compensating(const NCContext& context = {}, const NCTool& tool = cutter()) {
    filter.onOpen();
    filter.onContext(context);
    filter.onTool(tool);
    filter.onSection();
    filter.onRapid({}, 0);
    out.events.clear();
  }

  void lines(std::initializer_list<Vector3D> ends, unsigned flags = LEFT) {
    for (const Vector3D& end : ends) {
      EXPECT_TRUE(filter.onLinear(end, 100, flags));
    }
  }

  /// Ends the section and returns what was written in it.
  std::vector<std::string> finish() {
    EXPECT_TRUE(filter.onSectionEnd());
    out.events.pop_back();
    return out.texts();
  }

  NCRecorder out;
  NCRadiusCompensationStream filter{&out};
};

/// A contour in XY, drawn as a turtle would. Its first move is the approach from the origin.
class Contour {
 public:
  Contour() { line(10); }

  Contour& turn(double degrees) {
    m_heading += Math::toRadians(degrees);
    return *this;
  }
  Contour& line(double length) {
    m_at += along(m_heading) * length;
    moves.push_back({.kind = NCMove::LINEAR, .end = m_at, .feedrate = 100});
    return *this;
  }
  /// Positive degrees turn left.
  Contour& arc(double radius, double degrees) {
    const double toCenter = std::copysign(Math::HALF_PI, degrees);
    const Vector3D center = m_at + along(m_heading + toCenter) * radius;
    turn(degrees);
    m_at = center - along(m_heading + toCenter) * radius;
    const bool whole = std::abs(degrees) == 360;
    const auto kind =
        degrees > 0 ? (whole ? NCMove::CCW_CIRCLE : NCMove::CCW_ARC) : (whole ? NCMove::CW_CIRCLE : NCMove::CW_ARC);
    moves.push_back({.kind = kind, .end = m_at, .center = center, .normal = Vector3D::Z, .feedrate = 100});
    return *this;
  }

  double heading() const { return Math::toDegrees(m_heading); }

  std::vector<NCMove> moves;

 private:
  static Vector3D along(double angle) { return Vector3D::getFromVector(Vector2D::getPolar(angle)); }

  Vector3D m_at;
  double m_heading = 0;
};

/// `count` directions at random, in order of angle from 0 up: the corners of a contour about a point, taken in turn.
inline std::vector<double> randomAngles(Random& random, int count) {
  std::vector<double> angles(count);
  for (double& angle : angles) {
    angle = random.real(0, Math::TWO_PI);
  }
  std::sort(angles.begin(), angles.end());
  return angles;
}

/// How many times slower a build with sanitizers does the same work: 5 to 20 times, and their builds optimise less.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr int SLOWDOWN = 20;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr int SLOWDOWN = 20;
#else
inline constexpr int SLOWDOWN = 1;
#endif
#else
inline constexpr int SLOWDOWN = 1;
#endif

/// The processor time that the process has spent so far, in seconds. Windows' `std::clock` tells the time that
/// passes instead, so there the process's own count is asked for.
inline double getProcessorSeconds() {
#ifdef _WIN32
  std::uint64_t creation = 0, exited = 0, kernel = 0, user = 0;
  if (!GetProcessTimes(GetCurrentProcess(), &creation, &exited, &kernel, &user)) {
    return 0;
  }
  constexpr double SECONDS_PER_COUNT = 1e-7;
  return static_cast<double>(kernel + user) * SECONDS_PER_COUNT;
#else
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
#endif
}

/// Runs `work`, which owns what it works on, in a thread of its own, and gives up once the process has spent `limit`
/// of processor time on it, times the build's `SLOWDOWN`: a run that has not ended by then is left behind, so that a
/// hang fails the test instead of stalling it. What is measured is the work done, not the time that passes, so a run
/// that a busy machine keeps waiting is never taken for a hang.
template <typename Work>
auto runWithin(std::chrono::milliseconds limit, Work work) -> std::optional<decltype(work())> {
  struct Run {
    Work work;
    std::optional<decltype(work())> result;
    std::promise<void> ended;
  };
  auto run = std::make_shared<Run>(Run{std::move(work), std::nullopt, {}});
  std::future<void> ended = run->ended.get_future();
  const double start = getProcessorSeconds();
  std::thread([run] {
    run->result = run->work();
    run->ended.set_value();
  }).detach();
  const double budget = static_cast<double>(limit.count()) / 1000 * SLOWDOWN;
  while (ended.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
    if (getProcessorSeconds() - start > budget) {
      return std::nullopt;
    }
  }
  return std::move(run->result);
}

/// A run is given this much processor time, times the build's `SLOWDOWN`.
inline constexpr std::chrono::seconds TIME_LIMIT{10};

/// Runs a case under the time limit; one that does not end fails, with an empty result.
template <typename Work>
auto withinTimeLimit(Work work) {
  auto result = runWithin(TIME_LIMIT, std::move(work));
  if (!result) {
    ADD_FAILURE() << "did not end";
  }
  return result.value_or(decltype(work()){});
}

}  // namespace Tarn::Testing
