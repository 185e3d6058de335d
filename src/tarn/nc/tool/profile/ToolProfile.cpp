#include <tarn/nc/tool/detail/ArcSpan.h>
#include <tarn/nc/tool/profile/ToolProfile.h>
#include <tarn/utils/diagnostics/Contract.h>

#include <algorithm>

namespace Tarn {
namespace {

/// The vector divided by a power of two, exactly, so that the products of two cannot overflow.
Vector2D scaleDown(const Vector2D& v) {
  const double largest = std::max(std::abs(v.x), std::abs(v.y));
  if (!(largest > 0) || !std::isfinite(largest)) {
    return v;
  }
  const int exponent = std::ilogb(largest);
  return {std::scalbn(v.x, -exponent), std::scalbn(v.y, -exponent)};
}

bool areCollinear(const Vector2D& along, const Vector2D& other) {
  constexpr double COLLINEAR_COSINE2 = 0.9999999980000001;  // (1 - 1e-9)²
  const Vector2D a = scaleDown(along);
  const Vector2D b = scaleDown(other);
  const double dot = Vector2D::dot(a, b);
  const bool alongOneAxis = (a.x == 0 && b.x == 0) || (a.y == 0 && b.y == 0);
  return alongOneAxis || dot * dot >= a.getSquareModulus() * b.getSquareModulus() * COLLINEAR_COSINE2;
}

bool haveSameDirection(const Vector2D& a, const Vector2D& b) {
  return Vector2D::dot(scaleDown(a), scaleDown(b)) > 0 && areCollinear(a, b);
}

}  // namespace

bool ToolProfileEntity::approximatelyEqual(const ToolProfileEntity& other, double tolerance) const {
  return arc == other.arc && Vector2D::approximatelyEqual(end, other.end, tolerance) &&
         (!arc || (ccw == other.ccw && Vector2D::approximatelyEqual(center, other.center, tolerance)));
}

std::wstring ToolProfileEntity::getAsString() const {
  return arc ? L"arc " + end.getAsString() + (ccw ? L" ccw " : L" cw ") + center.getAsString()
             : L"line " + end.getAsString();
}

void ToolProfile::appendLineTo(const Vector2D& p) {
  if (!empty() && back().end == p) {
    return;
  }
  if (size() > 1) {
    const ToolProfileEntity& before = (*this)[size() - 2];
    // The step itself must continue the line too, or a dense run of points along a gentle curve would merge
    // into one chord, however far the curve strays from it.
    const Vector2D line = back().end - before.end;
    if (!before.arc && !back().arc && haveSameDirection(line, p - before.end) && areCollinear(line, p - back().end)) {
      back().end = p;
      return;
    }
  }
  push_back(ToolProfileEntity::makeLine(p));
}

void ToolProfile::appendArcTo(const Vector2D& end, const Vector2D& center, bool ccw) {
  push_back(ToolProfileEntity::makeArc(end, center, ccw));
}

bool ToolProfile::approximatelyEqual(const ToolProfile& other, double tolerance) const {
  return std::ranges::equal(*this, other,
                            [&](const auto& a, const auto& b) { return a.approximatelyEqual(b, tolerance); });
}

std::wstring ToolProfile::getAsString() const {
  std::wstring text = L"[\n";
  for (const ToolProfileEntity& entity : *this) {
    text += L"  " + entity.getAsString() + L",\n";
  }
  return text + L"]";
}

bool ToolProfile::isNonLinearProfile() const { return std::ranges::any_of(*this, &ToolProfileEntity::arc); }

Region ToolProfile::getProfileRegion() const {
  Region region;
  for (std::size_t i = 0; i < size(); ++i) {
    const ToolProfileEntity& entity = (*this)[i];
    region.expandTo(entity.end);
    if (!entity.arc) {
      continue;
    }
    TARN_ASSERT(size() > 1);
    const ArcSpan span(getEntityStart(*this, i), entity);
    const double r = entity.getRadius();
    for (const Vector2D& bulge : {Vector2D(r, 0), Vector2D(-r, 0), Vector2D(0, r), Vector2D(0, -r)}) {
      if (span.arcContainsDirection(bulge)) {
        region.expandTo(entity.center + bulge);
      }
    }
  }
  return region;
}

Vector2D ToolProfile::getProfileExtent(const Vector2D& direction, const std::optional<Vector2D>& reference) const {
  // A direction that is not a number comes from a tool's values and is answered as any other.
  TARN_CHECK(!direction.isFinite() || Math::isZero(direction.getSquareModulus() - 1), "direction.isNormalized()");
  const auto isBetter = [&](const Vector2D& candidate, const Vector2D& best) {
    const double gain = Vector2D::dot(candidate, direction) - Vector2D::dot(best, direction);
    return gain > Math::EPSILON ||
           (gain >= -Math::EPSILON && reference &&
            (candidate - *reference).getSquareModulus() < (best - *reference).getSquareModulus());
  };
  Vector2D best;
  for (std::size_t i = 0; i < size(); ++i) {
    const ToolProfileEntity& entity = (*this)[i];
    TARN_CHECK(!entity.arc || size() > 1, "size() > 1");
    // An arc that does not pass through the direction is farthest at an end; its start is the end before it.
    const bool bulges = entity.arc && ArcSpan(getEntityStart(*this, i), entity).arcContainsDirection(direction);
    const Vector2D candidate = bulges ? entity.center + direction * entity.getRadius() : entity.end;
    if (i == 0 || isBetter(candidate, best)) {
      best = candidate;
    }
  }
  return best;
}

Range<double> ToolProfile::getProfileRadiiRange() const {
  TARN_ASSERT(!empty());
  if (size() < 2) {
    return {};
  }
  Range<double> range(back().getRadius(), back().getRadius());
  std::for_each(begin() + 1, end(), [&](const ToolProfileEntity& entity) { range.expandTo(entity.getRadius()); });
  return range;
}

double ToolProfile::getProfileRadius(double y) const {
  if (empty()) {
    return 0;
  }
  const auto found = std::find_if(begin() + 1, end(), [&](const auto& entity) { return entity.end.y >= y; });
  if (found == end()) {
    return back().end.x;
  }
  const auto next = found + 1;
  return next != end() && next->end.y == y ? std::max(found->end.x, next->end.x) : found->end.x;
}

}  // namespace Tarn
