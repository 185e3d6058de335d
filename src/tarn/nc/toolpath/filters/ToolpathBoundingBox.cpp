#include <tarn/nc/analysis/detail/ArcExtremes.h>
#include <tarn/nc/toolpath/filters/ToolpathBoundingBox.h>

namespace Tarn {

bool ToolpathBoundingBox::onOpen() {
  m_box = {};
  m_position.reset();
  return true;
}

bool ToolpathBoundingBox::addLine(const Vector3D& end, Movement movement) {
  // A box with a bound that is not finite would hold nothing of use, nor would a move that starts there.
  if (!end.isFinite()) {
    return false;
  }
  if (isIncluded(movement)) {
    // The feed path starts where the tool stands, also at the end of a rapid that is left out.
    if (m_position) {
      m_box.expandTo(*m_position);
    }
    m_box.expandTo(end);
  }
  m_position = end;
  return true;
}

bool ToolpathBoundingBox::onCircularMove(const Vector3D& center, const Vector3D& end, const Vector3D& normal,
                                         Movement movement) {
  if (!isIncluded(movement)) {
    return addLine(end, movement);
  }
  if (!m_position || !end.isFinite()) {
    return false;
  }
  const Helix arc(center, *m_position, end, normal, Helix::ARC_CCW);
  if (!hasFiniteExtremes(arc)) {
    return false;
  }
  expandToHelixExtremes(m_box, arc);
  return addLine(end, movement);
}

}  // namespace Tarn
