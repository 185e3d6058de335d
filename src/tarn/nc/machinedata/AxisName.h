#pragma once

#include <tarn/nc/persist/Persistable.h>

#include <string>
#include <utility>

namespace Tarn {

/// The name of a machine axis, such as "X" or "C". Its meaning is the host's; it is compared byte for byte.
class TARN_API AxisName : public persist::Persistable {
 public:
  AxisName() = default;
  explicit AxisName(std::string name) : m_name(std::move(name)) {}
  explicit AxisName(char letter) : m_name(1, letter) {}
  /// Null is the empty name.
  explicit AxisName(const char* name) : m_name(name ? name : "") {}

  std::string getName() const { return m_name; }

  bool operator==(const AxisName& other) const { return m_name == other.m_name; }

  static const persist::PersistClass& ekoStaticClass();
  const persist::PersistClass& ekoDynamicClass() const override { return ekoStaticClass(); }
  void ekoListMembers(const persist::Persist& p) override;
  void directMembers(const persist::Persist& p);

 private:
  std::string m_name;
};

}  // namespace Tarn
