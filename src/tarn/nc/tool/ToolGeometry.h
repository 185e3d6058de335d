#pragma once

#include <tarn/nc/tool/ToolSection.h>
#include <tarn/nc/tool/profile/ToolProfile.h>
#include <tarn/nc/values/BoundingCylinder.h>
#include <tarn/nc/values/NCUnit.h>
#include <tarn/utils/math/Frame.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gsl/pointers>

namespace Tarn {

class OrbToolBlock;
class Tool3DGeometry;
class Tool3DGeometryBase;
class ToolPlaceholder3DGeometry;
class TurningOrientationParameterization;
class TurningToolComponents;

/// The cutting geometry of one tool: its type, its dimensions, its shaft and holder and, for a turning tool, its insert
/// and holder with their outlines.
///
/// Lengths are in the tool's unit. Stored angles are degrees; an angle by which an operation turns something is in
/// radians. Setters store what they are given: `normalize` makes the values consistent. Copies share the solid models.
class TARN_API ToolGeometry {
 public:
  enum Type : std::uint32_t {
    TOOL_UNSPECIFIED = 0,
    TOOL_DRILL = 1,
    TOOL_CENTER_DRILL = 2,
    TOOL_SPOT_DRILL = 3,
    TOOL_BLOCK_DRILL = 4,
    TOOL_FLAT_END_MILL = 5,
    TOOL_BALL_END_MILL = 6,
    TOOL_BULL_NOSE_END_MILL = 7,
    TOOL_CHAMFER_MILL = 8,
    TOOL_FACE_MILL = 9,
    TOOL_SLOT_MILL = 10,
    TOOL_RADIUS_MILL = 11,
    TOOL_DOVETAIL_MILL = 12,
    TOOL_TAPERED_MILL = 13,
    TOOL_LOLLIPOP_MILL = 14,
    TOOL_TAP_RIGHT_HAND = 15,
    TOOL_TAP_LEFT_HAND = 16,
    TOOL_REAMER = 17,
    TOOL_BORING_BAR = 18,
    TOOL_COUNTER_BORE = 19,
    TOOL_COUNTER_SINK = 20,
    TOOL_HOLDER_ONLY = 21,
    TOOL_TURNING_GENERAL = 22,
    TOOL_TURNING_THREADING = 23,
    TOOL_TURNING_GROOVING = 24,
    TOOL_TURNING_BORING = 25,
    TOOL_TURNING_CUSTOM = 26,
    TOOL_PROBE = 27,
    TOOL_WIRE = 28,
    TOOL_WATERJET = 29,
    TOOL_LASER_CUTTER = 30,
    TOOL_WELDER = 31,
    TOOL_GRINDER = 32,
    TOOL_FORM_MILL = 33,
    TOOL_ROTARY_BROACH = 34,
    TOOL_SLOT_BROACH = 35,
    TOOL_PLASMA_CUTTER = 36,
    TOOL_MARKER = 37,
    TOOL_THREAD_MILL = 38,
    TOOL_LASER_POWDER = 39,
    TOOL_LASER_WIRE = 40,
    TOOL_ELECTRIC_ARC_WIRE = 41,
    TOOL_CIRCLE_SEGMENT_TAPER = 42,
    TOOL_CIRCLE_SEGMENT_BARREL = 43,
    TOOL_CIRCLE_SEGMENT_OVAL = 44,
    TOOL_CIRCLE_SEGMENT_LENS = 45,
    TOOL_CORNER_CHAMFER_END_MILL = 46,
    TOOL_BLOCK_ONLY = 47,
    TOOL_STATION_ONLY = 48,
  };

  /// The parts of a tool from the tip up. As an argument: up to and including this part.
  enum ToolSegment : std::int32_t { TOOL_PROBE_TIP, TOOL_FLUTE, TOOL_SHOULDER, TOOL_SHAFT, TOOL_HOLDER };

  enum ThreadTipType : std::uint32_t { THREAD_TIP_FLAT, THREAD_TIP_ROUND, THREAD_TIP_POINT };

  /// Carried for the tool's owner, who gives the values their meaning.
  enum OrientationType : std::uint32_t {};

  enum InsertType : std::uint32_t {
    INSERT_CUSTOM = 0,
    INSERT_ISO_A = 1,
    INSERT_ISO_B,
    INSERT_ISO_C,
    INSERT_ISO_D,
    INSERT_ISO_E,
    INSERT_ISO_H,
    INSERT_ISO_K,
    INSERT_ISO_L,
    INSERT_ISO_M,
    INSERT_ISO_O,
    INSERT_ISO_P,
    INSERT_ISO_R,
    INSERT_ISO_S,
    INSERT_ISO_T,
    INSERT_ISO_V,
    INSERT_ISO_W,
    INSERT_GROOVING_RADIUS_1 = 17,
    INSERT_GROOVING_RADIUS_2,
    INSERT_GROOVING_SQUARE,
    INSERT_GROOVING_ANGLED,
    INSERT_GROOVING_V,
    INSERT_THREADING_1 = 22,  ///< the odd ones have two tips, the even ones three
    INSERT_THREADING_2,
    INSERT_THREADING_3,
    INSERT_THREADING_4,
    INSERT_THREADING_5,
    INSERT_THREADING_6,
    INSERT_THREADING_7,
    INSERT_THREADING_8,
  };

