#pragma once

#include <tarn/nc/values/NCUnit.h>
#include <tarn/utils/math/Matrix4x4.h>

#include <utility>

namespace Tarn {

/// How the moves of one section are to be read: their unit, their frame and the state of the machine.
///
/// Each frame is an origin and a plane. A plane holds the frame's X, Y and Z axes as its columns.
class TARN_API NCContext {
 public:
  /// Files may hold any value up to LAST_TYPE. Those without a name are carried and treated as none of the others.
  enum Type : std::uint32_t {
    TYPE_MILLING = 0,
    TYPE_TURNING = 1,   ///< in the ZX plane
    TYPE_JET = 3,       ///< cutting with a kerf
    TYPE_ADDITIVE = 5,  ///< moves and is timed as milling is
    LAST_TYPE = 6,
  };

  /// Also the index of that component of a vector. A value above 2 acts as Z.
  enum ToolAxis : std::uint32_t { TOOL_AXIS_X = 0, TOOL_AXIS_Y = 1, TOOL_AXIS_Z = 2 };

  /// The point of the tool that follows the programmed path.
  enum Compensation : std::uint32_t { COMPENSATION_TIP = 0, COMPENSATION_CENTER = 1 };

  enum TiltMode : std::uint32_t { TILT_MODE_DEFAULT = 0 };
  enum JetMode : std::uint32_t { JET_MODE_THROUGH = 0, JET_MODE_ETCHING = 1, JET_MODE_VAPORIZE = 2 };
  enum FeedMode : std::uint32_t { FEED_PER_MINUTE = 0, FEED_PER_REVOLUTION = 1 };

  /// What the second vector of a five-axis move holds.
  enum MultiAxisMode : std::uint32_t {
    MULTI_AXIS_UNIT_VECTOR = 0,  ///< the tool axis, of unit length
    MULTI_AXIS_VECTOR = 1,       ///< the tool axis, of any length
    MULTI_AXIS_ANGLES = 2,       ///< three values that are no direction
  };

  static constexpr unsigned NO_DYNAMIC_WORK_OFFSET = 0xFFFFFFFF;

  /// The work frame, in which the moves are written: position p lies at plane · p + origin.
  const Vector3D& getOrigin() const { return m_work.origin; }
  void setOrigin(const Vector3D& origin) { m_work.origin = origin; }
  const Matrix3x3& getPlane() const { return m_work.plane; }
  void setPlane(const Matrix3x3& plane) { m_work.plane = plane; }
  Matrix4x4 getWork() const { return m_work.getMatrix(); }
  void setWork(const Matrix4x4& frame) { m_work = View::of(frame); }

  /// The work coordinate system that the work offset selects.
  const Vector3D& getWCSOrigin() const { return m_wcs.origin; }
  void setWCSOrigin(const Vector3D& origin) { m_wcs.origin = origin; }
  const Matrix3x3& getWCSPlane() const { return m_wcs.plane; }
  void setWCSPlane(const Matrix3x3& plane) { m_wcs.plane = plane; }
  Matrix4x4 getWCS() const { return m_wcs.getMatrix(); }
  void setWCS(const Matrix4x4& frame) { m_wcs = View::of(frame); }

  /// The one that the dynamic work offset selects.
  const Vector3D& getDynamicWCSOrigin() const { return m_dynamicWCS.origin; }
  void setDynamicWCSOrigin(const Vector3D& origin) { m_dynamicWCS.origin = origin; }
  const Matrix3x3& getDynamicWCSPlane() const { return m_dynamicWCS.plane; }
  void setDynamicWCSPlane(const Matrix3x3& plane) { m_dynamicWCS.plane = plane; }
  Matrix4x4 getDynamicWCS() const { return m_dynamicWCS.getMatrix(); }
  void setDynamicWCS(const Matrix4x4& frame) { m_dynamicWCS = View::of(frame); }

  /// The coordinate system of the fixture.
  const Vector3D& getFCSOrigin() const { return m_fcs.origin; }
  void setFCSOrigin(const Vector3D& origin) { m_fcs.origin = origin; }
  const Matrix3x3& getFCSPlane() const { return m_fcs.plane; }
  void setFCSPlane(const Matrix3x3& plane) { m_fcs.plane = plane; }
  Matrix4x4 getFCS() const { return m_fcs.getMatrix(); }
  void setFCS(const Matrix4x4& frame) { m_fcs = View::of(frame); }

