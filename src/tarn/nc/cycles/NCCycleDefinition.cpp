/*
 * Finds and stores a cycle's parameters by a linear search for the exact name. setParameter
 * overwrites in place, so a replaced parameter keeps its position, and it alone adds entries, so
 * no name occurs twice.
 */
#include <tarn/nc/cycles/NCCycleDefinition.h>

#include <algorithm>

namespace Tarn {

bool NCCycleDefinition::hasParameter(const std::string& name) const {
  return std::ranges::find(m_parameters, name, &Parameter::name) != m_parameters.end();
}

NCCycleDefinition::Parameter NCCycleDefinition::getParameter(const std::string& name) const {
  const auto found = std::ranges::find(m_parameters, name, &Parameter::name);
  return found != m_parameters.end() ? *found : Parameter();
}

void NCCycleDefinition::setParameter(const Parameter& parameter) {
  if (const auto found = std::ranges::find(m_parameters, parameter.name, &Parameter::name);
      found != m_parameters.end()) {
    *found = parameter;
  } else {
    m_parameters.push_back(parameter);
  }
}

}  // namespace Tarn
