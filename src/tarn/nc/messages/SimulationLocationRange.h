#pragma once

#include <tarn/nc/messages/SimulationLocation.h>

namespace Tarn {

/// A stretch of the simulation timeline that includes both its ends. One without length still covers its location.
class TARN_API SimulationLocationRange {
 public:
  /// Expects the start not to lie after the end.
  SimulationLocationRange(SimulationLocation startLocation, SimulationLocation endLocation);
  SimulationLocationRange(const SimulationLocationRange&) = default;
  SimulationLocationRange& operator=(const SimulationLocationRange&) = default;
  virtual ~SimulationLocationRange();

  const SimulationLocation& startLocation() const { return m_startLocation; }
  const SimulationLocation& endLocation() const { return m_endLocation; }

  /// Unchecked, so that the ends can be moved one after the other.
  void setStartLocation(SimulationLocation location) { m_startLocation = location; }
  void setEndLocation(SimulationLocation location) { m_endLocation = location; }

  bool operator==(const SimulationLocationRange&) const = default;

  bool isZeroLength() const { return m_startLocation == m_endLocation; }
  bool contains(SimulationLocation location) const { return location >= m_startLocation && location <= m_endLocation; }
  bool contains(const SimulationLocationRange& other) const;

  /// Whether the two share a location. Touching counts.
  bool isIntersecting(const SimulationLocationRange& other) const;

  /// Grows to the union with a range that intersects this one. For any other it returns false and stays as it is.
  bool merge(const SimulationLocationRange& other);

  /// 0 at the start and 1 at the end; 0 when there is no length. Expects a location within the range.
  double fractionFor(SimulationLocation location) const;
  /// The reverse of `fractionFor`. Expects a fraction from 0 to 1.
  SimulationLocation interpolate(double fraction) const;

  /// For example "[1.500000 to 2.000000]".
  std::wstring getDebugInfo() const;

 private:
  SimulationLocation m_startLocation;
  SimulationLocation m_endLocation;
};

}  // namespace Tarn
