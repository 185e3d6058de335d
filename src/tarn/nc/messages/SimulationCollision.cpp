/*
 * Gives a collision its texts and icon according to the kind of move, and decides when two
 * collisions are equivalent. Both display texts go through `describe`, which chooses the pattern,
 * and then `fillNames`, which localizes it and inserts the names.
 */
#include <tarn/nc/messages/SimulationCollision.h>
#include <tarn/utils/text/LocaleRegistry.h>
#include <tarn/utils/text/Variant.h>

namespace Tarn {

SimulationCollision::SimulationCollision(std::wstring geometry0, std::wstring geometry1, bool rapid, bool connection)
    : SimulationGeometryNCMessageCategory(std::move(geometry0), std::move(geometry1)),
      m_rapid(rapid),
      m_connection(connection) {}

std::unique_ptr<NCMessageCategory> SimulationCollision::clone() const {
  return std::make_unique<SimulationCollision>(*this);
}

bool SimulationCollision::isEquivalent(const NCMessageCategory& other) const {
  const auto* collision = dynamic_cast<const SimulationCollision*>(&other);
  // The base compares the names in either order, so a rapid A+B equals a rapid B+A, but not an A+B
  // with other flags.
  return collision && SimulationGeometryNCMessageCategory::isEquivalent(other) && m_rapid == collision->m_rapid &&
         m_connection == collision->m_connection;
}

std::wstring SimulationCollision::getDisplayText() const { return describe(L"Collision: %1+%2"); }

std::wstring SimulationCollision::getShortDisplayText() const { return describe(L"%1+%2"); }

std::wstring SimulationCollision::getIconPath() const {
  return m_rapid ? L"Icons/NCMessage/RapidCut" : L"Icons/NCMessage/Collision";
}

std::wstring SimulationCollision::getRapidDisplayText() const { return fillNames(L"Collision: %1+%2 (rapid)"); }

std::wstring SimulationCollision::getConnectionDisplayText() const {
  return fillNames(L"Collision: %1+%2 (connection)");
}

// The connection is tested first and so wins over the rapid. The plain pattern matters only when
// neither flag is set; otherwise the long and short texts are the same. Both special texts come
// from virtual calls, so an override changes both display texts.
std::wstring SimulationCollision::describe(std::wstring_view plainPattern) const {
  if (m_connection) {
    return getConnectionDisplayText();
  }
  return m_rapid ? getRapidDisplayText() : fillNames(plainPattern);
}

std::wstring SimulationCollision::fillNames(std::wstring_view pattern) const {
  // The pattern is localized before the names go in, so the lookup key does not depend on the
  // bodies.
  return Variant::getSubstitution(LocaleRegistry::localize(pattern).getText(), {geometry0(), geometry1()});
}

}  // namespace Tarn
