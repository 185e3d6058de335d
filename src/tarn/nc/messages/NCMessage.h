#pragma once

#include <tarn/nc/messages/NCMessageCategory.h>
#include <tarn/nc/messages/SimulationLocation.h>

#include <optional>
#include <vector>

namespace Tarn {

/// One finding of a simulation. Its category says what was found, a derived class says where.
class TARN_API NCMessage {
 public:
  /// Throws NullPointerException without a category.
  explicit NCMessage(std::unique_ptr<NCMessageCategory> category);
  NCMessage(const NCMessage&) = delete;
  NCMessage& operator=(const NCMessage&) = delete;
  virtual ~NCMessage();

  const NCMessageCategory& category() const { return *m_category; }
  std::wstring getDisplayText() const { return m_category->getDisplayText(); }
  std::wstring getShortDisplayText() const { return m_category->getShortDisplayText(); }
  std::wstring getIconPath() const { return m_category->getIconPath(); }
  NCMessageSeverity severity() const { return m_category->severity(); }

  /// Where on the timeline to show the text, if anywhere.
  virtual std::optional<SimulationLocation> getDisplayTextLocation() const { return std::nullopt; }
  virtual bool appliesTo(const SimulationLocation&) const { return false; }
  virtual std::wstring getDebugInfo() const { return getDisplayText(); }

  /// Absorbs `other` if this message's category finds it equivalent and their places can be joined; otherwise returns
  /// false and stays as it is. The category is kept.
  bool merge(const NCMessage& other);

  /// The display texts of the errors and then of the warnings, each in list order, with `separator` between them.
  /// Other severities are left out. With `headings` they stand under "Errors" and "Warnings", indented by three spaces.
  /// No message may be null.
  static std::wstring generateDescription(std::vector<const NCMessage*> messages, std::wstring separator,
                                          bool headings);

 protected:
  /// Whether the places of the two messages can be joined. The categories have been compared already.
  virtual bool canBeMerged(const NCMessage& other) const = 0;
  /// Joins them. Called only after `canBeMerged` has agreed.
  virtual void doMerge(const NCMessage& other) = 0;

 private:
  std::unique_ptr<NCMessageCategory> m_category;
};

}  // namespace Tarn
