#pragma once

#include <tarn/nc/machinedata/AxisValue.h>

#include <optional>

namespace Tarn {

/// The travel of an axis, both limits included.
///
/// Valid limits are in order, and either both finite or both infinite. A range that is read from a medium is not
/// checked.
class TARN_API AxisValueRange : public persist::Persistable {
 public:
  /// Unlimited travel.
  AxisValueRange() = default;
  /// Expects valid limits, and keeps them as given.
  AxisValueRange(AxisValue minimum, AxisValue maximum);
  AxisValueRange(double minimum, double maximum) : AxisValueRange(AxisValue(minimum), AxisValue(maximum)) {}

  /// The range of two valid limits, or unlimited travel if neither is given. Otherwise nothing.
  static std::optional<AxisValueRange> make(std::optional<AxisValue> minimum, std::optional<AxisValue> maximum);

  // The brackets keep the macros of windows.h away.
  AxisValue(min)() const { return m_min; }
  AxisValue(max)() const { return m_max; }

  double difference() const { return m_max.value() - m_min.value(); }
  bool isInfinite() const { return m_min == -Math::INFINITE_VALUE && m_max == Math::INFINITE_VALUE; }

  bool contains(AxisValue value) const { return m_min <= value && value <= m_max; }
  bool contains(const AxisValueRange& other) const { return m_min <= other.m_min && other.m_max <= m_max; }

  /// The travel that both have: a single point if they touch, nothing if they lie apart.
  std::optional<AxisValueRange> intersect(const AxisValueRange& other) const;

  /// Brings a rotary position outside the limits inside, by whole turns. Expects a travel of at least one turn.
  ///
  /// The result lies within a turn of the limit that was passed, but not on it: on [0, 360], -360 gives 360.
  AxisValue remapCyclic(AxisValue value) const;

  bool operator==(const AxisValueRange& other) const { return m_min == other.m_min && m_max == other.m_max; }

  static const persist::PersistClass& ekoStaticClass();
  const persist::PersistClass& ekoDynamicClass() const override { return ekoStaticClass(); }
  void ekoListMembers(const persist::Persist& p) override;
  void directMembers(const persist::Persist& p);

 private:
  static bool areValidLimits(AxisValue minimum, AxisValue maximum);

  AxisValue m_min = -Math::INFINITE_VALUE;
  AxisValue m_max = Math::INFINITE_VALUE;
};

}  // namespace Tarn
