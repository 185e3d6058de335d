#include <tarn/utils/math/Line2D.h>

namespace Tarn {

Validified<Vector2D> Line2D::getIntersection(const Line2D& a, const Line2D& b) {
  // Lines at a smaller sine than this differ from parallel ones by rounding alone.
  constexpr double PARALLEL_SINE = 1e-12;
  const double cross = Vector2D::cross(a.getDirection(), b.getDirection());
  const double lengths2 = a.getDirection().getSquareModulus() * b.getDirection().getSquareModulus();
  if (!(Math::square(cross) > Math::square(PARALLEL_SINE) * lengths2)) {
    return {};
  }
  return a.getPosition(Vector2D::cross(b.m_begin - a.m_begin, b.getDirection()) / cross);
}

}  // namespace Tarn
