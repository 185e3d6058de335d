/*
 * Answers lookups about movements, commands and URIs from constant tables, and supplies the bodies
 * of the events that a stream need not override. The lookups keep no state, and a value they do
 * not know gets a neutral answer: an empty text, 0, INVALID or the URI itself. The five-axis and
 * parameter events call a simpler overload on the same object, so the override of the derived
 * class receives them.
 */
#include <tarn/nc/stream/NCStream.h>
#include <tarn/utils/diagnostics/Contract.h>

#include <utility>

namespace Tarn {
namespace {

constexpr unsigned CUTTING = NCStream::MOVEMENT_GROUP_CUTTING;
constexpr unsigned NONCUTTING = NCStream::MOVEMENT_GROUP_NONCUTTING;
constexpr unsigned RAMP = NCStream::MOVEMENT_GROUP_RAMP;
constexpr unsigned RAPID = NCStream::MOVEMENT_GROUP_RAPID;

// The groups are bits that may be combined: a rapid holds 8 | 2 = 10, so it tests true for both
// groups.
struct MovementTraits {
  const char* id;
  unsigned groups;
};

// Indexed by the movement's value, so the rows must keep the order of the enum. A missing last row
// would still compile and leave a null id and no groups.
constexpr MovementTraits MOVEMENTS[NCStream::NUMBER_OF_MOVEMENTS] = {
    {"rapid", RAPID | NONCUTTING},
    {"lead_in", NONCUTTING},
    {"cutting", CUTTING},
    {"lead_out", NONCUTTING},
    {"transition", NONCUTTING},
    {"direct", NONCUTTING},
    {"helix_ramp", RAMP | NONCUTTING},
    {"profile_ramp", RAMP | NONCUTTING},
    {"zigzag_ramp", RAMP | NONCUTTING},
    {"ramp", RAMP | NONCUTTING},
    {"plunge", NONCUTTING},
    {"predrill", NONCUTTING},
    {"extended", NONCUTTING},
    {"reduced", CUTTING},
    {"finish_cutting", CUTTING},
    {"high_feed", RAPID | NONCUTTING},
    {"depositing", CUTTING},
    {"connection", NONCUTTING},
    {"drill_breakthrough", CUTTING},
    {"gun_drill_positioning", CUTTING},
    {"guided_lead", NONCUTTING},
    {"guided_rapid", RAPID | NONCUTTING},
};

constexpr std::pair<NCStream::Command, NCStream::Command> OPPOSITE_COMMANDS[] = {
    {NCStream::COOLANT_ON, NCStream::COOLANT_OFF},
    {NCStream::ACTIVATE_SPEED_FEED_SYNCHRONIZATION, NCStream::DEACTIVATE_SPEED_FEED_SYNCHRONIZATION},
    {NCStream::LOCK_MULTI_AXIS, NCStream::UNLOCK_MULTI_AXIS},
    {NCStream::START_CHIP_TRANSPORT, NCStream::STOP_CHIP_TRANSPORT},
    {NCStream::OPEN_DOOR, NCStream::CLOSE_DOOR},
    {NCStream::POWER_ON, NCStream::POWER_OFF},
    {NCStream::MAIN_CHUCK_OPEN, NCStream::MAIN_CHUCK_CLOSE},
    {NCStream::SECONDARY_CHUCK_OPEN, NCStream::SECONDARY_CHUCK_CLOSE},
    {NCStream::ACTIVATE_SECONDARY_SPINDLE_SYNCHRONIZATION, NCStream::DEACTIVATE_SECONDARY_SPINDLE_SYNCHRONIZATION},
    {NCStream::PROBE_ON, NCStream::PROBE_OFF},
};

/// A longer prefix stands before the shorter one that it begins with.
constexpr Message KNOWN_NAMESPACES[] = {
    NCStream::DEFAULT_PARAMETER_NAMESPACE, NCStream::DEFAULT_CYCLE_NAMESPACE, NCStream::DEFAULT_NAMESPACE,
    TARN_ALTERNATE_ROOT "nc/parameter",    TARN_ALTERNATE_ROOT "nc/cycle",    TARN_ALTERNATE_ROOT "nc",
};

}  // namespace

const char* NCStream::getMovementId(unsigned movement) { return isMovement(movement) ? MOVEMENTS[movement].id : ""; }

unsigned NCStream::getMovementGroup(unsigned movement) {
  TARN_ASSERT(isMovement(movement));
  return isMovement(movement) ? MOVEMENTS[movement].groups : 0;
}

NCStream::Command NCStream::getOppositeCommand(Command command) {
  // Each pair is read both ways: COOLANT_OFF matches the second member and gives COOLANT_ON. A
  // command must stand in one pair only, since the first match wins.
  for (const auto& [one, other] : OPPOSITE_COMMANDS) {
    if (command == one || command == other) {
      return command == one ? other : one;
    }
  }
  return INVALID;
}

const char* NCStream::getTurnGroupUri(TurnGroupType type) {
  switch (type) {
    case TURN_GROUP_TNR: return TARN_PRIMARY_ROOT "nc/cycle/turning-TNR";
    case TURN_GROUP_CANNED_ROUGH: return TARN_PRIMARY_ROOT "nc/cycle/turning-canned-rough";
    default: return "";
  }
}

bool NCStream::remapNamespace(std::string& uri) {
  constexpr Message ALTERNATE_ROOT = TARN_ALTERNATE_ROOT;
  if (!uri.starts_with(ALTERNATE_ROOT)) {
    return false;
  }
  uri.replace(0, ALTERNATE_ROOT.size(), TARN_PRIMARY_ROOT);
  return true;
}

const char* NCStream::stripNamespace(const char* uri) {
  const Message text = Messages::orEmpty(uri);
  for (const Message prefix : KNOWN_NAMESPACES) {
    if (text.starts_with(prefix)) {
      // The slash test keeps a name that merely begins like a prefix, such as "ncx", whole.
      // Reading one past the prefix is in bounds, because a match leaves at least the terminator
      // there. Under a known root, "nc/cycle/drilling" gives "drilling"; with the short prefix
      // tried first it would give "cycle/drilling".
      return uri[prefix.size()] == '/' ? uri + prefix.size() + 1 : uri;
    }
  }
  return uri;
}

bool NCStream::onToolpathEntityIndex(const ToolpathEntityIndex&) { return false; }

bool NCStream::onParameter(const char* name, double value, ParameterKind kind) {
  // The kind goes first, so a consumer knows it when the number comes. If the kind is refused, the
  // number is not sent.
  return onParameter("kind", static_cast<int>(kind)) && onParameter(name, value);
}

bool NCStream::onRapid5D(const Vector3D& end, const Vector3D& zAxis, const Vector3D&, const Vector3D&, unsigned flags) {
  // The X axis and the contact normal are lost here; a stream that needs them overrides this form.
  return onRapid5D(end, zAxis, flags);
}

bool NCStream::onLinear5D(const Vector3D& end, const Vector3D& zAxis, const Vector3D&, const Vector3D&, double feedrate,
                          unsigned flags) {
  return onLinear5D(end, zAxis, feedrate, flags);
}

}  // namespace Tarn