  /// The coordinate system of the model.
  const Vector3D& getModelOrigin() const { return m_model.origin; }
  void setModelOrigin(const Vector3D& origin) { m_model.origin = origin; }
  const Matrix3x3& getModelPlane() const { return m_model.plane; }
  void setModelPlane(const Matrix3x3& plane) { m_model.plane = plane; }
  Matrix4x4 getModel() const { return m_model.getMatrix(); }
  void setModel(const Matrix4x4& frame) { m_model = View::of(frame); }

  Type getType() const { return m_type; }
  void setType(Type value) { m_type = value; }
  bool isUnknownSystem() const { return m_unknownSystem; }
  void setUnknownSystem(bool value) { m_unknownSystem = value; }
  /// The unit of the origins and of every position and feed in the section.
  NCUnit::Unit getUnit() const { return m_unit; }
  void setUnit(NCUnit::Unit value) { m_unit = value; }
  ToolAxis getToolAxis() const { return m_toolAxis; }
  void setToolAxis(ToolAxis value) { m_toolAxis = value; }
  Compensation getCompensation() const { return m_compensation; }
  void setCompensation(Compensation value) { m_compensation = value; }
  const std::wstring& getWorkName() const { return m_workName; }
  void setWorkName(const std::wstring& value) { m_workName = value; }
  const std::wstring& getFixtureName() const { return m_fixtureName; }
  void setFixtureName(const std::wstring& value) { m_fixtureName = value; }

  double getTurningToolOrientation() const { return m_turningToolOrientation; }
  void setTurningToolOrientation(double value) { m_turningToolOrientation = value; }
  TiltMode getTiltMode() const { return m_tiltMode; }
  void setTiltMode(TiltMode value) { m_tiltMode = value; }
  JetMode getJetMode() const { return m_jetMode; }
  void setJetMode(JetMode value) { m_jetMode = value; }
  FeedMode getFeedMode() const { return m_feedMode; }
  void setFeedMode(FeedMode value) { m_feedMode = value; }
  MultiAxisMode getMultiAxisMode() const { return m_multiAxisMode; }
  void setMultiAxisMode(MultiAxisMode value) { m_multiAxisMode = value; }

  unsigned getWorkOffset() const { return m_workOffset; }
  void setWorkOffset(unsigned value) { m_workOffset = value; }
  unsigned getDynamicWorkOffset() const { return m_dynamicWorkOffset; }
  void setDynamicWorkOffset(unsigned value) { m_dynamicWorkOffset = value; }

  /// Set when the tool's position does not carry over from one section to the next.
  bool isDisjoint() const { return m_disjoint; }
  void setDisjoint(bool value) { m_disjoint = value; }
  bool isOptional() const { return m_optional; }
  void setOptional(bool value) { m_optional = value; }
  bool getForceToolChange() const { return m_forceToolChange; }
  void setForceToolChange(bool value) { m_forceToolChange = value; }
  unsigned getQuality() const { return m_quality; }
  void setQuality(unsigned value) { m_quality = value; }

  bool getTailstock() const { return m_tailstock; }
  void setTailstock(bool value) { m_tailstock = value; }
  bool getPartCatcher() const { return m_partCatcher; }
  void setPartCatcher(bool value) { m_partCatcher = value; }
  unsigned getSpindle() const { return m_spindle; }
  void setSpindle(unsigned value) { m_spindle = value; }
  unsigned getChannel() const { return m_channel; }
  void setChannel(unsigned value) { m_channel = value; }

  unsigned getInternalId() const { return m_internalId; }
  void setInternalId(unsigned value) { m_internalId = value; }
  unsigned getInternalGroupId() const { return m_internalGroupId; }
  void setInternalGroupId(unsigned value) { m_internalGroupId = value; }
  unsigned getPatternId() const { return m_patternId; }
  void setPatternId(unsigned value) { m_patternId = value; }