  enum HolderType : std::uint32_t {
    HOLDER_NONE = 0,
    HOLDER_ISO_A = 1,
    HOLDER_ISO_B,
    HOLDER_ISO_C,
    HOLDER_ISO_D,
    HOLDER_ISO_E,
    HOLDER_ISO_F,
    HOLDER_ISO_G,
    HOLDER_ISO_H,
    HOLDER_ISO_J,
    HOLDER_ISO_K,
    HOLDER_ISO_L,
    HOLDER_ISO_M,
    HOLDER_ISO_N,
    HOLDER_ISO_P,
    HOLDER_ISO_Q,
    HOLDER_ISO_R,
    HOLDER_ISO_S,
    HOLDER_ISO_T,
    HOLDER_ISO_U,
    HOLDER_ISO_V,
    HOLDER_ISO_W,
    HOLDER_ISO_Y,
    HOLDER_ROUND_O = 23,
    HOLDER_ROUND_S,
    HOLDER_GROOVING_1 = 25,  ///< holds the insert along the shank; the next two hold it across
    HOLDER_GROOVING_2,
    HOLDER_GROOVING_3,
    HOLDER_THREADING_1 = 28,
    HOLDER_THREADING_2,
    HOLDER_THREADING_3,
    HOLDER_BORING_1 = 31,
    HOLDER_BORING_2,
    HOLDER_BORING_3,
    HOLDER_BORING_4,
    HOLDER_BORING_5,
    HOLDER_BORING_6,
    HOLDER_BORING_7,
    HOLDER_BORING_8,
    HOLDER_BORING_9,
    HOLDER_BORING_10,
    HOLDER_BORING_11,
    HOLDER_BORING_12,
    HOLDER_CUSTOM = 43,
  };

  enum Hand : std::uint32_t { HAND_LEFT = 'L', HAND_NEUTRAL = 'N', HAND_RIGHT = 'R' };

  /// The point of the insert that becomes the turning origin.
  enum TurningOriginMode : std::uint32_t { ORIGIN_INSERT_CENTER, ORIGIN_TIP, ORIGIN_TIP_CENTER, ORIGIN_TIP_TANGENT };
  /// The same, as the point that is moved to the origin when a tool is set in the machine.
  using CompensationMode = TurningOriginMode;

  /// The angles, in degrees, at which a holder style presents its insert.
  struct HolderProperties {
    /// Stands where a style has no such angle, even if it is flagged as fixed.
    static constexpr double MISSING_ANGLE = 1000;

    double endAngle;
    bool endAngleFixed;
    double sideAngle;
    bool sideAngleFixed;
    const char* hands;  ///< the letters of the hands in which the style is made
  };

  class TARN_API ToolParameterization {
   public:
    virtual bool isValid() const = 0;

    /// Objects of different classes are never the same.
    bool isSame(const ToolParameterization& other, double tolerance) const;

   protected:
    /// `other` is of the class of this object.
    virtual bool isSameImpl(const ToolParameterization& other, double tolerance) const = 0;

    virtual ~ToolParameterization() = default;
  };

  /// A turning insert and its holder.
  ///
  /// The points lie in the plane of the insert. They mean something only once the turning profiles are built, and from
  /// then on they move with the profiles. `isSame` leaves them out.
  class TARN_API TurningToolParameterization : public ToolParameterization {
   public:
    enum InsertHand : std::uint32_t { INSERT_HAND_NORMAL, INSERT_HAND_MIRRORED };

    /// In millimetres.
    static constexpr double DEFAULT_ROUND_SHANK_INSERT_THICKNESS = 0.5;

    InsertType insertType = INSERT_ISO_C;
    /// The corner of a custom insert, the edge inclination of an angled grooving insert, or the opening of a V.
    double angle = 0;
    double diameter = 10;
    /// Whether `diameter` is the inscribed circle, "IC", or the cutting edge, "CE".
    std::wstring sizeSpecificationMode = L"IC";
    double nonCuttingEdgeLength = 0;  ///< of a custom parallelogram
    double cornerRadius = 1;
    double reliefAngle = 0;
    char toleranceClass = 'M';  ///< third letter of the ISO name
    char crossSection = 0;      ///< fourth letter of the ISO name
    double thickness = 0;

    double insertLength = 0;  ///< of the body of a grooving or threading insert
    double bodyWidth = 0;
    double headLength = 0;
    double grooveWidth = 0;

    /// The tool cuts with its other corner. The three points below then describe the corner that does not cut.
    bool useOppositeEdge = false;
    Vector2D oppositeTipCenterPoint = Vector2D::getNaN();
    Vector2D oppositeTipPoint = Vector2D::getNaN();
    Vector2D oppositeTipTangentPoint = Vector2D::getNaN();

    /// Of an older description of a threading insert, from which the values below are derived if they are all 0.
    double pitch = 0;
    bool internalThread = false;
    double threadPitch = 0;
    double threadDistance = 0;
    double threadProfileAngle = 0;
    double threadTipRadius = 0;
    ThreadTipType threadTipType = THREAD_TIP_POINT;
    double threadTipWidth = 0;

    HolderType holderType = HOLDER_NONE;
    char holderCode = 0;
    char hand = 'R';  ///< 'L', 'N' or 'R'
    double holderLength = 0;
    double holderHeadLength = 0;
    double holderThickness = 0;
    double headThickness = 0;  ///< of a round shank, its diameter
    double holderWidth = 0;
    bool roundShank = false;
    bool holderProfileFlagA = true;    ///< a custom holder has a side angle (derived)
    bool holderProfileFlagB = false;   ///< a custom holder has an end angle (derived)
    double auxiliaryAngle = 0;         ///< the end angle of a custom holder, negated
    double holderDimensionA = 0;       ///< the chamfer of the holder's front corner, along its end edge
    double holderDimensionB = 0;       ///< the same along the shank
    double customHolderSideAngle = 0;  ///< the side angle of a custom holder, negated
    double holderAngleA = 0;
    double holderAngleB = 0;

