#pragma once

#include <tarn/nc/persist/PersistServerArrayHelper.h>
#include <tarn/nc/persist/SequentialPersistWriteContext.h>
#include <tarn/utils/SafePointer.h>
#include <tarn/utils/io/PersistNode.h>

namespace persist {

/// Where PersistNodeWrite stands in the tree, and the ids of the objects that it has written.
///
/// It serves one listing. The first member takes the root node itself, and must be a struct, an object or a pointer.
class TARN_API PersistNodeWriteContext : public SequentialPersistWriteContext {
 public:
  /// The root is not owned and must outlive the context.
  explicit PersistNodeWriteContext(Tarn::PersistNode* root) : m_rootNode(root) {}
  PersistNodeWriteContext(const PersistNodeWriteContext&) = default;
  PersistNodeWriteContext& operator=(const PersistNodeWriteContext&) = default;
  /// Expects every member to have ended, unless an exception is on its way.
  ~PersistNodeWriteContext() override;

  /// The node into which members go now; null before the first.
  Tarn::PersistNode* currentNode() const { return m_currentNode; }
  /// The same, but throws RuntimeException if there is none.
  Tarn::PersistNode& enclosingNode() const;

  /// The node name of the next member: see PersistServerArrayHelper.
  std::string handleName(std::string name) { return m_arrayHelper.handleName(std::move(name)); }

  /// Enters the member's node, which is created if it is missing, and gives it the type text.
  void startNonArrayMember(const char* type, const char* name);
  /// Enters a new node, which takes `name` even as an element of another array.
  void startArrayMember(const char* name);
  void endMember();

 private:
  Tarn::SafePointer<Tarn::PersistNode> m_rootNode;
  Tarn::PersistNode* m_currentNode = nullptr;
  PersistServerArrayHelper m_arrayHelper;
};

}  // namespace persist
