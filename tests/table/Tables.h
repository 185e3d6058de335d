/*
 * Builds small tables, exports them into recorders and collects progress reports for the table
 * tests.
 */
#pragma once

#include <tarn/nc/table/NCTable.h>
#include <tarn/utils/jobs/ProgressListener.h>

#include "support/Geometry.h"
#include "support/NCRecorder.h"
#include "support/Reports.h"

namespace Tarn::Testing {

using testing::ElementsAre;
using testing::IsEmpty;

inline constexpr unsigned CUTTING = NCStream::getMovementFlags(NCStream::MOVEMENT_CUTTING);

/// On the circle of radius 10 about the Z axis.
inline Vector3D at(double degrees, double z = 0) {
  // at(90) is (0, 10, z), up to rounding.
  return Vector3D::getFromVector(Vector2D::getPolar(10, Math::toRadians(degrees)), z);
}

/// Record 0 opens a section, and record 1 is a rapid to `at(0)`.
inline NCTable startedTable(double tolerance = 0) {
  NCTable table;
  table.setTolerance(tolerance);
  // The && chain stops at the first call the table refuses; the test then fails, but the table is
  // still returned.
  EXPECT_TRUE(table.onOpen() && table.onSection() && table.onRapid(at(0), 0));
  return table;
}

inline NCRecorder exported(const NCTable& table) {
  NCRecorder recorder;
  EXPECT_TRUE(table.exportTo(&recorder, nullptr));
  return recorder;
}

struct Listener : ProgressListener {
  bool onProgress(std::uint64_t done, std::uint64_t total) override {
    reports.emplace_back(done, total);
    return answer;
  }

  // Set to false, it asks the export to stop at its first report.
  bool answer = true;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
};

}  // namespace Tarn::Testing