    Vector2D referenceDirection;  ///< (0, -1) as the insert is drawn
    Vector2D tipPoint;            ///< the sharp corner, without its radius
    Vector2D firstEdgePoint;      ///< the corner after the tip, counter-clockwise
    Vector2D secondEdgePoint;     ///< the corner before the tip
    Vector2D tipCenterPoint;      ///< the centre of the corner radius
    Vector2D tipTangentPoint;     ///< where the tangents to the tip along the two axes meet
    Vector2D attachPoint;         ///< the centre of the insert, where it is fastened
    double shankCenterX = 0;      ///< the axis of a round shank (derived)
    double holderProfileX = 0;    ///< derived
    double holderProfileY = 0;    ///< derived
    Vector2D headLeftPoint;
    Vector2D headRightPoint;
    std::uint32_t turningOriginMode = ORIGIN_INSERT_CENTER;  ///< a TurningOriginMode

    bool isValid() const override { return true; }

    /// Throws std::bad_optional_access when `hand` is none of the three letters.
    Hand getHand() const { return getHandFromChar(hand).value(); }
    static std::optional<Hand> getHandFromChar(char letter);
    static char getHandAsChar(Hand hand) { return static_cast<char>(hand); }

    /// Whether the insert sits in its holder as it is drawn, or as its mirror image.
    InsertHand getInsertHand() const;
    bool isUseOppositeEdge() const { return useOppositeEdge; }
    /// Whether the holder presents the obtuse corner of a rhombic insert.
    bool useDiamondInsertObtuseAngle() const;

    /// As stored; with a round shank, DEFAULT_ROUND_SHANK_INSERT_THICKNESS in `unit`.
    double getAdjustedHeadThickness(NCUnit::Unit unit) const;
    double getAdjustedInsertThickness(NCUnit::Unit unit) const;

    /// These negate one coordinate of the points. First and second edge, and left and right of the head, trade places.
    void mirrorX();
    void mirrorY();
    /// Turns the points about the origin.
    void rotate(const Vector2D::M2& rotation);

   protected:
    bool isSameImpl(const ToolParameterization& other, double tolerance) const override;
  };

  /// A turning tool, and how it is set in the machine.
  ///
  /// Operations that take `use3D` tell from `orientationAngle` whether the tool is turned over. Without it they tell
  /// from the direction of the spindle, or from a flag that the caller passes.
  class TARN_API TurningParameterization : public TurningToolParameterization {
   public:
    double toolAngle = 0;
    double orientationAngle = 0;  ///< 0, or 180 for a tool that is turned over
    bool orientationFlag = false;
    Transform3D orientationTransform;  ///< places the tool block

    /// The points of the corner that cuts when `useOppositeEdge` is clear, whether or not it is.
    Vector2D getReferenceTipCenterPoint() const { return useOppositeEdge ? oppositeTipCenterPoint : tipCenterPoint; }
    Vector2D getReferenceTipPoint() const { return useOppositeEdge ? oppositeTipPoint : tipPoint; }
    Vector2D getReferenceTipTangentPoint() const { return useOppositeEdge ? oppositeTipTangentPoint : tipTangentPoint; }

    /// `toolAngle`, less 90 for an insert that points along its holder or has none.
    double getInsertAngle() const;

    /// The direction of a grooving insert in degrees, in [0, 360), with `extraAngle` added to the tool angle.
    double getGroovingToolInclination(bool spindleClockwise, bool negate, bool use3D, double extraAngle) const;

   protected:
    bool isSameImpl(const ToolParameterization& other, double tolerance) const override;
  };

  static constexpr std::uint32_t DEFAULT_NUMBER_OF_TEETH = 1;
  static constexpr double DEFAULT_THREAD_PROFILE_ANGLE = 60;

  ToolGeometry();
  ToolGeometry(const ToolGeometry&);
  ToolGeometry(ToolGeometry&&) noexcept;
  ToolGeometry& operator=(const ToolGeometry&);
  ToolGeometry& operator=(ToolGeometry&&) noexcept;

  // What a derived class may intercept. `normalize` writes through these setters.

  virtual void setAssemblyGaugeLength(double value) { m_assemblyGaugeLength = value; }
  virtual double getAssemblyGaugeLength() const { return m_assemblyGaugeLength; }
  /// The assembly gauge length or, if that is 0, the body length plus the holder length.
  virtual double calculateAssemblyGaugeLength() const;
  virtual void setHolderGaugeLength(double value) { m_holderGaugeLength = value; }
  virtual double getHolderGaugeLength() const { return m_holderGaugeLength; }
  virtual ~ToolGeometry();
  virtual void setJetDistance(double value) { m_jetDistance = value; }
  virtual void setJetDiameter(double value) { m_jetDiameter = value; }
  virtual void setKerfWidth(double value) { m_kerfWidth = value; }
  /// Does not rebuild the turning profiles.
  virtual void setTurningParameterization(const TurningParameterization& value) { m_turning = value; }

  // The type.

  Type getType() const { return m_type; }
  void setType(Type value) { m_type = value; }
  void setHolderOnly() { m_type = TOOL_HOLDER_ONLY; }
  void setToolBlockOnly() { m_type = TOOL_BLOCK_ONLY; }
  void setToolStationOnly() { m_type = TOOL_STATION_ONLY; }
  void setTurning() { m_type = TOOL_TURNING_GENERAL; }

