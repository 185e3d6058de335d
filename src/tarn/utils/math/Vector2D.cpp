/*
 * Formats a vector as text through the shared substitution of Variant.
 */
#include <tarn/utils/math/Vector2D.h>
#include <tarn/utils/text/Variant.h>

namespace Tarn {

std::wstring Vector2D::getAsString() const { return Variant::getSubstitution(L"(%1, %2)", {x, y}); }

}  // namespace Tarn
