#pragma once

#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/math/Vector3D.h>
#include <tarn/utils/text/Format.h>
#include <tarn/utils/text/Messages.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tarn {

class AxisOrdering;
class AxisValues;

namespace Testing {

/// The arguments of events as exact text: 0.1, (1, 2, 3), "narrow", L"wide", null.
std::string show(double value);
std::string show(const char* text);
std::string show(const wchar_t* text);
std::string show(const Vector3D& v);
std::string show(const Point3D& p);
std::string show(const AxisOrdering& ordering);
std::string show(const AxisValues& values);

template <typename T>
requires std::is_integral_v<T> || std::is_enum_v<T> std::string show(T value) { return std::to_string(+value); }

/// Shown in hexadecimal.
struct Flags {
  unsigned bits;
};
std::string show(Flags flags);

/// A text that is shown as it stands.
struct Shown {
  std::string text;
};
inline std::string show(const Shown& shown) { return shown.text; }

/// "a, b, c"
template <typename... T>
std::string showAll(const T&... values) {
  std::string text;
  ((text += (text.empty() ? "" : ", ") + show(values)), ...);
  return text;
}

/// A copy of a zero-terminated text that may be null.
template <typename Char>
class KeptText {
 public:
  KeptText(const Char* text) : m_text(Messages::orEmpty(text)), m_null(!text) {}
  operator const Char*() const { return m_null ? nullptr : m_text.c_str(); }

 private:
  std::basic_string<Char> m_text;
  bool m_null;
};

/// What a recorder stores of an argument in order to send it again.
inline KeptText<char> keep(const char* text) { return text; }
inline KeptText<wchar_t> keep(const wchar_t* text) { return text; }
template <typename T>
T keep(const T& value) {
  return value;
}

/// The list behind a recorder. An `Event` has a `name` and a `text`.
template <typename Event>
class EventLog {
 public:
  std::vector<Event> events;

  /// The event with this index, counted from 0, is recorded and then answered false. Later ones are accepted again.
  void refuseAt(std::size_t index) { m_refuseAt = index; }
  /// The event with this index is recorded and then throws RuntimeException.
  void throwAt(std::size_t index) { m_throwAt = index; }

  /// "onRapid", ...
  std::vector<std::string> names() const { return column(&Event::name); }
  /// "onRapid((1, 2, 3), 0x0)", ...
  std::vector<std::string> texts() const { return column(&Event::text); }

  std::size_t count(std::string_view name) const {
    return std::count_if(events.begin(), events.end(), [&](const Event& event) { return event.name == name; });
  }

  /// Sends the events to a stream until it refuses one.
  template <typename Stream>
  bool replay(Stream& stream) const {
    return std::all_of(events.begin(), events.end(), [&](const Event& event) { return event.sendTo(stream); });
  }

 protected:
  bool add(Event event) {
    const std::size_t index = events.size();
    events.push_back(std::move(event));
    if (index == m_throwAt) {
      throw RuntimeException("Thrown by the recorder.");
    }
    return index != m_refuseAt;
  }

 private:
  std::vector<std::string> column(std::string Event::*field) const {
    std::vector<std::string> result;
    for (const Event& event : events) {
      result.push_back(event.*field);
    }
    return result;
  }

  std::size_t m_refuseAt = SIZE_MAX;
  std::size_t m_throwAt = SIZE_MAX;
};

}  // namespace Testing
}  // namespace Tarn