  /// Such as "flat end mill"; empty for a value that is no type.
  static const char* getToolTypeAsString(Type type);
  /// Accepts exactly those names and a few synonyms, such as "flat mill".
  static std::optional<Type> getToolTypeFromStringNoThrow(const std::wstring& text);
  /// TOOL_UNSPECIFIED for any other text.
  static Type getToolTypeFromString(const std::wstring& text);

  /// "flat", "round" or "point"; empty for any other value.
  static std::wstring getThreadTipTypeAsString(ThreadTipType type);
  static Validified<ThreadTipType> getThreadTipTypeByString(const std::wstring& text);

  /// Any tool that makes holes: drills, taps, reamers, boring bars, counter bores and counter sinks.
  static bool isDrill(Type type) { return isGeneralHoleMaking(type) || isBoringHoleMaking(type); }
  static bool isGeneralHoleMaking(Type type);
  static bool isBoringHoleMaking(Type type) { return type == TOOL_BORING_BAR || type == TOOL_COUNTER_BORE; }
  static bool isMill(Type type);
  static bool isTurning(Type type) { return type >= TOOL_TURNING_GENERAL && type <= TOOL_TURNING_CUSTOM; }
  /// The cutter may be wider than the neck above it.
  static bool isUndercutType(Type type);
  static bool isChamferTool(Type type) { return type == TOOL_CHAMFER_MILL; }
  static bool isCornerChamferEndMill(Type type) { return type == TOOL_CORNER_CHAMFER_END_MILL; }
  static bool isCircleSegmentTool(Type type) {
    return type >= TOOL_CIRCLE_SEGMENT_TAPER && type <= TOOL_CIRCLE_SEGMENT_LENS;
  }
  static bool isFormMill(Type type) { return type == TOOL_FORM_MILL; }
  static bool isProbe(Type type) { return type == TOOL_PROBE; }
  /// Waterjet, laser or plasma.
  static bool isJetCutter(Type type);
  static bool isDepositing(Type type) { return type >= TOOL_LASER_POWDER && type <= TOOL_ELECTRIC_ARC_WIRE; }
  static bool isHolderOnly(Type type) { return type == TOOL_HOLDER_ONLY; }
  static bool isToolBlockOnly(Type type) { return type == TOOL_BLOCK_ONLY; }
  static bool isToolStationOnly(Type type) { return type == TOOL_STATION_ONLY; }

  bool isDrill() const { return isDrill(m_type); }
  bool isGeneralHoleMaking() const { return isGeneralHoleMaking(m_type); }
  bool isBoringHoleMaking() const { return isBoringHoleMaking(m_type); }
  bool isMill() const { return isMill(m_type); }
  bool isTurning() const { return isTurning(m_type); }
  bool isUndercutType() const { return isUndercutType(m_type); }
  bool isChamfer() const { return isChamferTool(m_type); }
  bool isCornerChamferEndMill() const { return isCornerChamferEndMill(m_type); }
  bool isCircleSegment() const { return isCircleSegmentTool(m_type); }
  bool isFormMill() const { return isFormMill(m_type); }
  bool isProbe() const { return isProbe(m_type); }
  bool isJet() const { return isJetCutter(m_type); }
  bool isDepositing() const { return isDepositing(m_type); }
  bool isHolderOnly() const { return isHolderOnly(m_type); }
  bool isToolBlockOnly() const { return isToolBlockOnly(m_type); }
  bool isToolStationOnly() const { return isToolStationOnly(m_type); }

  /// Which dimensions a type has. A value that is no type counts as having a corner radius and a taper angle.
  static bool isCornerRadiusDefined(Type type);
  static bool isTaperAngleDefined(Type type);
  static bool isTipDiameterDefined(Type type);
  static bool isUpperRadiusDefined(Type type);
  static bool isProfileRadiusDefined(Type type);
  static bool isLowerRadiusDefined(Type type) { return isCircleSegmentTool(type); }
  /// It has a corner radius that does not follow from its diameter.
  static bool isCornerRadiusModifiable(Type type);
  static bool isCornerRadiusModifiableImpl(Type type);

  /// Tapered, ball, bull nose or flat end mill, as the tool's taper angle, corner radius and diameter suggest.
  static Type getMatchingMillingType(const ToolGeometry& tool);

  // Dimensions of a rotating tool. Lengths along the axis are measured from the tip.

  NCUnit::Unit getUnit() const { return m_unit; }
  /// Converts nothing.
  void setUnit(NCUnit::Unit value) { m_unit = value; }

