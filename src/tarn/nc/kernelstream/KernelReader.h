#pragma once

#include <tarn/nc/kernelstream/KernelStream.h>
#include <tarn/utils/io/BufferedInputStream.h>

#include <optional>
#include <vector>

namespace Tarn {

/// Reads the binary output of the CAM kernel, from a file or live from a pipe, and plays it into the host's session.
///
///     KernelReader reader(&session);
///     reader.setInputStream(&pipe);
///     const bool complete = reader.read();
///
/// Each record reaches the session as soon as its last byte has arrived. Neither session nor input is owned.
class TARN_API KernelReader : public BufferedInputStream {
 public:
  using Movement = NCStream::Movement;

  explicit KernelReader(SafePointer<KernelStream> session);

  /// Reads up to the end record, and answers true if it got there after a header. Never throws.
  ///
  /// A failure, of the input or of the session, is put into words for the session's `onError`. There is no such text
  /// when the session answers false, the data breaks off, the kernel sends an error code, or a record, a movement or a
  /// parameter has no place in the stream. NaN or infinity in any number is such damage: in a move, a tool axis, a
  /// contact normal, a dwell, a progress, a machine axis value or the processor usage; and so is a tool axis or an
  /// arc's normal of zero, which points nowhere. A toolpath that is open when the
  /// reading stops is not closed. `totalBytesRead` is brought up to date after each accepted record.
  bool read(std::uint64_t* totalBytesRead = nullptr);
  using BufferedInputStream::read;

  /// Reads and handles one record, and answers whether to go on. Like the primitives below, it lets exceptions pass.
  bool readEntity();

  /// The text of a header record, which decides whether later texts have 2 or 4 bytes to a unit.
  std::wstring readHeader();
  std::wstring readText();
  std::uint32_t readInt() { return readLE<std::uint32_t>(); }
  std::uint64_t readInt64() { return readLE<std::uint64_t>(); }
  float readFloat() { return readLE<float>(); }
  double readDouble() { return readLE<double>(); }
  /// Reads exactly `size` bytes, expected to be at most 65536, and returns that number.
  std::uint32_t readBytes(std::uint8_t* buffer, std::uint32_t size);
  using BufferedInputStream::readBytes;
  /// These read UTF-16 units, one into each element of `target`. Surrogate pairs are not joined. Of a 32-bit unit
  /// beyond 0xFFFF, which only damaged data holds, the low 16 bits are kept.
  void readUCS2(wchar_t* target, std::uint64_t count);
  void readUCS4(wchar_t* target, std::uint64_t count);

  std::uint64_t getTotalBytesRead() const { return getPosition(); }
  /// Whether the end record was read.
  bool hasEndedNormally() const { return m_endedNormally; }
  /// Whether the kernel ran out of memory.
  bool didNormalErrorOccur() const { return m_normalErrorOccurred; }
  /// Whether the kernel sent an error text or a parameter that was refused.
  bool hasError() const { return m_error; }
  /// Whether a toolpath is open. It says nothing of the input.
  bool isOpen() const { return m_toolpathOpen; }
  /// After a record of an unknown code: the four bytes of the code, and up to 27 more that had already arrived. Often
  /// they are a text that the kernel printed to the wrong place.
  const std::vector<std::uint8_t>& getPendingData() const { return m_pendingData; }

  // The handlers of the records. Each answers whether to read on; most pass on the session's answer.

