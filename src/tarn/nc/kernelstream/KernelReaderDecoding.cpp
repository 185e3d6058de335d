/*
 * Turns the bytes of the stream into records, one per call of `readEntity`. That method reads a
 * code, lets the matching reader take the fields in the order of their arrival, and hands the
 * values to an `on...` handler or straight to the session. A damaged number is answered with
 * false, a text length out of range with an exception. The records carry no length of their own,
 * so a reader has to consume its fields exactly, or the next code would be read from the wrong
 * place. The header has to precede other texts, because it sets `m_ucs4`, by which they are
 * decoded.
 */
#include <tarn/nc/kernelstream/KernelReader.h>
#include <tarn/nc/kernelstream/detail/KernelFormat.h>
#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/utils/diagnostics/Contract.h>
#include <tarn/utils/diagnostics/Exception.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tarn {

using namespace KernelFormat;

namespace {

constexpr std::uint32_t LARGEST_BLOCK = 65536;
constexpr std::size_t PENDING_BYTES_AFTER_CODE = 27;
constexpr std::size_t PAIR_SIZE = 2 * sizeof(std::uint32_t);
constexpr std::uint64_t PROCESSING_TIME_DIVISOR = 100000;
constexpr std::uint64_t BYTES_PER_KIB = 1024;

/// A tool axis or an arc's normal: finite, and not zero, which would point nowhere.
bool isDirection(const Vector3D& v) { return v.isFinite() && v != Vector3D(); }

// The session gets these figures as int. A larger one becomes the greatest int, where a bare cast
// could turn it negative.
int saturate(std::uint64_t value) {
  return static_cast<int>(std::min<std::uint64_t>(value, std::numeric_limits<int>::max()));
}

}  // namespace

std::uint32_t KernelReader::readBytes(std::uint8_t* buffer, std::uint32_t size) {
  TARN_CHECK(size <= LARGEST_BLOCK, "size <= getBufferSize()");
  read(buffer, size);
  return size;
}

void KernelReader::readUCS2(wchar_t* target, std::uint64_t count) {
  // `char16_t` is unsigned, so a unit such as 0xFFFD is widened without a sign.
  std::generate_n(target, count, [&] { return static_cast<wchar_t>(readLE<char16_t>()); });
}

void KernelReader::readUCS4(wchar_t* target, std::uint64_t count) {
  // Damaged data may hold more than a unit: its low 16 bits are kept.
  std::generate_n(target, count, [&] { return static_cast<wchar_t>(readInt() & 0xFFFF); });
}

/// Reads on until there are `count` units.
std::wstring KernelReader::readRestOfText(std::wstring units, std::uint32_t count) {
  // The header passes in the one or two units it has already read. `count` must not be less than
  // that, or the subtraction below would wrap around; `readHeader` sees to it by refusing counts
  // under 2.
  const std::size_t known = units.size();
  units.resize(count);
  if (m_ucs4) {
    readUCS4(units.data() + known, count - known);
  } else {
    readUCS2(units.data() + known, count - known);
  }
  // Joins the surrogate pairs where a wchar_t holds a whole character.
  return Messages::fromUTF16(Messages::toUTF16(units));
}

std::wstring KernelReader::readHeader() {
  const std::uint32_t count = readInt();
  // At least two units are needed, because the test below reads four bytes before the width of a
  // unit is known. The upper limit is checked before any memory is taken for the text.
  if (count < 2 || count > MAXIMUM_TEXT_LENGTH) {
    throw IOException("Invalid header for CAM kernel stream.");
  }
  std::wstring start(2, 0);
  readUCS2(start.data(), start.size());
  // Tells the width of the units from the first letter, `h`. With 4 bytes to a unit it arrives as
  // 68 00 00 00, which reads as `h` and 0; with 2 bytes the second unit is already the next
  // letter. For a count of 10, 9 units of 4 bytes are then left to read, or 8 units of 2 bytes.
  m_ucs4 = start[0] == L'h' && start[1] == 0;
  if (m_ucs4) {
    // The zero was the upper half of the first unit, not a character.
    start.pop_back();
  }
  return readRestOfText(start, count);
}

std::wstring KernelReader::readText() {
  const std::uint32_t count = readInt();
  // A damaged count could otherwise ask for billions of units. A count of 0 is valid and gives an
  // empty text.
  if (count > MAXIMUM_TEXT_LENGTH) {
    throw IOException("Invalid text for CAM kernel stream.");
  }
  return readRestOfText({}, count);
}

template <typename Real>
Vector3D KernelReader::readVector() {
  // The braces matter: they fix the evaluation from left to right, so x, y and z are read in that
  // order. The arguments of an ordinary call have no fixed order.
  return {readLE<Real>(), readLE<Real>(), readLE<Real>()};
}