  /// Whether Y is wound onto a cylinder.
  bool isAxisSubstitution() const { return m_axisSubstitution; }
  void setAxisSubstitution(bool value) { m_axisSubstitution = value; }
  /// Infinite until it is set, and -1 after a radius that is not positive.
  double getAxisSubstitutionRadius() const { return 1 / m_axisSubstitutionFactor; }
  void setAxisSubstitutionRadius(double radius) { m_axisSubstitutionFactor = radius > 0 ? 1 / radius : -1; }
  /// As in WrappingUtil, for this context's radius.
  std::pair<Vector3D, Vector3D> cylindricalToRectangular(const Vector3D& position) const;
  Vector3D rectangularToCylindrical(const Vector3D& position) const;

  /// The dynamic work offset if there is one, else the work offset.
  unsigned getEffectiveWorkOffset() const {
    return m_dynamicWorkOffset != NO_DYNAMIC_WORK_OFFSET ? m_dynamicWorkOffset : m_workOffset;
  }

  Vector3D getToolAxisVector() const { return getReplacedAxis({}, 1); }
  /// The component of `v` along the tool axis.
  double getAxis(const Vector3D& v) const { return v[m_toolAxis]; }
  Vector3D getReplacedAxis(Vector3D v, double value) const {
    v[m_toolAxis] = value;
    return v;
  }

  /// The work origin less the WCS origin. The WCS plane is not applied.
  Vector3D getOriginInWCS() const { return m_work.origin - m_wcs.origin; }
  Matrix3x3 getPlaneInWCS() const { return m_wcs.plane.getTranspose() * m_work.plane; }

  /// From the work frame, in the section's unit, to global millimetres.
  Matrix4x4 getTransformation() const;
  /// From the WCS, in the section's unit, to global millimetres.
  Matrix4x4 getWCSTransformation() const;
  /// From global millimetres to the work frame: the inverse of `getTransformation`.
  Matrix4x4 getGlobalTransformation() const;

  /// Lays the turning plane onto XY: Z becomes X, and X becomes Y.
  static const Matrix3x3& getZX2XYTransform();

  /// Whether moves mean the same in both, with frames compared to 1e-9. Left out are the type, the names, the tilt and
  /// jet modes, the model frame and the origins of the dynamic WCS and the FCS.
  bool isSame(const NCContext& other) const;
  /// Exact, over every field.
  bool operator==(const NCContext&) const = default;

  /// Expresses the work frame, the FCS and a dynamic WCS in use in the WCS, which then becomes the identity.
  void convertWorkViewToWCS();

  /// Snaps origins within a positive `epsilon` of zero, and axes within it of a main axis. The model frame and the
  /// origin of the FCS stay.
  void makeNiceViews(double epsilon);

 private:
  struct View {
    Vector3D origin;
    Matrix3x3 plane;

    static View of(const Matrix4x4& frame) { return {frame.getTranslation(), frame.getRotation()}; }
    Matrix4x4 getMatrix() const { return Matrix4x4(plane, origin); }
    bool operator==(const View&) const = default;
  };

  Matrix4x4 toGlobalMillimeters(const View& view) const;

  View m_work;
  View m_wcs;
  View m_dynamicWCS;
  View m_fcs;
  View m_model;
  Type m_type = TYPE_MILLING;
  bool m_unknownSystem = false;
  NCUnit::Unit m_unit = NCUnit::UNIT_MILLIMETERS;
  ToolAxis m_toolAxis = TOOL_AXIS_Z;
  Compensation m_compensation = COMPENSATION_TIP;
  std::wstring m_workName;
  std::wstring m_fixtureName;
  double m_turningToolOrientation = 0;
  TiltMode m_tiltMode = TILT_MODE_DEFAULT;
  JetMode m_jetMode = JET_MODE_THROUGH;
  FeedMode m_feedMode = FEED_PER_MINUTE;
  MultiAxisMode m_multiAxisMode = MULTI_AXIS_UNIT_VECTOR;
  unsigned m_workOffset = 0;
  unsigned m_dynamicWorkOffset = NO_DYNAMIC_WORK_OFFSET;
  bool m_disjoint = false;
  bool m_optional = false;
  bool m_forceToolChange = false;
  unsigned m_quality = 0;
  bool m_tailstock = false;
  bool m_partCatcher = false;
  unsigned m_spindle = 0;
  unsigned m_channel = 0;
  unsigned m_internalId = 0;
  unsigned m_internalGroupId = 0;
  unsigned m_patternId = 0;
  bool m_axisSubstitution = false;
  double m_axisSubstitutionFactor = 0;  // the reciprocal of the radius
};

}  // namespace Tarn
