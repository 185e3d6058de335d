/*
 * Reads and replaces axes by index, and finds the index of an axis by part, by name or by both.
 */
#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/detail/AxisIndex.h>

namespace Tarn {
namespace {

template <typename Key>
std::optional<int> findAxis(const std::vector<AxisInfo>& axes, const Key& key, Key (AxisInfo::*getKey)() const) {
  // A linear search in stored order, so of several axes with one key only the first is ever found.
  const auto axis = std::ranges::find(axes, key, getKey);
  return axis != axes.end() ? std::optional(static_cast<int>(axis - axes.begin())) : std::nullopt;
}

}  // namespace

using detail::atAxis;

AxisOrdering::AxisOrdering(int count) : m_axisInfos(detail::toAxisCount(count)) {}

AxisInfo AxisOrdering::axisInfo(int index) const { return atAxis(m_axisInfos, index); }
AxisName AxisOrdering::axisName(int index) const { return atAxis(m_axisInfos, index).getName(); }
MachinePartId AxisOrdering::machinePartId(int index) const { return atAxis(m_axisInfos, index).getMachinePartId(); }
void AxisOrdering::setAxisInfo(int index, const AxisInfo& axis) { atAxis(m_axisInfos, index) = axis; }

std::optional<int> AxisOrdering::index(const MachinePartId& id) const {
  // Axes built from a count or from names alone have an empty part, which an empty id would
  // otherwise match.
  return id == MachinePartId() ? std::nullopt : findAxis(m_axisInfos, id, &AxisInfo::getMachinePartId);
}

std::optional<int> AxisOrdering::index(const AxisName& name) const {
  return findAxis(m_axisInfos, name, &AxisInfo::getName);
}

std::optional<int> AxisOrdering::index(const AxisInfo& axis) const {
  // In {("table", "C"), ("head", "B")}, the axis ("head", "C") gives 1: its part decides, and its
  // name is not looked at.
  const std::optional<int> byPart = index(axis.getMachinePartId());
  return byPart ? byPart : index(axis.getName());
}

}  // namespace Tarn
