/*
 * Converts frames and orientation states to text and back through two tables, in which the
 * position of a name is the value of its enumerator. Both enums share the two lookup templates,
 * one indexing a table and the other searching it, so a name that was written reads back as the
 * same value.
 */
#include <tarn/nc/tool/component/ToolFrame.h>
#include <tarn/utils/diagnostics/Exception.h>

#include <algorithm>
#include <span>

namespace Tarn {
namespace {

using Names = std::span<const std::string_view>;

// Must keep the order of ToolFrame. The check below compares the number of names with the last
// enumerator, 15 + 1 = 16; it does not notice two names that are swapped, nor an enumerator added
// after the last one. The names also end up in the file names of ToolDebugWriter.
constexpr std::string_view FRAME_NAMES[] = {"INSERT_REFERENCE",
                                            "INSERT_COMPENSATION",
                                            "INSERT_CENTER",
                                            "TIP",
                                            "REFERENCE_TIP",
                                            "TIP_CENTER",
                                            "REFERENCE_TIP_CENTER",
                                            "HOLDER_REFERENCE",
                                            "HOLDER_ATTACH_FOR_INSERT",
                                            "MACHINING_ORIENTATION",
                                            "LEFT",
                                            "RIGHT",
                                            "HEAD_LEFT",
                                            "HEAD_RIGHT",
                                            "TOOL_BLOCK_REFERENCE",
                                            "TOOL_BLOCK_ATTACH_FOR_HOLDER"};
static_assert(std::size(FRAME_NAMES) == static_cast<std::size_t>(ToolFrame::TOOL_BLOCK_ATTACH_FOR_HOLDER) + 1);

// Must keep the order of ToolOrientationState; no check guards its length.
constexpr std::string_view STATE_NAMES[] = {"COMPONENT", "ASSEMBLY", "ENGAGEMENT", "UNCOMPENSATED", "COMPENSATION"};

std::string getName(Names names, auto value) {
  const auto index = static_cast<std::size_t>(value);
  // Catches a number cast to the enum that has no name, such as 16 for a frame.
  if (index >= names.size()) {
    throw Exception();
  }
  return std::string(names[index]);
}

// T appears in the return type alone, so callers have to name it. The match is exact, case
// included: "TIP" is found at position 3, "tip" gives nullopt.
template <typename T>
std::optional<T> findName(Names names, std::string_view text) {
  const auto found = std::ranges::find(names, text);
  return found == names.end() ? std::nullopt : std::optional(static_cast<T>(found - names.begin()));
}

}  // namespace

std::string ToolFrameUtils::toString(ToolFrame frame) { return getName(FRAME_NAMES, frame); }

std::optional<ToolFrame> ToolFrameUtils::fromString(std::string_view text) {
  return findName<ToolFrame>(FRAME_NAMES, text);
}

std::string ToolOrientationStateUtils::toString(ToolOrientationState state) { return getName(STATE_NAMES, state); }

std::optional<ToolOrientationState> ToolOrientationStateUtils::fromString(std::string_view text) {
  return findName<ToolOrientationState>(STATE_NAMES, text);
}

}  // namespace Tarn
