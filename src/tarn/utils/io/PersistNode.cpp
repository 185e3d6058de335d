#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/io/PersistNode.h>

#include <algorithm>

namespace Tarn {
namespace {

// Most nodes have a few children, and scanning those is cheaper than an index.
constexpr std::size_t MOST_SCANNED_CHILDREN = 8;

}  // namespace

void PersistNode::setName(UString name) {
  m_name = std::move(name);
  if (m_parent && m_parent->m_index) {
    m_parent->buildIndex();
  }
}

PersistNode& PersistNode::getChild(std::string_view name, bool create) {
  if (!create) {
    return require(name);
  }
  PersistNode* child = find(name);
  return child ? *child : addChild(UString(name));
}

PersistNode& PersistNode::addChild(UString name) {
  PersistNode& child = *m_children.emplace_back(std::make_unique<PersistNode>(std::move(name)));
  child.m_parent = this;
  if (m_index) {
    m_hasTwins |= !m_index->try_emplace(child.m_name, m_children.size() - 1).second;
  } else if (m_children.size() > MOST_SCANNED_CHILDREN) {
    buildIndex();
  }
  return child;
}

PersistNode* PersistNode::find(std::string_view name) const {
  if (m_index) {
    // Members are read in the order in which they were written, and a reader may ask for one twice. Among twins the
    // child at hand need not be the first.
    const std::size_t last = m_lastFound.load(std::memory_order_relaxed);
    for (const std::size_t position : {last + 1, last}) {
      if (!m_hasTwins && position < m_children.size() && m_children[position]->m_name == name) {
        return found(position);
      }
    }
    const auto entry = m_index->find(name);
    return entry != m_index->end() ? found(entry->second) : nullptr;
  }
  const auto child = std::ranges::find_if(m_children, [&](const auto& node) { return node->m_name == name; });
  return child != m_children.end() ? child->get() : nullptr;
}

PersistNode& PersistNode::require(std::string_view name) const {
  PersistNode* child = find(name);
  if (!child) {
    throw RuntimeException("Node '" + m_name + "' has no child '" + std::string(name) + "'.");
  }
  return *child;
}

PersistNode* PersistNode::found(std::size_t position) const {
  m_lastFound.store(position, std::memory_order_relaxed);
  return m_children[position].get();
}

void PersistNode::buildIndex() {
  m_index = std::make_unique<Index>();
  m_hasTwins = false;
  for (std::size_t position = 0; position < m_children.size(); ++position) {
    m_hasTwins |= !m_index->try_emplace(m_children[position]->m_name, position).second;
  }
}

void PersistNode::throwNoSuchValue() const {
  throw RuntimeException("Node '" + m_name + "' holds no value of the requested type.");
}

}  // namespace Tarn
