#include <tarn/nc/persist/BinaryPersistWrite.h>
#include <tarn/nc/persist/BinaryWriteToString.h>
#include <tarn/utils/io/MemoryStream.h>

#include <utility>

namespace persist {

// On the heap, so that its pointers to itself survive a move of the front end.
struct BinaryWriteToString::Medium {
  Tarn::MemoryOutputStream stream;
  SequentialPersistWriteContext context;
  BinaryPersistWrite server{&stream, &context};
};

BinaryWriteToString::BinaryWriteToString() : BinaryWriteToString(std::make_unique<Medium>()) {}

BinaryWriteToString::BinaryWriteToString(std::unique_ptr<Medium> medium)
    : Persist(&medium->server), m_medium(std::move(medium)) {}

BinaryWriteToString::BinaryWriteToString(BinaryWriteToString&& other) noexcept : Persist(nullptr) {
  *this = std::move(other);
}

BinaryWriteToString& BinaryWriteToString::operator=(BinaryWriteToString&& other) noexcept {
  Persist::operator=(std::exchange<Persist>(other, Persist(nullptr)));
  m_medium = std::move(other.m_medium);
  return *this;
}

BinaryWriteToString::~BinaryWriteToString() = default;

std::string BinaryWriteToString::str() const { return Tarn::SafePointer(m_medium.get())->stream.getBytes(); }

}  // namespace persist
