#pragma once

#include <tarn/nc/compensation/NCRadiusCompensationStream.h>
#include <tarn/utils/math/Line.h>

#include <algorithm>
#include <vector>

#include "support/Geometry.h"
#include "support/NCRecorder.h"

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

/// Runs a case to its end on this thread and returns what it gives. The time limit is the test's own: CTest stops a
/// test that runs past it and counts it failed, so a case that does not end fails without a thread to watch it, and
/// a slow machine only makes it wait longer. The limit is generous and scaled to the build (`TEST_TIME_LIMIT`).
template <typename Work>
auto withinTimeLimit(Work work) {
  return work();
}

}  // namespace Tarn::Testing
