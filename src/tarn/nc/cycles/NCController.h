#pragma once

#include <tarn/nc/cycles/NCCycleDefinition.h>

namespace Tarn {

/// A machine's control and the canned cycles that it offers. It is the host's to fill.
class NCController {
 public:
  const std::wstring& getDescription() const { return m_description; }
  void setDescription(const std::wstring& description) { m_description = description; }
  const std::wstring& getVendor() const { return m_vendor; }
  void setVendor(const std::wstring& vendor) { m_vendor = vendor; }

  /// Without an argument, this READS the product id.
  const std::wstring& setProductId() const { return m_productId; }
  void setProductId(const std::wstring& productId) { m_productId = productId; }

  const std::vector<NCCycleDefinition>& getCycleDefinitions() const { return m_cycleDefinitions; }
  void setCycleDefinitions(const std::vector<NCCycleDefinition>& definitions) { m_cycleDefinitions = definitions; }

 private:
  std::wstring m_description;
  std::wstring m_vendor;
  std::wstring m_productId;
  std::vector<NCCycleDefinition> m_cycleDefinitions;
};

}  // namespace Tarn
