/*
 * Implements what messages share whatever their place: owning a category, merging and listing
 * texts. In merge the category is asked first, then the derived class decides about the places and
 * joins them.
 */
#include <tarn/nc/messages/NCMessage.h>
#include <tarn/nc/messages/detail/Joining.h>
#include <tarn/utils/diagnostics/Contract.h>
#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/text/LocaleRegistry.h>

namespace Tarn {

using detail::appendSeparated;

NCMessage::NCMessage(std::unique_ptr<NCMessageCategory> category) : m_category(std::move(category)) {
  TARN_ASSERT(m_category);
  // Tests the member, because the parameter has been moved from and is null by now.
  if (!m_category) {
    throw NullPointerException();
  }
}

NCMessage::~NCMessage() = default;

bool NCMessage::merge(const NCMessage& other) {
  if (!m_category->isEquivalent(other.category()) || !canBeMerged(other)) {
    return false;
  }
  doMerge(other);
  return true;
}

std::wstring NCMessage::generateDescription(std::vector<const NCMessage*> messages, std::wstring separator,
                                            bool headings) {
  // The prefix also follows the heading. With separator "|" and headings, an error A and a warning
  // B give "Errors|   A|Warnings|   B".
  const std::wstring prefix = headings ? separator + L"   " : separator;
  std::wstring errors;
  std::wstring warnings;
  for (const NCMessage* message : messages) {
    const NCMessageSeverity severity = message->severity();
    if (severity.isError() || severity.isWarning()) {
      appendSeparated(severity.isError() ? errors : warnings, prefix, message->getDisplayText());
    }
  }

  // An empty block stays empty, so no heading appears without entries.
  const auto under = [&](std::wstring_view heading, const std::wstring& block) {
    return headings && !block.empty() ? LocaleRegistry::localize(heading).getText() + prefix + block : block;
  };
  std::wstring description = under(L"Errors", errors);
  appendSeparated(description, separator, under(L"Warnings", warnings));
  return description;
}

}  // namespace Tarn
