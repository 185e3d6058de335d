// Each member is a node named after it; directly inside an array, "item1", "item2" and so on.
//
//   member   type text    holds
//   value                 the bool, int, double or string
//   size_t   "size_t"     the unsigned values "LowValue" and "HighValue"
//   struct   "struct"     its members
//   object   class name   its members
//   array    "array"      its elements; flags 1
//   pointer  "pointer"    null: nothing, and flags 1
//                         an object written before: the unsigned value "objectId"
//                         a new object: its node, under the member's name and with the version of its class
//
// Objects behind pointers have the ids 1, 2, 3 in the order in which they are first met.

#include <tarn/nc/persist/PersistClass.h>
#include <tarn/nc/persist/PersistException.h>
#include <tarn/nc/persist/PersistNodeWrite.h>
#include <tarn/nc/persist/detail/NodeFormat.h>

namespace persist {

using namespace detail;
using Tarn::PersistNode;

namespace {

template <typename T>
void setChildValue(PersistNode& parent, std::string_view name, const T& value) {
  PersistNode& child = parent.getChild(name, true);
  child.set(value);
  child.setFlags(VALUE_FLAGS);
}

}  // namespace

PersistNodeWrite::PersistNodeWrite(PersistNodeWriteContext* context) : m_context(context) { TARN_EXPECTS(context); }

void PersistNodeWrite::startStruct(const char*, const char* name) const {
  m_context->startNonArrayMember(STRUCT_TYPE, name);
}

void PersistNodeWrite::startObjectMember(const char* name, const PersistClass& cls) const {
  m_context->startNonArrayMember(cls.name(), name);
  m_versions.startObject();
}

void PersistNodeWrite::endObjectMember() const {
  m_versions.endObject();
  m_context->endMember();
}

void PersistNodeWrite::expectRead() const {
  if (!m_versions.isPresent()) {
    throw WritePersistException();
  }
}

bool PersistNodeWrite::startPointerMember(const char* name, const PersistClass& cls, void*& object) const {
  expectRead();
  m_context->startNonArrayMember(POINTER_TYPE, name);
  PersistNode& pointer = m_context->enclosingNode();
  if (!object) {
    pointer.setFlags(NULL_POINTER_FLAGS);
    return false;
  }
  if (m_context->haveSeen(object)) {
    setChildValue<unsigned>(pointer, OBJECT_ID, m_context->idOf(object));
    return false;
  }
  const PersistClass& trueClass = cls.trueType(object);
  PersistNode& target = pointer.addChild(name);
  target.setType(trueClass.name());
  target.setVersion(static_cast<std::uint32_t>(trueClass.version()));
  m_context->storeNewObject(object);
  m_versions.setPending(static_cast<std::uint16_t>(trueClass.version()));
  return true;
}

template <typename T>
void PersistNodeWrite::writeValue(const char* name, const T& value) const {
  expectRead();
  PersistNode& parent = m_context->enclosingNode();
  setChildValue(parent, m_context->handleName(name), value);
}

void PersistNodeWrite::boolMember(const char* name, bool& value) const { writeValue(name, value); }
void PersistNodeWrite::intMember(const char* name, int& value) const { writeValue(name, value); }
void PersistNodeWrite::doubleMember(const char* name, double& value) const { writeValue(name, value); }
void PersistNodeWrite::stringMember(const char* name, std::string& value) const { writeValue(name, value); }

void PersistNodeWrite::size_tMember(const char* name, std::size_t& value) const {
  expectRead();
  PersistNode& parent = m_context->enclosingNode();
  PersistNode& node = parent.addChild(m_context->handleName(name));
  node.setType(SIZE_TYPE);
  setChildValue(node, LOW_HALF, static_cast<unsigned>(value));
  setChildValue(node, HIGH_HALF, static_cast<unsigned>(value >> 32));
}

}  // namespace persist
