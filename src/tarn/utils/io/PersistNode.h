#pragma once

#include <tarn/Export.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Tarn {

/// The name or the type text of a node. Each node owns its own, so trees share nothing and need no lock.
using UString = std::string;

/// A node of a document tree: a name, a type text, a version, flags, at most one value, and the children that it owns.
///
/// Children keep their order and their addresses. Finding one by name takes constant time; of several with the same
/// name the first is found. Finding them in the order in which they were added is fastest. A tree that nobody changes
/// may be read by several threads at once.
class TARN_API PersistNode {
 public:
  explicit PersistNode(UString name = {}) : m_name(std::move(name)) {}
  PersistNode(const PersistNode&) = delete;
  PersistNode& operator=(const PersistNode&) = delete;

  const UString& getName() const { return m_name; }
  void setName(UString name);

  const UString& getType() const { return m_type; }
  void setType(UString type) { m_type = std::move(type); }

  std::uint32_t getVersion() const { return m_version; }
  void setVersion(std::uint32_t version) { m_version = version; }

  std::uint32_t getFlags() const { return m_flags; }
  void setFlags(std::uint32_t flags) { m_flags = flags; }

  bool hasValue() const { return !std::holds_alternative<std::monostate>(m_value); }

  /// T is bool, int, unsigned, double or std::string.
  template <typename T>
  void set(T value) {
    m_value.emplace<T>(std::move(value));
  }

  /// Throws RuntimeException unless the node holds a value of exactly this type.
  template <typename T>
  const T& get() const {
    if (!std::holds_alternative<T>(m_value)) {
      throwNoSuchValue();
    }
    return std::get<T>(m_value);
  }

  /// Null for a root.
  PersistNode* getParent() const { return m_parent; }

  std::size_t getNumberOfChildren() const { return m_children.size(); }
  /// Throws std::out_of_range for a bad position.
  PersistNode& getChildAt(std::size_t position) { return *m_children.at(position); }
  const PersistNode& getChildAt(std::size_t position) const { return *m_children.at(position); }

  bool has(std::string_view name) const { return find(name) != nullptr; }

  /// A child that is missing is added if `create` is set; otherwise RuntimeException is thrown.
  PersistNode& getChild(std::string_view name, bool create = false);
  const PersistNode& getChild(std::string_view name) const { return require(name); }

  /// Appends a new child, even beside one of the same name.
  PersistNode& addChild(UString name);

 private:
  /// From a child's name to the position of the first child of that name.
  struct Index;
  struct TARN_API IndexDeleter {
    void operator()(Index* index) const;
  };

  PersistNode* find(std::string_view name) const;
  PersistNode* found(std::size_t position) const;
  PersistNode& require(std::string_view name) const;
  void buildIndex();
  [[noreturn]] void throwNoSuchValue() const;

  UString m_name;
  UString m_type;
  std::uint32_t m_version = 0;
  std::uint32_t m_flags = 0;
  std::variant<std::monostate, bool, int, unsigned, double, std::string> m_value;
  PersistNode* m_parent = nullptr;
  std::vector<std::unique_ptr<PersistNode>> m_children;
  std::unique_ptr<Index, IndexDeleter> m_index;  // only with many children
  bool m_hasTwins = false;                       // whether two indexed children share a name
  mutable std::atomic<std::size_t> m_lastFound = SIZE_MAX;
};

}  // namespace Tarn