  double getCutterDiameter() const { return m_cutterDiameter; }
  void setCutterDiameter(double value) { m_cutterDiameter = value; }
  double getMaximumCutterDiameter() const { return m_maximumCutterDiameter; }
  void setMaximumCutterDiameter(double value) { m_maximumCutterDiameter = value; }
  double getTipDiameter() const { return m_tipDiameter; }
  void setTipDiameter(double value) { m_tipDiameter = value; }
  double getCornerRadius() const { return m_cornerRadius; }
  void setCornerRadius(double value) { m_cornerRadius = value; }
  double getTaperAngle() const { return m_taperAngle; }
  void setTaperAngle(double value) { m_taperAngle = value; }
  double getTipLength2() const { return m_tipLength2; }
  void setTipLength2(double value) { m_tipLength2 = value; }
  double getTaperAngle2() const { return m_taperAngle2; }
  void setTaperAngle2(double value) { m_taperAngle2 = value; }
  double getFluteLength() const { return m_fluteLength; }
  void setFluteLength(double value) { m_fluteLength = value; }
  double getShoulderLength() const { return m_shoulderLength; }
  void setShoulderLength(double value) { m_shoulderLength = value; }
  double getShoulderDiameter() const { return m_shoulderDiameter; }
  void setShoulderDiameter(double value) { m_shoulderDiameter = value; }
  double getBodyLength() const { return m_bodyLength; }
  void setBodyLength(double value) { m_bodyLength = value; }
  double getOverallLength() const { return m_overallLength; }
  void setOverallLength(double value) { m_overallLength = value; }
  double getTipOffset() const { return m_tipOffset; }
  void setTipOffset(double value) { m_tipOffset = value; }
  double getChamferWidth() const { return m_chamferWidth; }
  void setChamferWidth(double value) { m_chamferWidth = value; }
  Angle getChamferAngle() const { return m_chamferAngle; }
  void setChamferAngle(const Angle& value) { m_chamferAngle = value; }

  std::uint32_t getNumberOfTeeth() const { return m_numberOfTeeth; }
  void setNumberOfTeeth(std::uint32_t value) { m_numberOfTeeth = value; }
  double getThreadProfileAngle() const { return m_threadProfileAngle; }
  void setThreadProfileAngle(double value) { m_threadProfileAngle = value; }
  double getThreadPitch() const { return m_threadPitch; }
  void setThreadPitch(double value) { m_threadPitch = value; }
  double getMinimumThreadPitch() const { return m_minimumThreadPitch; }
  void setMinimumThreadPitch(double value) { m_minimumThreadPitch = value; }
  double getThreadTipRadius() const { return m_threadTipRadius; }
  void setThreadTipRadius(double value) { m_threadTipRadius = value; }
  double getThreadTipWidth() const { return m_threadTipWidth; }
  void setThreadTipWidth(double value) { m_threadTipWidth = value; }
  ThreadTipType getThreadTipType() const { return m_threadTipType; }
  void setThreadTipType(ThreadTipType value) { m_threadTipType = value; }

  double getUpperRadius() const { return m_upperRadius; }
  void setUpperRadius(double value) { m_upperRadius = value; }
  double getProfileRadius() const { return m_profileRadius; }
  void setProfileRadius(double value) { m_profileRadius = value; }
  double getLowerRadius() const { return m_lowerRadius; }
  void setLowerRadius(double value) { m_lowerRadius = value; }
  double getAxialDistance() const { return m_axialDistance; }
  void setAxialDistance(double value) { m_axialDistance = value; }

  /// The outline of a form mill.
  const ToolProfile& getCustomCutter() const { return m_customCutter; }
  void setCustomCutter(const ToolProfile& value) { m_customCutter = value; }
  bool hasCustomCutter() const { return !m_customCutter.empty(); }

  /// How far above the tip the centre of its rounding lies; 0 for types that are not programmed by that centre.
  double getCenterOffset() const;
  bool hasSphericalTip() const;
  /// The largest corner radius that fits the type and the other dimensions; 1000000 where nothing limits it.
  double getMaximumCornerRadius() const;
  /// The corner radius within that limit.
  double getNormalizedCornerRadius() const;

  // Sizes measured on the outline, from the tip to the end of `segment` or at the height `z` above the tip. A tool of a
  // type that names no shape of a cutter (unspecified, rotary or slot broach, grinder, tool block) but has a diameter
  // is measured as the cylinder of that diameter up to its flute length, and as wide up to its shoulder length: such a
  // tool is at least that wide, and a cycle that sized it as having no width would cut oversize.

  /// The largest radius of the outline, the bulge of its arcs included.
  double getMaximumRadius(ToolSegment segment) const;

  /// With the tip at the origin and the axis along +Z.
  BoundingBox3D getBoundingBox(ToolSegment segment) const;
  BoundingCylinder getBoundingCylinder(ToolSegment segment) const;
  /// (diameter, diameter, length); of a turning tool, (width, height, 0) of its turning region.
  Vector3D getDimension(ToolSegment segment) const;
  /// Around the outline of the insert and, for TOOL_HOLDER, that of the holder too. Only for a turning tool.
  Region getTurningRegion(ToolSegment segment) const;

  /// 0 above the tool. At the very tip it is also 0 for any tool, other than a flat end mill or one measured as a
  /// cylinder, whose corner radius is the largest that it can have; that includes the types that have none.
  double getZRadius(double z) const;
  /// The largest radius at or below `z`.
  double getShadowZRadius(double z) const;
  /// The same two at the shoulder length, leaving out a shaft that begins there.
  double getShoulderRadius() const;
  double getShadowShoulderRadius() const;

  // Jet and additive tools.

  double getJetDistance() const { return m_jetDistance; }
  double getJetDiameter() const { return m_jetDiameter; }
  double getKerfWidth() const { return m_kerfWidth; }
  double getBeadWidth() const { return m_beadWidth; }
  void setBeadWidth(double value) { m_beadWidth = value; }
  double getLayerThickness() const { return m_layerThickness; }
  void setLayerThickness(double value) { m_layerThickness = value; }
  double getStandoffDistance() const { return m_standoffDistance; }
  void setStandoffDistance(double value) { m_standoffDistance = value; }

  // Shaft and holder.