template <typename Real>
bool KernelReader::readLine() {
  const Vector3D end = readVector<Real>();
  const auto movement = readLE<Movement>();
  // The checks wait until the whole record is read. The movement comes raw from the stream, so it
  // must pass `isMovement` before a handler sees it.
  return NCStream::isMovement(movement) && end.isFinite() && onLinearMove(end, movement);
}

template <typename Real>
bool KernelReader::readLine5D() {
  const Vector3D end = readVector<Real>();
  Vector3D toolAxis = readVector<Real>();
  if constexpr (std::is_same_v<Real, float>) {
    toolAxis.normalize();  // Rounding has changed its length.
  }
  const auto movement = readLE<Movement>();
  return NCStream::isMovement(movement) && end.isFinite() && isDirection(toolAxis) &&
         onLinear5DMove(end, toolAxis, movement);
}

template <typename Real>
bool KernelReader::readArc() {
  const Vector3D center = readVector<Real>();
  const Vector3D end = readVector<Real>();
  const Vector3D normal = readVector<Real>();
  const auto movement = readLE<Movement>();
  return NCStream::isMovement(movement) && center.isFinite() && end.isFinite() && isDirection(normal) &&
         onCircularMove(center, end, normal, movement);
}

template <typename Size>
bool KernelReader::readOutOfMemory() {
  // The first field gets a variable of its own because two reads among the arguments of one call
  // could happen in either order. The readers of modules, toolpath openings and parameters do the
  // same.
  const auto requested = readLE<Size>();
  return onOutOfMemory(requested, readLE<Size>());
}

template <typename Value>
bool KernelReader::readModule() {
  const std::wstring name = readText();
  const auto first = readLE<Value>();
  return onModule(name, first, readLE<Value>());
}

bool KernelReader::sendProgress(double progress) {
  return std::isfinite(progress) && m_session->onProgress({progress});
}

bool KernelReader::readVersion() {
  const std::uint32_t parts[] = {readInt(), readInt(), readInt(), readInt()};
  return onVersion(parts[0], parts[1], parts[2], parts[3]);
}

bool KernelReader::readToolpathOpen() {
  const std::uint32_t first = readInt();
  return onToolpathOpen(first, readInt());
}

bool KernelReader::readParameter() {
  const std::string name = readNarrowText();
  return onParameter(name, readText().c_str());
}

bool KernelReader::readMemoryInformation(bool older) {
  VirtualMemory::MemoryInformation64 information;
  forEachMemoryFigure(information, [&]<typename T>(T& figure, bool wasNarrow) {
    // In the older record, the figures marked `wasNarrow` take 4 bytes and are widened here. The
    // others have their full size in both records.
    figure = older && wasNarrow ? readInt() : readLE<T>();
  });
  return onMemoryInformation(information);
}

bool KernelReader::readProcessInfo() {
  const std::uint64_t processingTime = readInt64();
  const double processorUsage = readDouble();
  const std::uint64_t memoryUsage = readInt64();
  const std::uint64_t peakMemoryUsage = readInt64();
  // All four fields have been read by now, so a refusal does not leave half a record behind. The
  // first refusal keeps the remaining figures from being sent. Memory goes out in KiB: 3 GiB
  // becomes 3145728, and from 2 TiB on the figure stays at the greatest int.
  return std::isfinite(processorUsage) && m_session->onParameter("cpuUsage", processorUsage) &&
         m_session->onParameter("processingTime", saturate(processingTime / PROCESSING_TIME_DIVISOR)) &&
         m_session->onParameter("memoryUsage", saturate(memoryUsage / BYTES_PER_KIB)) &&
         m_session->onParameter("peakMemoryUsage", saturate(peakMemoryUsage / BYTES_PER_KIB));
}

// Nothing limits the number of axes, so both lists grow only as their items arrive.

bool KernelReader::readMachineAxisOrdering() {
  AxisOrdering ordering;
  for (std::uint32_t left = readInt(); left > 0; --left) {
    const std::string name = readNarrowText();
    // The stream holds the name first, but `AxisInfo` takes it second.
    ordering.append(AxisInfo(readNarrowText(), name));
  }
  return onMachineAxisOrdering(ordering);
}

bool KernelReader::readMachineAxisValues() {
  std::vector<AxisValue> values;
  bool finite = true;
  for (std::uint32_t left = readInt(); left > 0; --left) {
    const double value = readDouble();
    // One bad value condemns the list, yet the loop reads on to the end of the record before the
    // answer is given.
    finite = finite && std::isfinite(value);
    values.emplace_back(value);
  }
  return finite && onMachineAxisValues(AxisValues(std::move(values)));
}

