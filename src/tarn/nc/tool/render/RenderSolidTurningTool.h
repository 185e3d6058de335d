#pragma once

#include <tarn/geometry/BufferedFacetStream.h>
#include <tarn/nc/tool/profile/ToolProfile.h>

namespace Tarn {

/// Makes facetted solids, wound outward, of the outlines and the round shank of a turning tool.
///
/// Outlines lie in the XY plane and are extruded along Z; a shank runs along Y. Facets wait in a buffer until it is
/// full, `flush` is called or the renderer is destroyed.
class TARN_API RenderSolidTurningTool : public FacetStream {
 public:
  /// Opens the output, which must outlive the renderer. Tolerance and scale are kept for a derived class.
  RenderSolidTurningTool(FacetStream* output, double tolerance, double scale);
  RenderSolidTurningTool(const RenderSolidTurningTool&) = default;
  RenderSolidTurningTool& operator=(const RenderSolidTurningTool&) = default;
  /// Flushes and closes the output, and ignores what that throws: call `flush` first to hear of it.
  ~RenderSolidTurningTool() override;

  /// The facets of outlines pass through here into the buffer. Those of a shank do not.
  bool onFacets(const Facet* facets, std::size_t count) override { return m_buffer.onFacets(facets, count); }
  bool flush() { return m_buffer.flush(); }

  /// The outline turned by `angle`, moved to `origin` and scaled about the Z axis, from the height of `origin` on.
  virtual void renderProfile(const Vector3D& origin, double extrusion, double scale, const ToolProfile& profile,
                             double tolerance, double angle);
  /// The outline as it lies, from z = 0 to z = `extrusion`, with arcs followed within `tolerance`. Without an extrusion
  /// only one cap is drawn, facing -Z.
  void renderProfile(const ToolProfile& profile, double extrusion, double tolerance);

  /// A cylinder from `centre` towards -Y, or towards +Y for a negative length, with both ends. The end at `centre` is
  /// only a half disk: below the XY plane for the hand 'L', and else above it. It is always drawn in steps of 2
  /// degrees.
  void renderShank(const Vertex3D& centre, float radius, double length, char hand, double scale, unsigned segments);
  /// The wall alone. For the hand 'L' it is the half above the XY plane, for 'N' and 'R' the half below, each with its
  /// flat; for any other character it is whole.
  void renderShankCylinder(const Vertex3D& centre, float radius, float length, unsigned segments, char hand);
  /// An end alone, halved likewise. The front faces -Y; the back is the front turned over about X.
  void renderShankDisk(const Vertex3D& centre, float radius, bool front, char hand);

 protected:
  double getTolerance() const { return m_tolerance; }
  double getScale() const { return m_scale; }

  /// What the destructor does, for a derived class that has to release the output before then.
  void finish() noexcept;

 private:
  void extrude(const std::vector<PointTangent2D>& points, double from, double to);

  BufferedFacetStream m_buffer;
  double m_tolerance;
  double m_scale;
};

}  // namespace Tarn
