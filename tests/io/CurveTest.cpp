#include <tarn/nc/io/CompactNCIReader.h>
#include <tarn/nc/io/CompactNCIWriter.h>
#include <tarn/nc/io/CutterLocationDataReader.h>
#include <tarn/nc/io/CutterLocationDataWriter.h>

#include "Curves.h"
#include "Files.h"

namespace Tarn::Testing {
namespace {

/// A rapid to the origin, a curve round by (0, 50) and (50, 50) to (50, 0, 0), and a line on to (50, -10, 0), read
/// back: the curve must not come back as a cut straight across the area that it went round.
template <typename Writer, typename Reader>
void expectCurvesReadBackWithinTheTolerance(bool keepsFeeds) {
  constexpr unsigned CUTTING = NCStream::getMovementFlags(NCStream::MOVEMENT_CUTTING);
  const std::array<Vector3D, 4> points = {Vector3D(0, 0, 0), {0, 50, 0}, {50, 50, 0}, {50, 0, 0}};
  for (const NCMove::Kind kind : {NCMove::SPLINE, NCMove::BEZIER}) {
    for (const double tolerance : {0.0, 0.001, 0.05}) {
      SCOPED_TRACE(testing::Message() << kind << " tolerance " << tolerance);
      const NCMove curve{.kind = kind,
                         .end = points[3],
                         .first = points[1],
                         .second = points[2],
                         .feedrate = 300,
                         .flags = CUTTING | NCStream::FLAG_START_CUTTING | NCStream::FLAG_END_CUTTING};
      const Imported copy = imported<Reader>(written<Writer>([&](Writer& writer) {
        if (tolerance > 0) {
          writer.setCurveTolerance(tolerance);
        }
        EXPECT_TRUE(writer.onOpen() && writer.onSection() && writer.onRapid(points[0], 0) && curve.sendTo(writer) &&
                    writer.onLinear({50, -10, 0}, 300, CUTTING) && writer.onSectionEnd());
      }));
      ASSERT_TRUE(copy.result);
      const std::vector<NCMove> moves = copy.moves();
      ASSERT_GE(moves.size(), 4u);
      EXPECT_EQ(moves.front().end, points[0]);
      EXPECT_EQ(moves.back().end, Vector3D(50, -10, 0));
      EXPECT_EQ(moves[moves.size() - 2].end, points[3]);

      std::vector<Vector3D> lines;
      for (std::size_t i = 0; i + 1 < moves.size(); ++i) {
        lines.push_back(moves[i].end);
      }
      for (std::size_t i = 1; i + 1 < moves.size() && keepsFeeds; ++i) {
        const bool first = i == 1, last = i + 2 == moves.size();
        EXPECT_EQ(moves[i].kind, NCMove::LINEAR);
        EXPECT_EQ(moves[i].feedrate, 300);
        EXPECT_EQ(moves[i].flags,
                  NCStream::getPieceFlags(curve.flags, first, last) | (last ? 0 : NCStream::FLAG_INTERPOLATED));
      }
      const std::vector<Vector3D> exact = sampleCurve(kind, points);
      // Positions are rounded to 32-bit floats, by about 4e-6 here.
      const double stated = tolerance > 0 ? tolerance : Writer::DEFAULT_CURVE_TOLERANCE;
      EXPECT_LE(getDistanceBothWays(exact, lines), stated + 1e-5);
      // And the lines are not needlessly many: halving the step would keep well within the tolerance.
      EXPECT_GT(getDistanceBothWays(exact, lines), stated / 8);
    }
  }
}

TEST(Curves, ReadBackFromCompactNCWithinTheWritersTolerance) {
  expectCurvesReadBackWithinTheTolerance<CompactNCIWriter, CompactNCIReader>(true);
}

TEST(Curves, ReadBackFromCutterLocationDataWithinTheWritersTolerance) {
  expectCurvesReadBackWithinTheTolerance<CutterLocationDataWriter, CutterLocationDataReader>(false);
}

/// A curve that the writer cannot turn into lines is refused, and nothing of it is written.
template <typename Writer>
void expectCurvesThatCannotBeWrittenAreRefused() {
  const Vector3D points[] = {{1, 5, 0}, {2, 6, 0}};
  const Vector3D control[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  const double knots[] = {0, 0, 0, 1, 1, 1};
  const auto refused = [](const std::function<void(Writer&)>& before, const std::function<bool(Writer&)>& send) {
    bool answer = true;
    const Bytes alone = written<Writer>(before);
    const Bytes all = written<Writer>([&](Writer& w) {
      before(w);
      answer = send(w);
    });
    return !answer && all == alone;
  };
  const auto started = [](Writer& w) { w.onOpen() && w.onSection() && w.onRapid({}, 0); };
  // After a section's start, the writer does not know where the tool stands.
  EXPECT_TRUE(refused([&](Writer& w) { started(w), w.onSection(); },
                      [&](Writer& w) {
                        return w.onSpline(points[0], points[1], {3, 0, 0}, 1, 0);
                      }));
  EXPECT_TRUE(refused([](Writer& w) { w.onOpen(); },
                      [&](Writer& w) {
                        return w.onBezier(points[0], points[1], {3, 0, 0}, 1, 0);
                      }));
  EXPECT_TRUE(refused(started, [&](Writer& w) { return w.onBezier(points[0], points[1], {NAN, 0, 0}, 1, 0); }));
  EXPECT_TRUE(refused(started, [&](Writer& w) { return w.onBezier(points[0], {1e30, 0, 0}, {3, 0, 0}, 1, 0); }));
  for (const double tolerance : {0.0, -1.0, 1e-12, double(NAN)}) {
    EXPECT_TRUE(refused(started, [&](Writer& w) {
      w.setCurveTolerance(tolerance);
      return w.onSpline(points[0], points[1], {3, 0, 0}, 1, 0);
    })) << tolerance;
  }
  EXPECT_TRUE(refused(started, [&](Writer& w) { return w.onNURBS(control, 3, knots, 6, 1, 0); }));
}

TEST(Curves, ThatCannotBeWrittenAreRefused) {
  expectCurvesThatCannotBeWrittenAreRefused<CompactNCIWriter>();
  expectCurvesThatCannotBeWrittenAreRefused<CutterLocationDataWriter>();
}

}  // namespace
}  // namespace Tarn::Testing
