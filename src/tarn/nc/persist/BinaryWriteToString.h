#pragma once

#include <tarn/nc/persist/Persist.h>

#include <memory>

namespace persist {

/// Collects a listing as the bytes of BinaryPersistWrite. Once moved from, using it throws NullPointerException.
class TARN_API BinaryWriteToString : public Persist {
 public:
  BinaryWriteToString();
  BinaryWriteToString(BinaryWriteToString&& other) noexcept;
  BinaryWriteToString& operator=(BinaryWriteToString&& other) noexcept;
  ~BinaryWriteToString() override;

  /// All bytes written so far.
  std::string str() const;

 private:
  struct Medium;
  explicit BinaryWriteToString(std::unique_ptr<Medium> medium);

  std::unique_ptr<Medium> m_medium;
};

}  // namespace persist
