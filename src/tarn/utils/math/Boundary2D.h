/*
 * Collects the lines and arcs of a contour in the order they are added, without testing that they
 * join up or that an arc's ends lie equally far from its center.
 */
#pragma once

#include <tarn/utils/math/Vector2D.h>

#include <vector>

namespace Tarn {

/// A contour of lines and arcs in a plane, kept as given.
class Boundary2D {
 public:
  struct Entity {
    Vector2D start;
    Vector2D end;
    bool isArc = false;
    // Lines leave this and the turning sense at their defaults, so they compare by their ends.
    Vector2D center;
    bool counterClockwise = false;

    bool operator==(const Entity&) const = default;
  };

  void addLine(const Vector2D& start, const Vector2D& end) { m_entities.push_back({start, end, false, {}, false}); }
  void addArc(const Vector2D& start, const Vector2D& end, const Vector2D& center, bool counterClockwise) {
    m_entities.push_back({start, end, true, center, counterClockwise});
  }

  bool isEmpty() const { return m_entities.empty(); }
  const std::vector<Entity>& getEntities() const { return m_entities; }

  bool operator==(const Boundary2D&) const = default;

 private:
  std::vector<Entity> m_entities;
};

}  // namespace Tarn
