/*
 * Measures and resizes a stack of sections by walking it once per question; nothing is cached, so
 * sizes read after scaling are current.
 */
#pragma once

#include <tarn/nc/tool/ToolSection.h>
#include <tarn/utils/math/Vector3D.h>

#include <algorithm>
#include <vector>

/// Sizes of a stack of sections. An empty stack measures 0.
namespace Tarn::Sections {

inline double getLength(const std::vector<ToolSection>& sections) {
  double length = 0;
  for (const ToolSection& section : sections) {
    // Offsets add up because each counts from the section before: 10, 5 and 20 give 35.
    length += section.getOffset();
  }
  return length;
}

inline double getLargestDiameter(const std::vector<ToolSection>& sections) {
  double diameter = 0;
  for (const ToolSection& section : sections) {
    // Starting from 0, a negative or NaN diameter never wins.
    diameter = std::max(diameter, section.getDiameter());
  }
  return diameter;
}

inline Vector3D getDimension(const std::vector<ToolSection>& sections) {
  const double diameter = getLargestDiameter(sections);
  return {diameter, diameter, getLength(sections)};
}

inline void scale(std::vector<ToolSection>& sections, double factor) {
  for (ToolSection& section : sections) {
    section = {section.getOffset() * factor, section.getDiameter() * factor};
  }
}

}  // namespace Tarn::Sections
