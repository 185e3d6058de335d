/*
 * Builds hand-made and random toolpath models for the tests, along with a slow but simple
 * reference to check them against. Sections and fragments are appended in turn, and entity ids
 * simply count entities in that order. The walk goes through a finished model once and works out
 * distance, axis and global position for each entity directly. Tests then look up that list by
 * entity id and compare it with what the model answers.
 */
#pragma once

#include <tarn/nc/visualization/NCToolpath.h>

#include "support/Geometry.h"
#include "support/Reports.h"

namespace Tarn::Testing {

using Fragment = NCToolpath::Fragment;
using PositionContext = NCToolpath::PositionContext;
using ::testing::ElementsAre;

inline constexpr auto RAPID = NCStream::MOVEMENT_RAPID;
inline constexpr auto CUTTING = NCStream::MOVEMENT_CUTTING;
inline constexpr auto PLUNGE = NCStream::MOVEMENT_PLUNGE;

inline NCToolpath::Section& addSection(NCToolpath& model, unsigned toolNumber = 1) {
  NCToolpath::Section& section = model.sections.emplace_back();
  // Has to be read before any fragment of the section is appended: with 4 entities in the model,
  // the new section starts at id 4.
  section.firstEntityId = model.numberOfEntities;
  section.tool.setNumber(toolNumber);
  return section;
}

/// Adds a fragment to the last section, and returns it as the model holds it.
inline Fragment& addFragment(NCToolpath& model, const std::vector<Vector3D>& points, float feedrate = 100,
                             NCStream::Movement movement = CUTTING) {
  Fragment fragment{.movement = movement};
  for (const Vector3D& point : points) {
    fragment.appendFeed(point, feedrate);
  }
  EXPECT_TRUE(model.append(fragment));
  return model.fragments.back();
}

/// One section with one fragment.
inline NCToolpath makeModel(const std::vector<Vector3D>& points) {
  NCToolpath model;
  addSection(model);
  addFragment(model, points);
  return model;
}

// `i` must be below the number of fragments; nothing checks it.
inline Fragment& fragmentAt(NCToolpath& model, unsigned i) { return *std::next(model.fragments.begin(), i); }

/// Five sections in frames of their own: three- and five-axis moves, generated and repeated points, and commands.
inline NCToolpath makeRandomModel(Random& random) {
  NCToolpath model;
  Vector3D position;
  for (unsigned s = 0; s < 5; ++s) {
    addSection(model, random.below(2)).localToGlobal =
        Matrix4x4(random.chance(0.3) ? random.rotation() : Matrix3x3::getAxisRotation(Vector3D::Z, random.real(0, 6)),
                  random.position(10));
    const bool fiveAxis = random.chance(0.3);
    Fragment fragment;
    NCStream::Movement movement = RAPID;
    for (unsigned i = 0, count = 2 + random.below(60); i < count; ++i) {
      movement = random.chance(0.15) ? std::array{RAPID, CUTTING, PLUNGE}[random.below(3)] : movement;
      // One step in ten is zero, which gives two entities at the same place and a move without
      // length.
      position += random.chance(0.1) ? Vector3D() : random.position(5);
      if (fiveAxis) {
        model.append5D(position, i < 2 ? Vector3D::Z : random.direction(), 100 + i, fragment, movement);
      } else if (random.chance(0.3)) {
        model.appendInterpolated(position, fragment, movement);
      } else {
        model.append(position, 100 + i, fragment, movement);
      }
      if (random.chance(0.1)) {
        fragment.assignCommandToEntity(static_cast<unsigned>(fragment.entities.size()) - 1, NCStream::START_SPINDLE);
      }
    }
    // The calls above leave the latest points in `fragment`, so the section would lose its last
    // moves without this.
    EXPECT_TRUE(model.append(fragment));
  }
  return model;
}

/// An entity as a plain walk in double precision finds it.
struct Point {
  // Points into the walked model, which must outlive the list and keep its fragments where they
  // are.
  const Fragment* fragment;
  unsigned index;
  double distance;
  Vector3D position;
  Vector3D axis;
  Vector3D global;
  bool generated;
};

/// Indexed by entity id.
inline std::vector<Point> walk(const NCToolpath& model) {
  std::vector<Point> points;
  double travelled = 0;
  for (const Fragment& fragment : model.fragments) {
    for (unsigned i = 0; i < fragment.entities.size(); ++i) {
      const Vector3D position = fragment.entities[i].position.getAsVector();
      // A jump between fragments adds no length: if one ends at distance 2 and the next starts 3
      // units away, that start is at distance 2 too. For `i` above 0, the last point in the list
      // is from the same fragment.
      travelled += i == 0 ? 0 : distance(position, points.back().position);
      points.push_back({&fragment, i, travelled, position,
                        fragment.is5D() ? fragment.entities5D.at(i).getAsVector() : Vector3D::Z,
                        model.sections.at(fragment.sectionId).localToGlobal * position,
                        (fragment.entities[i].flags & NCToolpath::FLAG_INTERPOLATED) != 0});
    }
  }
  return points;
}

/// For each entity of a fragment, those of its flags that are in `mask`.
inline std::vector<std::uint32_t> getFlags(const Fragment& fragment, std::uint32_t mask = ~0u) {
  std::vector<std::uint32_t> flags;
  for (const NCToolpath::Entity& entity : fragment.entities) {
    flags.push_back(entity.flags & mask);
  }
  return flags;
}

}  // namespace Tarn::Testing
