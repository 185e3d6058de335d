#pragma once

#include <tarn/Export.h>

#include <cmath>
#include <compare>
#include <string>

namespace Tarn {

/// The signed distance between two locations of the simulation timeline. Subtracting locations makes one.
class SimulationLocationDiff {
 public:
  SimulationLocationDiff operator+(SimulationLocationDiff other) const { return other += *this; }
  SimulationLocationDiff operator-(SimulationLocationDiff other) const {
    return SimulationLocationDiff(m_value - other.m_value);
  }
  SimulationLocationDiff& operator+=(SimulationLocationDiff other) {
    m_value += other.m_value;
    return *this;
  }
  SimulationLocationDiff& operator-=(SimulationLocationDiff other) { return *this = *this - other; }

  std::partial_ordering operator<=>(const SimulationLocationDiff&) const = default;

  /// Whether the two differ by at most `tolerance`.
  bool isSameAs(SimulationLocationDiff other, double tolerance) const {
    return std::abs(m_value - other.m_value) <= tolerance;
  }

 private:
  friend class SimulationLocation;

  explicit SimulationLocationDiff(double value) : m_value(value) {}

  double m_value;
};

/// A position on the timeline along which a simulator plays a toolpath.
///
/// The unit is the host's: the library only compares, subtracts and interpolates. The operators compare exactly.
class TARN_API SimulationLocation {
 public:
  /// The way in and out for the owner of the timeline. Nothing converts implicitly.
  static SimulationLocation fromDouble(double value) { return SimulationLocation(value); }
  double toDouble() const { return m_value; }

  std::partial_ordering operator<=>(const SimulationLocation&) const = default;

  /// Locations that differ by at most `tolerance` are the same, and neither is less or greater.
  bool isSameAs(SimulationLocation other, double tolerance) const {
    return std::abs(m_value - other.m_value) <= tolerance;
  }
  bool isLessThan(SimulationLocation other, double tolerance) const { return m_value < other.m_value - tolerance; }
  bool isGreaterThan(SimulationLocation other, double tolerance) const { return m_value > other.m_value + tolerance; }

  SimulationLocationDiff operator-(SimulationLocation other) const {
    return SimulationLocationDiff(m_value - other.m_value);
  }
  SimulationLocation operator+(SimulationLocationDiff shift) const { return fromDouble(m_value + shift.m_value); }
  SimulationLocation operator-(SimulationLocationDiff shift) const { return fromDouble(m_value - shift.m_value); }
  SimulationLocation& operator+=(SimulationLocationDiff shift) { return *this = *this + shift; }
  SimulationLocation& operator-=(SimulationLocationDiff shift) { return *this = *this - shift; }

  /// 0 at `start` and 1 at `end`; 0 when they are equal. Expects to lie between them, and does not clamp.
  double fractionBetween(SimulationLocation start, SimulationLocation end) const;

  /// The value with six decimals.
  std::wstring getDebugInfo() const;

 private:
  explicit SimulationLocation(double value) : m_value(value) {}

  double m_value;
};

/// The location after `fraction` of the way. Expects `start` <= `end` and a fraction from 0 to 1, and does not clamp.
TARN_API SimulationLocation interpolate(SimulationLocation start, SimulationLocation end, double fraction);

}  // namespace Tarn
