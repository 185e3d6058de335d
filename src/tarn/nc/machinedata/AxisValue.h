#pragma once

#include <tarn/nc/persist/Persistable.h>
#include <tarn/utils/math/Math.h>
#include <tarn/utils/math/Quantity.h>

#include <compare>

namespace Tarn {

/// A position on one axis: degrees for a rotary axis, the length unit of the data for a linear one.
class TARN_API AxisValue : public persist::Persistable {
 public:
  AxisValue() = default;
  AxisValue(double value) : m_value(value) {}
  AxisValue(Degree angle) : m_value(angle.get()) {}
  AxisValue(Radian angle) : m_value(Math::toDegrees(angle.get())) {}

  double value() const { return m_value; }
  /// The same number: nothing is converted.
  double mm() const { return m_value; }
  Degree degrees() const { return Degree(m_value); }
  Radian radians() const { return Radian(Math::toRadians(m_value)); }

  /// Exact, as doubles compare: NaN equals nothing.
  bool operator==(const AxisValue& other) const { return m_value == other.m_value; }
  std::partial_ordering operator<=>(const AxisValue& other) const { return m_value <=> other.m_value; }

  static const persist::PersistClass& ekoStaticClass();
  const persist::PersistClass& ekoDynamicClass() const override { return ekoStaticClass(); }
  void ekoListMembers(const persist::Persist& p) override;
  void directMembers(const persist::Persist& p);

 private:
  double m_value = 0;
};

}  // namespace Tarn
