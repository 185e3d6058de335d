#include <tarn/nc/persist/BinaryPersistRead.h>
#include <tarn/nc/persist/BinaryReadFromString.h>
#include <tarn/utils/io/MemoryStream.h>

#include <utility>

namespace persist {

// On the heap, so that its pointers to itself survive a move of the front end.
struct BinaryReadFromString::Medium {
  Medium(std::string data, const PersistClassDatabase* db) : bytes(std::move(data)), server(&stream, &context, db) {}

  std::string bytes;
  Tarn::MemoryInputStream stream{bytes.data(), bytes.size()};
  SequentialPersistReadContext context;
  BinaryPersistRead server;
};

BinaryReadFromString::BinaryReadFromString(std::string bytes, const PersistClassDatabase* db)
    : BinaryReadFromString(std::make_unique<Medium>(std::move(bytes), db)) {}

BinaryReadFromString::BinaryReadFromString(std::unique_ptr<Medium> medium)
    : Persist(&medium->server), m_medium(std::move(medium)) {}

BinaryReadFromString::BinaryReadFromString(BinaryReadFromString&& other) noexcept : Persist(nullptr) {
  *this = std::move(other);
}

BinaryReadFromString& BinaryReadFromString::operator=(BinaryReadFromString&& other) noexcept {
  Persist::operator=(std::exchange<Persist>(other, Persist(nullptr)));
  m_medium = std::move(other.m_medium);
  return *this;
}

BinaryReadFromString::~BinaryReadFromString() = default;

}  // namespace persist
