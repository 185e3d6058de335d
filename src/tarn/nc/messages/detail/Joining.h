#pragma once

#include <string>
#include <string_view>

namespace Tarn::detail {

/// Adds an item to a list of texts. An empty item leaves no trace, and no separator stands before the first.
inline void appendSeparated(std::wstring& list, std::wstring_view separator, std::wstring_view item) {
  if (!list.empty() && !item.empty()) {
    list += separator;
  }
  list += item;
}

}  // namespace Tarn::detail
