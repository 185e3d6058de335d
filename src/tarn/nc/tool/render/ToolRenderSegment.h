#pragma once

#include <tarn/geometry/Facet.h>
#include <tarn/nc/tool/ToolGeometry.h>

#include <compare>
#include <variant>

namespace Tarn {

/// Says which part of a tool some facets show. Milling tags order before turning tags, and those before generic ones.
class TARN_API ToolRenderSegmentType {
 public:
  /// A round shank counts as holder.
  enum TurningSegment : std::int32_t { INSERT, HOLDER, TOOL_BLOCK };
  /// The host gives the values their meaning.
  enum GenericSegment : std::int32_t {};

  ToolRenderSegmentType(ToolGeometry::ToolSegment segment) : m_segment(segment) {}
  ToolRenderSegmentType(TurningSegment segment) : m_segment(segment) {}
  ToolRenderSegmentType(GenericSegment segment) : m_segment(segment) {}

  bool isTurning() const { return std::holds_alternative<TurningSegment>(m_segment); }
  bool isGeneric() const { return std::holds_alternative<GenericSegment>(m_segment); }

  /// These throw std::bad_variant_access for a tag of another kind.
  ToolGeometry::ToolSegment millingSegment() const;
  TurningSegment turningSegment() const;
  GenericSegment genericSegment() const;

  std::strong_ordering operator<=>(const ToolRenderSegmentType&) const = default;

 private:
  std::variant<ToolGeometry::ToolSegment, TurningSegment, GenericSegment> m_segment;
};

/// Facets of one part of a tool. A part may arrive as several segments with the same tag.
class ToolRenderSegment {
 public:
  ToolRenderSegment(ToolRenderSegmentType type, std::vector<Facet> facets)
      : m_facets(std::move(facets)), m_type(type) {}

  const std::vector<Facet>& geometry() const { return m_facets; }
  ToolRenderSegmentType segmentType() const { return m_type; }

 private:
  std::vector<Facet> m_facets;
  ToolRenderSegmentType m_type;
};

}  // namespace Tarn