  /// Any text will do.
  bool onHeader(const std::wstring& text);
  /// Refuses every version but 3.1.1.3.
  bool onVersion(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
  bool onEnd();

  /// Opening an open toolpath and closing a closed one do nothing.
  bool onToolpathOpen(std::uint32_t, std::uint32_t);
  bool onToolpathClose();
  bool onToolChange() { return m_session->onToolChange(); }

  /// A move goes without a feed, unless one is waiting for it; each feed serves one move. An adaptive feed comes
  /// before a custom one, and makes the movement MOVEMENT_REDUCED.
  bool onLinearMove(const Vector3D& end, Movement movement);
  bool onLinear5DMove(const Vector3D& end, const Vector3D& toolAxis, Movement movement);
  bool onCircularMove(const Vector3D& center, const Vector3D& end, const Vector3D& normal, Movement movement);

  bool onToolAxis(const Vector3D& direction) { return m_session->onToolAxis(direction); }
  bool onContactNormal(const Vector3D& direction) { return m_session->onContactNormal(direction); }
  bool onDwell(double seconds) { return m_session->onDwell(seconds); }
  bool onCommand(std::uint32_t command) { return m_session->onCommand(command); }
  bool onGroup(const char* uri) { return m_session->onGroup(uri); }
  bool onGroupEnd() { return m_session->onGroupEnd(); }
  bool onExpandOpen() { return m_session->onExpandOpen(); }
  bool onExpandClose() { return m_session->onExpandClose(); }
  bool onTurnGroup(NCStream::TurnGroupType type) { return m_session->onTurnGroup(NCStream::getTurnGroupUri(type)); }
  bool onTurnGroupEnd() { return m_session->onTurnGroupEnd(); }
  bool onMachineAxisOrdering(const AxisOrdering& ordering) { return m_session->onMachineAxisOrdering(ordering); }
  bool onMachineAxisValues(const AxisValues& values) { return m_session->onMachineAxisValues(values); }
  bool onBeginFragment() { return m_session->onBeginFragment(); }
  bool onEndFragment() { return m_session->onEndFragment(); }

  /// Translates a parameter from the kernel's names and texts to the host's names and types.
  ///
  /// "adaptiveFeedrate" and "customFeedrate" are kept for the next move. "kind" tells how to read the parameter right
  /// after it; an unknown name without one goes on as a wide text. A number that does not parse is sent as -1, but a
  /// bad feed, or a value outside the set or range of its name, is an error. Most names need an open toolpath.
  bool onParameter(const std::string& name, const wchar_t* value);

  /// Warns once when at most 64 MiB, or less than 5 %, is left. Figures without a total are ignored.
  bool onMemoryInformation(const VirtualMemory::MemoryInformation64& information);
  /// Tells the user, and answers false.
  bool onOutOfMemory(std::uint64_t requested, std::uint64_t available);
  bool onError(const std::wstring& text);
  bool onWarning(const std::wstring& text);

  /// These are not for the session.
  bool onDebug(const std::wstring& /*text*/) { return true; }
  bool onInformation(const std::wstring& /*text*/) { return true; }
  bool onText(const std::wstring& /*text*/) { return true; }
  bool onModule(const std::wstring& /*name*/, std::uint64_t /*first*/, std::uint64_t /*second*/) { return true; }

 private:
  class Translation;

  bool readRecords(std::uint64_t* totalBytesRead);
  void reportFailure() noexcept;

  std::wstring readRestOfText(std::wstring units, std::uint32_t count);
  std::string readNarrowText() { return Messages::getAsString(readText()); }
  template <typename Real>
  Vector3D readVector();
  template <typename Real>
  bool readLine();
  template <typename Real>
  bool readLine5D();
  template <typename Real>
  bool readArc();
  template <typename Size>
  bool readOutOfMemory();
  template <typename Value>
  bool readModule();
  /// A progress that is not finite is damage.
  bool sendProgress(double progress);
  bool readVersion();
  bool readToolpathOpen();
  bool readParameter();
  bool readMemoryInformation(bool older);
  bool readProcessInfo();
  bool readMachineAxisOrdering();
  bool readMachineAxisValues();
  void keepUnknownRecord(std::uint32_t code);

  /// Calls `send` with the feed that is due, if any, and the movement.
  template <typename Send>
  bool sendMove(Movement movement, Send send);
  bool onTaskId(const std::wstring& id);
  bool onKernelWarning(const std::wstring& text);
  bool onKernelError(const std::wstring& text);

  SafePointer<KernelStream> m_session;
  bool m_headerSeen = false;
  bool m_ucs4 = false;
  bool m_toolpathOpen = false;
  bool m_endedNormally = false;
  bool m_error = false;
  bool m_normalErrorOccurred = false;

  bool m_lowMemoryWarned = false;
  bool m_collisionReported = false;
  bool m_surfaceReported = false;
  std::wstring m_taskId;

  NCStream::ParameterKind m_pendingKind = NCStream::KIND_NONE;
  std::optional<double> m_adaptiveFeed;
  std::optional<double> m_customFeed;
  std::vector<std::uint8_t> m_pendingData;
};

}  // namespace Tarn
