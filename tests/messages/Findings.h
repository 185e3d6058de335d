/*
 * Gives the message tests short builders for locations, ranges and messages, printing of locations
 * and ranges in failed checks, and two message types as a host might define them. The stream
 * operators sit in Tarn, beside the types they print, so that argument-dependent lookup finds them
 * from inside GoogleTest.
 */
#pragma once

#include <tarn/nc/messages/CalculationError.h>
#include <tarn/nc/messages/NCMessageForSimulationRange.h>
#include <tarn/nc/messages/SimulationCollision.h>

#include <ostream>

#include <gmock/gmock.h>

namespace Tarn {

inline std::ostream& operator<<(std::ostream& out, const SimulationLocation& location) {
  return out << location.toDouble();
}
inline std::ostream& operator<<(std::ostream& out, const SimulationLocationRange& range) {
  return out << '[' << range.startLocation() << ", " << range.endLocation() << ']';
}

namespace Testing {

using testing::ElementsAre;
using testing::IsEmpty;

inline SimulationLocation at(double value) { return SimulationLocation::fromDouble(value); }
inline SimulationLocationRange over(double start, double end) { return {at(start), at(end)}; }

inline SimulationCollision toolHits(std::wstring body) { return {L"Tool", std::move(body), false, false}; }

// Clones the category, so the caller keeps its own and can use it for further messages.
inline std::unique_ptr<NCMessageForSimulationRange> message(const NCMessageCategory& category, double start = 0,
                                                            double end = 1) {
  return std::make_unique<NCMessageForSimulationRange>(category.clone(), over(start, end));
}

// The cast throws std::bad_cast for a message without a range. The reference is valid only as long
// as the message.
inline const SimulationLocationRange& rangeOf(const NCMessage& ranged) {
  return dynamic_cast<const NCMessageForSimulationRange&>(ranged).range();
}

/// A host's category, equivalent to those with the same text.
class Finding : public NCMessageCategory {
 public:
  explicit Finding(std::wstring text, NCMessageSeverity severity = NCMessageSeverity::LEVEL_ERROR)
      : m_text(std::move(text)), m_severity(severity) {}

  std::unique_ptr<NCMessageCategory> clone() const override { return std::make_unique<Finding>(*this); }
  // Only the text counts: findings of different severity are equivalent, and so is a category of
  // another class that displays the same text.
  bool isEquivalent(const NCMessageCategory& other) const override { return other.getDisplayText() == m_text; }
  NCMessageSource source() const override { return NCMessageSource::COLLISION_DETECTION; }
  std::wstring getDisplayText() const override { return m_text; }
  // An empty text stays empty, since substr accepts a start equal to the size.
  std::wstring getShortDisplayText() const override { return m_text.substr(0, 1); }
  std::wstring getIconPath() const override { return {}; }
  NCMessageSeverity severity() const override { return m_severity; }

 private:
  std::wstring m_text;
  NCMessageSeverity m_severity;
};

/// A host's message that has no place on the timeline.
class UnplacedMessage : public NCMessage {
 public:
  using NCMessage::NCMessage;

 protected:
  bool canBeMerged(const NCMessage&) const override { return false; }
  void doMerge(const NCMessage&) override {}
};

}  // namespace Testing
}  // namespace Tarn