  /// The stored diameter, which describes a shaft without sections.
  double getBaseShaftDiameter() const { return m_shaftDiameter; }
  void setShaftDiameter(double value) { m_shaftDiameter = value; }
  /// Of the topmost shaft section, or else the stored one.
  double getShaftDiameter() const { return m_shaft.empty() ? m_shaftDiameter : m_shaft.back().getDiameter(); }
  /// Of the widest shaft section, or else the stored one.
  double getShadowShaftDiameter() const;

  const std::vector<ToolSection>& getShaft() const { return m_shaft; }
  void setShaft(const std::vector<ToolSection>& value) { m_shaft = value; }
  void addShaftSection(const ToolSection& section) { m_shaft.push_back(section); }
  void removeShaft() { m_shaft.clear(); }
  bool hasShaft() const { return !m_shaft.empty(); }
  double getShaftLength() const;
  /// (largest diameter, largest diameter, length) of the sections.
  Vector3D getShaftDimension() const;

  const std::vector<ToolSection>& getHolder() const { return m_holder; }
  void setHolder(const std::vector<ToolSection>& value) { m_holder = value; }
  void addHolderSection(const ToolSection& section) { m_holder.push_back(section); }
  void removeHolder() { m_holder.clear(); }
  bool hasHolder() const { return !m_holder.empty(); }
  double getHolderLength() const;
  /// Of the widest section.
  double getHolderDiameter() const;
  Vector3D getHolderDimension() const;

  // Mounting, and the host's solid models: one of the tool's holder or block, and a nested one of the block that
  // carries that holder.

  bool hasToolBlock() const { return m_toolBlock; }
  void setToolBlock(bool value) { m_toolBlock = value; }
  std::wstring getMachineSideConnection() const { return m_machineSideConnection; }
  void setMachineSideConnection(const std::wstring& value) { m_machineSideConnection = value; }
  double getAdaptiveItemSize() const { return m_adaptiveItemSize; }
  void setAdaptiveItemSize(double value) { m_adaptiveItemSize = value; }
  OrientationType getOrientationType() const { return m_orientationType; }
  void setOrientationType(OrientationType value) { m_orientationType = value; }
  std::int32_t getNumberOfAttachmentPoints() const { return m_numberOfAttachmentPoints; }
  void setNumberOfAttachmentPoints(std::int32_t value) { m_numberOfAttachmentPoints = value; }
  std::int32_t getNumberOfToolAttachmentPoints() const { return m_numberOfToolAttachmentPoints; }
  void setNumberOfToolAttachmentPoints(std::int32_t value) { m_numberOfToolAttachmentPoints = value; }

  /// These store a clone. The model of a tool block sets the number of attachment points to 2.
  void set3DGeometry(const Tool3DGeometryBase& geometry);
  void setNested3DGeometry(const Tool3DGeometryBase& geometry);
  /// These release the model and set the number of attachment points to 0.
  void set3DGeometry(std::nullopt_t);
  void setNested3DGeometry(std::nullopt_t);

  std::shared_ptr<const Tool3DGeometryBase> getRaw3DGeometry() const { return m_geometry; }
  std::shared_ptr<const Tool3DGeometryBase> getRawNested3DGeometry() const { return m_nestedGeometry; }
  /// Empty unless the stored model is loaded.
  std::shared_ptr<const Tool3DGeometry> getLoaded3DGeometry() const;
  std::shared_ptr<const Tool3DGeometry> getLoadedNested3DGeometry() const;
  /// Empty unless the stored model is a placeholder.
  std::shared_ptr<const ToolPlaceholder3DGeometry> getPlaceholder3DGeometry() const;
  std::shared_ptr<const ToolPlaceholder3DGeometry> getPlaceholderNested3DGeometry() const;

  // The tool as components in space. Their facets stay within `tolerance`; 0 or less stands for 0.01 millimetres.

  /// Of a turning tool. The holder is the loaded model or, without one, is made from the parameters as the insert is.
  /// A loaded nested model is the tool block. Throws std::bad_optional_access, as `getHand` does, for a hand other than
  /// 'L', 'N' and 'R', which no reader of this library delivers. Sizes and angles that are not numbers give components
  /// all the same.
  TurningToolComponents getTurningGeometry(double tolerance) const;
  /// Of a tool that is only a tool block; empty unless its model is loaded.
  std::shared_ptr<OrbToolBlock> getToolBlockGeometry(double tolerance) const;
  /// How a turning tool is set in the machine, from its hand, tool angle and orientation angle.
  gsl::not_null<std::unique_ptr<TurningOrientationParameterization>> getTurningOrientation(bool spindleDirection) const;

  /// The frame by which the tool is mounted, always in millimetres: at the gauge length of a rotating tool, and at the
  /// end of a turning tool's holder. With `fromComponents` a turning tool gives the reference frame of its tool block
  /// or else of its holder, in that component's own coordinates.
  Frame referenceFrame(bool fromComponents) const;

  // Comparing and adjusting.

  /// Compares lengths and angles within `tolerance`, and solid models by id. The three outlines, the turning origin and
  /// the nested model are left out.
  bool isSame(const ToolGeometry& other, double tolerance) const;
  static bool compareSections(const std::vector<ToolSection>& a, const std::vector<ToolSection>& b, double tolerance);

  /// Brings the dimensions into range for the type, clears those that it lacks, makes flute, shoulder and body no
  /// shorter than the part below, and drops sections that add nothing. A second call changes nothing.
  void normalize();

  /// Normalises, then widens shaft and holder so that the tool never narrows towards the spindle.
  void makeIncreasing();

