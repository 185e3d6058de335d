/*
 * Records findings, asks the hooks whether to go on, and tests unit vectors and arcs. A failed
 * check hands its text to `onErrorImpl` or `onWarningImpl`, which raise the flag and write the log
 * before they call the hook, so a hook already sees both. The answer travels back through the
 * check to the event.
 */
#include <tarn/nc/validation/StreamValidator.h>

namespace Tarn {

bool StreamValidator::onError(unsigned, const std::wstring&) { return m_continueOnError; }

bool StreamValidator::onWarning(unsigned, const std::wstring&) { return true; }

bool StreamValidator::onErrorImpl(const std::wstring& message) {
  m_hasError = true;
  addToLog(L"Error [%1]: %2", L"Error: %1", message);
  return m_continueOnError && onError(getNumber(), message);
}

bool StreamValidator::onWarningImpl(const std::wstring& message) {
  m_hasWarning = true;
  addToLog(L"Warning [%1]: %2", L"Warning: %1", message);
  return onWarning(getNumber(), message);
}

void StreamValidator::addToLog(const wchar_t* numbered, const wchar_t* unnumbered, const std::wstring& message) {
  if (!m_useLog || m_numberOfLogEntries >= maximumLogEntries) {
    return;
  }
  ++m_numberOfLogEntries;
  if (!m_log.empty()) {
    m_log += L'\n';
  }
  m_log += m_lineNumber ? getMessage(numbered, *m_lineNumber, message) : getMessage(unnumbered, message);
}

void StreamValidator::clearLog() {
  m_log.clear();
  m_numberOfLogEntries = 0;
}

void StreamValidator::restartNumbering() {
  m_lineNumber.reset();
  m_numberOfEvents = 0;
}

bool StreamValidator::validateNormalized(const Vector3D& direction, const wchar_t* pattern) {
  return warningIf(!isUnitVector(direction), pattern, direction);
}

bool StreamValidator::validateContactNormal(const Vector3D& normal) {
  return normal == Vector3D::O || validateNormalized(normal, L"Contact normal not normalized '%1'.");
}

bool StreamValidator::validateArc(const Vector3D& start, const Vector3D& center, const Vector3D& end,
                                  const Vector3D& normal, bool maySpiral) {
  // Height along the normal is left out, so a helix passes. With normal Z, centre at the origin,
  // start (10, 0, 0) and end (0, 10.5, -2), the radii are 10 and 10.5: a spiral if the allowance
  // is 0.1, but not if it is 0.5.
  const Vector3D flatCenter = center.getAcross(normal);
  const Vector3D toStart = start.getAcross(normal) - flatCenter;
  const Vector3D toEnd = end.getAcross(normal) - flatCenter;
  const bool spirals =
      !maySpiral && m_spiralAllowance > 0 && std::abs(toEnd.getModulus() - toStart.getModulus()) > m_spiralAllowance;
  return errorIf(!isUnitVector(normal), L"Circular move normal not normalized.") &&
         errorIf(toStart.isImproper(), L"Invalid start and center for circle at '%1'.", end) &&
         errorIf(toEnd.isImproper(), L"Invalid end and center for circle at '%1'.", end) &&
         errorIf(spirals, L"Spiral motion for circle at '%1'.", end);
}

}  // namespace Tarn
