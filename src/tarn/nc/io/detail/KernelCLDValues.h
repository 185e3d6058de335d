#pragma once

// The bracketed values of parameters in the kernel's cutter-location text. A list that is malformed gives the entries
// before the fault.

#include <tarn/nc/tool/ToolSection.h>
#include <tarn/nc/tool/profile/ToolProfile.h>
#include <tarn/utils/math/Boundary2D.h>
#include <tarn/utils/math/Matrix4x4.h>

#include <optional>
#include <string_view>
#include <vector>

namespace Tarn::detail::KernelCLD {

/// "[[height, radius], ...]" with heights measured from the start of the list. A negative one ends it.
std::vector<ToolSection> parseSections(std::string_view text);

/// "[[x, y], [x, y, centre x, centre y, flag], ...]": lines and arcs. The flag "True" means clockwise.
ToolProfile parseProfile(std::string_view text);
/// The same, where the first entry is only the start.
Boundary2D parseContour(std::string_view text);

/// "[[a, b, c, d], ...]" with four rows, and nothing after it.
std::optional<Matrix4x4> parseMatrix(std::string_view text);

}  // namespace Tarn::detail::KernelCLD
