/*
 * Finds where plane lines meet from ratios of cross products; the segment test adds a check of
 * sides and relies on the line intersection to reject parallel pairs.
 */
#include <tarn/utils/math/Line2D.h>

namespace Tarn {

bool Line2D::areSegmentsIntersecting(const Line2D& a, const Line2D& b) {
  const auto straddles = [](const Line2D& segment, const Line2D& line) {
    const auto side = [&](const Vector2D& point) { return Vector2D::cross(line.getDirection(), point - line.m_begin); };
    // Zero means that an end lies on the line, so touching counts.
    return side(segment.m_begin) * side(segment.m_end) <= 0;
  };
  return straddles(a, b) && straddles(b, a) && getIntersection(a, b).isValid();
}

Validified<Vector2D> Line2D::getIntersection(const Line2D& a, const Line2D& b) {
  // Lines at a smaller sine than this differ from parallel ones by rounding alone.
  constexpr double PARALLEL_SINE = 1e-12;
  const double cross = Vector2D::cross(a.getDirection(), b.getDirection());
  const double lengths2 = a.getDirection().getSquareModulus() * b.getDirection().getSquareModulus();
  // Negated so that NaN is rejected too, as is a line without length, where both sides are 0.
  if (!(Math::square(cross) > Math::square(PARALLEL_SINE) * lengths2)) {
    return {};
  }
  return a.getPosition(Vector2D::cross(b.m_begin - a.m_begin, b.getDirection()) / cross);
}

}  // namespace Tarn
