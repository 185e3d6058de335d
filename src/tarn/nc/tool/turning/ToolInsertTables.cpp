/*
 * Keeps the catalogue as constexpr rows and copies it into the public tables of ToolInsert the
 * first time that init runs. Thicknesses, corner radiuses and relief angles are copied as they
 * stand. Insert sizes are computed: inch rows keep their inscribed circle, while metric rows get
 * an edge length from the circle and the factor of their shape. The lookups and the name parser
 * walk the rows in table order, so within one shape and unit the values must rise.
 */
#include <tarn/nc/tool/turning/ToolInsert.h>
#include <tarn/utils/text/Format.h>

#include <mutex>
#include <span>

namespace Tarn {
namespace {

constexpr double CUSTOM = ToolInsert::CUSTOM_SIZE;

// The row of "?" makes an unknown angle survive a name: readLetters sets CUSTOM for it, and
// getReliefCode turns CUSTOM back into "?".
constexpr ToolInsert::ReliefAngle RELIEF_ANGLES[] = {{L"N", 0},  {L"A", 3},  {L"B", 5},  {L"C", 7},  {L"P", 11},
                                                     {L"D", 15}, {L"E", 20}, {L"F", 25}, {L"G", 30}, {L"?", CUSTOM}};

// From "1" on, the inch codes count 64ths of an inch, so "2" is 2/64 = 0.03125. The inch codes "0"
// and "00" begin alike but never compete, because getCornerRadiuses gives round inserts only the
// row with 0 mm and other inserts only the rest.
constexpr ToolInsert::CornerRadius CORNER_RADIUSES[] = {
    {L"X0", L"X0", 0.04, 0.0015}, {L"01", L"0", 0.1, 0.004},    {L"02", L".5", 0.2, 0.008},
    {L"04", L"1", 0.4, 0.015625}, {L"08", L"2", 0.8, 0.03125},  {L"12", L"3", 1.2, 0.046875},
    {L"16", L"4", 1.6, 0.0625},   {L"20", L"5", 2.0, 0.078125}, {L"24", L"6", 2.4, 0.09375},
    {L"28", L"7", 2.8, 0.109375}, {L"32", L"8", 3.2, 0.125},    {L"M0", L"00", 0, 0},
    {L"?", L"?", CUSTOM, CUSTOM}};

// Whole inch codes count sixteenths, so "3" is 3/16 = 0.1875. For a metric tool getThicknesses
// multiplies by 25.4, which makes "04" 4.7625 mm, and skips the first row because its metric code
// is empty.
constexpr ToolInsert::Thickness THICKNESSES[] = {
    {L".5", L"", 0.03125},    {L".6", L"T0", 0.04}, {L"1", L"01", 0.0625},    {L"1.2", L"T1", 0.078125},
    {L"1.5", L"02", 0.09375}, {L"2", L"03", 0.125}, {L"2.5", L"T3", 0.15625}, {L"3", L"04", 0.1875},
    {L"3.5", L"05", 0.21875}, {L"4", L"06", 0.25},  {L"5", L"07", 0.3125},    {L"6", L"09", 0.375},
    {L"7", L"11", 0.4375},    {L"8", L"12", 0.5},   {L"?", L"?", CUSTOM}};

struct CodedSize {
  std::wstring_view code;
  // The unit depends on the table: inches are stored unchanged, 32nds of an inch are converted by
  // makeInsertSizes.
  double inscribedCircle;
};

/// In inches.
constexpr CodedSize INCH_SIZES[] = {{L"1.2", 0.15625}, {L"1.5", 0.1875}, {L"1.8", 0.21875}, {L"2", 0.25},
                                    {L"3", 0.375},     {L"3.5", 0.4375}, {L"4", 0.5},       {L"4.5", 0.5625},
                                    {L"5", 0.625},     {L"5.5", 0.6875}, {L"6", 0.75},      {L"7", 0.875},
                                    {L"8", 1.0},       {L"10", 1.25},    {L"?", CUSTOM}};

/// The metric groups count the inscribed circle in 32nds of an inch; some round inserts come in whole millimetres.
constexpr double THIRTY_SECOND = 0.79375;
// Cancels the later multiplication by THIRTY_SECOND, so that 6 * MM ends up as 6 mm and not as
// 6/32 inch.
constexpr double MM = 1 / THIRTY_SECOND;

// A code is roughly the edge length in whole millimetres: 16 is a circle of 12.7 mm, times
// 1.0154266 an edge of 12.896 mm, hence "12". Where two sizes share the whole number, the smaller
// has an S for the 0: 5 gives 4.03 mm and "S4", 6 gives 4.84 mm and "04".
constexpr CodedSize C_SIZES[] = {
    {L"S4", 5},  {L"04", 6},  {L"05", 7},  {L"06", 8},  {L"08", 10}, {L"09", 12}, {L"11", 14}, {L"12", 16},
    {L"14", 18}, {L"16", 20}, {L"17", 22}, {L"19", 24}, {L"22", 28}, {L"25", 32}, {L"32", 40},
};
constexpr CodedSize D_SIZES[] = {
    {L"04", 5},  {L"05", 6},  {L"06", 7},  {L"07", 8},  {L"09", 10}, {L"11", 12}, {L"13", 14}, {L"15", 16},
    {L"17", 18}, {L"19", 20}, {L"21", 22}, {L"23", 24}, {L"27", 28}, {L"31", 32}, {L"38", 40},
};
// Inch and millimetre sizes are interleaved to keep the values rising. Neighbours can be close, as
// "07" with 7.9375 mm and "08" with 8 mm, but they stay further apart than the thousandth that
// getName allows.
constexpr CodedSize R_SIZES[] = {
    {L"03", 5},       {L"04", 6},       {L"05", 7},  {L"06", 6 * MM},  {L"07", 10}, {L"08", 8 * MM},
    {L"09", 12},      {L"10", 10 * MM}, {L"11", 14}, {L"12", 12 * MM}, {L"14", 18}, {L"15", 20},
    {L"16", 16 * MM}, {L"17", 22},      {L"19", 24}, {L"20", 20 * MM}, {L"22", 28}, {L"25", 25 * MM},
    {L"31", 40},      {L"32", 32 * MM}, {L"38", 48}, {L"50", 64},
};
constexpr CodedSize T_SIZES[] = {
    {L"06", 5},  {L"08", 6},  {L"09", 7},  {L"11", 8},  {L"13", 10}, {L"16", 12}, {L"19", 14}, {L"22", 16},
    {L"24", 18}, {L"27", 20}, {L"30", 22}, {L"33", 24}, {L"38", 28}, {L"44", 32}, {L"54", 40},
};
constexpr CodedSize V_SIZES[] = {
    {L"08", 6},  {L"09", 7},  {L"11", 8},  {L"13", 10}, {L"16", 12}, {L"19", 14}, {L"22", 16},
    {L"24", 18}, {L"27", 20}, {L"30", 22}, {L"33", 24}, {L"38", 28}, {L"44", 32}, {L"54", 40},
};
constexpr CodedSize W_SIZES[] = {
    {L"S3", 6},  {L"03", 7},  {L"04", 8},  {L"05", 10}, {L"06", 12}, {L"07", 14}, {L"08", 16},
    {L"09", 18}, {L"10", 20}, {L"11", 22}, {L"13", 24}, {L"15", 28}, {L"17", 32}, {L"21", 40},
};
constexpr CodedSize SL_SIZES[] = {
    {L"03", 5},  {L"04", 6},  {L"05", 7},  {L"06", 8},  {L"07", 10}, {L"09", 12}, {L"11", 14}, {L"12", 16}, {L"14", 18},
    {L"15", 20}, {L"17", 22}, {L"19", 24}, {L"22", 28}, {L"25", 32}, {L"31", 40}, {L"38", 48}, {L"50", 64},
};
constexpr CodedSize A_SIZES[] = {
    {L"03", 5},  {L"04", 6},  {L"05", 7},  {L"06", 8},  {L"07", 10}, {L"09", 12}, {L"11", 14}, {L"12", 16},
    {L"14", 18}, {L"15", 20}, {L"17", 22}, {L"19", 24}, {L"22", 28}, {L"25", 32}, {L"31", 40},
};
constexpr CodedSize E_SIZES[] = {
    {L"S4", 5},  {L"04", 6},  {L"05", 7},  {L"06", 8},  {L"08", 10}, {L"09", 12}, {L"11", 14}, {L"13", 16},
    {L"14", 18}, {L"16", 20}, {L"18", 22}, {L"19", 24}, {L"23", 28}, {L"26", 32}, {L"32", 40},
};
constexpr CodedSize H_SIZES[] = {
    {L"S2", 5},  {L"02", 6},  {L"S3", 7},  {L"03", 8},  {L"04", 10}, {L"05", 12}, {L"06", 14}, {L"07", 16},
    {L"08", 18}, {L"09", 20}, {L"10", 22}, {L"11", 24}, {L"12", 28}, {L"14", 32}, {L"18", 40},
};
constexpr CodedSize O_SIZES[] = {
    {L"S1", 5},  {L"01", 6},  {L"S2", 7},  {L"02", 8},  {L"S3", 10}, {L"03", 12}, {L"04", 14}, {L"S5", 16},
    {L"05", 18}, {L"06", 20}, {L"S7", 22}, {L"07", 24}, {L"09", 28}, {L"10", 32}, {L"13", 40},
};
constexpr CodedSize P_SIZES[] = {
    {L"02", 5},  {L"03", 6},  {L"S4", 7},  {L"04", 8},  {L"05", 10}, {L"06", 12}, {L"08", 14}, {L"09", 16},
    {L"10", 18}, {L"11", 20}, {L"12", 22}, {L"13", 24}, {L"16", 28}, {L"18", 32}, {L"23", 40},
};

struct MetricGroup {
  std::wstring_view shapes;
  // Groups may share an array and still differ in size through their own factor: row "12" of
  // C_SIZES is an edge of 12.896 mm for C and 12.825 mm for B.
  std::span<const CodedSize> rows;
};

/// Shapes with nearly the same corner angle share their codes.
constexpr MetricGroup METRIC_GROUPS[] = {
    {L"C", C_SIZES}, {L"D", D_SIZES},   {L"R", R_SIZES}, {L"T", T_SIZES}, {L"V", V_SIZES},
    {L"W", W_SIZES}, {L"SL", SL_SIZES}, {L"A", A_SIZES}, {L"B", C_SIZES}, {L"E", E_SIZES},
    {L"H", H_SIZES}, {L"K", D_SIZES},   {L"M", A_SIZES}, {L"O", O_SIZES}, {L"P", P_SIZES},
};

std::vector<ToolInsert::InsertSize> makeInsertSizes() {
  constexpr int DIGITS = 12;
  std::vector<ToolInsert::InsertSize> sizes;
  for (const CodedSize& row : INCH_SIZES) {
    // Empty shapes make getSizes accept the row for every shape.
    sizes.push_back({false, L"", row.code, row.inscribedCircle});
  }
  for (const auto& [shapes, rows] : METRIC_GROUPS) {
    // The first letter stands for the whole group, so its shapes must have equal factors, as S and
    // L do with 1. getSizes divides by the factor of the insert's own type, and would not get the
    // inscribed circle back otherwise.
    const double factor =
        ToolGeometry::insertTypeCuttingLengthToICFactor(ToolGeometry::insertTypeFromChar(shapes.front()));
    for (const CodedSize& row : rows) {
      // The detour through text limits the product to DIGITS digits, which drops the tail left by
      // binary rounding.
      const std::string edgeLength = Format::getAsPosixString(row.inscribedCircle * THIRTY_SECOND * factor, DIGITS);
      sizes.push_back({true, shapes, row.code, Format::getDouble(edgeLength).get()});
    }
  }
  // Added outside the loop, so that CUSTOM is not scaled by a factor, and last, so that the values
  // still rise.
  sizes.push_back({true, L"", L"?", CUSTOM});
  return sizes;
}

std::vector<ToolInsert::CrossSection> makeCrossSections() {
  std::vector<ToolInsert::CrossSection> sections;
  // There is no "?" among these, so a name with "?" in fourth place leaves the tool's
  // cross-section as it was.
  for (const wchar_t letter : std::wstring_view(L"ABCFGHJMNQRTUWX")) {
    const std::wstring code(1, letter);
    sections.push_back({code, L"CrossSection" + code + L".png", LocaleRegistry::localize(L"Type " + code)});
  }
  return sections;
}

template <typename Row, typename Rows>
void fill(std::vector<Row>& table, const Rows& rows) {
  // Rows that are already there are kept. This also lets init run again after an exception, since
  // the tables filled before it are skipped.
  if (table.empty()) {
    table.assign(std::begin(rows), std::end(rows));
  }
}

}  // namespace

// Being constant-initialized, the tables exist before any dynamic initializer runs, so one that
// calls init early does not have its rows wiped later. The getClosest functions return references
// into these vectors; changing a table afterwards can leave such a reference dangling.
constinit std::vector<ToolInsert::InsertSize> ToolInsert::insertSizes;
constinit std::vector<ToolInsert::CornerRadius> ToolInsert::cornerRadiuses;
constinit std::vector<ToolInsert::Thickness> ToolInsert::thicknesses;
constinit std::vector<ToolInsert::ReliefAngle> ToolInsert::reliefAngles;
constinit std::vector<ToolInsert::CrossSection> ToolInsert::crossSections;
constinit std::vector<char> ToolInsert::tolerances;

void ToolInsert::init() {
  static std::once_flag once;
  // Other threads wait here until the tables are full. Nothing called from the lambda may call
  // init itself, because call_once would then wait for its own end.
  std::call_once(once, [] {
    fill(insertSizes, makeInsertSizes());
    fill(cornerRadiuses, CORNER_RADIUSES);
    fill(thicknesses, THICKNESSES);
    fill(reliefAngles, RELIEF_ANGLES);
    fill(crossSections, makeCrossSections());
    fill(tolerances, std::string_view("CHEGMU"));
  });
}

}  // namespace Tarn
