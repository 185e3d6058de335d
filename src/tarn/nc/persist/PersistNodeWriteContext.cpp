/*
 * Builds the tree by moving a current-node pointer, in step with the array helper's entries, into
 * each member's node and back to its parent.
 */
#include <tarn/nc/persist/PersistNodeWriteContext.h>
#include <tarn/nc/persist/detail/NodeFormat.h>
#include <tarn/utils/diagnostics/Exception.h>

namespace persist {

PersistNodeWriteContext::~PersistNodeWriteContext() { detail::expectListingEnded(m_rootNode.get(), m_currentNode); }

Tarn::PersistNode& PersistNodeWriteContext::enclosingNode() const {
  if (!m_currentNode) {
    throw Tarn::RuntimeException(detail::NO_ENCLOSING_MEMBER);
  }
  return *m_currentNode;
}

void PersistNodeWriteContext::startNonArrayMember(const char* type, const char* name) {
  if (m_currentNode) {
    // Reuses an existing child, which a new object behind a pointer relies on: the writer has
    // already added that node with its version, and the object must enter it rather than a second
    // one. For a pointer that is an array's second element, the pointer's node is "item2" and the
    // object's node inside it has the plain member name.
    m_currentNode = &m_currentNode->getChild(handleName(name), true);
  } else {
    m_currentNode = &*m_rootNode;
    m_currentNode->setName(name);
  }
  m_currentNode->setType(type);
  m_arrayHelper.startNonArrayMember();
}

void PersistNodeWriteContext::startArrayMember(const char* name) {
  m_currentNode = &enclosingNode().addChild(name);
  m_currentNode->setType(detail::ARRAY_TYPE);
  m_currentNode->setFlags(detail::ARRAY_FLAGS);
  m_arrayHelper.startArrayMember();
}

void PersistNodeWriteContext::endMember() {
  m_arrayHelper.endMember();
  m_currentNode = m_currentNode->getParent();
}

}  // namespace persist
