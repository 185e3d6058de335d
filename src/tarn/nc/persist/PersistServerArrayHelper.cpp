/*
 * Keeps a stack of open members, in which an array's entry holds its element count while the
 * contents of an element are listed above it.
 */
#include <tarn/nc/persist/PersistServerArrayHelper.h>
#include <tarn/nc/persist/detail/NodeFormat.h>
#include <tarn/utils/diagnostics/Exception.h>

namespace persist {

PersistServerArrayHelper::~PersistServerArrayHelper() {
  if (!detail::isUnwinding()) {
    TARN_EXPECTS(m_arrayIndices.empty());
  }
}

void PersistServerArrayHelper::endMember() {
  if (m_arrayIndices.empty()) {
    throw Tarn::RuntimeException(detail::NO_OPEN_MEMBER);
  }
  m_arrayIndices.pop_back();
}

std::string PersistServerArrayHelper::handleName(std::string name) {
  TARN_EXPECTS(!m_arrayIndices.empty());
  if (m_arrayIndices.empty() || !m_arrayIndices.back().isArray) {
    return name;
  }
  // Each call uses up a name, the first raising 0 to 1 for "item1", so it must be made once per
  // element.
  return "item" + std::to_string(++m_arrayIndices.back().index);
}

}  // namespace persist
