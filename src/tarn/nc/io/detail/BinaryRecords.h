#pragma once

// What the binary NC formats are built from.
//
// A file is a header and then records up to the end of the data, with no count and no end mark:
//
//     header    string: the format's URI; u32: 1; three bytes: major, minor and patch version
//     record    u32: its code; the payload that the code calls for
//
// Everything is little-endian and packed. A record does not state its length, so an unknown one cannot be skipped.

#include <tarn/nc/stream/NCStream.h>
#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/io/BufferedInputStream.h>
#include <tarn/utils/io/BufferedOutputStream.h>
#include <tarn/utils/math/Matrix3x3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace Tarn::detail {

/// Whether a 32-bit float holds `value` as a finite number near it. A finite value beyond its range would become
/// infinity. False for NaN and infinity, which a reader takes for damage.
inline bool fitsSingle(double value) { return std::abs(value) <= std::numeric_limits<float>::max(); }

// An encoding says how one field lies in a file. It has `write(output, value)` and `read(input)`, and may have
// `holds(value)`, false for a value that it cannot write as itself or that a reader would refuse. Every encoding of a
// real number refuses NaN and infinity, which a reader takes for damage, unless the field says otherwise.

template <typename Stored>
struct NumberEncoding {
  static void write(BufferedOutputStream& output, auto value) { output.writeLE(static_cast<Stored>(value)); }
  static Stored read(BufferedInputStream& input) { return input.readLE<Stored>(); }
  static bool holds(auto value) {
    if constexpr (std::is_same_v<Stored, float>) {
      return fitsSingle(static_cast<double>(value));
    } else if constexpr (std::is_floating_point_v<Stored>) {
      return std::isfinite(static_cast<double>(value));
    } else {
      return true;
    }
  }
};
/// Also for enumerations, and for a bool: it is written as 0 or 1, and anything but 0 reads as true.
inline constexpr NumberEncoding<std::uint32_t> U32;
inline constexpr NumberEncoding<std::int32_t> I32;
inline constexpr NumberEncoding<float> F32;
inline constexpr NumberEncoding<double> F64;

/// x, y and z.
template <typename Stored>
struct TripleEncoding {
  static void write(BufferedOutputStream& output, const auto& v) {
    output.writeLE(static_cast<Stored>(v.x), static_cast<Stored>(v.y), static_cast<Stored>(v.z));
  }
  static Vector3D read(BufferedInputStream& input) {
    return {input.readLE<Stored>(), input.readLE<Stored>(), input.readLE<Stored>()};
  }
  static bool holds(const auto& v) {
    return NumberEncoding<Stored>::holds(v.x) && NumberEncoding<Stored>::holds(v.y) &&
           NumberEncoding<Stored>::holds(v.z);
  }
};
inline constexpr TripleEncoding<float> VECTOR;
inline constexpr TripleEncoding<double> EXACT_VECTOR;

/// A u32 count, then that many bytes or UTF-16 units. Both ways, a text beyond the limit throws IOException.
template <typename Char>
struct TextEncoding {
  std::uint32_t limit;

  void write(BufferedOutputStream& output, const Char* text) const { write(output, Messages::orEmpty(text)); }

  void write(BufferedOutputStream& output, std::basic_string_view<Char> text) const {
    if constexpr (std::is_same_v<Char, char>) {
      U32.write(output, checked(text.size()));
      output.write(text);
    } else {
      const std::u16string units = Messages::toUTF16(text);
      U32.write(output, checked(units.size()));
      output.writeUTF16(units);
    }
  }

  std::basic_string<Char> read(BufferedInputStream& input) const {
    const std::size_t length = checked(U32.read(input));
    if constexpr (std::is_same_v<Char, char>) {
      return input.readBytes(length);
    } else {
      return input.readUTF16(length);
    }
  }

  std::size_t checked(std::size_t length) const {
    if (length > limit) {
      throw IOException("String too long.");
    }
    return length;
  }
};

bool holds(const auto& encoding, const auto& value) {
  if constexpr (requires { encoding.holds(value); }) {
    return encoding.holds(value);
  } else {
    return true;
  }
}

/// Takes pairs of an encoding and a value. Whether each encoding holds its value.
bool fieldsFit(const auto& encoding, const auto& value, const auto&... rest) {
  if constexpr (sizeof...(rest) > 0) {
    return holds(encoding, value) && fieldsFit(rest...);
  } else {
    return holds(encoding, value);
  }
}

/// Whether each of a list of machine axis values is finite, as the readers take only such.
bool axisValuesFit(const auto& values) {
  for (int i = 0; i < values.size(); ++i) {
    if (!F64.holds(values[i].value())) {
      return false;
    }
  }
  return true;
}

/// Takes pairs of an encoding and a value.
void writeFields(BufferedOutputStream& output, const auto& encoding, const auto& value, const auto&... rest) {
  encoding.write(output, value);
  if constexpr (sizeof...(rest) > 0) {
    writeFields(output, rest...);
  }
}

/// Answers true, as every event does that a writer handles, but false, writing nothing, where a field cannot hold its
/// value.
bool writeRecord(BufferedOutputStream& output, std::uint32_t code, const auto&... fields) {
  if constexpr (sizeof...(fields) > 0) {
    if (!fieldsFit(fields...)) {
      return false;
    }
  }
  writeFields(output, U32, code, fields...);
  return true;
}