  /// Normalises, then grows the cutter by the stock to leave; negative stock shrinks it. An end mill changes between
  /// flat, bull nose and ball as its corner radius demands; every other type stays what it is, and the sphere of a
  /// lollipop mill or a probe keeps half the new diameter. False, with nothing more changed, when no cutter would be
  /// left or the type has none to grow.
  bool applyThickness(double radial, double axial);

  /// Replaces an undercutting tool by the end mill with the same tip.
  void convertToNonUndercutType();

  /// Multiplies every length, the outlines and reference points included, by a positive factor. The unit stays.
  void scale(double factor);

  /// Turns the custom cutter upside down within its height, and with it a tip offset other than 0.
  void flipCustomCutterY();

  /// A copy that ends with `last`. It keeps its shaft sections.
  ToolGeometry getReducedToolGeometry(ToolSegment last) const;

  // Turning inserts and holder styles.

  static bool isCustomInsert(InsertType type) { return type == INSERT_CUSTOM; }
  static bool isIsoInsert(InsertType type) { return type >= INSERT_ISO_A && type <= INSERT_ISO_W; }
  static bool isThreadingHolder(HolderType type) { return type >= HOLDER_THREADING_1 && type <= HOLDER_THREADING_3; }
  bool isCustomInsert() const { return isCustomInsert(getInsertType()); }
  bool isIsoInsert() const { return isIsoInsert(getInsertType()); }

  /// The ISO letter, or 0.
  static wchar_t insertTypeChar(InsertType type);
  /// INSERT_CUSTOM for an unknown letter.
  static InsertType insertTypeFromChar(wchar_t letter);
  /// The angle of the cutting corner in degrees; 0 where the type does not fix it.
  static double insertTypeAngle(InsertType type);
  /// The same, with a custom insert's own angle.
  static double insertTypeAngle(const TurningParameterization& p);
  /// The angle of the corner that the holder presents, which may be the obtuse one.
  static Angle adjustedInsertTypeAngle(const TurningParameterization& p);
  static int insertSideCount(InsertType type);
  /// The length of the cutting edge over the diameter of the inscribed circle.
  static double insertTypeCuttingLengthToICFactor(InsertType type);
  /// The same for a rhombus with a corner of `angle` degrees.
  static double insertDiamondInsertCuttingLengthToICFactor(double angle);

  /// The style letter, or 0.
  static wchar_t holderTypeChar(HolderType type);
  /// HOLDER_ISO_A for an unknown letter.
  static HolderType holderTypeFromChar(wchar_t letter);
  /// Not for HOLDER_CUSTOM, whose angles are parameters. A value that is no style gets the row of HOLDER_NONE.
  static const HolderProperties& getHolderProperties(HolderType type);
  /// Whether the insert fits the holder. HOLDER_NONE always fits.
  static bool doesSupportHolder(Type tool, InsertType insert, HolderType holder);

  /// Whether the tool appears left-handed once it is set in the machine.
  static bool shouldConsiderLeftHanded(const TurningParameterization& p, bool spindleClockwise, bool use3D);
  /// No tool is.
  static bool isInclinedNeutralTool(const TurningParameterization&, double) { return false; }

  /// The insert's centre as seen from its tip centre, in the holder and turned clockwise by `rotation`. (0, 0) for a
  /// round insert and for one without a corner angle; not for H, O, P and grooving inserts.
  static Vector2D calculateInsertCenterPoint(Type type, const TurningParameterization& p, double rotation,
                                             bool spindleClockwise, bool use3D);
  /// The tip tangent point as seen from the tip centre, likewise.
  static Vector2D calculateTipTangentPoint(Type type, const TurningParameterization& p, double rotation,
                                           bool spindleClockwise, bool use3D);

  // This tool as a turning tool.

  const TurningParameterization& getTurningParameterization() const { return m_turning; }
  TurningParameterization& getTurningParameterization() { return m_turning; }
  InsertType getInsertType() const { return m_turning.insertType; }
  void setInsertType(InsertType value) { m_turning.insertType = value; }
  HolderType getHolderType() const { return m_turning.holderType; }
  void setHolderType(HolderType value) { m_turning.holderType = value; }

  const ToolProfile& getTurningCutter() const { return m_turningCutter; }
  void setTurningCutter(const ToolProfile& value) { m_turningCutter = value; }
  const ToolProfile& getTurningHolder() const { return m_turningHolder; }
  void setTurningHolder(const ToolProfile& value) { m_turningHolder = value; }
  /// The point that is programmed, in the coordinates of the two outlines.
  Vector2D getTurningOrigin() const { return m_turningOrigin; }
  void setTurningOrigin(const Vector2D& value) { m_turningOrigin = value; }

  /// Whether the outlines are drawn about the tip centre, and not about the insert centre.
  bool toolOriginAtTipCenter() const { return m_type == TOOL_TURNING_GENERAL || m_type == TOOL_TURNING_BORING; }
  /// Whether that centre is finite.
  bool isValidTurningOrigin() const;

  /// 90 degrees for a grooving insert held across the shank, else 0.
  double getInsertAngleInHolder() const;
  /// Leaves both as they are unless this is a grooving tool with a grooving insert.
  void getGroovingRadiusAndWidth(double& radius, double& width) const;
  /// `p.shankCenterX`; for a grooving tool with a round shank, measured from the point that is its turning origin.
  double getGroovingRoundShankCenterHorizontalCoord(const TurningParameterization& p) const;

