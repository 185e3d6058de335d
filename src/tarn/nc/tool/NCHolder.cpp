/*
 * Answers size questions from the current stack of sections through the shared Sections functions,
 * storing no result, while scale rewrites the stack itself.
 */
#include <tarn/nc/tool/NCHolder.h>
#include <tarn/nc/tool/detail/Sections.h>

namespace Tarn {

double NCHolder::getHolderDiameter() const { return Sections::getLargestDiameter(m_sections); }

double NCHolder::getHolderLength() const { return Sections::getLength(m_sections); }

Vector3D NCHolder::getHolderDimension() const { return Sections::getDimension(m_sections); }

void NCHolder::scale(double factor) { Sections::scale(m_sections, factor); }

}  // namespace Tarn
