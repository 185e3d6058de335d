#pragma once

#include <tarn/nc/tool/component/ParameterizedHolder.h>
#include <tarn/nc/tool/render/TurningToolRenderSketchAdapter.h>

namespace Tarn {

/// A holder with an outline and perhaps a round shank. The four kinds below differ only in where that shank sits.
///
/// Each is made from a tool of its own type that has a holder, and a positive tolerance for its facets. A hand other
/// than 'L', 'N' and 'R' throws std::bad_optional_access.
class TARN_API BasicParameterizedHolder : public ParameterizedHolder {
 public:
  /// The outline, as thick as the head, then the round shank.
  void writeSegments(ToolSegmentStream& stream) const override;
  /// A round shank is no part of it.
  ToolProfile getProfile() const override { return m_outline; }
  ToolProfile3D get3DProfile() const override;

 protected:
  /// `getShank` is called, for a round shank only, with the tool drawn in its default position.
  BasicParameterizedHolder(const ToolGeometry& tool, double tolerance,
                           const std::function<ShankProperties(const ToolGeometry&)>& getShank);

  static Vertex3D calculateShankCentre(const ToolGeometry::TurningParameterization& parameters);
  static ShankProperties calculateShankProperties(const ToolGeometry::TurningParameterization& parameters,
                                                  const Vertex3D& centre);
  /// With the shank at `calculateShankCentre`.
  static ShankProperties calculateShankProperties(const ToolGeometry& tool);

 private:
  std::optional<ShankProperties> m_shank;
  double m_tolerance;
  ToolProfile m_outline;
};

class TARN_API BoringParameterizedHolder : public BasicParameterizedHolder {
 public:
  BoringParameterizedHolder(const ToolGeometry& tool, double tolerance);
};

class TARN_API GeneralParameterizedHolder : public BasicParameterizedHolder {
 public:
  GeneralParameterizedHolder(const ToolGeometry& tool, double tolerance);
};

class TARN_API GroovingParameterizedHolder : public BasicParameterizedHolder {
 public:
  GroovingParameterizedHolder(const ToolGeometry& tool, double tolerance);

 private:
  static ShankProperties calculateShankProperties(const ToolGeometry& tool);
};

class TARN_API ThreadingParameterizedHolder : public BasicParameterizedHolder {
 public:
  ThreadingParameterizedHolder(const ToolGeometry& tool, double tolerance);

 private:
  static ShankProperties calculateShankProperties(const ToolGeometry& tool);
};

struct TARN_API ParameterizedHolderFactory {
  /// The kind for the type of a turning tool, or a NullParameterizedHolder if the tool has no holder.
  static NeverNull<ParameterizedHolder> make(const ToolGeometry& tool, double tolerance);
};

}  // namespace Tarn
