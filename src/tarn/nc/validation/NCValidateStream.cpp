// The order of events, and the events that carry no geometry.

#include <tarn/nc/cycles/NCCycle.h>
#include <tarn/nc/validation/NCValidateStream.h>

#include <utility>

namespace Tarn {
namespace {

constexpr Message CONTENT_SPIRAL = TARN_PRIMARY_ROOT "nc/parameter/content-spiral";

// A null uri can get here once `onGroup` has reported it and the error was let through. It asks
// for no start position.
bool needsStartPosition(const char* uri) {
  return uri && NCCycle::getWellKnownCycleHasToolpath(NCCycle::getWellKnownCycle(uri));
}

}  // namespace

bool NCValidateStream::onOpen() {
  // An opening that is itself a breach, or the repair of one, must not erase the finding.
  const bool regular = !std::exchange(m_openingUnasked, false) && !m_open;
  if (!errorIf(m_open, L"Stream is already open.")) {
    return false;
  }
  // A regular opening has passed the check above without a finding, so what is cleared here was
  // reported before this event.
  if (regular) {
    clearFlags();
    clearLog();
  }
  // Comes after the check above, so that "Stream is already open." still carries the number of the
  // running program. The opening itself is not counted: without line numbers, a finding on the
  // next event has number 0.
  restartNumbering();
  m_open = true;
  m_sectionOpen = m_groupOpen = m_contextSet = m_toolSet = false;
  return next().onOpen();
}

bool NCValidateStream::ensureOpen() {
  if (m_open) {
    return true;
  }
  // The mark is set only if the error is let through, and `onOpen` takes it back, so the program
  // after this one opens as a regular one.
  m_openingUnasked = validateOpen();
  return m_openingUnasked && onOpen();
}

bool NCValidateStream::onClose() {
  // `onSectionEnd` runs as an event of its own here: it may report more findings, and it reaches
  // the next stream before `onClose`. If any of this is refused, `m_open` keeps its value.
  if (!validateOpen() || (m_sectionOpen && !(onErrorImpl(L"Section has not been closed.") && onSectionEnd()))) {
    return false;
  }
  m_open = false;
  return countEvent() && next().onClose();
}

bool NCValidateStream::onSection() {
  // The context mark and `m_open` are both read before `ensureOpen`, which overwrites them when it
  // opens the stream. The mark is used up here, so each section needs a context of its own.
  if (!warningIf(!m_contextSet, L"Context has not been set for section.")) {
    return false;
  }
  m_contextSet = false;
  m_valid = m_valid && m_open;
  if (!ensureOpen() || !errorIf(m_sectionOpen, L"Section opened within section.")) {
    return false;
  }
  m_sectionOpen = true;
  // The position is unknown again, so an arc, or a cycle that has toolpath, needs an earlier move
  // in this section.
  m_motion = {};
  return countEvent() && next().onSection();
}

bool NCValidateStream::onSectionEnd() {
  m_maySpiral = false;
  // A group in the section waives this warning as well as the one on an empty section.
  if (!warningIf(!m_toolSet && !m_motion.groupSeen, L"Tool has not been set for section but we got toolpath.")) {
    return false;
  }
  m_toolSet = false;
  if (!validateInSection() || !warningIf(m_motion.cutting, L"Cutting move not ended before end of section.") ||
      !warningIf(!m_motion.positionKnown && !m_motion.groupSeen, L"Empty section.")) {
    return false;
  }
  m_sectionOpen = m_motion.cutting = false;
  return countEvent() && next().onSectionEnd();
}

bool NCValidateStream::onGroup(const char* uri) {
  if (!errorIf(!uri, L"Invalid uri for group.") || !validateInSection() ||
      !errorIf(m_groupOpen, L"Group already open.") ||
      !errorIf(!m_motion.positionKnown && needsStartPosition(uri), L"Unknown start position for cycle.")) {
    return false;
  }
  // This is a flag and not a depth: if a group within a group is let through, the first
  // `onGroupEnd` clears it and the second is reported.
  m_groupOpen = m_motion.groupSeen = true;
  return countEvent() && next().onGroup(uri);
}

bool NCValidateStream::onGroupEnd() {
  if (!errorIf(!m_groupOpen, L"Group not open.") || !validateInSection()) {
    return false;
  }
  m_groupOpen = false;
  return countEvent() && next().onGroupEnd();
}

bool NCValidateStream::onToolChange() {
  if (!validateInSection() || !warningIf(m_motion.cutting, L"Cutting move not ended before null tool change.")) {
    return false;
  }
  // The open cut has been reported and counts as ended from now on, so `onSectionEnd` does not
  // report it again.
  m_motion.cutting = false;
  return countEvent() && next().onToolChange();
}

bool NCValidateStream::onCommand(Command command) {
  return validateOpen() && countEvent() && next().onCommand(command);
}

bool NCValidateStream::onMachineCommand(unsigned command) {
  return validateOpen() && countEvent() && next().onMachineCommand(command);
}

bool NCValidateStream::onSkip() { return validateOpen() && countEvent() && next().onSkip(); }

bool NCValidateStream::onCoolant(unsigned coolant, CoolantLevel level) {
  return validateInSection() && countEvent() && next().onCoolant(coolant, level);
}

bool NCValidateStream::onRadiusCompensationMode(bool enable) {
  return validateInSection() && countEvent() && next().onRadiusCompensationMode(enable);
}

bool NCValidateStream::onRadiusCompensation(Compensation compensation) {
  return validateInSection() && countEvent() && next().onRadiusCompensation(compensation);
}

bool NCValidateStream::onSpindleSpeed(double speed) {
  constexpr const wchar_t* INVALID_SPEED = L"Invalid spindle speed '%1'.";
  // NaN gives the error alone, since NaN < 0 is false. Minus infinity gives the error and, if that
  // is let through, the warning too.
  return validateFinite(speed, INVALID_SPEED) && warningIf(speed < 0, INVALID_SPEED, speed) && validateInSection() &&
         countEvent() && next().onSpindleSpeed(speed);
}

bool NCValidateStream::onDwell(double time, unsigned flags) {
  // The two cases exclude each other, so minus infinity is reported once, as invalid and not also
  // as negative.
  const bool valid = std::isfinite(time) ? errorIf(time < 0, L"Negative dwelling time '%1'.", time)
                                         : errorIf(true, L"Invalid dwelling time '%1'.", time);
  return valid && countEvent() && next().onDwell(time, flags);
}

bool NCValidateStream::onLineNumber(unsigned line) {
  setLineNumber(line);
  return countEvent() && next().onLineNumber(line);
}

bool NCValidateStream::onParameter(const char* name, const Point3D& value) {
  const Vector3D point = value.getAsVector();
  return validateName(name) &&
         warningIf(!point.isFinite(), L"Invalid Point3D value '%1' for parameter '%2'.", point, name) &&
         validateOpen() && countEvent() && next().onParameter(name, value);
}

bool NCValidateStream::onParameter(const char* name, double value) {
  return validateName(name) &&
         warningIf(!std::isfinite(value), L"Non-number value '%1' for parameter '%2'.", value, name) &&
         validateOpen() && countEvent() && next().onParameter(name, value);
}

bool NCValidateStream::onParameter(const char* name, int value) {
  if (!validateName(name) || !validateOpen()) {
    return false;
  }
  // The name may still be null here if its error was let through. Only this overload sets the
  // mark; a double of the same name leaves it alone. No section is needed, so a value sent before
  // `onSection` holds for that section.
  if (Messages::orEmpty(name) == CONTENT_SPIRAL) {
    m_maySpiral = value != 0;
  }
  return countEvent() && next().onParameter(name, value);
}

bool NCValidateStream::validateTextParameter(const char* name, bool hasValue) {
  return validateName(name) && errorIf(!hasValue, L"Invalid value for parameter '%1'.", name) && validateOpen();
}

bool NCValidateStream::onParameter(const char* name, const wchar_t* value) {
  return validateTextParameter(name, value != nullptr) && countEvent() && next().onParameter(name, value);
}

bool NCValidateStream::onParameter(const char* name, const char* value) {
  return validateTextParameter(name, value != nullptr) && countEvent() && next().onParameter(name, value);
}

}  // namespace Tarn
