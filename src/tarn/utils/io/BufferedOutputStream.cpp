#include <tarn/utils/io/BufferedOutputStream.h>

#include <utility>

namespace Tarn {

BufferedOutputStream::BufferedOutputStream(SafePointer<OutputStream> target)
    : m_target(target), m_buffer(BUFFER_SIZE) {}

BufferedOutputStream::BufferedOutputStream(const BufferedOutputStream& other) : BufferedOutputStream(other.m_target) {
  other.drain();
}

BufferedOutputStream& BufferedOutputStream::operator=(const BufferedOutputStream& other) {
  setOutputStream(other.m_target);
  other.drain();
  return *this;
}

void BufferedOutputStream::setOutputStream(SafePointer<OutputStream> target) {
  if (m_target) {
    drain();
  }
  m_target = target;
}

void BufferedOutputStream::write(const void* data, std::size_t size) {
  if (size > BUFFER_SIZE - m_pending) {
    drain();
  }
  if (size > BUFFER_SIZE) {
    m_target->write(data, size);
  } else if (size > 0) {
    std::memcpy(m_buffer.data() + m_pending, data, size);
    m_pending += size;
  }
}

void BufferedOutputStream::writeUTF16(std::u16string_view units) {
  for (const char16_t unit : units) {
    writeLE(unit);
  }
}

void BufferedOutputStream::flush() {
  drain();
  m_target->flush();
}

void BufferedOutputStream::close() {
  flush();
  m_target->close();
}

void BufferedOutputStream::seek(std::uint64_t position) {
  drain();
  m_target->seek(position);
}

void BufferedOutputStream::drain() const {
  if (m_pending > 0) {
    // Emptied first: a target that throws may have taken some of the bytes, and must not get them again.
    OutputStream& target = *m_target;
    target.write(m_buffer.data(), std::exchange(m_pending, 0));
  }
}

}  // namespace Tarn
