/*
 * Keeps the ids of a stretch of motion and a stack of the patterns around it. openPattern pushes
 * an entry, setPatternInstance numbers the top one, as often as the pattern repeats, and
 * closePattern pops it.
 */
#include <tarn/nc/machinedata/MotionContext.h>
#include <tarn/utils/diagnostics/Contract.h>

namespace Tarn {

void MotionContext::setToolpathId(int id) {
  TARN_ASSERT(id >= 0);
  m_toolpathId = id;
}

void MotionContext::setMachineId(int id) {
  TARN_ASSERT(id >= 0 && "Ids must not be negative");
  m_machineId = id;
}

void MotionContext::setNcProgramId(int id) {
  TARN_ASSERT(id >= 0);
  m_ncProgramId = id;
}

void MotionContext::setWorkOffset(int workOffset) {
  TARN_ASSERT(workOffset >= 0);
  m_workOffset = workOffset;
}

void MotionContext::openPattern(int id) {
  TARN_ASSERT(id >= 0);
  // Checked before the push, while the last entry is still the enclosing pattern.
  TARN_CHECK(isInstanceKnown(), "m_parentPatterns.empty() || m_parentPatterns.back().patternInstanceNum >= 0");
  // The -1 marks a pattern without an instance, and isValid is false until setPatternInstance
  // replaces it.
  m_parentPatterns.emplace_back(id, -1);
}

void MotionContext::setPatternInstance(int instance) {
  TARN_ASSERT(!m_parentPatterns.empty());
  TARN_ASSERT(instance > 0);
  if (!m_parentPatterns.empty()) {
    m_parentPatterns.back().m_patternInstanceNum = instance;
  }
}

void MotionContext::closePattern() {
  TARN_ASSERT(!m_parentPatterns.empty());
  if (!m_parentPatterns.empty()) {
    m_parentPatterns.pop_back();
  }
}

bool MotionContext::isValid() const { return m_toolpathId >= 0 && m_machineId >= 0 && isInstanceKnown(); }

bool MotionContext::isInstanceKnown() const {
  // Looks at the innermost pattern only, as openPattern expects the outer ones to have an instance
  // before it nests another.
  return m_parentPatterns.empty() || m_parentPatterns.back().m_patternInstanceNum >= 0;
}

bool MotionContext::isContextCompatible(const MotionContext& other) const {
  return m_toolpathId == other.m_toolpathId && m_machineId == other.m_machineId &&
         m_parentPatterns == other.m_parentPatterns;
}

bool MotionContext::operator==(const MotionContext& other) const {
  return isContextCompatible(other) && m_workOffset == other.m_workOffset;
}

}  // namespace Tarn
