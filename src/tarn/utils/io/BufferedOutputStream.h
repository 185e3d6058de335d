#pragma once

#include <tarn/utils/SafePointer.h>
#include <tarn/utils/io/Architecture.h>
#include <tarn/utils/io/OutputStream.h>

#include <string_view>
#include <vector>

namespace Tarn {

/// Gathers small fields into large writes to a target that it does not own.
///
/// The destructor does not flush, since it could not report a failure. Copying or moving a stream first hands its
/// pending bytes to the target, so none is lost or written twice. What the target throws reaches the caller.
class TARN_API BufferedOutputStream : public OutputStream {
 public:
  explicit BufferedOutputStream(SafePointer<OutputStream> target = {});
  BufferedOutputStream(const BufferedOutputStream& other);
  BufferedOutputStream& operator=(const BufferedOutputStream& other);

  SafePointer<OutputStream> getOutputStream() const { return m_target; }
  /// Pending bytes go to the target that they were written for.
  void setOutputStream(SafePointer<OutputStream> target);

  void write(const void* data, std::size_t size) final;
  void write(std::string_view bytes) { write(bytes.data(), bytes.size()); }

  /// Writes numbers little-endian and packed, each as wide as its type.
  template <Architecture::Scalar... T>
  void writeLE(T... values) {
    constexpr std::size_t SIZE = (sizeof(T) + ...);
    if (BUFFER_SIZE - m_pending < SIZE) [[unlikely]] {
      drain();
    }
    std::byte* next = m_buffer.data() + m_pending;
    m_pending += SIZE;
    ((Architecture::storeLE(next, values), next += sizeof(T)), ...);
  }

  /// Writes the units alone, without a count.
  void writeUTF16(std::u16string_view units);

  /// Hands the pending bytes to the target and flushes it.
  void flush() override;
  /// Flushes and closes the target.
  void close() override;
  bool isOpen() const override { return m_target && m_target->isOpen(); }
  bool isSeekable() const override { return m_target && m_target->isSeekable(); }
  void seek(std::uint64_t position) override;

 private:
  static constexpr std::size_t BUFFER_SIZE = 32768;

  void drain() const;

  SafePointer<OutputStream> m_target;
  std::vector<std::byte> m_buffer;
  mutable std::size_t m_pending = 0;
};

}  // namespace Tarn
