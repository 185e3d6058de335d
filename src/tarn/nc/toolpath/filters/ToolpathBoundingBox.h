#pragma once

#include <tarn/nc/toolpath/ToolpathStream.h>
#include <tarn/utils/math/BoundingBox3D.h>

#include <optional>

namespace Tarn {

/// Collects the box around a toolpath. An extrusion move counts as the line or the arc that it is.
///
/// The box fits lines, arcs, helices and spirals in any plane: a helix counts where it reaches furthest as it turns and
/// rises at once, and a spiral where it does so as its radius changes. The box holds the whole path of the included
/// moves, each from its start, and lies beyond it by at most a ten-millionth of the arc's size and distance from the
/// origin. A move starts where the one before it ended, included or not; the first move after `onOpen` has no start,
/// and only its end counts.
///
/// An arc that has no start, as the first move after `onOpen`, is refused, and so is a move that the box cannot hold in
/// finite numbers: an end that is not finite, or an included arc whose circle overflows. A refused move leaves the box
/// and the start of the next move as they were. The moves that carry a feed are left to a
/// derived class, which will usually hand them to the forms here.
class TARN_API ToolpathBoundingBox : public ToolpathStream {
 public:
  /// Empty from `onOpen` to the first included move.
  const BoundingBox3D& getBoundingBox() const { return m_box; }

  /// Without rapids, the point at which one ends still counts as the start of the move after it, the first feed move
  /// included: the box of a plunge reaches the height that it starts from.
  bool getIncludeRapidMoves() const { return m_includeRapidMoves; }
  void setIncludeRapidMoves(bool include) { m_includeRapidMoves = include; }

  using ToolpathStream::onCircularMove;
  using ToolpathStream::onLinear5DMove;
  using ToolpathStream::onLinearMove;

  bool onOpen() override;
  bool onToolChange() override { return true; }
  bool onBreak() override { return true; }
  bool onDwell(double) override { return true; }
  bool onLinearMove(const Vector3D& end, Movement movement) override { return addLine(end, movement); }
  bool onCircularMove(const Vector3D& center, const Vector3D& end, const Vector3D& normal, Movement movement) override;
  bool onLinear5DMove(const Vector3D& end, const Vector3D&, const Vector3D&, const Vector3D&,
                      Movement movement) override {
    return addLine(end, movement);
  }
  bool onLinear5DMove(const Vector3D& end, const Vector3D&, Movement movement) override {
    return addLine(end, movement);
  }
  bool onLinearExtrude(const Vector3D& end, double, double) override {
    return addLine(end, NCStream::MOVEMENT_CUTTING);
  }
  bool onCircularExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double, double) override {
    return onCircularMove(center, end, normal, NCStream::MOVEMENT_CUTTING);
  }
  bool onClose() override { return true; }

 private:
  bool isIncluded(Movement movement) const { return m_includeRapidMoves || movement != NCStream::MOVEMENT_RAPID; }
  bool addLine(const Vector3D& end, Movement movement);

  BoundingBox3D m_box;
  /// Where the last move ended, unknown after `onOpen`.
  std::optional<Vector3D> m_position;
  bool m_includeRapidMoves = true;
};

}  // namespace Tarn
