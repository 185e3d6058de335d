#pragma once

#include <tarn/utils/diagnostics/Exception.h>

#include <cstdint>
#include <string>

namespace persist {

/// Stored data is cut short or does not fit the listing. What was listed before has been read; the reader is spent.
class TARN_API ReadPersistException : public Tarn::RuntimeException {
 public:
  explicit ReadPersistException(const std::string& message) : RuntimeException(message) {}
};

/// Stored data names a class that the class database does not know.
class TARN_API ClassPersistException : public ReadPersistException {
 public:
  explicit ClassPersistException(const std::string& className) : ReadPersistException("Unknown class: " + className) {}
};

/// A listing asks a writer for a member that no reader would read back: one that a class added in a later version,
/// inside an object that keeps no version, such as an object held by value. What was listed before it is in the
/// medium, which is spent.
class TARN_API WritePersistException : public Tarn::RuntimeException {
 public:
  WritePersistException()
      : RuntimeException(
            "A member of a later class version cannot be stored in an object that keeps no version, such "
            "as one held by value.") {}
};

/// A byte stream announces a class name of 64 bytes or more.
class TARN_API NameLengthPersistException : public ReadPersistException {
 public:
  explicit NameLengthPersistException(std::uint16_t length)
      : ReadPersistException("Invalid name length" + std::to_string(length)) {}
};

}  // namespace persist
