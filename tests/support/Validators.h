#pragma once

#include <tarn/utils/text/Variant.h>

#include <vector>

namespace Tarn::Testing {

/// A validator that keeps what its hooks receive: "E3 Section not open.", "W0 Empty section."
template <typename Validator>
struct KeepingFindings : Validator {
  using Validator::Validator;

  bool onError(unsigned number, const std::wstring& message) override { return keep("E", number, message); }
  bool onWarning(unsigned number, const std::wstring& message) override { return keep("W", number, message); }

  bool keep(const char* kind, unsigned number, const std::wstring& message) {
    findings.push_back(Variant::getSubstitution("%1%2 %3", {kind, number, message}));
    return goOn;
  }

  std::vector<std::string> findings;
  bool goOn = true;
};

}  // namespace Tarn::Testing
