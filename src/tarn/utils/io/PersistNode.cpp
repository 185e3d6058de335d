#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/io/PersistNode.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace Tarn {
namespace {

// Most nodes have a few children, and scanning those is cheaper than an index.
constexpr std::size_t MOST_SCANNED_CHILDREN = 8;

}  // namespace

// Open addressing in one block: an insertion costs no allocation of its own, and a tree is freed a block per node.
struct PersistNode::Index {
  using Children = std::vector<std::unique_ptr<PersistNode>>;
  static constexpr std::size_t EMPTY = SIZE_MAX;
  struct Slot {
    std::size_t position = EMPTY;
    std::size_t hash = 0;
  };

  std::vector<Slot> slots = std::vector<Slot>(32);  // a power of two, at most half in use
  std::size_t used = 0;

  static std::size_t hashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

  /// The slot that holds the name, or else the empty slot where it would go.
  std::size_t slotOf(std::string_view name, std::size_t hash, const Children& children) const {
    const std::size_t mask = slots.size() - 1;
    std::size_t i = hash & mask;
    while (slots[i].position != EMPTY && (slots[i].hash != hash || children[slots[i].position]->m_name != name)) {
      i = (i + 1) & mask;
    }
    return i;
  }

  /// The position of the first child of that name, or EMPTY.
  std::size_t find(std::string_view name, const Children& children) const {
    return slots[slotOf(name, hashOf(name), children)].position;
  }

  /// Enters the position under its name unless an earlier child has that name, and says whether it did.
  bool insert(std::string_view name, std::size_t position, const Children& children) {
    if ((used + 1) * 2 > slots.size()) {
      grow();
    }
    const std::size_t hash = hashOf(name);
    Slot& slot = slots[slotOf(name, hash, children)];
    if (slot.position != EMPTY) {
      return false;
    }
    slot = {position, hash};
    ++used;
    return true;
  }

  void grow() {
    std::vector<Slot> old(slots.size() * 2);
    old.swap(slots);
    const std::size_t mask = slots.size() - 1;
    for (const Slot& slot : old) {
      if (slot.position != EMPTY) {
        std::size_t i = slot.hash & mask;
        while (slots[i].position != EMPTY) {
          i = (i + 1) & mask;
        }
        slots[i] = slot;
      }
    }
  }
};

void PersistNode::IndexDeleter::operator()(Index* index) const { delete index; }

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
    try {
      m_hasTwins |= !m_index->insert(child.m_name, m_children.size() - 1, m_children);
    } catch (...) {
      m_children.pop_back();
      throw;
    }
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
    const std::size_t position = m_index->find(name, m_children);
    return position != Index::EMPTY ? found(position) : nullptr;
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
  m_index.reset(new Index());
  m_hasTwins = false;
  for (std::size_t position = 0; position < m_children.size(); ++position) {
    m_hasTwins |= !m_index->insert(m_children[position]->m_name, position, m_children);
  }
}

void PersistNode::throwNoSuchValue() const {
  throw RuntimeException("Node '" + m_name + "' holds no value of the requested type.");
}

}  // namespace Tarn
