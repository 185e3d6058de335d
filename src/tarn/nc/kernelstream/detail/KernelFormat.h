#pragma once

#include <tarn/nc/stream/NamespaceRoots.h>
#include <tarn/utils/diagnostics/VirtualMemory.h>

#include <array>
#include <cstdint>
#include <string_view>

/// The binary kernel stream: a header record, a version record, any others, and an end record.
///
/// A record is a u32 code and the payload of that code, little-endian, without length or padding. A vector is three
/// f32, or three f64 in the older records; a movement is a u32. A text is a u32 count of UTF-16 units, then the units:
/// 2 bytes each or, in the 32-bit form, widened to 4. The first four bytes of the header's text tell the form.
///
/// The OLD and UNUSED records are no longer written, but still read.
namespace Tarn::KernelFormat {

enum Field : std::uint32_t {
  HEADER = 0,   ///< text URI
  VERSION = 1,  ///< 4 u32
  END = 2,
  OLD_MEMORY_INFORMATION = 3,  ///< see forEachMemoryFigure
  MEMORY_INFORMATION = 4,      ///< see forEachMemoryFigure
  UNUSED_TEXT = 5,             ///< text
  OLD_MODULE = 6,              ///< text, 2 u32
  MODULE = 7,                  ///< text name, 2 u64
  ERROR_CODE = 8,              ///< u32 code, u32 0
  UNUSED_PAIR = 9,             ///< 2 u32
  PARAMETER = 10,              ///< text name, text value
  OTHER_UNUSED_PAIR = 11,      ///< 2 u32
  TASK_ID = 12,                ///< text
  TOOLPATH_OPEN = 13,          ///< u32 0, u32 0
  TOOLPATH_CLOSE = 14,
  TOOLPATH_BREAK = 15,
  BEGIN_FRAGMENT = 16,
  END_FRAGMENT = 17,
  OLD_LINE = 18,           ///< as LINE
  OLD_LINE_5D = 19,        ///< as LINE_5D
  OLD_ARC = 20,            ///< as ARC
  OLD_OUT_OF_MEMORY = 21,  ///< u32 requested, u32 available
  OUT_OF_MEMORY = 22,      ///< u64 requested, u64 available
  INFORMATION_TEXT = 23,   ///< text
  WARNING_TEXT = 24,       ///< text
  ERROR_TEXT = 25,         ///< text
  DEBUG_TEXT = 26,         ///< text
  OLD_PROGRESS = 27,       ///< f64
  PROCESS_INFO = 28,       ///< u64 time, f64 processor usage, u64 memory usage, u64 peak memory usage
  LINE = 29,               ///< end, movement
  LINE_5D = 30,            ///< end, tool axis, movement
  ARC = 31,                ///< centre, end, normal, movement
  PROGRESS = 32,           ///< f32
  EXPAND_OPEN = 33,
  EXPAND_CLOSE = 34,
  TURN_GROUP_BEGIN = 35,  ///< u32 type
  TURN_GROUP_END = 36,
  TOOL_AXIS = 37,       ///< vector
  CONTACT_NORMAL = 38,  ///< vector
  GROUP_BEGIN = 39,     ///< text name
  GROUP_END = 40,
  DWELL = 41,                  ///< f32 seconds
  COMMAND = 42,                ///< u32
  MACHINE_AXIS_ORDERING = 43,  ///< u32 count; for each axis text name, text machine part
  MACHINE_AXIS_VALUES = 44,    ///< u32 count; for each axis f64
  STOP_READING = 0xFFFFFFFF,
};

inline constexpr std::string_view URI = TARN_ALTERNATE_ROOT "camkernel/stream";
inline constexpr std::array<std::uint32_t, 4> CURRENT_VERSION = {3, 1, 1, 3};
/// The most UTF-16 units that a text may hold, for the writer and the reader alike: the reader refuses a longer text,
/// and the writer throws for it.
inline constexpr std::uint32_t MAXIMUM_TEXT_LENGTH = 0x100000;

/// Visits the figures that a memory record carries, in its order. Each is stored as wide as its member, but the older
/// record has a u32 wherever `wasNarrow` is true.
template <typename Information, typename Visit>
void forEachMemoryFigure(Information& memory, Visit visit) {
  const auto visitAll = [&](bool wasNarrow, auto&... figures) { (visit(figures, wasNarrow), ...); };
  visitAll(true, memory.figure1, memory.figure2, memory.figure3, memory.figure4);
  visitAll(false, memory.figure5, memory.totalVirtualMemory);
  visitAll(true, memory.figure8, memory.figure9, memory.availableVirtualMemory, memory.figure11, memory.figure14,
           memory.figure15);
}

}  // namespace Tarn::KernelFormat
