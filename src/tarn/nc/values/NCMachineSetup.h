/*
 * Holds a description of a machine as plain values, each with a setter that stores its argument
 * unchanged and a getter that hands it back. No setter checks a range, converts a unit or touches
 * another field, so values that must agree have to be set together by the caller. A setup that
 * nobody has filled in is in millimetres, can neither turn nor mill, and has zero for its scalar
 * limits.
 */
#pragma once

#include <tarn/nc/values/NCUnit.h>
#include <tarn/utils/math/Range.h>
#include <tarn/utils/math/Vector3D.h>

namespace Tarn {

/// What a machine can do and how far it reaches, as the host describes it. The library only carries these values.
class NCMachineSetup {
 public:
  // The underlying type is fixed, so the enum can carry any 32-bit code although just one has a
  // name.
  enum AxisSynchronization : std::uint32_t { DEFAULT_AXIS_SYNCHRONIZATION = 3 };

  // The texts and vectors come back as references into this object: they show a later change
  // through the setter and must not outlive the setup.
  const std::wstring& getDescription() const { return m_description; }
  void setDescription(const std::wstring& value) { m_description = value; }
  const std::wstring& getVendor() const { return m_vendor; }
  void setVendor(const std::wstring& value) { m_vendor = value; }
  const std::wstring& getProductId() const { return m_productId; }
  void setProductId(const std::wstring& value) { m_productId = value; }
  const std::wstring& getControl() const { return m_control; }
  void setControl(const std::wstring& value) { m_control = value; }
  NCUnit::Unit getUnit() const { return m_unit; }
  // Changes the label only. A work length of 10 stored under inches is still 10 after a switch to
  // millimetres, so lengths and feeds have to be converted by the caller.
  void setUnit(NCUnit::Unit value) { m_unit = value; }

  // Independent of the milling flag: a setup may claim both, either or neither. Clearing it leaves
  // the work radius and length in place.
  bool isTurningCapable() const { return m_turningCapable; }
  void setTurningCapable(bool value) { m_turningCapable = value; }
  double getWorkRadius() const { return m_workRadius; }
  void setWorkRadius(double value) { m_workRadius = value; }
  double getWorkLength() const { return m_workLength; }
  void setWorkLength(double value) { m_workLength = value; }
  bool isMillingCapable() const { return m_millingCapable; }
  void setMillingCapable(bool value) { m_millingCapable = value; }

  /// For each linear axis.
  const Vector3D& getMaximumFeed() const { return m_maximumFeed; }
  void setMaximumFeed(const Vector3D& value) { m_maximumFeed = value; }
  double getMaximumWorkingFeed() const { return m_maximumWorkingFeed; }
  // Not held against the per-axis maximum feed, so the two can contradict each other.
  void setMaximumWorkingFeed(double value) { m_maximumWorkingFeed = value; }
  AxisSynchronization getAxisSynchronization() const { return m_axisSynchronization; }
  void setAxisSynchronization(AxisSynchronization value) { m_axisSynchronization = value; }
  double getMaximumAcceleration() const { return m_maximumAcceleration; }
  void setMaximumAcceleration(double value) { m_maximumAcceleration = value; }
  double getMaximumRPM() const { return m_maximumRPM; }
  void setMaximumRPM(double value) { m_maximumRPM = value; }
  double getAccuracy() const { return m_accuracy; }
  void setAccuracy(double value) { m_accuracy = value; }

  const Vector3D& getWorkArea() const { return m_workArea; }
  void setWorkArea(const Vector3D& value) { m_workArea = value; }
  const Vector3D& getMachineOrigin() const { return m_machineOrigin; }
  void setMachineOrigin(const Vector3D& value) { m_machineOrigin = value; }
  unsigned getNumberOfTools() const { return m_numberOfTools; }
  void setNumberOfTools(unsigned value) { m_numberOfTools = value; }
  unsigned getRadiusCompensationLookAhead() const { return m_radiusCompensationLookAhead; }
  void setRadiusCompensationLookAhead(unsigned value) { m_radiusCompensationLookAhead = value; }

  // The ranges are passed by value, so altering the returned copy does not alter the setup; write
  // it back through the setter.
  Range<double> getAAxisWorkRange() const { return m_aAxisWorkRange; }
  void setAAxisWorkRange(Range<double> value) { m_aAxisWorkRange = value; }
  Range<double> getBAxisWorkRange() const { return m_bAxisWorkRange; }
  void setBAxisWorkRange(Range<double> value) { m_bAxisWorkRange = value; }
  Range<double> getCAxisWorkRange() const { return m_cAxisWorkRange; }
  void setCAxisWorkRange(Range<double> value) { m_cAxisWorkRange = value; }
  bool getChooseClosestAngle() const { return m_chooseClosestAngle; }
  void setChooseClosestAngle(bool value) { m_chooseClosestAngle = value; }

 private:
  std::wstring m_description;
  std::wstring m_vendor;
  std::wstring m_productId;
  std::wstring m_control;
  NCUnit::Unit m_unit = NCUnit::UNIT_MILLIMETERS;
  bool m_turningCapable = false;
  // Zero is also what a field holds before it is set, so a reader of these limits cannot tell an
  // unset one from a limit of zero.
  double m_workRadius = 0;
  double m_workLength = 0;
  bool m_millingCapable = false;
  Vector3D m_maximumFeed;
  double m_maximumWorkingFeed = 0;
  AxisSynchronization m_axisSynchronization = DEFAULT_AXIS_SYNCHRONIZATION;
  double m_maximumAcceleration = 0;
  double m_maximumRPM = 0;
  double m_accuracy = 0;
  Vector3D m_workArea;
  Vector3D m_machineOrigin;
  // Unlike the limits, this starts at one.
  unsigned m_numberOfTools = 1;
  unsigned m_radiusCompensationLookAhead = 100;
  Range<double> m_aAxisWorkRange;
  Range<double> m_bAxisWorkRange;
  Range<double> m_cAxisWorkRange;
  bool m_chooseClosestAngle = false;
};

}  // namespace Tarn
