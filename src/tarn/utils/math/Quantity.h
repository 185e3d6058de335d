#pragma once

namespace Tarn {
namespace Quantity {

/// A number that is not mixed up with numbers of another kind. It is kept as given, never converted.
template <typename Kind>
class Value {
 public:
  constexpr Value() = default;
  constexpr explicit Value(double number) : m_number(number) {}

  constexpr double get() const { return m_number; }
  constexpr bool operator==(const Value&) const = default;

 private:
  double m_number = 0;
};

using Area = Value<struct AreaKind>;
using Distance = Value<struct DistanceKind>;
using Energy = Value<struct EnergyKind>;
using Force = Value<struct ForceKind>;
using Frequency = Value<struct FrequencyKind>;
using Pressure = Value<struct PressureKind>;
using Speed = Value<struct SpeedKind>;
using Time = Value<struct TimeKind>;
using Volume = Value<struct VolumeKind>;
using VolumeRemovalRate = Value<struct VolumeRemovalRateKind>;

}  // namespace Quantity

/// Angles that say their unit. Unlike Angle they keep whole turns.
using Degree = Quantity::Value<struct DegreeKind>;
using Radian = Quantity::Value<struct RadianKind>;

}  // namespace Tarn
