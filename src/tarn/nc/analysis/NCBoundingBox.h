#pragma once

#include <tarn/nc/stream/NCMoveStream.h>
#include <tarn/nc/stream/NCStreamDefaultImpl.h>
#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/values/NCContext.h>
#include <tarn/utils/math/BoundingBox3D.h>

namespace Tarn {

/// Measures the box around the programmed path of a whole program, in one view and one unit.
///
/// Straight and circular moves count with their start, their end and their extremes, those of a helix in any plane
/// where it rises as it turns, and of a spiral where its radius changes as it turns: the box holds the whole path, and
/// lies beyond it by at most a ten-millionth of the arc's size and distance from the origin. Four-vector moves,
/// extrusion moves and curves are NOT measured: they only say where the next move starts. The first move of a section,
/// or after a tool change, has no known start. A move that the box cannot hold in finite numbers, in its view and unit,
/// is refused (false) and leaves the box and the start of the next move as they were.
class TARN_API NCBoundingBox : public NCMoveStream<NCStreamDefaultImpl> {
 public:
  /// Empty until a move is measured, and again after `onOpen`.
  const BoundingBox3D& getBoundingBox() const { return m_boundingBox; }

  /// The view maps the coordinates of the box to global ones; a singular one acts as the identity. A new view or unit
  /// takes effect at the next `onContext`.
  void setView(const Matrix4x4& view) { m_view = view; }
  NCUnit::Unit getUnit() const { return m_unit; }
  void setUnit(NCUnit::Unit unit) { m_unit = unit; }

  /// Without rapids the box still holds the end of one where a measured move starts from it.
  bool getIncludeRapidMoves() const { return m_includeRapidMoves; }
  void setIncludeRapidMoves(bool include) { m_includeRapidMoves = include; }

  const NCContext& getContext() const { return m_context; }
  const NCTool& getTool() const { return m_tool; }

  /// From the frame and unit of the last context to those of the box.
  Vector3D getMappedPosition(const Vector3D& position) const { return m_mapping * (position * m_factor); }
  Vector3D getMappedDirection(const Vector3D& direction) const { return m_mapping.rotate(direction); }

  bool onOpen() override;
  bool onContext(const NCContext& context) override;
  bool onTool(const NCTool& tool) override;
  bool onToolChange() override { return forgetPosition(); }
  bool onSection() override { return forgetPosition(); }
  bool onSectionEnd() override { return true; }
  bool onClose() override { return true; }

 protected:
  bool onMove(const NCMove& move) override;

 private:
  bool forgetPosition();

  Matrix4x4 m_view;
  NCUnit::Unit m_unit = NCUnit::UNIT_MILLIMETERS;
  bool m_includeRapidMoves = true;
  NCContext m_context;
  NCTool m_tool;
  double m_factor = 1;
  Matrix4x4 m_mapping;
  BoundingBox3D m_boundingBox;
  std::optional<Vector3D> m_position;
};

}  // namespace Tarn
