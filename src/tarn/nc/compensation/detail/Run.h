#pragma once

#include <tarn/nc/compensation/detail/Buffer.h>
#include <tarn/nc/compensation/detail/PointGrid.h>
#include <tarn/nc/compensation/detail/Walls.h>
#include <tarn/nc/compensation/detail/WrittenPath.h>

#include <optional>
#include <vector>

namespace Tarn::CompensationRun {

/// Where the run closes, past the approach: the moves before `seam` lead into the contour and those after
/// `closing` lead out of it. A contour that touches itself first closes a loop within it; where the run comes back
/// round a larger loop, to a move before the seam, the closure takes that in. `area` and `length` are those of the
/// loop, closed from the end of its last move to the begin of its first, and `count` tells the closures apart.
struct Closure {
  bool found = false;
  std::size_t seam = 0;
  std::size_t closing = 0;
  double area = 0;
  double length = 0;
  unsigned count = 0;

  bool isOnContour(std::size_t move) const { return found && move >= seam && move <= closing; }
  /// 0 for the lead-in, 1 for the contour, 2 for the lead-out.
  int getPart(std::size_t move) const { return move < seam ? 0 : move <= closing ? 1 : 2; }
};

/// The area that the run's path has swept about its start, and its length in the plane, up to the end of a move.
struct Swept {
  double area = 0;
  double length = 0;
};

/// How the contour runs at a point: its unit tangent, and its curvature, positive to the left.
struct Heading {
  Vector2D direction;
  double curvature = 0;
};

/// What the filter keeps beside its settings: the moves held back and how the contour runs at the newest of them,
/// which outlast a run, and all that is kept of the run: how many moves it has taken, where it started, what each move
/// swept, its walls, the wall that the last move ran along again, the path written and where it closes. `begin`
/// starts a run and keeps the storage.
struct Run {
  Buffer entities;
  Heading heading;

  std::size_t moves = 0;
  Vector2D start;
  std::vector<Swept> swept;
  Walls walls;
  /// Where the walls begin, which tells most moves that no wall begins near their end, so that the run cannot close
  /// there.
  PointGrid begins;
  std::optional<std::size_t> repeated;
  WrittenPath written;
  Closure closure;
  /// The move taken last closes the run where its approach ends.
  bool closesAtApproach = false;

  void begin(const Vector2D& from) {
    moves = 0;
    start = from;
    swept.clear();
    walls.clear();
    begins.clear();
    repeated.reset();
    written.clear();
    closure = {};
    closesAtApproach = false;
  }
};

}  // namespace Tarn::CompensationRun
