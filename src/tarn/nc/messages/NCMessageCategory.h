#pragma once

#include <tarn/Export.h>
#include <tarn/nc/messages/NCMessageSeverity.h>

#include <memory>
#include <string>

namespace Tarn {

class NCMessageGeometryHandler;

/// The part of the simulation that made a finding.
enum class NCMessageSource : std::int32_t { COLLISION_DETECTION = 0, STOCK_CALCULATION = 1 };

/// What a simulation found, without the place where it found it. Hosts derive categories of their own.
class TARN_API NCMessageCategory {
 public:
  NCMessageCategory() = default;
  NCMessageCategory(const NCMessageCategory&) = default;
  NCMessageCategory& operator=(const NCMessageCategory&) = default;
  virtual ~NCMessageCategory() = default;

  /// Tells the handler of each body that the finding involves; by default, of none.
  virtual void reportInvolvedGeometries(NCMessageGeometryHandler&) const {}

  virtual std::unique_ptr<NCMessageCategory> clone() const = 0;

  /// Whether `other` reports the same finding, so that a message of this category may absorb one of that. It is always
  /// the absorbing side that is asked, and the answer need not be the same the other way round.
  virtual bool isEquivalent(const NCMessageCategory& other) const = 0;

  virtual NCMessageSource source() const = 0;

  /// The texts for users. An empty one is left out of descriptions.
  virtual std::wstring getDisplayText() const = 0;
  virtual std::wstring getShortDisplayText() const = 0;

  /// The path of the icon among the host's resources.
  virtual std::wstring getIconPath() const = 0;

  virtual NCMessageSeverity severity() const = 0;
};

}  // namespace Tarn
