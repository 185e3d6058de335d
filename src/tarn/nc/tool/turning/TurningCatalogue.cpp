// The insert shapes and holder styles, and which of them fit together.

#include <tarn/nc/tool/ToolGeometry.h>
#include <tarn/nc/tool/detail/ToolValues.h>

#include <string_view>

namespace Tarn {
namespace {

using enum ToolGeometry::InsertType;
using enum ToolGeometry::HolderType;

struct InsertShape {
  // 0 for a shape without a letter, for which getName gives no coded name.
  wchar_t letter = 0;
  // The corner angle at the tip, in degrees.
  double angle = 0;
  int sides = 0;
  // Edge length over inscribed circle: 1 / sin(angle) for four equal sides, as 1 / sin 80° =
  // 1.0154266 for C, and tan(180° / sides) for regular polygons, as tan 30° = 0.5773503 for H. The
  // trigon W adds the parts of its edge on both sides of the point of contact, (cot 40° + cot 80°)
  // / 2 = 0.6840403.
  double edgeFactor = 0;
  /// The letters of the holder styles that take it.
  std::wstring_view holders;
};

// Indexed by InsertType, so the rows must follow the order of the enumeration.
constexpr InsertShape INSERT_SHAPES[] = {
    {0, 0, 0, 0, L"ABFGKLMRY"},  // custom
    {L'A', 85, 4, 1.0038198, L"L"},
    {L'B', 82, 4, 1.0098276, L"L"},
    {L'C', 80, 4, 1.0154266, L"ABFGKLMRY"},
    {L'D', 55, 4, 1.2207746, L"AJLNQU"},
    {L'E', 75, 4, 1.0352762, L"BR"},
    {L'H', 120, 6, 0.5773503, L"os"},
    {L'K', 55, 4, 1.2207746, L"LNQ"},
    {L'L', 90, 4, 1.0, L"os"},
    {L'M', 86, 4, 1.0024419, L"FG"},
    {L'O', 135, 8, 0.4142136, L"os"},
    {L'P', 108, 5, 0.7265425, L"os"},
    {L'R', 90, 1, 1.0, L"os"},
    {L'S', 90, 4, 1.0, L"BDKRSY"},
    {L'T', 60, 3, 1.7320508, L"ABCDEFGJLRTW"},
    {L'V', 35, 4, 1.7434468, L"AJLUV"},
    {L'W', 80, 3, 0.6840403, L"L"},
    {0, 90},  // grooving radius 1
    {},       // grooving radius 2
    {0, 90},  // grooving square
};
// Catches a missing or surplus row, but not two rows that have changed places.
static_assert(std::size(INSERT_SHAPES) == INSERT_GROOVING_SQUARE + 1);

InsertShape getShape(ToolGeometry::InsertType type) {
  // Types after the grooving square have no row and get zeros and no holders.
  return type < std::size(INSERT_SHAPES) ? INSERT_SHAPES[type] : InsertShape();
}

/// From HOLDER_ISO_A on.
constexpr std::wstring_view HOLDER_LETTERS = L"ABCDEFGHJKLMNPQRSTUVWYos";
// The letters skip I, O and X, so a style is found by its place here and not by its distance from
// 'A': J has index 8 and is HOLDER_ISO_A + 8. The lower-case o and s are the round holders,
// distinct from style S.
static_assert(HOLDER_LETTERS.size() == HOLDER_ROUND_S);

constexpr double MISSING = ToolGeometry::HolderProperties::MISSING_ANGLE;

// Side angles are read even where they are not flagged as fixed.
constexpr ToolGeometry::HolderProperties HOLDER_PROPERTIES[] = {
    {0, false, 0, false, ""},           // none
    {0, false, 0, true, "LRN"},         // A
    {0, false, 15, true, "LRN"},        // B
    {0, true, 0, false, "LRN"},         // C
    {0, false, 45, true, "LRN"},        // D
    {0, false, 30, true, "N"},          // E
    {0, true, MISSING, false, "LRN"},   // F
    {10, false, 0, true, "LRN"},        // G
    {0, false, 50, true, "LRN"},        // H
    {MISSING, true, -3, true, "LRN"},   // J
    {15, true, MISSING, false, "LRN"},  // K
    {MISSING, true, -5, true, "LRN"},   // L
    {0, false, 40, true, "LRN"},        // M
    {0, false, 27.5, true, "LRN"},      // N
    {27.5, true, 27.5, true, "N"},      // P
    {-17.5, true, -17.5, true, "LRN"},  // Q
    {-5, true, 15, true, "LR"},         // R
    {45, true, 0, false, "LRN"},        // S
    {0, false, 30, true, "LRN"},        // T
    {-3, true, 0, false, "LRN"},        // U
    {0, false, 17.5, true, "LRN"},      // V
    {30, true, 0, false, "LRN"},        // W
    {-5, true, 0, false, "LRN"},        // Y
    {0, true, 0, false, "LR"},          // round o
    {0, true, 0, false, "N"},           // round s
    {0, false, 0, false, "LNR"},        // grooving 1
    {0, false, 0, false, "LR"},         // grooving 2
    {0, false, 0, false, "LR"},         // grooving 3
    {0, false, 0, false, "LR"},         // threading 1
    {0, false, 0, false, "LR"},         // threading 2
    {0, false, 0, false, "LR"},         // threading 3
    {0, true, 0, false, "LRN"},         // boring 1
    {0, false, 0, true, "LRN"},         // boring 2
    {0, false, -3, true, "LRN"},        // boring 3
    {15, true, -30, false, "LRN"},      // boring 4
    {-5, true, 0, false, "LRN"},        // boring 5
    {27.5, true, -62.5, true, "LRN"},   // boring 6
    {-17.5, true, 0, false, "LRN"},     // boring 7
    {0, false, 0, false, ""},           // boring 8
    {-3, true, 0, false, "LRN"},        // boring 9
    {0, false, 0, false, ""},           // boring 10
    {0, false, 0, false, ""},           // boring 11
    {60, false, -95, true, "LRN"},      // boring 12
    {0, false, 0, false, ""},           // custom
};
// The rows are indexed by HolderType, and only their number is checked here, not their order.
static_assert(std::size(HOLDER_PROPERTIES) == HOLDER_CUSTOM + 1);

}  // namespace

wchar_t ToolGeometry::insertTypeChar(InsertType type) { return getShape(type).letter; }

// Upper-case letters of the ISO shapes only. Anything else gives INSERT_CUSTOM, so a name that
// begins with an unknown letter turns the insert into a custom one.
ToolGeometry::InsertType ToolGeometry::insertTypeFromChar(wchar_t letter) {
  for (std::uint32_t type = INSERT_ISO_A; type <= INSERT_ISO_W; ++type) {
    if (INSERT_SHAPES[type].letter == letter) {
      return static_cast<InsertType>(type);
    }
  }
  return INSERT_CUSTOM;
}

// Gives 0 for a custom insert, whose angle is known only to its parameters; the overload below
// covers that case.
double ToolGeometry::insertTypeAngle(InsertType type) { return getShape(type).angle; }

double ToolGeometry::insertTypeAngle(const TurningParameterization& p) {
  return p.insertType == INSERT_CUSTOM ? p.angle : insertTypeAngle(p.insertType);
}

Angle ToolGeometry::adjustedInsertTypeAngle(const TurningParameterization& p) {
  // A diamond has two pairs of corners that add up to 180°, so a C insert that cuts with its
  // obtuse corner has 180 - 80 = 100°.
  return Angle::fromDegrees(p.useDiamondInsertObtuseAngle() ? 180 - insertTypeAngle(p) : insertTypeAngle(p));
}

int ToolGeometry::insertSideCount(InsertType type) { return getShape(type).sides; }

// Gives 0 for types that are not ISO shapes, so a caller that divides by it must rule these out
// first, as getSizes does.
double ToolGeometry::insertTypeCuttingLengthToICFactor(InsertType type) { return getShape(type).edgeFactor; }

double ToolGeometry::insertDiamondInsertCuttingLengthToICFactor(double angle) {
  // The sine is 0 at both ends of this range. Inside it the factor agrees with the table, as 1 /
  // sin 55° = 1.2207746 does for D.
  TARN_ASSERT(angle > 0 && angle < 180);
  return 1 / sinDegrees(angle);
}

wchar_t ToolGeometry::holderTypeChar(HolderType type) {
  // Grooving, threading, boring and custom holders have no letter and give L'\0', which
  // doesSupportHolder relies on.
  return type >= HOLDER_ISO_A && type <= HOLDER_ROUND_S ? HOLDER_LETTERS[type - HOLDER_ISO_A] : L'\0';
}

ToolGeometry::HolderType ToolGeometry::holderTypeFromChar(wchar_t letter) {
  const std::size_t index = HOLDER_LETTERS.find(letter);
  // An unknown letter gives the same answer as 'A', so a caller that must tell them apart has to
  // check the letter itself.
  return index == HOLDER_LETTERS.npos ? HOLDER_ISO_A : static_cast<HolderType>(HOLDER_ISO_A + index);
}

const ToolGeometry::HolderProperties& ToolGeometry::getHolderProperties(HolderType type) {
  // A custom holder has no properties of its own in the table, so callers must handle it before
  // they ask.
  TARN_CHECK(type != HOLDER_CUSTOM, "false");
  return HOLDER_PROPERTIES[type < std::size(HOLDER_PROPERTIES) ? type : HOLDER_NONE];
}

// The tests go from special to general and rest on the order of InsertType: custom and ISO shapes
// first, then grooving, then threading.
bool ToolGeometry::doesSupportHolder(Type tool, InsertType insert, HolderType holder) {
  if (holder == HOLDER_NONE) {
    return true;
  }
  if (tool == TOOL_TURNING_BORING) {
    // For boring the insert plays no part. Styles 8, 10 and 11 are left out.
    return (holder >= HOLDER_BORING_1 && holder <= HOLDER_BORING_7) ||
           isOneOf(holder, HOLDER_BORING_9, HOLDER_BORING_12, HOLDER_CUSTOM);
  }
  if (insert <= INSERT_ISO_W) {
    // A holder without a letter searches for L'\0', which no list contains, so the answer is
    // false. A D insert fits J, which is in "AJLNQU", but not C.
    return holder == HOLDER_CUSTOM ? insert != INSERT_ISO_R
                                   : getShape(insert).holders.find(holderTypeChar(holder)) != std::wstring_view::npos;
  }
  if (insert <= INSERT_GROOVING_V) {
    return holder >= HOLDER_GROOVING_1 && holder <= HOLDER_GROOVING_3;
  }
  return insert <= INSERT_THREADING_8 && isThreadingHolder(holder);
}

}  // namespace Tarn
