#pragma once

#include <tarn/nc/persist/Persist.h>
#include <tarn/nc/persist/PersistClassDatabase.h>
#include <tarn/nc/persist/PersistException.h>

#include <memory>

namespace persist {

/// Reads a listing from bytes, as BinaryPersistRead does. Once moved from, using it throws NullPointerException.
class TARN_API BinaryReadFromString : public Persist {
 public:
  /// Keeps the bytes. The database is not owned, and only pointer members need one.
  BinaryReadFromString(std::string bytes, const PersistClassDatabase* db);
  BinaryReadFromString(BinaryReadFromString&& other) noexcept;
  BinaryReadFromString& operator=(BinaryReadFromString&& other) noexcept;
  ~BinaryReadFromString() override;

 private:
  struct Medium;
  explicit BinaryReadFromString(std::unique_ptr<Medium> medium);

  std::unique_ptr<Medium> m_medium;
};

}  // namespace persist
