#pragma once

#include <tarn/nc/values/NCContext.h>

#include "support/Geometry.h"
#include "support/NCRecorder.h"
#include "support/PathDistance.h"
#include "support/Reports.h"

namespace Tarn::Testing {

using testing::ElementsAre;
using testing::IsEmpty;

inline constexpr Vector3D O, X = Vector3D::X, Y = Vector3D::Y, Z = Vector3D::Z;
inline constexpr unsigned START = NCStream::FLAG_START_CUTTING, END = NCStream::FLAG_END_CUTTING;
inline constexpr unsigned INTERPOLATED = NCStream::FLAG_INTERPOLATED, BREAK = NCStream::FLAG_BREAK;
inline constexpr unsigned MACHINE = NCStream::FLAG_MACHINE_COORDINATES, DIRECTION = NCStream::FLAG_ABSOLUTE_DIRECTION;

/// A filter with a recorder behind it.
template <typename Filter>
struct Recording : Filter {
  explicit Recording(const auto&... arguments) : Filter(nullptr, arguments...) { this->setNCStream(&out); }
  Recording(const Recording&) = delete;

  /// What has come out since the last call. The arrays of a NURBS do not survive it.
  std::vector<std::string> takeTexts() { return std::exchange(out, {}).texts(); }
  std::vector<NCMove> takeMoves() { return std::exchange(out, {}).moves(); }
  NCMove lastMove() const { return out.events.back().move.value(); }

  NCRecorder out;
};

inline NCContext frameAt(const Vector3D& origin, const Matrix3x3& plane = {}) {
  NCContext context;
  context.setWork(Matrix4x4(plane, origin));
  return context;
}

inline Matrix3x3 turn(const Vector3D& axis, double degrees) {
  return Matrix3x3::getAxisRotation(axis, Math::toRadians(degrees));
}

/// One move of each kind.
inline std::vector<NCMove> everyMove() {
  std::vector<NCMove> moves;
  for (const NCEvent& event : everyEvent()) {
    if (event.move) {
      moves.push_back(*event.move);
    }
  }
  return moves;
}

/// The moves that the reshaping filters let pass.
inline std::vector<NCEvent> specialMoves() {
  std::vector<NCEvent> events = everyEvent();
  std::erase_if(events, [](const NCEvent& e) {
    return !e.move || !(e.move->isFourVector() || e.move->isExtrusion() || e.move->isCurve());
  });
  return events;
}

/// Expects the lines of a move that came with BREAK, START and END.
inline void expectPieceFlags(const std::vector<NCMove>& pieces, unsigned generated = INTERPOLATED) {
  ASSERT_GT(pieces.size(), 1u);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_EQ(pieces[i].flags, (i == 0 ? BREAK | START : 0) | (i + 1 == pieces.size() ? END : generated)) << i;
  }
}

/// How far the lines from `curve(0)` stray from the curve, or the curve from them. Right to a few `resolution`s while
/// the chords between the samples follow the curve as closely.
inline double getDeviation(const std::function<Vector3D(double)>& curve, const std::vector<NCMove>& lines,
                           double resolution, int samples = 3000) {
  SampledPath expected(resolution), found(resolution);
  expected.jumpTo(curve(0));
  for (int i = 1; i <= samples; ++i) {
    expected.lineTo(curve(static_cast<double>(i) / samples));
  }
  found.jumpTo(curve(0));
  for (const NCMove& line : lines) {
    EXPECT_FALSE(line.isCircular());
    found.lineTo(line.end);
  }
  return SampledPath::getDistanceBothWays(expected, found);
}

}  // namespace Tarn::Testing
