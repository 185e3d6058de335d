/*
 * Moves a current-node pointer down and up the tree while the array helper keeps one entry for
 * each open member. The two must change together, or element names would be counted for the wrong
 * node.
 */
#include <tarn/nc/persist/PersistNodeReadContext.h>
#include <tarn/nc/persist/detail/NodeFormat.h>

namespace persist {

PersistNodeReadContext::~PersistNodeReadContext() { detail::expectListingEnded(m_rootNode.get(), m_currentNode); }

const Tarn::PersistNode& PersistNodeReadContext::nextMember(const char* name) {
  // Fetched first, so that a missing parent throws ReadPersistException before handleName, which
  // expects an open member.
  const Tarn::PersistNode& parent = enclosingNode();
  return detail::requireChild(parent, handleName(name));
}

void PersistNodeReadContext::startNonArrayMember(const char* name) {
  // The name is resolved before the member's own entry is pushed, because it depends on whether
  // the enclosing member is an array.
  m_currentNode = m_currentNode ? &nextMember(name) : &*m_rootNode;
  m_arrayHelper.startNonArrayMember();
}

void PersistNodeReadContext::startArrayMember(const char* name) {
  m_currentNode = &detail::requireChild(enclosingNode(), name);
  m_arrayHelper.startArrayMember();
}

void PersistNodeReadContext::endMember() {
  // Throws if no member is open, before the null current node could be dereferenced.
  m_arrayHelper.endMember();
  m_currentNode = m_currentNode->getParent();
}

void PersistNodeReadContext::abandon() {
  m_arrayHelper.endAllMembers();
  m_currentNode = nullptr;
}

const Tarn::PersistNode& PersistNodeReadContext::enclosingNode() const {
  if (!m_currentNode) {
    throw ReadPersistException(detail::NO_ENCLOSING_MEMBER);
  }
  return *m_currentNode;
}

}  // namespace persist
