/*
 * Cuts one circular or helical move into equal arcs and sends them to the target in order. Both
 * writers choose a number of pieces from the sweep and hand it to Pieces, which keeps it or leaves
 * 0; they then write until the target refuses one. Pieces reads the start position when it is
 * made, so it must be built before the first write moves that position on.
 */
#include <tarn/nc/cycles/detail/ArcSplitting.h>

#include <cmath>

namespace Tarn::ArcSplitting {
namespace {

// In radians: 355°, 270°, 179° and 120°. The limit decides whether one arc is enough, and the
// piece size sets the count otherwise: a helix of 400° gives 1 + trunc(1.48) = 2 arcs of 200°.
constexpr double HELIX_SINGLE_ARC_LIMIT = 6.19591884457987;
constexpr double HELIX_PIECE = 4.71238898038469;
constexpr double CIRCLE_SINGLE_ARC_LIMIT = 3.12413936106985;
constexpr double CIRCLE_PIECE = 2.0943951023931953;
constexpr double MAXIMUM_PIECES = 1e6;

/// A move cut into equal pieces. Angles are counted back from the end, so that the last piece arrives there.
class Pieces {
 public:
  Pieces(const Vector3D& start, const Move& move, double count) : m_move(move) {
    const Vector3D axis = move.normal.getNormalized();
    m_rise = axis * Vector3D::dot(move.end - start, axis);
    m_startCenter = move.center + axis * Vector3D::dot(start - move.center, axis);
    const Vector3D toEnd = move.end - m_rise - m_startCenter;
    m_startRadius = (start - m_startCenter).getModulus();
    m_endRadius = toEnd.getModulus();
    // Angle 0 points at the end of the move, and m_v lies a quarter turn counter-clockwise from it
    // about the normal.
    m_u = toEnd.getNormalized();
    m_v = Vector3D::cross(axis, m_u);
    // A NaN count fails the comparison as well, so m_count stays 0. A single piece takes its end
    // straight from the move and needs no direction to it, hence no radius test.
    if (start.isFinite() && count <= MAXIMUM_PIECES && (count == 1 || m_endRadius >= Math::EPSILON)) {
      m_count = static_cast<unsigned>(count);
    }
  }

  /// 0 when the move cannot be cut.
  unsigned count() const { return m_count; }

  /// The point of the axis at the height reached after `i` pieces.
  Vector3D centerAfter(unsigned i) const { return m_startCenter + m_rise * fraction(i); }

  /// Writes piece `i`, counted from 1, which starts at `position`.
  bool write(NCStream& target, Vector3D& position, unsigned i, const Vector3D& center, unsigned addedFlags) {
    const Vector3D end = endOf(i);
    unsigned flags = NCStream::getPieceFlags(m_move.flags, i == 1, i == m_count) | addedFlags;
    if ((flags & NCStream::MOVEMENT_FLAGS) == 0) {
      flags |= NCStream::getMovementFlags(NCStream::MOVEMENT_CUTTING);
    }
    const bool ccw = m_move.sweep >= 0;
    const bool accepted = m_move.extrusion ? (target.*(ccw ? &NCStream::onCCWArcExtrude : &NCStream::onCWArcExtrude))(
                                                 center, end, m_move.normal, m_move.feedrate, extrusionOf(i), flags)
                                           : (target.*(ccw ? &NCStream::onCCWArc : &NCStream::onCWArc))(
                                                 center, end, m_move.normal, m_move.feedrate, flags);
    if (!accepted) {
      return false;
    }
    // Moves on only after acceptance, so a refusal leaves the end of the last accepted arc.
    position = end;
    return true;
  }

 private:
  double fraction(unsigned i) const { return static_cast<double>(i) / m_count; }

  /// Where the extruder stands at the end of piece `i`.
  double extrusionOf(unsigned i) const {
    return i == m_count ? m_move.extrusion->end
                        : std::lerp(m_move.extrusion->start, m_move.extrusion->end, fraction(i));
  }

  Vector3D endOf(unsigned i) const {
    if (i == m_count) {
      return m_move.end;
    }
    const double t = fraction(i);
    // The radius changes evenly from start to end. With a sweep of 200° in two pieces, the first
    // ends at t = 0.5: at -100° and the mean of both radii.
    const Vector2D polar = Vector2D::getPolar((1 - t) * m_startRadius + t * m_endRadius, -(1 - t) * m_move.sweep);
    return centerAfter(i) + m_u * polar.x + m_v * polar.y;
  }

  Move m_move;
  Vector3D m_startCenter;
  Vector3D m_rise;
  Vector3D m_u;
  Vector3D m_v;
  double m_startRadius;
  double m_endRadius;
  unsigned m_count = 0;
};

}  // namespace

bool writeCircular(NCStream& target, Vector3D& position, const Move& move) {
  const double sweep = std::abs(move.sweep);
  Pieces pieces(position, move, sweep < CIRCLE_SINGLE_ARC_LIMIT ? 1 : 1 + std::trunc(sweep / CIRCLE_PIECE));
  for (unsigned i = 1; i <= pieces.count(); ++i) {
    if (!pieces.write(target, position, i, move.center, NCStream::FLAG_INTERPOLATED)) {
      return false;
    }
  }
  return pieces.count() > 0;
}

static double countHelicalPieces(double sweep) {
  return std::abs(sweep) <= HELIX_SINGLE_ARC_LIMIT ? 1 : 1 + std::trunc(std::abs(sweep) / HELIX_PIECE);
}

bool canWriteHelical(const Vector3D& position, const Move& move) {
  return std::isfinite(move.sweep) && Pieces(position, move, countHelicalPieces(move.sweep)).count() > 0;
}

bool writeHelical(NCStream& target, Vector3D& position, const Move& move) {
  Pieces pieces(position, move, countHelicalPieces(move.sweep));
  const unsigned count = pieces.count();
  for (unsigned i = 1; i <= count; ++i) {
    // A helix of 360° that rises by 10 has two arcs, centred 5 and 10 above the start.
    const Vector3D center = pieces.centerAfter(count == 1 ? 0 : i);
    if (!pieces.write(target, position, i, center, i < count ? NCStream::FLAG_INTERPOLATED : 0)) {
      return false;
    }
  }
  return count > 0;
}

}  // namespace Tarn::ArcSplitting
