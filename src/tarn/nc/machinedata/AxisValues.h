#pragma once

#include <tarn/nc/machinedata/AxisValue.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace Tarn {

/// One position of a machine: a value for each axis of an AxisOrdering, in that order.
///
/// An index is expected to lie in [0, size()); another throws std::out_of_range.
class TARN_API AxisValues : public persist::Persistable {
 public:
  AxisValues() = default;
  /// That many zeros; none for a negative count.
  explicit AxisValues(int count);
  AxisValues(std::initializer_list<AxisValue> values) : m_values(values) {}
  explicit AxisValues(std::vector<AxisValue> values) : m_values(std::move(values)) {}

  int size() const { return static_cast<int>(m_values.size()); }

  AxisValue value(int index) const;
  AxisValue operator[](int index) const { return value(index); }
  void setValue(int index, AxisValue value);

  bool operator==(const AxisValues& other) const { return m_values == other.m_values; }

  static const persist::PersistClass& ekoStaticClass();
  const persist::PersistClass& ekoDynamicClass() const override { return ekoStaticClass(); }
  void ekoListMembers(const persist::Persist& p) override;
  void directMembers(const persist::Persist& p);

 private:
  std::vector<AxisValue> m_values;
};

/// Whether both have the same number of axes and none differs by more than `tolerance`. NaN differs from nothing.
TARN_API bool compareAxisValues(const AxisValues& a, const AxisValues& b, double tolerance);

}  // namespace Tarn
