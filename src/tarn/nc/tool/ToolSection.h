#pragma once

namespace Tarn {

/// One piece of a shaft or holder. Sections are stacked from the tip upwards.
class ToolSection {
 public:
  /// `offset` is the length of this section along the tool axis.
  constexpr ToolSection(double offset, double diameter) : m_offset(offset), m_diameter(diameter) {}

  constexpr double getOffset() const { return m_offset; }
  constexpr void setOffset(double offset) { m_offset = offset; }
  constexpr double getDiameter() const { return m_diameter; }
  constexpr void setDiameter(double diameter) { m_diameter = diameter; }

  constexpr bool operator==(const ToolSection&) const = default;

 private:
  double m_offset;
  double m_diameter;
};

}  // namespace Tarn
