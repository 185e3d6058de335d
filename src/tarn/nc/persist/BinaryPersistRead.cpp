#include <tarn/nc/persist/BinaryPersistRead.h>
#include <tarn/nc/persist/detail/BinaryFormat.h>
#include <tarn/nc/persist/detail/StoredClass.h>
#include <tarn/utils/io/Architecture.h>

namespace persist {

using namespace detail;

bool BinaryPersistRead::startPointerMember(const char*, const PersistClass& cls, void*& object) const {
  if (!m_versions.isPresent()) {
    return false;
  }
  const auto [id, isClass] = readReference();
  if (isClass) {
    object = createObject(id, cls);
    return true;
  }
  object = id == 0 ? nullptr : m_context->lookUpObject(id, &cls);
  return false;
}

auto BinaryPersistRead::readReference() const -> Reference {
  const std::uint16_t tag = readUshort();
  if (tag == NEW_CLASS_TAG) {
    return {readClassRecord(), true};
  }
  const bool isLarge = tag == LARGE_ID_TAG;
  const std::uint32_t bits = isLarge ? readUint() : tag;
  const std::uint32_t classBit = isLarge ? LARGE_CLASS_BIT : CLASS_BIT;
  return {bits & ~classBit, (bits & classBit) != 0};
}

std::uint32_t BinaryPersistRead::readClassRecord() const {
  const std::uint16_t storedVersion = readUshort();
  const std::uint16_t nameLength = readUshort();
  if (nameLength > LONGEST_CLASS_NAME) {
    throw NameLengthPersistException(nameLength);
  }
  const std::string paddedName = readBytes(nameLength);
  const std::string name = paddedName.substr(0, paddedName.find('\0'));
  return m_context->makeClass(&requireKnownClass(*m_classDatabase, name), storedVersion);
}

void* BinaryPersistRead::createObject(std::uint32_t classId, const PersistClass& declared) const {
  const PersistClass& stored = *m_context->lookUpClassId(classId);
  requireAssignable(stored, declared);
  m_versions.setPending(m_context->lookUpVersion(classId));
  void* object = stored.createNew();
  m_context->makeObjectId(object, &stored);
  return object;
}

void BinaryPersistRead::boolMember(const char*, bool& value) const {
  if (m_versions.isPresent()) {
    value = readByte() != 0;
  }
}

void BinaryPersistRead::intMember(const char*, int& value) const {
  if (m_versions.isPresent()) {
    value = readInt();
  }
}

void BinaryPersistRead::size_tMember(const char*, std::size_t& value) const {
  if (m_versions.isPresent()) {
    value = readUint64();
  }
}

void BinaryPersistRead::doubleMember(const char*, double& value) const {
  if (m_versions.isPresent()) {
    value = readDouble();
  }
}

void BinaryPersistRead::stringMember(const char*, std::string& value) const {
  if (m_versions.isPresent()) {
    value = readString();
  }
}

template <typename T>
T BinaryPersistRead::readNumber() const {
  std::byte bytes[sizeof(T)];
  readChars(reinterpret_cast<char*>(bytes), sizeof bytes);
  return Tarn::Architecture::loadLE<T>(bytes);
}

std::uint8_t BinaryPersistRead::readByte() const { return readNumber<std::uint8_t>(); }
std::int32_t BinaryPersistRead::readInt() const { return readNumber<std::int32_t>(); }
std::uint32_t BinaryPersistRead::readUint() const { return readNumber<std::uint32_t>(); }
std::uint64_t BinaryPersistRead::readUint64() const { return readNumber<std::uint64_t>(); }
std::uint16_t BinaryPersistRead::readUshort() const { return readNumber<std::uint16_t>(); }
double BinaryPersistRead::readDouble() const { return readNumber<double>(); }

std::string BinaryPersistRead::readString() const {
  const std::uint16_t length = readUshort();
  return readBytes(length < LONG_STRING ? length : readUint());
}

// In blocks, because the count comes from the data and may promise far more than there is.
std::string BinaryPersistRead::readBytes(std::size_t count) const {
  constexpr std::size_t BLOCK_SIZE = 4096;
  std::string bytes;
  while (bytes.size() < count) {
    const std::size_t done = bytes.size();
    bytes.resize(std::min(count, done + BLOCK_SIZE));
    readChars(bytes.data() + done, bytes.size() - done);
  }
  return bytes;
}

void BinaryPersistRead::readChars(char* chars, std::size_t count) const {
  try {
    m_stream->read(chars, count);
  } catch (const Tarn::EndOfStreamException&) {
    throw ReadPersistException("Unexpected end of persisted data.");
  }
}

}  // namespace persist
