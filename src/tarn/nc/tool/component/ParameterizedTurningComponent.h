#pragma once

#include <tarn/nc/tool/profile/ToolProfile3D.h>
#include <tarn/nc/tool/profile/ToolProfileStream.h>

namespace Tarn {

/// A holder or insert that is made from the parameters of a tool, by extruding an outline.
class TARN_API ParameterizedTurningComponent {
 public:
  virtual ToolProfile getProfile() const = 0;
  /// The outline in the coordinates of the component.
  virtual ToolProfile3D get3DProfile() const = 0;
  virtual Vector3D getExtrusionDirection() const = 0;
  virtual double getThickness() const = 0;

  void writeProfile(ToolProfileStream& stream) const { stream.receiveProfile(getProfile()); }

 protected:
  ParameterizedTurningComponent() = default;
  ParameterizedTurningComponent(const ParameterizedTurningComponent&) = default;
  ParameterizedTurningComponent& operator=(const ParameterizedTurningComponent&) = default;
  ~ParameterizedTurningComponent() = default;
};

}  // namespace Tarn
