/*
 * Grows a toolpath from single positions. A caller collects them in a working fragment; when that
 * is full or the movement changes, it is copied into the model and begins again from its last
 * point, so that the path has no gap. A fragment goes to whichever section is last at that time,
 * so the working fragment must be appended before the next section is added. Once all fragments
 * are in, connectSections() sets the section starts, inserts the moves between sections and
 * recounts the entities.
 */
#include <tarn/nc/visualization/NCToolpath.h>
#include <tarn/nc/visualization/detail/Model.h>

#include <utility>

namespace Tarn {

using namespace ToolpathModel;

namespace {

constexpr std::uint32_t COMMAND_FLAGS = ~0u << NCToolpath::FLAG_COMMAND_BITS;

/// Tool axes within about 0.8 degrees of each other count as the same.
constexpr double SAME_AXIS_COSINE = 0.9999;

/// Closes a working fragment that is not empty, and starts it again from its last point.
void restart(NCToolpath& model, Fragment& fragment, bool fiveAxis) {
  // Copied first, because a successful append() resets the fragment.
  const Entity last = fragment.entities.back();
  const Vector3D toolAxis = fragment.getEndTA();
  const NCStream::Movement movement = fragment.movement;

  std::uint32_t flags = last.flags & ~NCToolpath::FLAG_CIRCULAR_EMBEDDED;
  if (model.append(fragment)) {
    // The programmed point and its commands are in the model now; this is only a copy.
    flags = (flags & ~COMMAND_FLAGS) | NCToolpath::FLAG_INTERPOLATED;
  } else {
    // append() refuses a single point. That point is not in the model then, so its commands stay
    // in the flags and go with it into the new start.
    fragment.reset();
  }

  fragment.movement = movement;
  // The export of a whole model looks for commands only in fragments that carry this flag.
  if (flags & COMMAND_FLAGS) {
    fragment.flags |= NCToolpath::FRAGMENT_COMMANDS;
  }
  if (fiveAxis) {
    fragment.appendFeed(last.position.getAsVector(), toolAxis, last.feedrate, flags);
  } else {
    fragment.appendFeed(last.position.getAsVector(), last.feedrate, flags);
  }
}

bool prepare(NCToolpath& model, Fragment& fragment, NCStream::Movement movement, bool fiveAxis) {
  // An empty fragment just takes on the movement. A cut from A to B followed by a rapid to C gives
  // two fragments, A to B and B to C.
  const bool split = fragment.isFull() || (!fragment.empty() && fragment.movement != movement);
  if (split) {
    restart(model, fragment, fiveAxis);
  }
  fragment.movement = movement;
  return split;
}

bool shareSetup(const Section& a, const Section& b) {
  return !a.context.isAxisSubstitution() && !b.context.isAxisSubstitution() &&
         a.context.getEffectiveWorkOffset() == b.context.getEffectiveWorkOffset() &&
         a.tool.getNumber() == b.tool.getNumber();
}

/// The way from the end of one fragment to the start of the next, in the frame of the second: across and then down, or
/// up and then across. None where the machine does more between the two than move.
std::optional<Fragment> makeConnection(const NCToolpath& model, const Fragment& from, const Fragment& to) {
  if (!shareSetup(getSectionOrDefault(model, from.sectionId), getSectionOrDefault(model, to.sectionId))) {
    return std::nullopt;
  }
  const Vector3D end = to.getStart();
  const Vector3D endAxis = to.getStartTA();
  const Vector3D globalAxis = model.getGlobalToolAxis(from.sectionId, from.getEnd(), from.getEndTA());
  // Compared in the global frame, since each fragment's axes are in the frame of its own section.
  // The negated form also turns away a NaN.
  if (!(Vector3D::dot(globalAxis, model.getGlobalToolAxis(to.sectionId, end, endAxis)) > SAME_AXIS_COSINE)) {
    return std::nullopt;
  }
  const Vector3D start = model.getLocalPosition(to.sectionId, model.getGlobalPosition(from.sectionId, from.getEnd()));

  Fragment connection{.sectionId = to.sectionId, .flags = NCToolpath::FRAGMENT_CONNECTION};
  if (from.is5D() || to.is5D()) {
    const Vector3D startAxis = model.getLocalToolAxis(to.sectionId, start, globalAxis);
    // How far the start lies above the end along the end's axis. From height 100 to 5 the drop is
    // 95, and the middle point is the end raised by 95; from 5 to 100 it is -95, and the start is
    // raised instead.
    const double drop = Vector3D::dot(start, endAxis) - Vector3D::dot(end, endAxis);
    connection.append(start, startAxis, NCToolpath::FLAG_INTERPOLATED);
    connection.append(drop > 0 ? end + endAxis * drop : start - endAxis * drop, drop > 0 ? endAxis : startAxis);
    connection.append(end, endAxis);
  } else {
    connection.append(start, NCToolpath::FLAG_INTERPOLATED);
    connection.append(start.z > end.z ? Vector3D(end.x, end.y, start.z) : Vector3D(start.x, start.y, end.z));
    connection.append(end);
  }
  return connection;
}

}  // namespace

bool NCToolpath::append(Fragment& fragment) {
  // A copy fits its points exactly, and the working fragment keeps its grown memory for the next ones.
  if (!append(std::as_const(fragment))) {
    return false;
  }
  fragment.reset();
  return true;
}

bool NCToolpath::append(const Fragment& fragment) {
  if (fragment.entities.size() < 2) {
    return false;
  }
  Fragment& added = fragments.emplace_back(fragment);
  added.sectionId = sections.empty() ? 0 : static_cast<std::uint32_t>(sections.size() - 1);
  if (added.is5D()) {
    // Points added without an axis get UP_5D. The export checks that both lists have the same
    // length.
    added.entities5D.resize(added.entities.size(), UP_5D);
    flags |= FRAGMENT_5D;
  }
  if (fragments.size() == 1) {
    box = {};
  }
  box.expandTo(added.box);
  numberOfEntities += countEntities(added);
  length += added.length;
  modified = true;
  return true;
}

bool NCToolpath::append(const Vector3D& position, Fragment& fragment, NCStream::Movement movement) {
  return append(position, NO_FEEDRATE, fragment, movement);
}

// The answer tells whether the working fragment was split; the position is added either way.
bool NCToolpath::append(const Vector3D& position, double feedrate, Fragment& fragment, NCStream::Movement movement) {
  const bool split = prepareForMovement(fragment, movement);
  fragment.appendFeed(position, static_cast<float>(feedrate));
  return split;
}

bool NCToolpath::appendInterpolated(const Vector3D& position, Fragment& fragment, NCStream::Movement movement) {
  const bool split = prepareForMovement(fragment, movement);
  fragment.append(position, FLAG_INTERPOLATED);
  return split;
}

bool NCToolpath::append5D(const Vector3D& position, const Vector3D& toolAxis, Fragment& fragment,
                          NCStream::Movement movement) {
  return append5D(position, toolAxis, NO_FEEDRATE, fragment, movement);
}

bool NCToolpath::append5D(const Vector3D& position, const Vector3D& toolAxis, double feedrate, Fragment& fragment,
                          NCStream::Movement movement) {
  const bool split = prepareForMovement5D(fragment, movement);
  fragment.appendFeed(position, toolAxis, static_cast<float>(feedrate));
  return split;
}

bool NCToolpath::prepareForMovement(Fragment& fragment, NCStream::Movement movement) {
  return prepare(*this, fragment, movement, fragment.is5D());
}

bool NCToolpath::prepareForMovement5D(Fragment& fragment, NCStream::Movement movement) {
  // True even for a fragment that has no axes yet, so that a point repeated after a split gets
  // one.
  return prepare(*this, fragment, movement, true);
}

bool NCToolpath::splitFragment(Fragment& fragment) {
  if (fragment.empty()) {
    return false;
  }
  // With a single point nothing reaches the model: the fragment starts again with that point and
  // its commands, and the answer is still true.
  restart(*this, fragment, fragment.is5D());
  return true;
}

void NCToolpath::connectSections(unsigned movement) {
  SectionTracker tracker;
  unsigned entityId = 0;
  for (auto i = fragments.begin(); i != fragments.end(); entityId += countEntities(*i), ++i) {
    const Fragment& fragment = *i;
    // buildLOT() gives out the ids by position, so the connections must go in before it runs.
    TARN_ASSERT(fragment.id == static_cast<unsigned int>(-1));
    if (!tracker.enters(fragment)) {
      continue;
    }
    if (fragment.sectionId < sections.size()) {
      // Taken before the connection is counted, which makes the connection's first point the first
      // entity of the section.
      sections[fragment.sectionId].firstEntityId = entityId;
    }
    if (auto connection = i == fragments.begin() ? std::nullopt : makeConnection(*this, *std::prev(i), fragment)) {
      connection->movement = static_cast<NCStream::Movement>(movement);
      // The connection goes in before i and the loop does not visit it, so it is counted here.
      // With 10 entities so far, a connection of 3 and a fragment of 6, the next fragment starts
      // at 19.
      entityId += countEntities(*connection);
      length += connection->length;
      fragments.insert(i, std::move(*connection));
    }
  }
  numberOfEntities = entityId;
  TARN_ASSERT(invariant());
}

void NCToolpath::purgeMachineABC() {
  for (Section& section : sections) {
    section.machineABC = Vector3D::getInfinity();
    // Assigning a new vector gives the memory back, which clear() would not do.
    section.machineABCs = std::vector<Vertex3D>();
  }
}

}  // namespace Tarn
