/*
 * Turns the arguments of events into text that tests can compare exactly. Compound values are put
 * together from the simpler overloads, so vectors and points follow the same rule for zero as
 * single numbers.
 */
#include "support/EventLog.h"

#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValues.h>

#include <charconv>

namespace Tarn::Testing {

// -0 and 0 are equal, and must read the same.
std::string show(double value) { return value == 0 ? "0" : Format::getAsPosixString(value); }

std::string show(const char* text) { return text ? '"' + std::string(text) + '"' : "null"; }

std::string show(const wchar_t* text) { return text ? "L\"" + Messages::getAsString(text) + '"' : "null"; }

std::string show(const Vector3D& v) { return '(' + showAll(v.x, v.y, v.z) + ')'; }

std::string show(const Point3D& p) { return show(p.getAsVector()); }

std::string show(Flags flags) {
  // Eight digits hold any 32-bit value in hexadecimal. The conversion writes no terminating zero,
  // so the string is built from the start and the returned end.
  char digits[8];
  return "0x" + std::string(digits, std::to_chars(digits, digits + sizeof digits, flags.bits, 16).ptr);
}

std::string show(const AxisOrdering& ordering) {
  std::string text;
  for (int i = 0; i < ordering.size(); ++i) {
    text += (i > 0 ? ", " : "") + ordering.machinePartId(i).id() + ':' + ordering.axisName(i).getName();
  }
  return '[' + text + ']';
}

std::string show(const AxisValues& values) {
  std::string text;
  for (int i = 0; i < values.size(); ++i) {
    text += (i > 0 ? ", " : "") + show(values.value(i).value());
  }
  return '[' + text + ']';
}

}  // namespace Tarn::Testing
