/*
 * Answers questions about a tool's shaft and holder by measuring their section lists, and manages
 * its two solid models. Models come in by reference and are kept as clones. Storing one may also
 * set the attachment count, so the tool's type and block flag must be set beforehand.
 */
#include <tarn/nc/tool/Tool3DGeometryBase.h>
#include <tarn/nc/tool/ToolGeometry.h>
#include <tarn/nc/tool/detail/Sections.h>

namespace Tarn {
namespace {

/// One towards the machine and one for the holder.
constexpr std::int32_t TOOL_BLOCK_ATTACHMENT_POINTS = 2;

}  // namespace

ToolGeometry::ToolGeometry() = default;
ToolGeometry::ToolGeometry(const ToolGeometry&) = default;
ToolGeometry::ToolGeometry(ToolGeometry&&) noexcept = default;
ToolGeometry& ToolGeometry::operator=(const ToolGeometry&) = default;
ToolGeometry& ToolGeometry::operator=(ToolGeometry&&) noexcept = default;
ToolGeometry::~ToolGeometry() = default;

double ToolGeometry::calculateAssemblyGaugeLength() const {
  const double given = getAssemblyGaugeLength();
  // Exactly 0 means not given: body 40 and holder 60 then yield 100.
  return given != 0 ? given : m_bodyLength + getHolderLength();
}

double ToolGeometry::getShadowShaftDiameter() const {
  // Sections of diameter 10, 16 and 12 give 16 here, but 12 from `getShaftDiameter`.
  return m_shaft.empty() ? m_shaftDiameter : Sections::getLargestDiameter(m_shaft);
}

double ToolGeometry::getShaftLength() const { return Sections::getLength(m_shaft); }

Vector3D ToolGeometry::getShaftDimension() const { return Sections::getDimension(m_shaft); }

double ToolGeometry::getHolderLength() const { return Sections::getLength(m_holder); }

double ToolGeometry::getHolderDiameter() const { return Sections::getLargestDiameter(m_holder); }

Vector3D ToolGeometry::getHolderDimension() const { return Sections::getDimension(m_holder); }

void ToolGeometry::set3DGeometry(const Tool3DGeometryBase& geometry) {
  // The clone is finished before the old model is released, so `geometry` may be the stored model
  // itself.
  m_geometry = geometry.clone();
  // A later change of type does not revisit the count.
  if (isToolBlockOnly()) {
    m_numberOfAttachmentPoints = TOOL_BLOCK_ATTACHMENT_POINTS;
  }
}

void ToolGeometry::setNested3DGeometry(const Tool3DGeometryBase& geometry) {
  m_nestedGeometry = geometry.clone();
  // The flag decides here, not the type, because the nested model belongs to the block carrying
  // the holder.
  if (m_toolBlock) {
    m_numberOfAttachmentPoints = TOOL_BLOCK_ATTACHMENT_POINTS;
  }
}

void ToolGeometry::set3DGeometry(std::nullopt_t) {
  m_geometry.reset();
  m_numberOfAttachmentPoints = 0;
}

void ToolGeometry::setNested3DGeometry(std::nullopt_t) {
  m_nestedGeometry.reset();
  m_numberOfAttachmentPoints = 0;
}

std::shared_ptr<const ToolPlaceholder3DGeometry> ToolGeometry::getPlaceholder3DGeometry() const {
  // The cast also gives null when no model is stored.
  return std::dynamic_pointer_cast<const ToolPlaceholder3DGeometry>(m_geometry);
}

std::shared_ptr<const ToolPlaceholder3DGeometry> ToolGeometry::getPlaceholderNested3DGeometry() const {
  return std::dynamic_pointer_cast<const ToolPlaceholder3DGeometry>(m_nestedGeometry);
}

}  // namespace Tarn
