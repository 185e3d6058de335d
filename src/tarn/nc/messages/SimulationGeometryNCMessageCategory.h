#pragma once

#include <tarn/nc/messages/NCMessageCategory.h>

namespace Tarn {

/// The base of findings that involve two named bodies.
class TARN_API SimulationGeometryNCMessageCategory : public NCMessageCategory {
 public:
  SimulationGeometryNCMessageCategory(std::wstring geometry0, std::wstring geometry1);

  std::wstring geometry0() const { return m_geometry0; }
  std::wstring geometry1() const { return m_geometry1; }

  /// Has a body for overrides to call: true when `other` names exactly the same two bodies, in either order.
  bool isEquivalent(const NCMessageCategory& other) const override = 0;

  /// The two names, joined by "+".
  std::wstring getDisplayText() const override;
  std::wstring getShortDisplayText() const override { return getDisplayText(); }
  std::wstring getIconPath() const override { return {}; }

 private:
  std::wstring m_geometry0;
  std::wstring m_geometry1;
};

}  // namespace Tarn
