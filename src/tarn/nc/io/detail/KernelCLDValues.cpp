/*
 * Turns bracketed lists in text into tool sections, a tool profile, a planar contour or a 4 by 4
 * matrix. The first three go through parseList, which takes a function for the content of one
 * entry and keeps what it read before a fault, so a caller cannot tell a broken list from a short
 * one. A matrix is all or nothing.
 */
#include <tarn/nc/io/detail/KernelCLDValues.h>
#include <tarn/utils/text/StringParser.h>

namespace Tarn::detail::KernelCLD {
namespace {

/// `parseEntry` reads what stands between the brackets of one entry.
template <typename Entry>
std::vector<Entry> parseList(std::string_view text, Entry (*parseEntry)(StringParser&)) {
  std::vector<Entry> entries;
  try {
    StringParser list(text);
    list.expect('[');
    // A comma is due only from the second entry on. The closing bracket of the list itself is not
    // checked, and [] gives no entries.
    while ((entries.empty() || list.accept(',')) && list.accept('[')) {
      const Entry entry = parseEntry(list);
      list.expect(']');
      // Stored only after its closing bracket, so a half-read entry is dropped.
      entries.push_back(entry);
    }
  } catch (const ParseException&) {
    // What came before the fault stands.
  }
  return entries;
}

Vector2D parsePair(StringParser& list) {
  const double first = list.getValue();
  list.expect(',');
  return {first, list.getValue()};
}

ToolProfileEntity parseEntity(StringParser& list) {
  const Vector2D end = parsePair(list);
  if (!list.accept(',')) {
    return ToolProfileEntity::makeLine(end);
  }
  const Vector2D center = parsePair(list);
  list.expect(',');
  // Any flag but True means counterclockwise. The bracket itself is left for parseList to expect.
  const bool clockwise = Messages::trim(list.getUntil(']')) == "True";
  return ToolProfileEntity::makeArc(end, center, !clockwise);
}

void parseFour(StringParser& list, const auto& parseItem) {
  for (std::size_t i = 0; i < 4; ++i) {
    list.expect(i == 0 ? '[' : ',');
    parseItem(i);
  }
  list.expect(']');
}

}  // namespace

std::vector<ToolSection> parseSections(std::string_view text) {
  std::vector<ToolSection> sections;
  double below = 0;
  for (const auto& [height, radius] : parseList(text, parsePair)) {
    if (height < 0) {
      break;
    }
    // Heights are running totals: [[5, 3], [12, 4]] gives sections of 5 and 7 with diameters 6 and
    // 8.
    sections.emplace_back(height - below, 2 * radius);
    below = height;
  }
  return sections;
}

ToolProfile parseProfile(std::string_view text) {
  ToolProfile profile;
  for (const ToolProfileEntity& entity : parseList(text, parseEntity)) {
    entity.arc ? profile.appendArcTo(entity.end, entity.center, entity.ccw) : profile.appendLineTo(entity.end);
  }
  return profile;
}

Boundary2D parseContour(std::string_view text) {
  const std::vector<ToolProfileEntity> entities = parseList(text, parseEntity);
  Boundary2D contour;
  // With fewer than two entries the contour stays empty.
  for (std::size_t i = 1; i < entities.size(); ++i) {
    const Vector2D& start = entities[i - 1].end;
    const ToolProfileEntity& entity = entities[i];
    entity.arc ? contour.addArc(start, entity.end, entity.center, entity.ccw) : contour.addLine(start, entity.end);
  }
  return contour;
}

std::optional<Matrix4x4> parseMatrix(std::string_view text) {
  try {
    StringParser list(text);
    Matrix4x4 matrix;
    parseFour(list, [&](std::size_t row) {
      parseFour(list, [&](std::size_t column) { matrix[row][column] = list.getValue(); });
    });
    return list.isAtEnd() ? std::optional(matrix) : std::nullopt;
  } catch (const ParseException&) {
    return std::nullopt;
  }
}

}  // namespace Tarn::detail::KernelCLD
