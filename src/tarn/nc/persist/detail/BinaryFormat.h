#pragma once

#include <cstddef>
#include <cstdint>

/// The codes that the writer and the reader of the byte stream share. BinaryPersistWrite.cpp describes the format.
namespace persist::detail {

inline constexpr std::uint16_t NULL_TAG = 0x0000;
inline constexpr std::uint16_t LARGE_ID_TAG = 0x7FFF;
inline constexpr std::uint16_t NEW_CLASS_TAG = 0xFFFF;

/// Marks an id as that of the class of a new object, in a tag and in the large id after LARGE_ID_TAG.
inline constexpr std::uint16_t CLASS_BIT = 0x8000;
inline constexpr std::uint32_t LARGE_CLASS_BIT = 0x80000000;

/// A 16-bit string length of this or more announces a 32-bit one.
inline constexpr std::uint16_t LONG_STRING = 0xFFFE;

inline constexpr std::uint16_t LONGEST_CLASS_NAME = 63;

static_assert(sizeof(int) == 4 && sizeof(std::size_t) == 8, "Members are stored at these widths.");

}  // namespace persist::detail
