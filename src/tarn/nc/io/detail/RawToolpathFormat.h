#pragma once

// The raw toolpath and the compact raw toolpath.
//
// Both are a sequence of records from OPEN to CLOSE, without header or version. A record is a code byte and its
// payload, little-endian and packed. A real is an f64 in the raw format and an f32 in the compact one, a vector is
// three reals, and a movement a u32. A text is a u32 count of bytes and those bytes: UTF-16 for a wide text.
//
// The compact format adds records of its own. Its shorter moves take the movement, or that and the height, from the
// move before them, and never from a move before the last OPEN: each OPEN starts a toolpath afresh, and its first move
// states its movement and height, as the writer writes it. A FEED before an OPEN belongs to no move.

#include <tarn/nc/io/detail/BinaryRecords.h>

#include <limits>

namespace Tarn::detail::RawToolpath {

enum Code : std::uint8_t {
  OPEN = 10,
  CLOSE = 11,
  TOOL_CHANGE = 12,
  DWELL = 13,  ///< real
  GROUP = 15,  ///< text
  GROUP_END = 16,
  BREAK = 17,
  LINEAR = 100,               ///< end, movement
  CIRCULAR = 101,             ///< end, centre, normal, movement
  LINEAR_5D = 103,            ///< end, tool axis, movement
  COMMAND = 104,              ///< u32
  FLOAT_PARAMETER = 200,      ///< text, f32
  INTEGER_PARAMETER = 201,    ///< text, i32
  TEXT_PARAMETER = 202,       ///< text, text
  REAL_PARAMETER = 203,       ///< text, real
  WIDE_TEXT_PARAMETER = 204,  ///< text, wide text
  POINT_PARAMETER = 205,      ///< text, vector

  // Only in the compact format.
  TURN_GROUP = 18,  ///< text
  TURN_GROUP_END = 19,
  LINEAR_ZXN = 105,             ///< end, Z axis, X axis, contact normal, movement
  NEXT_LINEAR = 107,            ///< as LINEAR, without the movement
  NEXT_CIRCULAR = 108,          ///< likewise
  NEXT_LINEAR_5D = 109,         ///< likewise
  NEXT_LINEAR_ZXN = 110,        ///< likewise
  LEVEL_LINEAR = 111,           ///< x and y of the end
  LEVEL_CCW_ARC = 112,          ///< x and y of the end, x and y of the centre; about +Z
  LEVEL_CW_ARC = 113,           ///< likewise, about -Z
  TOOL_AXIS = 114,              ///< vector
  CONTACT_NORMAL = 115,         ///< vector
  MARKING = 116,                ///< u8
  FEED = 117,                   ///< real: the feed of the next move, and of that alone
  SPINDLE_SPEED = 118,          ///< real
  MACHINE_AXIS_ORDERING = 150,  ///< u32 count; for each axis text name, text machine part
  MACHINE_AXIS_VALUES = 151,    ///< u32 count; for each axis f64
};

inline constexpr TextEncoding<char> NARROW_TEXT{std::numeric_limits<std::uint32_t>::max()};

struct WideTextEncoding {
  static void write(BufferedOutputStream& output, std::wstring_view text) {
    const std::u16string units = Messages::toUTF16(text);
    U32.write(output, NARROW_TEXT.checked(units.size() * sizeof(char16_t)));
    output.writeUTF16(units);
  }
  /// Drops an odd byte at the end.
  static std::wstring read(BufferedInputStream& input) {
    const std::uint32_t bytes = U32.read(input);
    std::wstring text = input.readUTF16(bytes / sizeof(char16_t));
    input.skip(bytes % sizeof(char16_t));
    return text;
  }
};
inline constexpr WideTextEncoding WIDE_TEXT;

}  // namespace Tarn::detail::RawToolpath