void KernelReader::keepUnknownRecord(std::uint32_t code) {
  // Puts the code back into the order in which its bytes arrived, lowest first, so that a stray
  // text stays legible: 0x6F727245 becomes 45 72 72 6F, which is "Erro".
  for (int shift = 0; shift < 32; shift += 8) {
    m_pendingData.push_back(static_cast<std::uint8_t>(code >> shift));
  }
  // Only what is at hand: the kernel may never send more.
  const std::string rest = readBytes(std::min(getBytesAvailable(), PENDING_BYTES_AFTER_CODE));
  m_pendingData.insert(m_pendingData.end(), rest.begin(), rest.end());
}

bool KernelReader::readEntity() {
  const auto code = readLE<Field>();
  // A kind holds only for a parameter that follows at once. If a move comes between them, the
  // parameter is treated as one without a kind.
  if (code != PARAMETER) {
    m_pendingKind = NCStream::KIND_NONE;
  }
  switch (code) {
    case HEADER: return onHeader(readHeader());
    case VERSION: return readVersion();
    // A toolpath still open is closed first. If the session refuses that, `onEnd` is not called.
    case END: return onToolpathClose() && onEnd();

    case OLD_MEMORY_INFORMATION:
    case MEMORY_INFORMATION: return readMemoryInformation(code == OLD_MEMORY_INFORMATION);
    // The old and new codes of a pair differ in the width of their fields. Sizes and module
    // numbers grew from 32 to 64 bits, while progress, lines and arcs went from double to float.
    case OLD_OUT_OF_MEMORY: return readOutOfMemory<std::uint32_t>();
    case OUT_OF_MEMORY: return readOutOfMemory<std::uint64_t>();
    case OLD_MODULE: return readModule<std::uint32_t>();
    case MODULE: return readModule<std::uint64_t>();
    case OLD_PROGRESS: return sendProgress(readDouble());
    case PROGRESS: return sendProgress(readFloat());
    case PROCESS_INFO: return readProcessInfo();
    case TASK_ID: return onTaskId(readText());
    case PARAMETER: return readParameter();

    case UNUSED_TEXT: return onText(readText());
    case INFORMATION_TEXT: return onInformation(readText());
    case DEBUG_TEXT: return onDebug(readText());
    case WARNING_TEXT: return onKernelWarning(readText());
    case ERROR_TEXT: return onKernelError(readText());

    case TOOLPATH_OPEN: return readToolpathOpen();
    case TOOLPATH_CLOSE: return onToolpathClose();
    case TOOLPATH_BREAK: return onToolChange();
    case BEGIN_FRAGMENT: return onBeginFragment();
    case END_FRAGMENT: return onEndFragment();
    case OLD_LINE: return readLine<double>();
    case LINE: return readLine<float>();
    case OLD_LINE_5D: return readLine5D<double>();
    case LINE_5D: return readLine5D<float>();
    case OLD_ARC: return readArc<double>();
    case ARC: return readArc<float>();
    case TOOL_AXIS: {
      const Vector3D axis = readVector<float>();
      // Zero has to be ruled out before normalizing, since it has no direction to keep.
      return isDirection(axis) && onToolAxis(axis.getNormalized());
    }
    case CONTACT_NORMAL: {
      const Vector3D normal = readVector<float>();
      // Only finite numbers are demanded here; unlike a tool axis, a contact normal of zero is not
      // refused.
      return normal.isFinite() && onContactNormal(normal.getNormalized());
    }
    case EXPAND_OPEN: return onExpandOpen();
    case EXPAND_CLOSE: return onExpandClose();
    case TURN_GROUP_BEGIN: return onTurnGroup(readLE<NCStream::TurnGroupType>());
    case TURN_GROUP_END: return onTurnGroupEnd();
    // The joined string is a temporary that lives until `onGroup` returns, so the pointer holds
    // for the call but not beyond it.
    case GROUP_BEGIN: return onGroup((std::string(NCStream::DEFAULT_NAMESPACE) + '/' + readNarrowText()).c_str());
    case GROUP_END: return onGroupEnd();
    case DWELL: {
      const double seconds = readFloat();
      return std::isfinite(seconds) && onDwell(seconds);
    }
    case COMMAND: return onCommand(readInt());
    case MACHINE_AXIS_ORDERING: return readMachineAxisOrdering();
    case MACHINE_AXIS_VALUES: return readMachineAxisValues();

    // These two are passed over and the reading goes on. `ERROR_CODE` has the same size, but its
    // numbers are dropped and the reading stops.
    case UNUSED_PAIR:
    case OTHER_UNUSED_PAIR: skip(PAIR_SIZE); return true;
    case ERROR_CODE: skip(PAIR_SIZE); return false;
    case STOP_READING: return false;
  }
  // Without a length there is no way to skip an unknown record and find the next code, so the
  // reading has to end here.
  keepUnknownRecord(code);
  return false;
}

}  // namespace Tarn
