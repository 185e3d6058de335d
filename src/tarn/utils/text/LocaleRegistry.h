#pragma once

#include <tarn/Export.h>

#include <string>
#include <string_view>
#include <utility>

namespace Tarn {

/// A text for users, in their language.
class LocalizedMessage {
 public:
  LocalizedMessage() = default;
  explicit LocalizedMessage(std::wstring text) : m_text(std::move(text)) {}

  const std::wstring& getText() const { return m_text; }
  bool operator==(const LocalizedMessage&) const = default;

 private:
  std::wstring m_text;
};

/// The texts that users read, by identifier. Safe to use from any thread.
///
/// The library registers each text under its English wording when it first needs it. The first registration holds,
/// so a host translates a text by registering it earlier.
class TARN_API LocaleRegistry {
 public:
  static void registerMessage(std::wstring_view identifier, std::wstring_view text);

  /// The registered text, or the identifier itself when there is none.
  static LocalizedMessage get(std::wstring_view identifier);

  /// Registers a text under its own wording and returns what users are to read for it.
  static LocalizedMessage localize(std::wstring_view english);
};

}  // namespace Tarn