  // Drawing a turning tool. An insert is drawn counter-clockwise and closed, with its attach point at the origin.

  /// Redraws insert and holder from the parameters and turns them by `angle`. Then it either moves them to the default
  /// position, or sets tip tangent point and turning origin and calls `shiftTurningOriginToTipCenter`.
  /// `holderFlag` asks for the shank to be drawn even if it is round. Other tools than turning tools are left alone.
  void updateTurningCutterProfile(bool holderFlag, double angle, bool toDefaultPosition);
  /// Draws the holder around a freshly drawn insert, which it turns and mirrors into its seat. The holder is empty
  /// where its dimensions leave it without finite points.
  void updateTurningHolderProfile(bool holderFlag);
  /// Finds the tip tangent point anew and makes it the turning origin, whatever `turningOriginMode` says.
  void updateTipTangent();
  /// Redraws the tool turned by `angle`, and gives the way from the turning origin to (0, 0) as it was before the turn.
  void GetRotatedTurningOriginAboutInsertCenter(double angle, Vector3D& out);

  /// Sets the tip tangent points of `p` from an insert outline as it lies. The angle makes no difference.
  void calculateTipTangentPoint(TurningParameterization& p, const ToolProfile& profile, double angle) const;
  /// Moves a general or boring tool so that its tip centre lands where its insert centre was.
  void shiftTurningOriginToTipCenter(TurningParameterization& p);
  /// Moves the far corner of the shank to the origin and turns the tool by a half turn.
  void transformToDefaultPosition(TurningParameterization& p);

  /// Replaces `profile` by the outline of the insert, and sets the reference points of `p`. The outline is empty for an
  /// unknown type, a custom angle outside (0, 180), a full-radius insert without width and dimensions that leave it
  /// without finite points.
  static void createTurningCutterProfile(TurningParameterization& p, ToolProfile& profile);
  /// The basic shapes with sharp corners, appended to `profile`. `angle` is that of the tip, in radians; a regular
  /// polygon has its angle from its number of sides and does not use it. Sizes and angles that make no shape give the
  /// points that the formulas give, and no contract check fires on them.
  static void createDiamond(TurningParameterization& p, ToolProfile& profile, double inscribedDiameter, double angle);
  static void createParallelogram(TurningParameterization& p, ToolProfile& profile, double height, double side,
                                  double angle);
  static void createRectangle(TurningParameterization& p, ToolProfile& profile, double width, double length);
  static void createRegularPolygon(TurningParameterization& p, ToolProfile& profile, int sides, double diameter,
                                   double sideLength, double angle);
  static void createRound(TurningParameterization& p, ToolProfile& profile, double radius);
  /// Does nothing: a trigon is drawn by `createTurningCutterProfile` only.
  static void createTrigon(TurningParameterization&, ToolProfile&, double, double) {}

  /// These move both outlines, the reference points and the turning origin together.
  void offset(const Vector2D& v);
  void rotate(double angle);
  void mirrorTurningProfilesX();  ///< negates x
  void mirrorTurningProfilesY();  ///< negates y

 private:
  void normalizeTip();
  void normalizeLengths();

  Type m_type = TOOL_UNSPECIFIED;
  double m_cutterDiameter = 0;
  double m_maximumCutterDiameter = 0;
  double m_tipDiameter = 0;
  double m_cornerRadius = 0;
  double m_taperAngle = 0;
  double m_tipLength2 = 0;
  double m_taperAngle2 = 0;
  double m_fluteLength = 0;
  double m_shoulderLength = 0;
  double m_shaftDiameter = 0;
  double m_bodyLength = 0;
  double m_overallLength = 0;
  double m_tipOffset = 0;
  std::uint32_t m_numberOfTeeth = DEFAULT_NUMBER_OF_TEETH;
  double m_threadProfileAngle = DEFAULT_THREAD_PROFILE_ANGLE;
  double m_threadPitch = 0;
  double m_minimumThreadPitch = 0;
  double m_threadTipRadius = 0;
  double m_threadTipWidth = 0;
  ThreadTipType m_threadTipType = THREAD_TIP_POINT;
  double m_upperRadius = 0;
  double m_profileRadius = 0;
  double m_lowerRadius = 0;
  double m_axialDistance = 0;
  double m_jetDistance = 0;
  double m_jetDiameter = 0;
  double m_kerfWidth = 0;
  double m_beadWidth = 0;
  double m_layerThickness = 0;
  double m_standoffDistance = 0;
  std::shared_ptr<const Tool3DGeometryBase> m_geometry;
  std::shared_ptr<const Tool3DGeometryBase> m_nestedGeometry;
  double m_assemblyGaugeLength = 0;
  double m_holderGaugeLength = 0;
  double m_chamferWidth = 0;
  Angle m_chamferAngle;
  double m_shoulderDiameter = 0;
  NCUnit::Unit m_unit = NCUnit::UNIT_MILLIMETERS;
  std::vector<ToolSection> m_shaft;
  std::vector<ToolSection> m_holder;
  ToolProfile m_customCutter;
  bool m_toolBlock = false;
  TurningParameterization m_turning;
  ToolProfile m_turningCutter;
  ToolProfile m_turningHolder;
  Vector2D m_turningOrigin;
  std::wstring m_machineSideConnection = L"Unspecified";
  double m_adaptiveItemSize = 0;
  OrientationType m_orientationType{};
  std::int32_t m_numberOfAttachmentPoints = 0;
  std::int32_t m_numberOfToolAttachmentPoints = 1;
};

}  // namespace Tarn
