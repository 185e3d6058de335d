#pragma once

#include <tarn/nc/tool/ToolSection.h>
#include <tarn/nc/values/NCUnit.h>
#include <tarn/utils/math/Vector3D.h>

#include <vector>

namespace Tarn {

/// A tool holder on its own: its catalogue texts and its outline as a stack of sections.
class TARN_API NCHolder {
 public:
  const std::wstring& getHolderId() const { return m_holderId; }
  void setHolderId(const std::wstring& value) { m_holderId = value; }
  const std::wstring& getDescription() const { return m_description; }
  void setDescription(const std::wstring& value) { m_description = value; }
  const std::wstring& getComment() const { return m_comment; }
  void setComment(const std::wstring& value) { m_comment = value; }
  const std::wstring& getVendor() const { return m_vendor; }
  void setVendor(const std::wstring& value) { m_vendor = value; }
  const std::wstring& getProductId() const { return m_productId; }
  void setProductId(const std::wstring& value) { m_productId = value; }
  NCUnit::Unit getUnit() const { return m_unit; }
  void setUnit(NCUnit::Unit value) { m_unit = value; }

  const std::vector<ToolSection>& getSections() const { return m_sections; }
  void setSections(const std::vector<ToolSection>& value) { m_sections = value; }
  void addSection(const ToolSection& section) { m_sections.push_back(section); }
  bool hasSections() const { return !m_sections.empty(); }
  std::uint32_t getNumberOfSections() const { return static_cast<std::uint32_t>(m_sections.size()); }
  /// Removes the sections; the texts and the unit stay.
  void clear() { m_sections.clear(); }

  /// Of the widest section.
  double getHolderDiameter() const;
  double getHolderLength() const;
  /// (diameter, diameter, length)
  Vector3D getHolderDimension() const;

  /// Leaves the unit as it is.
  void scale(double factor);
  /// A holder is taken as it is given, so this changes nothing.
  void normalize() {}

 private:
  std::wstring m_holderId;
  std::wstring m_description;
  std::wstring m_comment;
  std::wstring m_vendor;
  std::wstring m_productId;
  std::vector<ToolSection> m_sections;
  NCUnit::Unit m_unit = NCUnit::UNIT_MILLIMETERS;
};

}  // namespace Tarn
