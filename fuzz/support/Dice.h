/*
 * Consumes a borrowed span of bytes from front to back. Larger draws are built from smaller ones,
 * down to byte(), and all move one shared position, so the same bytes and the same order of calls
 * give the same values. Once the span is spent, draws still succeed: flags are false, choices take
 * the first entry and numbers are 0.
 */
#pragma once

#include <tarn/utils/math/Matrix4x4.h>

#include <cstdint>
#include <cstring>
#include <span>

namespace Tarn::Fuzz {

/// Turns a fuzzer's bytes into values: mostly ordinary ones, so that geometry meets, and now and then any at all.
class Dice {
 public:
  explicit Dice(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  bool isSpent() const { return m_next >= m_bytes.size(); }

  /// 0 once the bytes are spent.
  std::uint8_t byte() { return isSpent() ? 0 : m_bytes[m_next++]; }
  bool flag() { return byte() & 1; }
  // The count must not be 0, and no result exceeds 255, since one byte decides.
  unsigned below(std::size_t count) { return static_cast<unsigned>(byte() % count); }

  template <typename T, std::size_t N>
  const T& oneOf(const T (&choices)[N]) {
    return choices[below(N)];
  }

  template <typename T>
  T bits() {
    std::uint8_t raw[sizeof(T)];
    for (std::uint8_t& b : raw) {
      b = byte();
    }
    T value;
    std::memcpy(&value, raw, sizeof value);
    return value;
  }

  /// A code below `count`, or now and then far beyond it.
  template <typename Enum = unsigned>
  Enum code(unsigned count) {
    const unsigned first = byte();
    return static_cast<Enum>(first == 255 ? bits<std::uint32_t>() : first % count);
  }

  double number() {
    constexpr double ODD[] = {Math::NOT_A_NUMBER,
                              Math::INFINITE_VALUE,
                              -Math::INFINITE_VALUE,
                              1e308,
                              -1e308,
                              1e18,
                              1e9,
                              1e6,
                              1e-3,
                              1e-9,
                              5e-324,
                              Math::PI,
                              Math::TWO_PI,
                              90,
                              180};
    constexpr unsigned FIRST_ODD = 255 - std::size(ODD);
    const unsigned first = byte();
    // With 15 odd values FIRST_ODD is 240: 6 gives 0.75, 7 gives -0.75, 240 gives the NaN, 254
    // gives 180, and 255 reads a whole double from the bytes that follow.
    if (first < FIRST_ODD) {
      return (first % 2 ? -0.25 : 0.25) * (first / 2);
    }
    return first == 255 ? bits<double>() : ODD[first - FIRST_ODD];
  }

  Vector3D position() { return {number(), number(), number()}; }

  Vector3D direction() {
    constexpr Vector3D USUAL[] = {Vector3D::Z, Vector3D::Y, Vector3D::X, -Vector3D::Z, {0, 0.6, 0.8}};
    return byte() < 200 ? oneOf(USUAL) : position();
  }

  Matrix3x3 plane() {
    if (byte() >= 200) {
      return {position(), position(), position()};
    }
    // The axis is drawn in a statement of its own because the evaluation order of arguments is
    // unspecified, and the same bytes must keep giving the same rotation.
    const Vector3D axis = direction();
    return Matrix3x3::getAxisRotation(axis, number());
  }

  Matrix4x4 transform() {
    const Matrix3x3 linear = plane();
    return Matrix4x4(linear, position());
  }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_next = 0;
};

}  // namespace Tarn::Fuzz
