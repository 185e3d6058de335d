/*
 * Implements the struct-shaped members: an optional int, and quantities that are stored as a bare
 * double. The same calls run for a writer and a reader, so the order of the member calls is the
 * stored layout. Each function copies the value into a local, lists the local, and copies it back
 * only when reading.
 */
#include <tarn/nc/persist/Serialize.h>

namespace persist {
namespace {

namespace Quantity = Tarn::Quantity;

// The unit is not stored: the number is whatever `get()` yields, and the one-argument constructor
// must take it back in that same unit. `type` names the struct in the listing.
template <typename Kind>
void listQuantity(const Persist& p, const char* type, const char* name, Quantity::Value<Kind>& quantity) {
  p.startStruct(type, name);
  double number = quantity.get();
  p.doubleMember("val", number);
  // A writer leaves the caller's object untouched.
  if (p.reading()) {
    quantity = Quantity::Value<Kind>(number);
  }
  p.endStruct();
}

}  // namespace

void serialize(const Persist& p, const char* name, std::optional<int>& value) {
  p.startStruct("Optional", name);
  bool present = value.has_value();
  // The 0 is only a starting value for a reader to overwrite; an empty optional never lists it,
  // because `present` is then false.
  int number = value.value_or(0);
  serialize(p, "m_present", present);
  // When reading, `present` now holds the stored flag, not the state of `value`. An optional
  // holding 7 that reads a stored false skips the number and ends up empty.
  if (present) {
    serialize(p, "m_object", number);
  }
  if (p.reading()) {
    value = present ? std::optional(number) : std::nullopt;
  }
  p.endStruct();
}

void serialize(const Persist& p, const char* name, Quantity::Area& value) { listQuantity(p, "Area", name, value); }
void serialize(const Persist& p, const char* name, Quantity::Distance& value) {
  listQuantity(p, "Distance", name, value);
}
void serialize(const Persist& p, const char* name, Quantity::Energy& value) { listQuantity(p, "Energy", name, value); }
void serialize(const Persist& p, const char* name, Quantity::Force& value) { listQuantity(p, "Force", name, value); }
void serialize(const Persist& p, const char* name, Quantity::Frequency& value) {
  listQuantity(p, "Frequency", name, value);
}
void serialize(const Persist& p, const char* name, Quantity::Pressure& value) {
  listQuantity(p, "Pressure", name, value);
}
void serialize(const Persist& p, const char* name, Quantity::Speed& value) { listQuantity(p, "Speed", name, value); }
void serialize(const Persist& p, const char* name, Quantity::Time& value) { listQuantity(p, "Time", name, value); }
void serialize(const Persist& p, const char* name, Quantity::Volume& value) { listQuantity(p, "Volume", name, value); }
void serialize(const Persist& p, const char* name, Quantity::VolumeRemovalRate& value) {
  listQuantity(p, "VolumeRemovalRate", name, value);
}

}  // namespace persist
