#pragma once

#include <tarn/nc/tool/ToolGeometry.h>

namespace Tarn {

/// The tool of a section of an NC program: its geometry, its place in the machine and the way it is run.
class TARN_API NCTool : public ToolGeometry {
 public:
  enum SpindleMode : std::uint32_t { SPINDLE_CONSTANT_SPINDLE_SPEED = 0, SPINDLE_CONSTANT_SURFACE_SPEED = 1 };

  enum Coolant : std::uint32_t {
    COOLANT_DISABLED = 0,
    COOLANT_FLOOD = 1,
    COOLANT_MIST = 2,
    COOLANT_TOOL = 3,
    COOLANT_AIR = 4,
    COOLANT_AIR_THROUGH_TOOL = 5,
    COOLANT_SUCTION = 6,
    COOLANT_FLOOD_MIST = 7,
    COOLANT_FLOOD_TOOL = 8,
  };

  enum Material : std::uint32_t {
    MATERIAL_UNSPECIFIED = 0,
    MATERIAL_HSS = 1,
    MATERIAL_TI_COATED = 2,
    MATERIAL_CARBIDE = 3,
    MATERIAL_CERAMICS = 4,
  };

  enum ToolCategory : std::uint32_t {
    TOOL_CATEGORY_NONE = 0,
    TOOL_CATEGORY_MILLING = 1,
    TOOL_CATEGORY_DRILLING = 2,
    TOOL_CATEGORY_HOLE_MAKING = 3,  ///< works on a hole that is already there
    TOOL_CATEGORY_TURNING = 4,
    TOOL_CATEGORY_CUTTING = 5,  ///< jets and welders
    TOOL_CATEGORY_ADDITIVE = 6,
  };

  static constexpr std::uint32_t CAPABILITY_FINISHING = 1;
  static constexpr std::uint32_t CAPABILITY_ROUGHING = 2;

  class TARN_API ComparisonOptions {
   public:
    static constexpr double strictTolerance = 1e-9;

    ComparisonOptions() = default;
    ComparisonOptions(const ComparisonOptions&) = default;
    ComparisonOptions& operator=(const ComparisonOptions&) = default;
    virtual ~ComparisonOptions() = default;

    /// Numbers and offsets do not count when either tool has the number 0.
    bool ignoreUnnumbered = false;
    bool compareToolId = true;
    /// Spindle speeds, spindle direction and coolant.
    bool compareProcessSettings = true;
    double tolerance = strictTolerance;
  };

  NCTool();
  NCTool(const NCTool&);
  NCTool(NCTool&&) noexcept;
  NCTool& operator=(const NCTool&);
  NCTool& operator=(NCTool&&) noexcept;
  ~NCTool() override;

  // Waterjet, laser and plasma settings. `normalize` writes through these setters.

  virtual void setMachineQualityControl(const std::wstring& value) { m_machineQualityControl = value; }
  virtual void setCutHeight(double value) { m_cutHeight = value; }
  virtual void setPierceHeight(double value) { m_pierceHeight = value; }
  virtual void setAssistGas(const std::wstring& value) { m_assistGas = value; }
  virtual void setPressure(double value) { m_pressure = value; }
  virtual void setPierceTime(double value) { m_pierceTime = value; }
  virtual void setAbrasiveFlowRate(double value) { m_abrasiveFlowRate = value; }
  virtual void setPiercePower(double value) { m_piercePower = value; }
  virtual void setCutPower(double value) { m_cutPower = value; }

  const std::wstring& getMachineQualityControl() const { return m_machineQualityControl; }
  double getCutHeight() const { return m_cutHeight; }
  double getPierceHeight() const { return m_pierceHeight; }
  const std::wstring& getAssistGas() const { return m_assistGas; }
  double getPressure() const { return m_pressure; }
  double getPierceTime() const { return m_pierceTime; }
  double getAbrasiveFlowRate() const { return m_abrasiveFlowRate; }
  double getPiercePower() const { return m_piercePower; }
  double getCutPower() const { return m_cutPower; }

  // Its place in the machine. The offsets are numbers of registers in the control.

