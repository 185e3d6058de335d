#pragma once

#include <tarn/Export.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tarn {

/// One canned cycle that a control offers, with its parameters. It is the host's to fill; nothing is checked.
class TARN_API NCCycleDefinition {
 public:
  struct Parameter {
    std::string name;
    std::wstring description;
    /// Carried for the host.
    std::uint32_t tag = 0;
    double defaultValue = 0;
  };

  NCCycleDefinition() = default;
  explicit NCCycleDefinition(std::string uri) : m_uri(std::move(uri)) {}

  const std::string& getUri() const { return m_uri; }
  void setUri(const std::string& uri) { m_uri = uri; }
  const std::wstring& getDescription() const { return m_description; }
  void setDescription(const std::wstring& description) { m_description = description; }

  /// In the order in which they were first set. Names are compared exactly.
  const std::vector<Parameter>& getParameters() const { return m_parameters; }
  bool hasParameter(const std::string& name) const;
  /// An empty record when there is none of that name.
  Parameter getParameter(const std::string& name) const;

  /// Replaces the parameter of the same name, or appends one.
  void setParameter(const Parameter& parameter);
  void setParameter(const std::string& name, const std::wstring& description, double value) {
    setParameter({name, description, 0, value});
  }

 private:
  std::string m_uri;
  std::wstring m_description;
  std::vector<Parameter> m_parameters;
};

}  // namespace Tarn
