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

/// A byte stream announces a class name of 64 bytes or more.
class TARN_API NameLengthPersistException : public ReadPersistException {
 public:
  explicit NameLengthPersistException(std::uint16_t length)
      : ReadPersistException("Invalid name length" + std::to_string(length)) {}
};

}  // namespace persist