  const std::wstring& getToolId() const { return m_toolId; }
  void setToolId(const std::wstring& value) { m_toolId = value; }
  std::uint32_t getNumber() const { return m_number; }
  void setNumber(std::uint32_t value) { m_number = value; }
  std::uint32_t getTurret() const { return m_turret; }
  void setTurret(std::uint32_t value) { m_turret = value; }
  std::uint32_t getHolderNumber() const { return m_holderNumber; }
  void setHolderNumber(std::uint32_t value) { m_holderNumber = value; }
  std::int32_t getStationNumber() const { return m_stationNumber; }
  void setStationNumber(std::int32_t value) { m_stationNumber = value; }
  bool getHalfIndex() const { return m_halfIndex; }
  void setHalfIndex(bool value) { m_halfIndex = value; }
  std::uint32_t getDiameterOffset() const { return m_diameterOffset; }
  void setDiameterOffset(std::uint32_t value) { m_diameterOffset = value; }
  std::uint32_t getLengthOffset() const { return m_lengthOffset; }
  void setLengthOffset(std::uint32_t value) { m_lengthOffset = value; }
  std::uint32_t getSecondaryLengthOffset() const { return m_secondaryLengthOffset; }
  void setSecondaryLengthOffset(std::uint32_t value) { m_secondaryLengthOffset = value; }
  std::uint32_t getCompensationOffset() const { return m_compensationOffset; }
  void setCompensationOffset(std::uint32_t value) { m_compensationOffset = value; }
  std::uint32_t getSecondaryCompensationOffset() const { return m_secondaryCompensationOffset; }
  void setSecondaryCompensationOffset(std::uint32_t value) { m_secondaryCompensationOffset = value; }
  bool getManualToolChange() const { return m_manualToolChange; }
  void setManualToolChange(bool value) { m_manualToolChange = value; }
  bool getBreakControl() const { return m_breakControl; }
  void setBreakControl(bool value) { m_breakControl = value; }
  bool getLiveTool() const { return m_liveTool; }
  void setLiveTool(bool value) { m_liveTool = value; }

  // The spindle. Speeds are revolutions per minute; the setters store what they are given, and `normalize` makes a
  // speed that is negative or not a number 0.

  SpindleMode getSpindleMode() const { return m_spindleMode; }
  void setSpindleMode(SpindleMode value) { m_spindleMode = value; }
  double getSpindleRPM() const { return m_spindleSpeed; }
  void setSpindleRPM(double newSpindleSpeed);
  double getRampingSpindleRPM() const { return m_rampingSpindleSpeed; }
  void setRampingSpindleRPM(double newRampingSpindleSpeed);
  /// True is clockwise.
  bool getSpindleDirection() const { return m_spindleDirection; }
  void setSpindleDirection(bool value) { m_spindleDirection = value; }
  /// In the tool's unit per minute.
  double getSurfaceSpeed() const { return m_surfaceSpeed; }
  void setSurfaceSpeed(double value) { m_surfaceSpeed = value; }
  /// The limit at constant surface speed; 0 is none.
  double getMaximumSpindleSpeed() const { return m_maximumSpindleSpeed; }
  void setMaximumSpindleSpeed(double value) { m_maximumSpindleSpeed = value; }
  double getMaximumRotationalSpeed() const { return m_maximumRotationalSpeed; }
  void setMaximumRotationalSpeed(double value) { m_maximumRotationalSpeed = value; }
  /// In radians.
  double getBoringBarOrientation() const { return m_boringBarOrientation; }
  void setBoringBarOrientation(double value) { m_boringBarOrientation = value; }

  // Coolant and cutting material. A name is read in any case and with blanks around it. Where no text is given the
  // result is `fallback`; an unknown name gives no result, and an unknown value an empty name.

  Coolant getCoolant() const { return m_coolant; }
  void setCoolant(Coolant value) { m_coolant = value; }
  /// An unknown name changes nothing.
  void setCoolant(const std::wstring& name);
  static std::wstring getCoolantAsString(Coolant coolant);
  static Validified<Coolant> getAsCoolant(const Validified<std::wstring>& text, Coolant fallback);

  Material getMaterial() const { return m_material; }
  void setMaterial(Material value) { m_material = value; }
  static std::wstring getMaterialAsString(Material material);
  static Validified<Material> getAsMaterial(const Validified<std::wstring>& text, Material fallback);

  // What it can do.

