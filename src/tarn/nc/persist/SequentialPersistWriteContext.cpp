/*
 * Gives out ids from a counter that is raised before use, so the first address stored gets 1.
 */
#include <tarn/nc/persist/SequentialPersistWriteContext.h>
#include <tarn/utils/diagnostics/Contract.h>

namespace persist {

std::uint32_t SequentialPersistWriteContext::idOf(const void* obj) const {
  TARN_EXPECTS(haveSeen(obj));
  return m_ids.at(obj);
}

void SequentialPersistWriteContext::storeNewObject(const void* obj) {
  TARN_EXPECTS(!haveSeen(obj));
  m_ids[obj] = ++m_lastId;
}

}  // namespace persist
