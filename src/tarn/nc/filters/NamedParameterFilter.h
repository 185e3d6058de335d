#pragma once

#include <tarn/nc/stream/NCStream.h>

#include <set>
#include <string>

namespace Tarn {

/// Hands `Base` only the parameters whose name is in a set, or with `PASS_NAMED` false only those whose name is not.
/// The others are answered true.
///
/// Names are compared whole and byte for byte. The kind of a parameter goes on as the integer parameter "kind" if the
/// parameter does, and if that name passes too.
template <typename Base, bool PASS_NAMED>
class NamedParameterFilter : public Base {
 public:
  bool onParameter(const char* name, const Point3D& value) override { return select(name, value); }
  bool onParameter(const char* name, double value, NCStream::ParameterKind kind) override {
    return select(name, value, kind);
  }
  bool onParameter(const char* name, double value) override { return select(name, value); }
  bool onParameter(const char* name, int value) override { return select(name, value); }
  bool onParameter(const char* name, const wchar_t* value) override { return select(name, value); }
  bool onParameter(const char* name, const char* value) override { return select(name, value); }

 protected:
  template <typename... Arguments>
  explicit NamedParameterFilter(const std::set<std::string>& names, Arguments... baseArguments)
      : Base(baseArguments...), m_names(names.begin(), names.end()) {}

 private:
  template <typename... Values>
  bool select(const char* name, const Values&... values) {
    return m_names.contains(Messages::orEmpty(name)) != PASS_NAMED || Base::onParameter(name, values...);
  }

  std::set<std::string, std::less<>> m_names;
};

}  // namespace Tarn