  static ToolCategory getToolCategory(Type type);

  std::uint32_t getCapabilities() const { return m_capabilities; }
  void setCapabilities(std::uint32_t value) { m_capabilities = value; }
  bool isCapableOfFinishing() const { return (m_capabilities & CAPABILITY_FINISHING) != 0; }
  void setCapableOfFinishing(bool value) { setCapability(CAPABILITY_FINISHING, value); }
  bool isCapableOfRoughing() const { return (m_capabilities & CAPABILITY_ROUGHING) != 0; }
  void setCapableOfRoughing(bool value) { setCapability(CAPABILITY_ROUGHING, value); }
  std::uint32_t getNumberOfFlutes() const { return m_numberOfFlutes; }
  void setNumberOfFlutes(std::uint32_t value) { m_numberOfFlutes = value; }
  double getMinimumDiameter() const { return m_minimumDiameter; }
  void setMinimumDiameter(double value) { m_minimumDiameter = value; }
  double getMaximumRampAngle() const { return m_maximumRampAngle; }
  void setMaximumRampAngle(double value) { m_maximumRampAngle = value; }
  double getMaximumAxialStep() const { return m_maximumAxialStep; }
  void setMaximumAxialStep(double value) { m_maximumAxialStep = value; }
  double getMaximumRadialStep() const { return m_maximumRadialStep; }
  void setMaximumRadialStep(double value) { m_maximumRadialStep = value; }

  // Catalogue entries, of the tool and of the one nested with it.

  const std::wstring& getDescription() const { return m_description; }
  void setDescription(const std::wstring& value) { m_description = value; }
  const std::wstring& getComment() const { return m_comment; }
  void setComment(const std::wstring& value) { m_comment = value; }
  const std::wstring& getVendor() const { return m_vendor; }
  void setVendor(const std::wstring& value) { m_vendor = value; }
  const std::wstring& getProductId() const { return m_productId; }
  void setProductId(const std::wstring& value) { m_productId = value; }
  const std::wstring& getProductLink() const { return m_productLink; }
  void setProductLink(const std::wstring& value) { m_productLink = value; }
  const std::wstring& getNestedDescription() const { return m_nestedDescription; }
  void setNestedDescription(const std::wstring& value) { m_nestedDescription = value; }
  const std::wstring& getNestedComment() const { return m_nestedComment; }
  void setNestedComment(const std::wstring& value) { m_nestedComment = value; }
  const std::wstring& getNestedVendor() const { return m_nestedVendor; }
  void setNestedVendor(const std::wstring& value) { m_nestedVendor = value; }
  const std::wstring& getNestedProductId() const { return m_nestedProductId; }
  void setNestedProductId(const std::wstring& value) { m_nestedProductId = value; }
  const std::wstring& getNestedProductLink() const { return m_nestedProductLink; }
  void setNestedProductLink(const std::wstring& value) { m_nestedProductLink = value; }
  bool getNestedLiveTool() const { return m_nestedLiveTool; }
  void setNestedLiveTool(bool value) { m_nestedLiveTool = value; }
  const std::wstring& getChuckCollect() const { return m_chuckCollect; }
  void setChuckCollect(const std::wstring& value) { m_chuckCollect = value; }
  const std::wstring& getCustomToolPath() const { return m_customToolPath; }
  void setCustomToolPath(const std::wstring& value) { m_customToolPath = value; }
  std::uint32_t getCustomId() const { return m_customId; }
  void setCustomId(std::uint32_t value) { m_customId = value; }
  const std::wstring& getAggregateId() const { return m_aggregateId; }
  void setAggregateId(const std::wstring& value) { m_aggregateId = value; }

  // Comparing and adjusting.

  /// Whether the two are one tool to the machine. Turning tools are told apart by their compensation offsets, others by
  /// their diameter and length offsets. The product links, chuck collect, custom tool path, custom id, aggregate id
  /// and machine quality control are left out.
  bool isSame(const NCTool& other, const ComparisonOptions& options) const;

  /// Brings speeds, limits and jet settings into range, then normalises the geometry.
  void normalize();

  /// Converts every length, the surface speed and the pressure, and sets the unit.
  void convertToUnit(NCUnit::Unit unit);
  /// Scales those values and leaves the unit. Spindle speeds and step limits stay.
  void scale(double lengthFactor, double pressureFactor);

