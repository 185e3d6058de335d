#pragma once

#include <tarn/Export.h>

#include <atomic>

namespace Tarn {

/// Something that can be asked to stop early.
class TARN_API Abortable {
 public:
  virtual bool isAbortable() const { return true; }
  virtual bool isAborted() const = 0;
  virtual void abort() = 0;
  virtual ~Abortable() = default;
};

/// An abort flag that any thread may raise and read. Once raised it stays raised.
class TARN_API AbortableImpl : public Abortable {
 public:
  AbortableImpl() = default;
  AbortableImpl(const AbortableImpl& other) : m_aborted(other.m_aborted.load()) {}
  AbortableImpl& operator=(const AbortableImpl& other) {
    m_aborted = other.m_aborted.load();
    return *this;
  }

  bool isAborted() const override { return m_aborted; }
  void abort() override { m_aborted = true; }

 private:
  std::atomic<bool> m_aborted = false;
};

}  // namespace Tarn
