#pragma once

#include <tarn/nc/persist/PersistException.h>
#include <tarn/utils/diagnostics/Contract.h>
#include <tarn/utils/io/PersistNode.h>

#include <exception>

/// What the writer and the reader of the node tree share. PersistNodeWrite.cpp describes the tree.
namespace persist::detail {

inline constexpr const char* STRUCT_TYPE = "struct";
inline constexpr const char* ARRAY_TYPE = "array";
inline constexpr const char* POINTER_TYPE = "pointer";
inline constexpr const char* SIZE_TYPE = "size_t";

inline constexpr const char* LOW_HALF = "LowValue";
inline constexpr const char* HIGH_HALF = "HighValue";
inline constexpr const char* OBJECT_ID = "objectId";

inline constexpr std::uint32_t VALUE_FLAGS = 0;
inline constexpr std::uint32_t ARRAY_FLAGS = 1;
inline constexpr std::uint32_t NULL_POINTER_FLAGS = 1;

inline constexpr const char* NO_ENCLOSING_MEMBER = "A value or an array must be listed inside a struct or an object.";
inline constexpr const char* NO_OPEN_MEMBER = "A member was ended that had not been started.";

inline const Tarn::PersistNode& requireChild(const Tarn::PersistNode& node, const std::string& name) {
  if (!node.has(name)) {
    throw ReadPersistException("Member '" + name + "' is missing from '" + node.getName() + "'.");
  }
  return node.getChild(name);
}

/// A listing that an exception cuts short cannot end its members, and is not to blame.
inline bool isUnwinding() { return std::uncaught_exceptions() > 0; }

inline void expectListingEnded(const Tarn::PersistNode* root, const Tarn::PersistNode* current) {
  TARN_CHECK(isUnwinding() || !current || current == root->getParent(),
             "EXPECTS:!m_currentNode || m_currentNode == m_rootNode->getParent()");
}

}  // namespace persist::detail
