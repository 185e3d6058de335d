/*
 * Turns a listing of members into a walk through a stored tree. A member is looked up only while
 * the version stack calls it present; otherwise its variable keeps its value and the position in
 * the tree does not move. Structs, arrays, objects and pointers move the context into their node,
 * and m_entered records for each open one whether that happened, so that its end moves back out
 * only if its start moved in. Starts and ends must therefore come in matching pairs.
 */
#include <tarn/nc/persist/PersistNodeRead.h>
#include <tarn/nc/persist/detail/NodeFormat.h>
#include <tarn/nc/persist/detail/StoredClass.h>

namespace persist {

using namespace detail;
using Tarn::PersistNode;

PersistNodeRead::PersistNodeRead(PersistNodeReadContext* context, const PersistClassDatabase* classDatabase)
    : m_context(context), m_classDatabase(classDatabase) {
  TARN_EXPECTS(context);
  TARN_EXPECTS(classDatabase);
}

// Runs the step unless the member is to be skipped, and says whether it did.
template <typename Step>
bool PersistNodeRead::ifPresent(Step step) const {
  if (!m_versions.isPresent()) {
    return false;
  }
  PersistNodeReadContext& context = *m_context;
  try {
    step(context);
  } catch (...) {
    // Clears the nesting, so that the destructors, which expect no open member, also accept a
    // listing whose exception was caught.
    context.abandon();
    throw;
  }
  return true;
}

void PersistNodeRead::enter(const char* name) const {
  m_entered.push_back(ifPresent([&](auto& context) { context.startNonArrayMember(name); }));
}

void PersistNodeRead::leave() const {
  if (m_entered.empty()) {
    throw Tarn::RuntimeException(NO_OPEN_MEMBER);
  }
  if (m_entered.back()) {
    m_context->endMember();
  }
  m_entered.pop_back();
}

void PersistNodeRead::startStruct(const char*, const char* name) const { enter(name); }

void PersistNodeRead::startArrayMember(const char* name, std::size_t) const {
  m_entered.push_back(ifPresent([&](auto& context) { context.startArrayMember(name); }));
}

void PersistNodeRead::startObjectMember(const char* name, const PersistClass&) const {
  // Presence is the same before and after this call: an entered object begins with gate 0 and so
  // is present, while a skipped one raises the skip depth.
  m_versions.startObject();
  enter(name);
}

void PersistNodeRead::endObjectMember() const {
  m_versions.endObject();
  leave();
}

bool PersistNodeRead::startPointerMember(const char* name, const PersistClass& cls, void*& object) const {
  enter(name);
  bool created = false;
  ifPresent([&](auto&) { created = readPointer(name, cls, object); });
  return created;
}

// Tells the stored forms apart by the children of the pointer's node, not by its flags: no child
// means null, an id refers to an object created earlier, and anything else must hold a new object.
// Returns true only for the last, whose members are still to be listed.
bool PersistNodeRead::readPointer(const char* name, const PersistClass& declared, void*& object) const {
  const PersistNode& pointer = *m_context->currentNode();
  if (pointer.getNumberOfChildren() == 0) {
    object = nullptr;
    return false;
  }
  // A member may itself be called "objectId"; its target then has that name too, but no value.
  if (pointer.has(OBJECT_ID) && pointer.getChild(OBJECT_ID).hasValue()) {
    object = m_context->lookUpObject(pointer.getChild(OBJECT_ID).get<unsigned>(), &declared);
    return false;
  }
  const PersistNode& target = requireChild(pointer, name);
  const PersistClass& stored = requireKnownClass(*m_classDatabase, target.getType());
  // Both class checks come before createNew, so a class that is unknown or does not fit leaves no
  // object behind.
  requireAssignable(stored, declared);
  object = stored.createNew();
  // The id is given before the object's members are read, as in the writer. A member that points
  // back to this object can then find it, and objects nested in it get the later ids.
  m_context->makeObjectId(object, &stored);
  m_versions.setPending(static_cast<std::uint16_t>(target.getVersion()));
  return true;
}

template <typename T>
void PersistNodeRead::readValue(const char* name, T& value) const {
  ifPresent([&](PersistNodeReadContext& context) { value = context.nextMember(name).get<T>(); });
}

void PersistNodeRead::boolMember(const char* name, bool& value) const { readValue(name, value); }
void PersistNodeRead::intMember(const char* name, int& value) const { readValue(name, value); }
void PersistNodeRead::doubleMember(const char* name, double& value) const { readValue(name, value); }
void PersistNodeRead::stringMember(const char* name, std::string& value) const { readValue(name, value); }

void PersistNodeRead::size_tMember(const char* name, std::size_t& value) const {
  ifPresent([&](PersistNodeReadContext& context) {
    const PersistNode& node = context.nextMember(name);
    // The halves are widened to 64 bits before the shift, since shifting a 32-bit value by 32 is
    // undefined. Low 5 and high 1 give 4294967296 + 5 = 4294967301.
    const std::uint64_t low = requireChild(node, LOW_HALF).get<unsigned>();
    const std::uint64_t high = requireChild(node, HIGH_HALF).get<unsigned>();
    value = high << 32 | low;
  });
}

}  // namespace persist
