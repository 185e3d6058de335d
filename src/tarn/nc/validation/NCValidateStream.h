#pragma once

#include <tarn/nc/stream/FilterNCStream.h>
#include <tarn/nc/stream/NCMoveStream.h>
#include <tarn/nc/validation/StreamValidator.h>
#include <tarn/nc/values/NCContext.h>

namespace Tarn {

/// Checks the order of a program's events, its contexts and tools and the geometry of its moves, and passes them on.
///
/// Read the findings after `onClose` with `hasError`, `hasWarning` and `getLog`, or receive them through the hooks of
/// StreamValidator. The `onOpen` of the next program clears them. A next stream must be set, also where the findings
/// are all that is wanted.
///
/// Two breaches are made good for the next stream: it gets an `onOpen` before a context, a tool or a section that comes
/// without one, and an `onSectionEnd` before an `onClose` within a section. Comments, pass-through texts, the stock,
/// turning groups, machine axes, frames and entity indices are neither checked nor counted.
class TARN_API NCValidateStream : public NCMoveStream<FilterNCStream>, public StreamValidator {
 public:
  NCValidateStream() = default;

  /// False for good once a section has come outside a program. No other finding changes it: see `hasError`.
  bool isValid() const { return m_valid; }

  using FilterNCStream::onParameter;

  bool onCommand(Command command) override;
  bool onMachineCommand(unsigned command) override;
  bool onCoolant(unsigned coolant, CoolantLevel level) override;
  bool onSpindleSpeed(double speed) override;
  bool onRadiusCompensationMode(bool enable) override;
  bool onRadiusCompensation(Compensation compensation) override;
  bool onOpen() override;
  bool onParameter(const char* name, const Point3D& value) override;
  bool onParameter(const char* name, double value) override;
  /// "nc/parameter/content-spiral" under the primary root, unless 0, lets arcs spiral until the section ends.
  bool onParameter(const char* name, int value) override;
  bool onParameter(const char* name, const wchar_t* value) override;
  bool onParameter(const char* name, const char* value) override;
  bool onContext(const NCContext& context) override;
  bool onTool(const NCTool& tool) override;
  bool onToolChange() override;
  bool onSection() override;
  bool onGroup(const char* uri) override;
  bool onGroupEnd() override;
  bool onSectionEnd() override;
  /// A time below 0, NaN or infinite is an error.
  bool onDwell(double time, unsigned flags) override;
  /// Leaves the position from which the next arc is checked where it was.
  bool onNURBS(const Vector3D* points, unsigned numberOfPoints, const double* knots, unsigned numberOfKnots,
               double feedrate, unsigned flags) override;
  bool onSkip() override;
  bool onLineNumber(unsigned line) override;
  bool onClose() override;

 protected:
  bool isOpen() const { return m_open; }
  bool isSectionOpen() const { return m_sectionOpen; }
  bool isGroupOpen() const { return m_groupOpen; }

  bool onMove(const NCMove& move) override;

 private:
  /// What is known about the moves since the last `onSection`.
  struct Motion {
    Vector3D position;
    bool positionKnown = false;
    bool cutting = false;
    bool groupSeen = false;
    bool multiAxisSeen = false;
  };

  bool validateOpen() { return errorIf(!m_open, L"Stream is not open."); }
  bool validateInSection() { return errorIf(!m_sectionOpen, L"Section not open."); }
  /// Reports a stream that is not open, and opens it.
  bool ensureOpen();
  bool validateName(const char* name) { return errorIf(!name, L"Invalid parameter name."); }
  bool validateTextParameter(const char* name, bool hasValue);

  bool validatePlane(const Matrix3x3& plane, const wchar_t* message);
  bool validateTool(const NCTool& tool);
  bool validateJet(const NCTool& tool);
  bool validatePositive(double value, const wchar_t* pattern) { return warningIf(!(value > 0), pattern, value); }
  bool validateNotNegative(double value, const wchar_t* pattern) { return warningIf(!(value >= 0), pattern, value); }

  bool validateMove(const NCMove& move);
  bool validateRapid(const NCMove& move);
  bool validateLinear(const NCMove& move);
  bool validateCurve(const NCMove& move);
  bool validateCircular(const NCMove& move);
  bool validateVectors(const NCMove& move);
  bool validateOrientation(const NCMove& move);
  bool validateThreeAxis(const NCMove& move);
  bool validateFeedMove(double feedrate, unsigned flags);
  bool validateCuttingState(unsigned flags);
  /// The state of cutting and of the position after the move.
  void arrive(const NCMove& move);

  bool m_valid = true;
  bool m_open = false;
  bool m_openingUnasked = false;
  bool m_sectionOpen = false;
  bool m_groupOpen = false;
  bool m_contextSet = false;
  bool m_toolSet = false;
  bool m_maySpiral = false;
  NCContext::MultiAxisMode m_multiAxisMode = NCContext::MULTI_AXIS_UNIT_VECTOR;
  Motion m_motion;
};

}  // namespace Tarn
