/*
 * Compares the current object's stored version with its gate, and only counts nesting while inside
 * a skipped object.
 */
#include <tarn/nc/persist/PersistVersionStack.h>

#include <utility>

namespace persist {

void PersistVersionStack::setGate(std::uint16_t version) {
  if (m_skipDepth == 0) {
    m_current.gate = version;
  }
}

void PersistVersionStack::startObject() {
  if (isPresent()) {
    m_enclosing.push_back(m_current);
    // Taking the pending version resets it to 0, so that an object held by value inside this one
    // does not inherit it.
    m_current = {.storedVersion = std::exchange(m_pendingVersion, 0)};
  } else {
    // With stored version 1 and gate 2, an object is skipped at depth 1 and one inside it at depth
    // 2; two ends return to 0.
    ++m_skipDepth;
  }
}

void PersistVersionStack::endObject() {
  if (m_skipDepth > 0) {
    --m_skipDepth;
  } else if (!m_enclosing.empty()) {
    m_current = m_enclosing.back();
    m_enclosing.pop_back();
  }
}

}  // namespace persist