// A layout is a function that names the fields of a record in their order: `field(encoding, variable)`, or
// `field(encoding, object, getter, setter)`. Given a FieldWriter it writes them, given a FieldReader it reads them, and
// given a FieldChecker it finds out whether the encodings hold them.

/// Whether every number of a value read from a file is finite. Texts and integers are.
template <typename T>
bool isFiniteValue(const T& value) {
  if constexpr (std::is_floating_point_v<T>) {
    return std::isfinite(value);
  } else if constexpr (std::is_same_v<T, Vector3D>) {
    // x - x is 0 for a finite x and NaN for any other, so one comparison, without a branch for each number, tells.
    return (value.x - value.x) + (value.y - value.y) + (value.z - value.z) == 0;
  } else if constexpr (std::is_same_v<T, Matrix3x3>) {
    return value[0].isFinite() && value[1].isFinite() && value[2].isFinite();
  } else if constexpr (requires { value.getRadians(); }) {
    return std::isfinite(value.getRadians());
  } else if constexpr (requires { value.begin()->getDiameter(); }) {
    return std::ranges::all_of(
        value, [](const auto& item) { return std::isfinite(item.getOffset()) && std::isfinite(item.getDiameter()); });
  } else {
    return true;
  }
}

[[noreturn]] void throwNotFinite();

/// Throws IOException for a value that is not finite: NaN or infinity in a field where a number belongs is damage.
template <typename T>
T requireFinite(T value) {
  if (!isFiniteValue(value)) [[unlikely]] {
    throwNotFinite();
  }
  return value;
}

/// For a field that the reader checks itself, where a value that is no number has a meaning. What the writer takes is
/// up to the encoding inside.
template <typename Encoding>
struct AnyNumber {
  Encoding encoding;

  void write(BufferedOutputStream& output, const auto& value) const { encoding.write(output, value); }
  auto read(BufferedInputStream& input) const { return encoding.read(input); }
  bool holds(const auto& value) const { return detail::holds(encoding, value); }
};

template <typename>
inline constexpr bool IS_ANY_NUMBER = false;
template <typename Encoding>
inline constexpr bool IS_ANY_NUMBER<AnyNumber<Encoding>> = true;

struct FieldChecker {
  bool& fits;

  void operator()(const auto& encoding, const auto& value) const { fits = fits && holds(encoding, value); }
  void operator()(const auto& encoding, const auto& object, auto get, auto) const {
    fits = fits && holds(encoding, std::invoke(get, object));
  }
  void unused(std::size_t, std::uint32_t = 0) const {}
};

/// Whether `list(field)` names only fields that their encodings hold.
bool layoutFits(auto list) {
  bool fits = true;
  list(FieldChecker{fits});
  return fits;
}

struct FieldWriter {
  BufferedOutputStream& output;

  void operator()(const auto& encoding, const auto& value) const { encoding.write(output, value); }
  void operator()(const auto& encoding, const auto& object, auto get, auto) const {
    encoding.write(output, std::invoke(get, object));
  }
  /// Words that are written as `value` and never looked at.
  void unused(std::size_t bytes, std::uint32_t value = 0) const {
    for (std::size_t done = 0; done < bytes; done += sizeof value) {
      output.writeLE(value);
    }
  }
};

/// Throws IOException for a number that is not finite, except in a field marked AnyNumber.
struct FieldReader {
  BufferedInputStream& input;

  template <typename T>
  void operator()(const auto& encoding, T& value) const {
    value = static_cast<T>(checked(encoding, encoding.read(input)));
  }
  void operator()(const auto& encoding, auto& object, auto get, auto set) const {
    using Value = std::remove_cvref_t<decltype(std::invoke(get, object))>;
    std::invoke(set, object, static_cast<Value>(checked(encoding, encoding.read(input))));
  }
  template <typename Encoding, typename T>
  static T checked(const Encoding&, T value) {
    if constexpr (IS_ANY_NUMBER<Encoding>) {
      return value;
    } else {
      return requireFinite(std::move(value));
    }
  }
  void unused(std::size_t bytes, std::uint32_t = 0) const { input.skip(bytes); }
};

struct FormatVersion {
  std::uint8_t major;
  std::uint8_t minor;
  std::uint8_t patch;
};

/// What follows the URI in a header. Reads as nothing when its leading word is wrong.
struct VersionEncoding {
  static constexpr std::uint32_t MARK = 1;

  static void write(BufferedOutputStream& output, FormatVersion version) {
    output.writeLE(MARK, version.major, version.minor, version.patch);
  }
  static std::optional<FormatVersion> read(BufferedInputStream& input) {
    if (U32.read(input) != MARK) {
      return std::nullopt;
    }
    return FormatVersion{input.readLE<std::uint8_t>(), input.readLE<std::uint8_t>(), input.readLE<std::uint8_t>()};
  }
};
inline constexpr VersionEncoding HEADER_VERSION;

/// The formats have no end mark, so data that ends between a section's start and its end has been cut: throws
/// IOException for it.
inline void throwIfInSection(bool inSection) {
  if (inSection) {
    throw IOException("Data ends inside a section.");
  }
}

/// Sends a program whose header has been read. `sendRecords` answers true when the data ended between two records.
/// Its false ends the import on the spot; when it throws, as it does for a record cut short, the target is closed.
bool importProgram(NCStream& target, auto sendRecords) {
  if (!target.onOpen()) {
    return false;
  }
  try {
    if (!sendRecords()) {
      return false;
    }
  } catch (...) {
    target.onClose();
    return false;
  }
  return target.onClose();
}

}  // namespace Tarn::detail
