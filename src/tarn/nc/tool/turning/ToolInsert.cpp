#include <tarn/nc/tool/turning/ToolInsert.h>

#include <algorithm>
#include <cwctype>

namespace Tarn {
namespace {

using Insert = ToolGeometry::TurningParameterization;

constexpr double NAME_TOLERANCE = 0.001;
constexpr double MILLIMETERS_PER_INCH = 25.4;

/// One of the three numeric fields of a name, for one shape and unit: the rows of its table that apply.
template <typename Row>
struct Field {
  struct Entry {
    const Row* row;
    std::wstring_view code;
    /// As the tool holds it.
    double value;
  };

  /// By rising value.
  std::vector<Entry> entries;

  const Row& findClosest(double value, double relativeTolerance, const Row& notFound) const {
    const Entry* best = nullptr;
    for (const Entry& entry : entries) {
      if (!best || std::abs(entry.value - value) <= std::abs(best->value - value)) {
        best = &entry;
      }
    }
    const bool found =
        best && (std::abs(best->value - value) < value * relativeTolerance || (value == 0 && best->value == 0));
    return found ? *best->row : notFound;
  }

  /// Takes the first code that the text begins with, if there is one, and answers whether there was.
  bool readPrefix(std::wstring_view& text, double& value) const {
    const auto found = std::ranges::find_if(entries, [&](const Entry& entry) { return text.starts_with(entry.code); });
    if (found == entries.end()) {
      return false;
    }
    text.remove_prefix(found->code.size());
    value = found->value;
    return true;
  }
};

Field<ToolInsert::InsertSize> getSizes(ToolGeometry::InsertType type, bool metric) {
  ToolInsert::init();
  const auto shape = static_cast<wchar_t>(ToolGeometry::insertTypeChar(type));
  const double factor =
      metric && ToolGeometry::isIsoInsert(type) ? ToolGeometry::insertTypeCuttingLengthToICFactor(type) : 1;
  Field<ToolInsert::InsertSize> field;
  for (const auto& row : ToolInsert::insertSizes) {
    if (row.metric == metric && (shape == 0 || row.shapes.empty() || row.shapes.find(shape) != row.shapes.npos)) {
      field.entries.push_back({&row, row.code, row.size / factor});
    }
  }
  return field;
}

Field<ToolInsert::Thickness> getThicknesses(bool metric) {
  ToolInsert::init();
  Field<ToolInsert::Thickness> field;
  for (const auto& row : ToolInsert::thicknesses) {
    if (const std::wstring_view code = metric ? row.metricCode : row.inchCode; !code.empty()) {
      field.entries.push_back({&row, code, metric ? row.inches * MILLIMETERS_PER_INCH : row.inches});
    }
  }
  return field;
}

Field<ToolInsert::CornerRadius> getCornerRadiuses(ToolGeometry::InsertType type, bool metric) {
  ToolInsert::init();
  Field<ToolInsert::CornerRadius> field;
  for (const auto& row : ToolInsert::cornerRadiuses) {
    const std::wstring_view code = metric ? row.metricCode : row.inchCode;
    if (!code.empty() && (type == ToolGeometry::INSERT_ISO_R) == (row.millimeters == 0)) {
      field.entries.push_back({&row, code, metric ? row.millimeters : row.inches});
    }
  }
  return field;
}

std::wstring getReliefCode(double degrees, std::wstring_view unknown) {
  ToolInsert::init();
  const auto& rows = ToolInsert::reliefAngles;
  const auto found = std::ranges::find_if(rows, [&](const auto& row) { return Math::isZero(row.degrees - degrees); });
  return std::wstring(found != rows.end() ? found->code : unknown);
}

void readLetters(std::wstring_view name, Insert& insert) {
  const auto find = [&](const auto& table, std::size_t position) {
    return std::ranges::find_if(
        table, [&](const auto& row) { return position < name.size() && row.code == name.substr(position, 1); });
  };
  if (!name.empty()) {
    insert.insertType = ToolGeometry::insertTypeFromChar(name[0]);
  }
  if (const auto relief = find(ToolInsert::reliefAngles, 1); relief != ToolInsert::reliefAngles.end()) {
    insert.reliefAngle = relief->degrees;
  }
  if (name.size() > 2) {
    insert.toleranceClass = static_cast<char>(name[2]);
  }
  if (find(ToolInsert::crossSections, 3) != ToolInsert::crossSections.end()) {
    insert.crossSection = static_cast<char>(name[3]);
  }
}

/// Whether what follows the three codes, if anything, could not go on the last of them. A maker's chip breaker
/// ("-MF", "MF") begins with a sign or a letter; a digit or a point would belong to a longer code, as the "5" of "2.5"
/// does in "32.51", and a further corner radius code, as "X0" is, means that the codes were split in the wrong places.
bool endsCodes(std::wstring_view rest, const Field<ToolInsert::CornerRadius>& radiuses) {
  return rest.empty() ||
         !(std::iswdigit(rest.front()) || rest.front() == L'.' ||
           std::ranges::any_of(radiuses.entries, [&](const auto& entry) { return rest.starts_with(entry.code); }));
}

/// Whether the text begins with a size, a thickness and a corner radius code, and what follows them, if anything,
/// such as a maker's chip breaker, is no part of a code.
bool readNumbers(std::wstring_view text, bool metric, Insert& insert) {
  const auto sizes = getSizes(insert.insertType, metric);
  const auto thicknesses = getThicknesses(metric);
  const auto radiuses = getCornerRadiuses(insert.insertType, metric);

  // Inch codes begin with one another, as "2" and "2.5" do. Only where the codes end tells which is meant: at the end
  // of the name if they can, else before a chip breaker.
  for (const bool wholeName : {true, false}) {
    for (const auto& size : sizes.entries) {
      for (const auto& thickness : thicknesses.entries) {
        if (!text.starts_with(size.code) || !text.substr(size.code.size()).starts_with(thickness.code)) {
          continue;
        }
        const std::wstring_view rest = text.substr(size.code.size() + thickness.code.size());
        const auto radius = std::ranges::find_if(radiuses.entries, [&](const auto& entry) {
          return wholeName ? entry.code == rest
                           : rest.starts_with(entry.code) && endsCodes(rest.substr(entry.code.size()), radiuses);
        });
        if (radius != radiuses.entries.end()) {
          insert.diameter = size.value;
          insert.thickness = thickness.value;
          insert.cornerRadius = radius->value;
          return true;
        }
      }
    }
  }
  // The codes that can be read are set all the same.
  sizes.readPrefix(text, insert.diameter);
  thicknesses.readPrefix(text, insert.thickness);
  radiuses.readPrefix(text, insert.cornerRadius);
  return false;
}

}  // namespace

const ToolInsert::InsertSize& ToolInsert::getClosestSize(double value, double relativeTolerance,
                                                         ToolGeometry::InsertType type, bool metric) {
  static constexpr InsertSize NOT_FOUND[] = {{false, L"?", L"?", CUSTOM_SIZE}, {true, L"?", L"?", CUSTOM_SIZE}};
  return getSizes(type, metric).findClosest(value, relativeTolerance, NOT_FOUND[metric]);
}

const ToolInsert::CornerRadius& ToolInsert::getClosestCornerRadius(double value, double relativeTolerance,
                                                                   ToolGeometry::InsertType type, bool metric) {
  static constexpr CornerRadius NOT_FOUND{L"?", L"?", CUSTOM_SIZE, CUSTOM_SIZE};
  return getCornerRadiuses(type, metric).findClosest(value, relativeTolerance, NOT_FOUND);
}

const ToolInsert::Thickness& ToolInsert::getClosestThickness(double value, double relativeTolerance, bool metric) {
  static constexpr Thickness NOT_FOUND{L"?", L"?", CUSTOM_SIZE};
  return getThicknesses(metric).findClosest(value, relativeTolerance, NOT_FOUND);
}

std::wstring ToolInsert::getReliefAngleChar(double degrees) { return getReliefCode(degrees, L"O"); }

std::wstring ToolInsert::getName(const NCTool& tool) {
  if (tool.getType() != ToolGeometry::TOOL_TURNING_GENERAL && tool.getType() != ToolGeometry::TOOL_TURNING_BORING) {
    return {};
  }
  const Insert& insert = tool.getTurningParameterization();
  if (insert.insertType == ToolGeometry::INSERT_CUSTOM) {
    return LocaleRegistry::localize(L"Custom").getText();
  }
  const auto shape = ToolGeometry::insertTypeChar(insert.insertType);
  if (shape == 0) {
    return {};
  }
  const bool metric = tool.getUnit() == NCUnit::UNIT_MILLIMETERS;
  const Thickness& thickness = getClosestThickness(insert.thickness, NAME_TOLERANCE, metric);
  const CornerRadius& radius = getClosestCornerRadius(insert.cornerRadius, NAME_TOLERANCE, insert.insertType, metric);
  const auto letter = [](char c) { return c == 0 ? L'?' : static_cast<wchar_t>(static_cast<unsigned char>(c)); };

  std::wstring name(1, static_cast<wchar_t>(shape));
  name += getReliefCode(insert.reliefAngle, L"?");
  name += letter(insert.toleranceClass);
  name += letter(insert.crossSection);
  name += getClosestSize(insert.diameter, NAME_TOLERANCE, insert.insertType, metric).code;
  name += metric ? thickness.metricCode : thickness.inchCode;
  name += metric ? radius.metricCode : radius.inchCode;
  return name;
}

bool ToolInsert::parseName(NCTool& tool, const std::wstring& name) {
  constexpr std::size_t LETTERS = 4;
  init();
  Insert insert = tool.getTurningParameterization();
  readLetters(name, insert);
  const bool numbersRead = name.size() <= LETTERS || readNumbers(std::wstring_view(name).substr(LETTERS),
                                                                 tool.getUnit() == NCUnit::UNIT_MILLIMETERS, insert);
  tool.setTurningParameterization(insert);
  return name.size() >= LETTERS && numbersRead;
}

}  // namespace Tarn
