#pragma once

#include <tarn/nc/messages/SimulationGeometryNCMessageCategory.h>

#include <string_view>

namespace Tarn {

/// Two bodies collide.
class TARN_API SimulationCollision : public SimulationGeometryNCMessageCategory {
 public:
  /// `rapid` and `connection` say in which kind of move it happened. With both, the texts speak of the connection and
  /// the icon shows the rapid.
  SimulationCollision(std::wstring geometry0, std::wstring geometry1, bool rapid, bool connection);

  std::unique_ptr<NCMessageCategory> clone() const override;
  /// True for a collision of the same two bodies in the same kind of move.
  bool isEquivalent(const NCMessageCategory& other) const override;
  NCMessageSource source() const override { return NCMessageSource::COLLISION_DETECTION; }
  std::wstring getDisplayText() const override;
  std::wstring getShortDisplayText() const override;
  std::wstring getIconPath() const override;
  NCMessageSeverity severity() const override { return NCMessageSeverity::LEVEL_ERROR; }

  /// What both display texts read for a collision in that kind of move.
  virtual std::wstring getRapidDisplayText() const;
  virtual std::wstring getConnectionDisplayText() const;

 private:
  std::wstring describe(std::wstring_view plainPattern) const;
  std::wstring fillNames(std::wstring_view pattern) const;

  bool m_rapid;
  bool m_connection;
};

}  // namespace Tarn
