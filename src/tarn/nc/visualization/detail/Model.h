#pragma once

#include <tarn/nc/visualization/NCToolpath.h>
#include <tarn/utils/diagnostics/Contract.h>

#include <algorithm>
#include <optional>

/// What the sources of NCToolpath share.
namespace Tarn::ToolpathModel {

using Entity = NCToolpath::Entity;
using Fragment = NCToolpath::Fragment;
using FragmentIterator = NCToolpath::Fragments::const_iterator;
using PositionContext = NCToolpath::PositionContext;
using Section = NCToolpath::Section;

// Arithmetic that stays in single precision.

constexpr Vertex3D plus(const Vertex3D& a, const Vertex3D& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vertex3D minus(const Vertex3D& a, const Vertex3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vertex3D times(const Vertex3D& v, float factor) { return {v.x * factor, v.y * factor, v.z * factor}; }
constexpr float dot(const Vertex3D& a, const Vertex3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vertex3D cross(const Vertex3D& a, const Vertex3D& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline unsigned countEntities(const Fragment& fragment) { return static_cast<unsigned>(fragment.entities.size()); }

/// From entity i - 1 to entity i, which must both exist.
inline float getSegmentLength(const Fragment& fragment, std::size_t i) {
  return NCToolpath::getDistance(fragment.entities[i - 1].position, fragment.entities[i].position);
}

/// Safe for any index, and for a list of axes that the host has left too short.
inline Vertex3D getAxis(const Fragment& fragment, std::size_t i) {
  return fragment.is5D() ? fragment.entities5D[std::min(i, fragment.entities5D.size() - 1)] : NCToolpath::UP;
}

/// A default section stands in for one that is missing.
const Section& getSectionOrDefault(const NCToolpath& model, unsigned sectionId);

/// Tells, along a walk of the fragments, where another section begins.
class SectionTracker {
 public:
  bool enters(const Fragment& fragment) {
    const bool entered = !m_started || m_sectionId != fragment.sectionId;
    m_started = true;
    m_sectionId = fragment.sectionId;
    return entered;
  }

 private:
  bool m_started = false;
  unsigned m_sectionId = 0;
};

/// A fragment, with the entities and the length of all that come before it.
struct Cursor {
  FragmentIterator fragment;
  unsigned firstEntityId = 0;
  double distance = 0;

  void advance() {
    firstEntityId += countEntities(*fragment);
    distance += fragment->length;
    ++fragment;
  }

  /// The position at an entity of the fragment.
  PositionContext getContext(unsigned index) const;
};

/// The fragment that holds an entity, or the end of the list.
Cursor findEntity(const NCToolpath& model, unsigned entityId);

}  // namespace Tarn::ToolpathModel
