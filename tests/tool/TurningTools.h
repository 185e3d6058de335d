/*
 * Builds turning tools of fixed sizes and compares the shapes that come from them. Parameters go
 * into a tool, draw updates its profiles, and the checks read a profile or a set of facets. The
 * catalogue returns tools that have not gone through draw.
 */
#pragma once

#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/tool/profile/ToolProfile.h>

#include <algorithm>

#include "support/Facets.h"
#include "support/Geometry.h"

namespace Tarn::Testing {

using G = ToolGeometry;
using P = G::TurningParameterization;
using enum G::Type;
using enum G::InsertType;
using enum G::HolderType;
using Math::PI;

inline P makeParameters(G::InsertType insert, G::HolderType holder = HOLDER_NONE, char hand = 'R') {
  P p;
  p.insertType = insert;
  p.holderType = holder;
  p.hand = hand;
  p.angle = insert == INSERT_GROOVING_ANGLED ? 10 : 50;
  p.diameter = 12;
  p.cornerRadius = 0.8;
  p.thickness = 4;
  p.insertLength = 16;
  p.bodyWidth = 3;
  p.headLength = 5;
  p.grooveWidth = 4;
  p.pitch = 2;
  p.holderLength = 100;
  p.holderHeadLength = 30;
  p.headThickness = 20;
  p.holderWidth = 25;
  p.customHolderSideAngle = 5;
  return p;
}

inline NCTool makeTool(G::Type type, const P& p) {
  NCTool tool;
  tool.setType(type);
  tool.setTurningParameterization(p);
  return tool;
}

// Works on its own copy of the tool and returns that copy with its turning profiles updated.
inline NCTool draw(NCTool tool) {
  tool.updateTurningProfilesForPostProcessor(false);
  return tool;
}

/// Every insert in every holder that takes it, in every hand in which that is made.
inline std::vector<NCTool> makeCatalogue() {
  std::vector<NCTool> tools;
  for (std::uint32_t insert = 0; insert <= INSERT_THREADING_8; ++insert) {
    for (std::uint32_t holder = HOLDER_ISO_A; holder <= HOLDER_CUSTOM; ++holder) {
      for (const G::Type type : {TOOL_TURNING_GENERAL, TOOL_TURNING_BORING}) {
        // Support is asked for the general or boring type, before the final type is chosen. Boring
        // is kept for the ISO C and D inserts, so grooving and threading inserts enter through the
        // general type alone.
        if (!G::doesSupportHolder(type, G::InsertType(insert), G::HolderType(holder)) ||
            (type == TOOL_TURNING_BORING && insert != INSERT_ISO_C && insert != INSERT_ISO_D)) {
          continue;
        }
        const G::Type use = insert >= INSERT_THREADING_1 ? TOOL_TURNING_THREADING
                            : insert > INSERT_ISO_W      ? TOOL_TURNING_GROOVING
                                                         : type;
        for (const char hand :
             std::string(holder == HOLDER_CUSTOM ? "LRN" : G::getHolderProperties(G::HolderType(holder)).hands)) {
          P p = makeParameters(G::InsertType(insert), G::HolderType(holder), hand);
          // The count before the push is the tool's index and picks its options: tool 15 gets both
          // flags and mode 3, tool 16 neither flag and mode 0. A combination added earlier shifts
          // the options of all later tools.
          p.useOppositeEdge = tools.size() % 3 == 0;
          p.roundShank = tools.size() % 5 == 0;
          p.turningOriginMode = tools.size() % 4;
          tools.push_back(makeTool(use, p));
        }
      }
    }
  }
  return tools;
}

inline std::string describe(const G& tool) {
  return "insert " + std::to_string(tool.getInsertType()) + " holder " + std::to_string(tool.getHolderType()) + ' ' +
         tool.getTurningParameterization().hand;
}

/// The ends of the entities, without those that lie in the middle of a straight edge.
inline std::vector<Vector2D> getCorners(const ToolProfile& outline) {
  std::vector<Vector2D> corners;
  for (std::size_t i = 1; i < outline.size(); ++i) {
    // Entity 0 gives only the starting point, so in a closed outline the last entity is followed
    // by entity 1.
    const ToolProfileEntity& next = outline[i + 1 < outline.size() ? i + 1 : 1];
    const Vector2D& end = outline[i].end;
    // From (0, 0) over (5, 0) to (10, 0) the cross product is 0 and the middle point is dropped;
    // over (10, 0) to (10, 5) it is 50 and the corner stays.
    if (outline[i].arc || next.arc || std::abs(Vector2D::cross(end - outline[i - 1].end, next.end - end)) > 1e-6) {
      corners.push_back(end);
    }
  }
  return corners;
}

// Pairs the corners one to one in any order, so the outlines may start elsewhere or run the other
// way, but a repeated corner must be repeated in both.
inline bool haveSameCorners(const ToolProfile& a, const ToolProfile& b) {
  return std::ranges::is_permutation(getCorners(a), getCorners(b),
                                     [](const Vector2D& p, const Vector2D& q) { return distance(p, q) < 1e-4; });
}

/// Whether every point of an outline is a number, as a tool of any sizes must give.
inline bool isFinite(const ToolProfile& profile) {
  return std::ranges::all_of(profile,
                             [](const ToolProfileEntity& e) { return e.end.isFinite() && e.center.isFinite(); });
}

inline bool hasFiniteVertices(const Facets& facets) {
  return std::ranges::all_of(facets, [](const Facet& facet) {
    return std::ranges::all_of(facet.vertices, [](const FacetVertex& v) {
      return v.position.getAsVector().isFinite() && v.normal.getAsVector().isFinite();
    });
  });
}

}  // namespace Tarn::Testing
