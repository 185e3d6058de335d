#pragma once

#include <tarn/Export.h>

#include <string>
#include <string_view>

namespace Tarn::JSON {

/// The string literal of a text, quotes included, in UTF-8 and on one line. What is no character becomes U+FFFD.
TARN_API std::string stringify(std::string_view text);
TARN_API std::string stringify(std::wstring_view text);

}  // namespace Tarn::JSON
