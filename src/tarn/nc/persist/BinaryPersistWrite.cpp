// The byte stream has no header, no names and no markers: only values, little-endian and packed, in listing order.
//
//   bool     u8, any but 0 is true
//   int      i32, also for an enumeration
//   size_t   u64
//   double   f64
//   string   u16 length, bytes; from 65534 bytes on: FFFE (FFFF is read alike), u32 length, bytes
//   pointer  u16 tag
//              0000        null
//              0001..7FFE  the object of that id
//              7FFF        u32 follows: null, an object id, or with bit 31 a class id and then the members
//              8001..FFFE  a new object of the class whose id is in the low 15 bits; its members follow
//              FFFF        a new object of a new class: u16 version, u16 name length, name; its members follow
//
// Classes and objects share the ids 1, 2, 3 in the order of their first appearance; a class comes before its object.

#include <tarn/nc/persist/BinaryPersistWrite.h>
#include <tarn/nc/persist/PersistClass.h>
#include <tarn/nc/persist/PersistException.h>
#include <tarn/nc/persist/detail/BinaryFormat.h>
#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/io/Architecture.h>

#include <utility>

namespace persist {
namespace {

template <typename T>
void writeNumber(Tarn::OutputStream& stream, T value) {
  std::byte bytes[sizeof value];
  Tarn::Architecture::storeLE(bytes, value);
  stream.write(bytes, sizeof bytes);
}

}  // namespace

using namespace detail;

void BinaryPersistWrite::expectRead() const {
  if (!m_versions.isPresent()) {
    throw WritePersistException();
  }
}

bool BinaryPersistWrite::startPointerMember(const char*, const PersistClass& cls, void*& object) const {
  expectRead();
  if (!object) {
    writeUshort(NULL_TAG);
    return false;
  }
  if (m_context->haveSeen(object)) {
    writeReference(object, false);
    return false;
  }
  const PersistClass& trueClass = cls.trueType(object);
  writeClass(trueClass);
  m_context->storeNewObject(object);
  m_versions.setPending(static_cast<std::uint16_t>(trueClass.version()));
  return true;
}

void BinaryPersistWrite::writeClass(const PersistClass& cls) const {
  if (m_context->haveSeen(&cls)) {
    writeReference(&cls, true);
    return;
  }
  m_context->storeNewObject(&cls);
  const auto nameLength = static_cast<std::uint16_t>(std::strlen(cls.name()));
  writeUshort(NEW_CLASS_TAG);
  writeUshort(static_cast<std::uint16_t>(cls.version()));
  writeUshort(nameLength);
  writeChars(cls.name(), nameLength);
}

void BinaryPersistWrite::writeReference(const void* target, bool isClass) const {
  const std::uint32_t id = m_context->idOf(target);
  if (id < LARGE_ID_TAG) {
    writeUshort(static_cast<std::uint16_t>(isClass ? id | CLASS_BIT : id));
  } else {
    writeUshort(LARGE_ID_TAG);
    writeUint(isClass ? id | LARGE_CLASS_BIT : id);
  }
}

void BinaryPersistWrite::boolMember(const char*, bool& value) const {
  expectRead();
  writeByte(value ? 1 : 0);
}

void BinaryPersistWrite::intMember(const char*, int& value) const {
  expectRead();
  writeInt(value);
}

void BinaryPersistWrite::size_tMember(const char*, std::size_t& value) const {
  expectRead();
  writeUint64(value);
}

void BinaryPersistWrite::doubleMember(const char*, double& value) const {
  expectRead();
  writeNumber(*m_stream, value);
}

void BinaryPersistWrite::stringMember(const char*, std::string& value) const {
  expectRead();
  if (value.size() < LONG_STRING) {
    writeUshort(static_cast<std::uint16_t>(value.size()));
  } else if (std::in_range<std::uint32_t>(value.size())) {
    writeUshort(LONG_STRING);
    writeUint(static_cast<std::uint32_t>(value.size()));
  } else {
    throw Tarn::IOException("The string is too long to be stored.");
  }
  writeChars(value.data(), value.size());
}

void BinaryPersistWrite::writeByte(std::uint8_t value) const { writeNumber(*m_stream, value); }
void BinaryPersistWrite::writeChars(const char* chars, std::size_t count) const { m_stream->write(chars, count); }
void BinaryPersistWrite::writeInt(std::int32_t value) const { writeNumber(*m_stream, value); }
void BinaryPersistWrite::writeUint(std::uint32_t value) const { writeNumber(*m_stream, value); }
void BinaryPersistWrite::writeUint64(std::uint64_t value) const { writeNumber(*m_stream, value); }
void BinaryPersistWrite::writeUshort(std::uint16_t value) const { writeNumber(*m_stream, value); }

}  // namespace persist
