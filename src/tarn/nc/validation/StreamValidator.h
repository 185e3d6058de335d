#pragma once

#include <tarn/utils/math/Vector3D.h>
#include <tarn/utils/text/Variant.h>

#include <optional>
#include <string>

namespace Tarn {

/// What the validators of NC programs and of toolpaths have in common: their settings and how they report.
///
/// A finding is an error or a warning with a fixed English text. It raises a flag, enters the log if that is in use,
/// and goes to a hook. A hook that answers false stops the event, which is then not passed on. As constructed, a
/// validator stops nothing.
class TARN_API StreamValidator {
 public:
  /// Later findings still raise the flags and reach the hooks.
  static constexpr unsigned maximumLogEntries = 40;

  /// Switched off, every error stops its event and `onError` is not called.
  bool getContinueOnError() const { return m_continueOnError; }
  void setContinueOnError(bool value) { m_continueOnError = value; }

  /// The squared length of a unit vector must differ from 1 by less than this.
  double getMaximumError() const { return m_maximumError; }
  void setMaximumError(double value) { m_maximumError = value; }

  /// How much the radii at the two ends of an arc may differ. 0, the default, allows anything.
  void setMaximumSpiralRadiiAllowance(double value) { m_spiralAllowance = value; }

  void setUseLog(bool value) { m_useLog = value; }
  /// One line for each finding, without a line feed after the last.
  const std::wstring& getLog() const { return m_log; }

  bool hasError() const { return m_hasError; }
  bool hasWarning() const { return m_hasWarning; }

  /// `number` is the last line number of the program or, where it has none, how many events the validator has checked
  /// and passed on since `onOpen`.
  virtual bool onError(unsigned number, const std::wstring& message);
  virtual bool onWarning(unsigned number, const std::wstring& message);

 protected:
  StreamValidator() = default;
  StreamValidator(const StreamValidator&) = default;
  StreamValidator(StreamValidator&&) = default;
  StreamValidator& operator=(const StreamValidator&) = default;
  StreamValidator& operator=(StreamValidator&&) = default;
  ~StreamValidator() = default;

  /// Report one finding, and answer whether the event may go on. So do all the checks below.
  bool onErrorImpl(const std::wstring& message);
  bool onWarningImpl(const std::wstring& message);

  /// The message is put together only when it is needed.
  template <typename... Arguments>
  bool errorIf(bool breach, const wchar_t* pattern, const Arguments&... arguments) {
    return !breach || onErrorImpl(getMessage(pattern, arguments...));
  }
  template <typename... Arguments>
  bool warningIf(bool breach, const wchar_t* pattern, const Arguments&... arguments) {
    return !breach || onWarningImpl(getMessage(pattern, arguments...));
  }

  bool validateFinite(const Vector3D& value, const wchar_t* pattern) {
    return errorIf(!value.isFinite(), pattern, value);
  }
  bool validateFinite(double value, const wchar_t* pattern) { return errorIf(!std::isfinite(value), pattern, value); }
  bool validateNormalized(const Vector3D& direction, const wchar_t* pattern);

  /// Zero stands for none.
  bool validateContactNormal(const Vector3D& normal);

  /// The normal is a unit vector and, seen along it, both ends lie off the centre and at the same distance from it.
  bool validateArc(const Vector3D& start, const Vector3D& center, const Vector3D& end, const Vector3D& normal,
                   bool maySpiral);

  /// Answers true, to stand in a chain of checks.
  bool countEvent() {
    ++m_numberOfEvents;
    return true;
  }
  void setLineNumber(unsigned line) { m_lineNumber = line; }
  void restartNumbering();

  void clearFlags() { m_hasError = m_hasWarning = false; }
  void clearLog();

 private:
  static Variant toArgument(const Vector3D& vector) { return vector.getAsString(); }
  static Variant toArgument(Variant value) { return value; }

  template <typename... Arguments>
  static std::wstring getMessage(const wchar_t* pattern, const Arguments&... arguments) {
    return Variant::getSubstitution(pattern, {toArgument(arguments)...});
  }

  bool isUnitVector(const Vector3D& v) const { return std::abs(v.getSquareModulus() - 1) < m_maximumError; }
  unsigned getNumber() const { return m_lineNumber.value_or(m_numberOfEvents); }
  void addToLog(const wchar_t* numbered, const wchar_t* unnumbered, const std::wstring& message);

  bool m_continueOnError = true;
  double m_maximumError = 1e-6;
  double m_spiralAllowance = 0;
  bool m_useLog = false;

  bool m_hasError = false;
  bool m_hasWarning = false;
  std::wstring m_log;
  unsigned m_numberOfLogEntries = 0;
  std::optional<unsigned> m_lineNumber;
  unsigned m_numberOfEvents = 0;
};

}  // namespace Tarn
