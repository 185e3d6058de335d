#pragma once

#include <tarn/nc/persist/PersistServerArrayHelper.h>
#include <tarn/nc/persist/SequentialPersistReadContext.h>
#include <tarn/utils/SafePointer.h>
#include <tarn/utils/io/PersistNode.h>

namespace persist {

/// Where PersistNodeRead stands in the tree, and the objects that it has created.
///
/// It serves one listing. The first member takes the root node, whatever its name and type, and must be a struct, an
/// object or a pointer. A member that has no node throws ReadPersistException.
class TARN_API PersistNodeReadContext {
 public:
  /// The root is not owned and must outlive the context.
  explicit PersistNodeReadContext(const Tarn::PersistNode* root) : m_rootNode(root) {}
  PersistNodeReadContext(const PersistNodeReadContext&) = default;
  PersistNodeReadContext& operator=(const PersistNodeReadContext&) = default;
  /// Expects every member to have ended, unless the listing was abandoned or an exception is on its way.
  ~PersistNodeReadContext();

  /// The node from which members come now; null before the first.
  const Tarn::PersistNode* currentNode() const { return m_currentNode; }

  /// The node name of the next member: see PersistServerArrayHelper.
  std::string handleName(std::string name) { return m_arrayHelper.handleName(std::move(name)); }

  /// The node of the next member, which is not entered.
  const Tarn::PersistNode& nextMember(const char* name);

  void startNonArrayMember(const char* name);
  void startArrayMember(const char* name);
  void endMember();

  /// Ends all open members of a listing that cannot go on.
  void abandon();

  /// As in SequentialPersistReadContext.
  std::uint32_t makeObjectId(void* object, const PersistClass* cls = nullptr) {
    return m_objects.makeObjectId(object, cls);
  }
  void* lookUpObject(std::uint32_t id, const PersistClass* declared = nullptr) const {
    return m_objects.lookUpObject(id, declared);
  }

 private:
  const Tarn::PersistNode& enclosingNode() const;

  Tarn::SafePointer<const Tarn::PersistNode> m_rootNode;
  const Tarn::PersistNode* m_currentNode = nullptr;
  SequentialPersistReadContext m_objects;
  PersistServerArrayHelper m_arrayHelper;
};

}  // namespace persist
