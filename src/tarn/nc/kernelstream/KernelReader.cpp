/*
 * Filters what the kernel's stream reports and hands it to the session. `read` loops over
 * `readEntity` until the end record comes, a handler answers false or an exception arrives, and
 * gives true only for a stream with both a header and an end. The handlers keep state between
 * records, such as whether a toolpath is open and which feed the coming move gets.
 */
#include <tarn/nc/kernelstream/KernelReader.h>
#include <tarn/nc/kernelstream/detail/KernelFormat.h>
#include <tarn/utils/diagnostics/Contract.h>
#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/text/LocaleRegistry.h>
#include <tarn/utils/text/Variant.h>

#include <utility>

namespace Tarn {
namespace {

std::wstring localize(std::wstring_view english, std::initializer_list<Variant> arguments = {}) {
  return Variant::getSubstitution(LocaleRegistry::localize(english).getText(), arguments);
}

/// The exception that is being handled, in words for the user.
std::wstring describeFailure() {
  try {
    // Throws the current exception again to sort it by type. Outside a catch block this would end
    // the process, so `reportFailure` must be called from one.
    throw;
  } catch (const Exception& failure) {
    const std::wstring message = failure.getMessage();
    return message.empty() ? localize(L"Internal error (%1).", {failure.getTypeName()})
                           : localize(L"Internal error (%1 / %2).", {failure.getTypeName(), message});
  } catch (...) {
    return localize(L"Internal error.");
  }
}

bool isLow(const VirtualMemory::MemoryInformation64& memory) {
  constexpr std::uint64_t LOW_BYTES = 64 << 20;
  constexpr double LOW_PERCENTAGE = 5;
  const double share =
      static_cast<double>(memory.availableVirtualMemory) / static_cast<double>(memory.totalVirtualMemory);
  // Either limit is enough. Of 1 GiB, 5 % is about 51 MiB, so the 64 MiB decide; of 4 GiB it is
  // about 205 MiB, so the share does. The total must not be zero, which `onMemoryInformation` sees
  // to.
  return memory.availableVirtualMemory <= LOW_BYTES || share * 100 < LOW_PERCENTAGE;
}

}  // namespace

KernelReader::KernelReader(SafePointer<KernelStream> session) : m_session(session) {
  TARN_CHECK(m_session, "m_session.isValid()");
}

bool KernelReader::read(std::uint64_t* totalBytesRead) {
  TARN_CHECK(m_session, "Restricted flow");
  try {
    return m_session && readRecords(totalBytesRead);
  } catch (const EndOfStreamException&) {
    // The kernel was stopped or has crashed, and the host knows better which.
  } catch (...) {
    reportFailure();
  }
  return false;
}

bool KernelReader::readRecords(std::uint64_t* totalBytesRead) {
  while (!m_endedNormally) {
    if (!readEntity()) {
      return false;
    }
    // Set after each record, so the caller keeps the count even if a later one throws. A record
    // that stops the reading is not counted.
    if (totalBytesRead) {
      *totalBytesRead = getTotalBytesRead();
    }
  }
  return m_headerSeen;
}

void KernelReader::reportFailure() noexcept {
  try {
    m_session->onError(describeFailure());
  } catch (...) {
    // There is nobody left to tell.
  }
}

bool KernelReader::onHeader(const std::wstring&) {
  m_headerSeen = true;
  return true;
}

bool KernelReader::onVersion(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  if (std::array{a, b, c, d} != KernelFormat::CURRENT_VERSION) {
    m_session->onError(localize(L"Unsupported kernel version."));
    return false;
  }
  return true;
}

bool KernelReader::onEnd() {
  m_endedNormally = true;
  return true;
}

bool KernelReader::onToolpathOpen(std::uint32_t, std::uint32_t) {
  // Opening an open toolpath again is ignored, so the session does not get a second `onOpen`
  // before the toolpath is closed.
  if (std::exchange(m_toolpathOpen, true)) {
    return true;
  }
  // A feed left from before must not apply to the first move of this toolpath.
  m_adaptiveFeed.reset();
  return m_session->onOpen();
}

bool KernelReader::onToolpathClose() { return !std::exchange(m_toolpathOpen, false) || m_session->onClose(); }

template <typename Send>
bool KernelReader::sendMove(Movement movement, Send send) {
  // A feed serves one move and is cleared before it is sent. The adaptive one goes first and
  // replaces the movement. With adaptive 200 and custom 500 set, the next move gets 200 as
  // MOVEMENT_REDUCED, the one after it 500 with its own movement, and the third no feed.
  if (m_adaptiveFeed) {
    return send(*std::exchange(m_adaptiveFeed, std::nullopt), NCStream::MOVEMENT_REDUCED);
  }
  return m_customFeed ? send(*std::exchange(m_customFeed, std::nullopt), movement) : send(movement);
}

bool KernelReader::onLinearMove(const Vector3D& end, Movement movement) {
  return sendMove(movement, [&](auto... rest) { return m_session->onLinearMove(end, rest...); });
}

bool KernelReader::onLinear5DMove(const Vector3D& end, const Vector3D& toolAxis, Movement movement) {
  return sendMove(movement, [&](auto... rest) { return m_session->onLinear5DMove(end, toolAxis, rest...); });
}

bool KernelReader::onCircularMove(const Vector3D& center, const Vector3D& end, const Vector3D& normal,
                                  Movement movement) {
  return sendMove(movement, [&](auto... rest) { return m_session->onCircularMove(center, end, normal, rest...); });
}

bool KernelReader::onTaskId(const std::wstring& id) {
  return std::exchange(m_taskId, id) == id || m_session->onTaskId(id);
}

bool KernelReader::onMemoryInformation(const VirtualMemory::MemoryInformation64& information) {
  // Without a total there is nothing to judge, and `isLow` would divide by zero.
  if (information.totalVirtualMemory == 0) {
    return true;
  }
  m_session->onMemoryInformation(information);  // Its answer stops nothing: the figures only inform.
  // The flag is set only once `isLow` holds, so the session is warned once for each reader,
  // however often memory runs low.
  if (isLow(information) && !std::exchange(m_lowMemoryWarned, true)) {
    m_session->onWarning(localize(L"low on virtual memory"));
  }
  return true;
}

bool KernelReader::onOutOfMemory(std::uint64_t requested, std::uint64_t available) {
  m_normalErrorOccurred = true;
  m_session->onError(localize(L"Failed to allocate %1 bytes of memory.", {requested}));
  m_session->onErrorDetail(localize(L"The maximum continuous memory available is %1 bytes.", {available}), 0);
  // Ends the reading, unlike `onError`, after which the stream can still end normally.
  return false;
}

bool KernelReader::onError(const std::wstring& text) {
  m_error = true;
  m_session->onError(text);
  return true;
}

bool KernelReader::onWarning(const std::wstring& text) {
  m_session->onWarning(text);
  return true;
}

// The kernel speaks only English. The texts that users meet most have a wording of the host's, which is translated.

bool KernelReader::onKernelWarning(const std::wstring& text) {
  if (text == L"No flat areas found") {
    return onWarning(localize(L"No flat areas found."));
  }
  if (text == L"Open curves were selected. These will be ignored.") {
    return onWarning(localize(L"Open contours have been detected. Try lowering the chaining tolerance."));
  }
  return onWarning(text);
}

bool KernelReader::onKernelError(const std::wstring& text) {
  // These two serve as their own keys for translation; any other text is passed on as the kernel
  // wrote it.
  const bool known =
      text == L"No machining boundaries have been specified." || text == L"No input contours have been specified.";
  return onError(known ? localize(text) : text);
}

}  // namespace Tarn
