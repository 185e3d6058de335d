#pragma once

#include <tarn/geometry/Facet.h>
#include <tarn/nc/tool/ToolGeometry.h>

namespace Tarn {

/// Checks that it is given a turning tool, and derives nothing from it: the outlines are empty and the points (0, 0).
class TARN_API TurningToolGeometry2D {
 public:
  TurningToolGeometry2D(ToolGeometry::Type type, const ToolGeometry::TurningToolParameterization& toolParameterization);

  ToolProfile getTurningCutter() const { return m_turningCutter; }
  ToolProfile getTurningHolder() const { return m_turningHolder; }
  Vector2D getInsertCentre() const { return {}; }
  Vector2D getInsertAttachmentPoint() const { return {}; }

 private:
  ToolProfile m_turningCutter;
  ToolProfile m_turningHolder;
};

/// The same in space: there are no facets, and the frames are the identity.
class TARN_API TurningToolGeometry3D {
 public:
  TurningToolGeometry3D(ToolGeometry::Type type, const ToolGeometry::TurningToolParameterization& toolParameterization);

  std::vector<Facet> getTurningCutter() const { return m_turningCutter; }
  std::vector<Facet> getTurningHolder() const { return m_turningHolder; }
  Frame getHolderReferenceFrame() const { return {}; }
  Frame getInsertReferenceFrame() const { return {}; }

 private:
  std::vector<Facet> m_turningCutter;
  std::vector<Facet> m_turningHolder;
};

}  // namespace Tarn
