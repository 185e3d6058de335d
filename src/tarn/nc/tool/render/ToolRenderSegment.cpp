/*
 * Reads the value out of a tag. Ask isTurning and isGeneric first: a tag that is neither holds a
 * milling segment, and reading the wrong kind fails.
 */
#include <tarn/nc/tool/render/ToolRenderSegment.h>

namespace Tarn {

ToolGeometry::ToolSegment ToolRenderSegmentType::millingSegment() const {
  TARN_ASSERT(!isTurning());
  return std::get<ToolGeometry::ToolSegment>(m_segment);
}

ToolRenderSegmentType::TurningSegment ToolRenderSegmentType::turningSegment() const {
  TARN_ASSERT(isTurning());
  return std::get<TurningSegment>(m_segment);
}

ToolRenderSegmentType::GenericSegment ToolRenderSegmentType::genericSegment() const {
  TARN_ASSERT(isGeneric());
  return std::get<GenericSegment>(m_segment);
}

}  // namespace Tarn