  /// Redraws the outlines of a turning tool, shank included, as a post-processor expects them.
  /// With `fromComponents` they are those of the assembled components: the holder's is empty if it is a model of the
  /// host, and the reference points and the turning origin stay as they are.
  void updateTurningProfilesForPostProcessor(bool fromComponents);
  /// Redraws them as the tool stands at the workpiece, as ToolOrientation::orient2DToolForSetupMachining does.
  void transformForMachining(double angle, bool use3DOrientation, bool mirrorY);

  using ToolGeometry::getTurningOrientation;
  /// With this tool's spindle direction.
  gsl::not_null<std::unique_ptr<TurningOrientationParameterization>> getTurningOrientation() const;

  // How a turning insert lies in the machine. `p` is the tool's own parameterisation or a transformed copy of it.
  // With `use3D` these throw NotSupportedException unless its orientation angle is 0 or 180.

  Angle getInsertSideAngle(const Transform3D& transform, const TurningParameterization& p, bool use3D) const;
  /// The same for one family of inserts, in degrees.
  double getPolygonalInsertSideAngle(const TurningParameterization& p, bool use3D) const;
  double getTurningGroovingInsertSideAngle(const TurningParameterization& p, bool use3D) const;
  double getTurningThreadingInsertSideAngle(const Transform3D& transform, const TurningParameterization& p,
                                            bool use3D) const;

  /// The vector from the insert's reference point to the turning origin, in the frame of `transform`.
  Vector3D calculateInsertOffsetForTransform(const Transform3D& transform, const TurningParameterization& p,
                                             bool use3D) const;

 private:
  void setCapability(std::uint32_t bit, bool value) { m_capabilities = (m_capabilities & ~bit) | (value ? bit : 0); }

  std::wstring m_toolId;
  std::uint32_t m_number = 0;
  std::uint32_t m_turret = 0;
  std::uint32_t m_holderNumber = 0;
  SpindleMode m_spindleMode = SPINDLE_CONSTANT_SPINDLE_SPEED;
  double m_spindleSpeed = 0;
  double m_rampingSpindleSpeed = 0;
  bool m_spindleDirection = true;
  double m_surfaceSpeed = 0;
  double m_maximumSpindleSpeed = 0;
  std::uint32_t m_diameterOffset = 0;
  std::uint32_t m_lengthOffset = 0;
  std::uint32_t m_secondaryLengthOffset = 0;
  std::uint32_t m_compensationOffset = 0;
  std::uint32_t m_secondaryCompensationOffset = 0;
  bool m_manualToolChange = false;
  bool m_breakControl = false;
  bool m_liveTool = true;
  Coolant m_coolant = COOLANT_DISABLED;
  Material m_material = MATERIAL_UNSPECIFIED;
  std::uint32_t m_capabilities = CAPABILITY_FINISHING | CAPABILITY_ROUGHING;
  std::uint32_t m_numberOfFlutes = 1;
  double m_boringBarOrientation = 0;
  std::wstring m_description;
  std::wstring m_comment;
  std::wstring m_vendor;
  std::wstring m_productId;
  std::wstring m_productLink;
  std::wstring m_nestedDescription;
  std::wstring m_nestedComment;
  std::wstring m_nestedVendor;
  std::wstring m_nestedProductId;
  std::wstring m_nestedProductLink;
  bool m_nestedLiveTool = false;
  std::wstring m_chuckCollect;
  std::wstring m_customToolPath;
  std::uint32_t m_customId = 0;
  std::wstring m_aggregateId;
  double m_minimumDiameter = 0;
  double m_maximumRampAngle = 90;
  double m_maximumAxialStep = 100;
  double m_maximumRadialStep = 100;
  std::wstring m_machineQualityControl;
  double m_cutHeight = 0;
  double m_pierceHeight = 0;
  double m_pressure = 0;
  double m_pierceTime = 0;
  double m_abrasiveFlowRate = 0;
  double m_piercePower = 0;
  double m_cutPower = 0;
  std::wstring m_assistGas;
  bool m_halfIndex = false;
  std::int32_t m_stationNumber = 0;
  double m_maximumRotationalSpeed = 1000;
};

}  // namespace Tarn
