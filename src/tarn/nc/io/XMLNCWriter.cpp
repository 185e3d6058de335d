/*
 * Turns each event of an NC program into one or more lines of XML and passes them to a text
 * stream. A handler builds its lines with XMLLineBuilder in the shared buffer m_line, and write()
 * passes them on only if every number noted on the way was finite. Since there is one buffer, only
 * one builder may be in use at a time. Moves also depend on two values carried from move to move,
 * the compensation side and the last end position, which onOpen and onSection reset and onMove
 * advances only for a move that it writes. Curves and extrusions are first reduced to plain moves
 * that pass through onMove again.
 */
#include <tarn/nc/io/XMLNCWriter.h>
#include <tarn/nc/io/detail/CurveLines.h>
#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/values/NCContext.h>
#include <tarn/nc/values/TaggedFrame.h>
#include <tarn/utils/jobs/Time.h>
#include <tarn/utils/text/Format.h>

#include <charconv>
#include <utility>

namespace Tarn {
namespace {

constexpr int DIGITS = 6;
// 17 significant digits are enough to recover any double exactly, so parameters lose nothing,
// unlike coordinates with their six.
constexpr int PARAMETER_DIGITS = 17;
constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

/// What stands for an ASCII character in XML, or nothing if it stands for itself.
constexpr std::string_view getEscape(char c) {
  // Tab, line feed and carriage return are written as references because an XML parser turns the
  // bare characters in an attribute into spaces. The cast in the default case keeps bytes from
  // 0x80 up, the parts of multi-byte UTF-8 characters, from counting as negative and being
  // replaced where char is signed.
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&apos;";
    case '\t': return "&#9;";
    case '\n': return "&#10;";
    case '\r': return "&#13;";
    default: return static_cast<unsigned char>(c) < ' ' ? REPLACEMENT : std::string_view();
  }
}

/// A number written with `digits` significant digits as it is, not snapped to zero. With 0 digits it is the shortest
/// text that reads back as the same double.
struct Unsnapped {
  double number;
  int digits = 0;
};

}  // namespace

namespace detail {

/// Assembles the lines of one event in a buffer that keeps its memory from event to event, and notes whether every
/// number in them is finite. A document has no place for NaN or infinity: a NaN written as 0 would be a real position,
/// a real size or a real time, so an event with one is written not at all.
class XMLLineBuilder {
 public:
  // Assigning the start drops the text of the previous event but keeps the buffer's capacity. The
  // buffer must outlive the builder.
  XMLLineBuilder(std::string& buffer, std::string_view start) : m_buffer(buffer) { m_buffer = start; }

  // The view is valid only until the next append, which may move the buffer's memory.
  operator std::string_view() const { return m_buffer; }

  bool isFinite() const { return m_finite; }

  // Appends the text unescaped, so it is for fixed markup only. Text from the program goes through
  // value().
  XMLLineBuilder& markup(std::string_view text) {
    m_buffer += text;
    return *this;
  }

  /// Ends the line so far, and begins the next one of the same event.
  XMLLineBuilder& nextLine(std::string_view start) {
    m_buffer += '\n';
    m_buffer += start;
    return *this;
  }

  // The overload of value() for the content's type decides the format. The content stands in
  // single quotes, which value() escapes in text, so a text cannot end the attribute early.
  template <typename T>
  XMLLineBuilder& attribute(std::string_view name, const T& content) {
    m_buffer += ' ';
    m_buffer += name;
    m_buffer += '=';
    m_buffer += '\'';
    value(content);
    m_buffer += '\'';
    return *this;
  }

  // Writes six significant digits and turns a value nearer to zero than EPSILON, negative zero
  // included, into 0. So 12.3456789 gives 12.3457, 1234567 gives 1.23457e+06 and -1e-10 gives 0.
  XMLLineBuilder& value(double number) {
    if (!note(number)) {
      return *this;
    }
    // The longest text with six digits is like -1.23457e-308, 13 characters, so 16 are enough.
    // Raising DIGITS means enlarging this array.
    char text[16];
    const double snapped = std::abs(number) >= Math::EPSILON ? number : 0;
    m_buffer.append(text, std::to_chars(text, std::end(text), snapped, std::chars_format::general, DIGITS).ptr);
    return *this;
  }

  XMLLineBuilder& value(Unsnapped number) {
    if (note(number.number)) {
      m_buffer += number.digits > 0 ? Format::getAsPosixString(number.number, number.digits)
                                    : Format::getAsPosixString(number.number);
    }
    return *this;
  }

  XMLLineBuilder& value(std::integral auto number) {
    // A 64-bit integer takes at most 20 characters with its sign.
    char text[24];
    m_buffer.append(text, std::to_chars(text, std::end(text), number).ptr);
    return *this;
  }

  XMLLineBuilder& value(const Vector3D& v) { return value(v.x).blank().value(v.y).blank().value(v.z); }

  XMLLineBuilder& value(const Matrix3x3& plane) {
    return value(plane.getRight()).blank().value(plane.getUp()).blank().value(plane.getForward());
  }

  // Repairs the UTF-8 first, then walks it byte by byte. Bytes of multi-byte characters have no
  // escape and are copied one at a time, which leaves the characters whole. For example, a<b
  // becomes a&lt;b.
  XMLLineBuilder& value(std::string_view text) {
    const std::string valid = Messages::getValidUTF8(text);
    for (std::string_view rest = valid; !rest.empty();) {
      // U+FFFE and U+FFFF are good UTF-8, but no characters of XML.
      const bool isNoCharacter = rest.starts_with("\xEF\xBF\xBE") || rest.starts_with("\xEF\xBF\xBF");
      const std::string_view escape = isNoCharacter ? REPLACEMENT : getEscape(rest.front());
      m_buffer += escape.empty() ? rest.substr(0, 1) : escape;
      // Both code points that are no characters take three bytes, as many as REPLACEMENT, so its
      // size is also the count to skip.
      rest.remove_prefix(isNoCharacter ? REPLACEMENT.size() : 1);
    }
    return *this;
  }

  XMLLineBuilder& value(std::wstring_view text) { return value(Messages::getAsString(text)); }

 private:
  XMLLineBuilder& blank() {
    m_buffer += ' ';
    return *this;
  }

  // Once one number has failed, this answers false for every later one too, so the rest of the
  // numbers are left out of a text that will be dropped anyway.
  bool note(double number) {
    m_finite = m_finite && std::isfinite(number);
    return m_finite;
  }

  std::string& m_buffer;
  bool m_finite = true;
};

}  // namespace detail

namespace {

using LineBuilder = detail::XMLLineBuilder;

const char* getUnitText(NCUnit::Unit unit) { return unit == NCUnit::UNIT_INCHES ? "inches" : "millimeters"; }

/// Empty for the moves that the document has no place for.
constexpr std::string_view getElementStart(NCMove::Kind kind) {
  // Full circles share the element of their arcs, and onMove tells them apart with circle='yes'.
  // An empty result makes onMove fall back to the default answer.
  switch (kind) {
    case NCMove::RAPID: return "<rapid";
    case NCMove::RAPID_5D:
    case NCMove::RAPID_ZXN: return "<rapid5d";
    case NCMove::LINEAR: return "<linear";
    case NCMove::LINEAR_5D:
    case NCMove::LINEAR_ZXN: return "<linear5d";
    case NCMove::CW_ARC:
    case NCMove::CW_CIRCLE: return "<arc-cw";
    case NCMove::CCW_ARC:
    case NCMove::CCW_CIRCLE: return "<arc-ccw";
    case NCMove::CIRCULAR: return "<circular";
    default: return {};
  }
}

void addOrientation(LineBuilder& line, const NCMove& move) {
  line.attribute(move.kind == NCMove::LINEAR_ZXN ? "zAxis" : "direction", move.direction);
  if (move.isFourVector()) {
    line.attribute("xAxis", move.xAxis);
    // A zero vector stands for no contact normal, and the attribute is left out.
    if (move.contactNormal != Vector3D::O) {
      line.attribute("contactNormal", move.contactNormal);
    }
  }
}

void addCircle(LineBuilder& line, const NCMove& move) {
  line.attribute("center", move.center);
  // The normal is left out when it is the forward axis within EPSILON, so a reader must take a
  // missing normal as that axis.
  if (!Vector3D::approximatelyEqual(move.normal, Vector3D::getForward(), Math::EPSILON)) {
    line.attribute("normal", move.normal);
  }
  if (move.kind == NCMove::CIRCULAR) {
    line.attribute("sweep", move.sweep);
  }
}

template <typename T>
LineBuilder& addParameter(LineBuilder& line, const char* name, const T& value, std::string_view type) {
  return line.attribute("name", Messages::orEmpty(name)).attribute("value", value).attribute("type", type).markup("/>");
}

// The builder returned still writes to the caller's buffer and carries its finite flag along, so
// the caller can add lines before it writes.
template <typename T>
LineBuilder parameter(std::string& buffer, const char* name, const T& value, std::string_view type) {
  LineBuilder line(buffer, "<parameter");
  addParameter(line, name, value, type);
  return line;
}

/// Empty for a value that is no coolant, which a host may have set.
std::wstring getCoolantText(NCTool::Coolant coolant) {
  // The upper bound is tested first so that a value beyond the last coolant never reaches the
  // conversion. The attribute is still written then, as coolant=''.
  return coolant <= NCTool::COOLANT_FLOOD_TOOL ? NCTool::getCoolantAsString(coolant) : std::wstring();
}

void addCutter(LineBuilder& line, const NCTool& tool) {
  line.attribute("diameter", tool.getCutterDiameter())
      .attribute("corner-radius", tool.getCornerRadius())
      .attribute("taper-angle", tool.getTaperAngle())
      .attribute("taper-angle2", tool.getTaperAngle2())
      .attribute("flute-length", tool.getFluteLength())
      .attribute("shoulder-length", tool.getShoulderLength())
      .attribute("body-length", tool.getBodyLength())
      .attribute("shaft-diameter", tool.getShaftDiameter())
      .attribute("thread-pitch", tool.getThreadPitch())
      .attribute("diameter-offset", tool.getDiameterOffset())
      .attribute("length-offset", tool.getLengthOffset())
      .attribute("spindle-rpm", tool.getSpindleRPM())
      .attribute("spindle-direction", tool.getSpindleDirection() ? "cw" : "ccw")
      .attribute("coolant", getCoolantText(tool.getCoolant()));
}

void addJet(LineBuilder& line, const NCTool& tool) {
  line.attribute("cut-height", tool.getCutHeight())
      .attribute("diameter", tool.getJetDiameter())
      .attribute("kerf-width", tool.getKerfWidth())
      .attribute("machine-quality-control", tool.getMachineQualityControl())
      .attribute("pierce-time", tool.getPierceTime())
      .attribute("pressure", tool.getPressure());
  // A waterjet has an abrasive flow rate, and every other tool sent here gets the assist gas and
  // the two pierce values instead.
  if (tool.getType() == ToolGeometry::TOOL_WATERJET) {
    line.attribute("abrasive-flow-rate", tool.getAbrasiveFlowRate());
  } else {
    line.attribute("assist-gas", tool.getAssistGas())
        .attribute("pierce-height", tool.getPierceHeight())
        .attribute("pierce-power", tool.getPiercePower());
  }
}

}  // namespace

bool XMLNCWriter::write(std::string_view line) {
  m_text.writeLine(line);
  return true;
}

bool XMLNCWriter::write(const detail::XMLLineBuilder& lines) {
  // The cast picks the string_view overload. Without it this function would call itself without
  // end.
  return lines.isFinite() && write(std::string_view(lines));
}

bool XMLNCWriter::onOpen() {
  // The capacity stays with m_line for the whole program, and longer events simply let it grow.
  m_line.reserve(1024);
  m_compensation = RADIUS_COMPENSATION_OFF;
  m_position.reset();
  write("<?xml version='1.0' encoding='utf-8' standalone='yes'?>");
  write("<nc xmlns='" TARN_KERNEL_HOST "/xml/2008/nc' version='1.0'>");
  if (!m_omitMeta) {
    write("<meta>");
    write(LineBuilder(m_line, "  <date").attribute("timestamp", Date::getNow() - Date(1, 1, 1970)).markup("/>"));
    write("</meta>");
  }
  return true;
}

bool XMLNCWriter::onClose() {
  write("</nc>");
  m_text.flush();
  return true;
}

bool XMLNCWriter::onSection() {
  // Each section starts with compensation off and no position. A first move with compensation on
  // the left therefore states it, even if the section before ended on the left, and a curve needs
  // a written move before it.
  m_compensation = RADIUS_COMPENSATION_OFF;
  m_position.reset();
  return write("<section>");
}

bool XMLNCWriter::onGroup(const char* uri) {
  return write(LineBuilder(m_line, "<group").attribute("id", Messages::orEmpty(uri)).markup(">"));
}

bool XMLNCWriter::onLineNumber(unsigned line) {
  return write(LineBuilder(m_line, "<line").attribute("number", line).markup("/>"));
}

bool XMLNCWriter::onDwell(double time, unsigned flags) {
  // The flag chooses the attribute's name, so a reader learns the unit from which of the two is
  // present.
  const char* unit = flags & FLAG_DWELL_REVOLUTIONS ? "revolutions" : "seconds";
  return write(LineBuilder(m_line, "<dwell").attribute(unit, time).markup("/>"));
}

// Cases are tested from those that need rewriting down to plain moves. The calls back into onMove
// are qualified, so an override in a derived class does not see the rewritten moves.
bool XMLNCWriter::onMove(const NCMove& move) {
  if (move.kind == NCMove::NURBS) {
    return false;
  }
  if (move.isExtrusion()) {
    // The recursion ends only because the path is no longer an extrusion. If it is a curve, the
    // next step handles it.
    return XMLNCWriter::onMove(detail::CurveLines::getPath(move));
  }
  if (move.isCurve()) {
    // End and feed are the numbers that a linear element holds, so a line that passes this test is
    // not refused later by its own finite check.
    const auto fits = [](const NCMove& line) { return line.end.isFinite() && std::isfinite(line.feedrate); };
    // The position is tested first because the call dereferences it. Each line written moves
    // m_position on, so a following curve starts where the last line ended.
    return m_position &&
           detail::CurveLines::writeLines(move, *m_position, m_curveTolerance, fits,
                                          [this](const NCMove& line) { return XMLNCWriter::onMove(line); });
  }
  const std::string_view start = getElementStart(move.kind);
  if (start.empty()) {
    return getDefaultAnswer(move);
  }
  LineBuilder line(m_line, start);
  line.attribute("to", move.end);
  if (move.isFiveAxis()) {
    addOrientation(line, move);
  } else if (move.isCircular()) {
    addCircle(line, move);
  }
  if (!move.isRapid()) {
    line.attribute("feed", move.feedrate);
  }
  if (move.kind == NCMove::CW_CIRCLE || move.kind == NCMove::CCW_CIRCLE) {
    line.markup(" circle='yes'");
  }
  // The check must come before the attributes for compensation are made, because
  // getRadiusCompensationText changes m_compensation. A refused move would otherwise hide a change
  // of side from the next one.
  if (!line.isFinite()) {
    return false;  // and the side stays that of the last move written
  }
  // Keeps the end at full precision, not as rounded in the document, so that a curve starts at its
  // true point.
  m_position = move.end;
  return write(line.markup(getStartEndText(move.flags)).markup(getRadiusCompensationText(move.flags)).markup("/>"));
}

const char* XMLNCWriter::getStartEndText(unsigned flags) const {
  constexpr const char* TEXTS[] = {"", " start='yes'", " end='yes'", " start='yes' end='yes'"};
  // The two flags index the table directly, so they must be the bits 1 and 2. A move with both
  // gives 3, the last text.
  return TEXTS[flags & (FLAG_START_CUTTING | FLAG_END_CUTTING)];
}

const char* XMLNCWriter::getRadiusCompensationText(unsigned flags) {
  constexpr const char* TEXTS[] = {" compensation='off'", " compensation='left'", " compensation='right'"};
  // Stores the new side and compares the old one, so call it exactly once for each move written.
  // The sides off, left, left, off at the start of a section give no text, 'left', no text and
  // 'off'. The table follows the values of Compensation: off 0, left 1, right 2.
  const Compensation side = getRadiusCompensation(flags);
  return std::exchange(m_compensation, side) == side ? "" : TEXTS[side];
}

bool XMLNCWriter::onParameter(const char* name, const Point3D& value) {
  return write(parameter(m_line, name, value.getAsVector(), "point3d"));
}

bool XMLNCWriter::onParameter(const char* name, double value) {
  return write(parameter(m_line, name, Unsnapped{value, PARAMETER_DIGITS}, "float"));
}

bool XMLNCWriter::onParameter(const char* name, double value, ParameterKind kind) {
  // Both parameters share one builder, so a value that is not finite also holds back the line with
  // the kind.
  LineBuilder lines = parameter(m_line, "kind", static_cast<int>(kind), "integer");
  addParameter(lines.nextLine("<parameter"), name, Unsnapped{value, PARAMETER_DIGITS}, "float");
  return write(lines);
}

bool XMLNCWriter::onParameter(const char* name, int value) { return write(parameter(m_line, name, value, "integer")); }

bool XMLNCWriter::onParameter(const char* name, const wchar_t* value) {
  return write(parameter(m_line, name, Messages::orEmpty(value), "string"));
}

bool XMLNCWriter::onParameter(const char* name, const char* value) {
  return write(parameter(m_line, name, Messages::orEmpty(value), "string"));
}

bool XMLNCWriter::onFrame(const TaggedFrame& frame) {
  // The tags are put between double quotes by hand, while attribute() uses single ones. value()
  // escapes both kinds, so either is fine around a text.
  LineBuilder line(m_line, "<tagged-frame tag=\"");
  line.value(frame.tag()).markup("\" base-frame-tag=\"").value(frame.baseFrameTag()).markup("\"");
  return write(line.attribute("frame-origin", frame.frame().origin().getAsVector())
                   .attribute("frame-xaxis", frame.frame().xAxis())
                   .attribute("frame-zaxis", frame.frame().zAxis())
                   .markup(" />"));
}

bool XMLNCWriter::onMachineAxisOrdering(const AxisOrdering& ordering) {
  // Each name stands in double quotes inside the single-quoted attribute, so the axes X and Y give
  // values='"X" "Y"'. An empty ordering gives an empty attribute.
  LineBuilder line(m_line, "<axis-ordering values='");
  for (int i = 0; i < ordering.size(); ++i) {
    line.markup(i > 0 ? " \"" : "\"").value(ordering.axisName(i).getName()).markup("\"");
  }
  return write(line.markup("' />"));
}

bool XMLNCWriter::onMachineAxisValues(const AxisValues& values) {
  LineBuilder line(m_line, "<axis-values values='");
  for (int i = 0; i < values.size(); ++i) {
    // Keeps six digits but does not snap, so 1e-10 stays as it is here, while a coordinate would
    // become 0.
    line.markup(i > 0 ? " " : "").value(Unsnapped{values.value(i).value(), DIGITS});
  }
  return write(line.markup("' />"));
}

bool XMLNCWriter::onContext(const NCContext& context) {
  LineBuilder line(m_line, "<context");
  line.attribute("unit", getUnitText(context.getUnit()))
      .attribute("compensation", context.getCompensation() == NCContext::COMPENSATION_TIP ? "tip" : "center")
      .attribute("origin", context.getOrigin())
      .attribute("plane", context.getPlane())
      .attribute("wcs-origin", context.getWCSOrigin())
      .attribute("wcs-plane", context.getWCSPlane())
      .attribute("work-offset", static_cast<std::int32_t>(context.getWorkOffset()));
  // The radius is looked at only when substitution is on, so an infinite radius that was never set
  // does not hold back other contexts. It is written with as many digits as reading it back
  // exactly takes.
  if (context.isAxisSubstitution()) {
    line.markup(" axis-substitution='yes'")
        .attribute("axis-substitution-radius", Unsnapped{context.getAxisSubstitutionRadius()});
  }
  return write(line.markup("/>"));
}

bool XMLNCWriter::onTool(const NCTool& tool) {
  // The whole element, from its start tag to its end tag, is gathered in one builder and written
  // by a single call at the end. A bad number in the last holder section therefore also holds back
  // the start tag.
  LineBuilder lines(m_line, "<tool");
  lines.attribute("type", ToolGeometry::getToolTypeAsString(tool.getType())).attribute("number", tool.getNumber());
  (ToolGeometry::isJetCutter(tool.getType()) ? addJet : addCutter)(lines, tool);
  lines.attribute("unit", getUnitText(tool.getUnit())).markup(">");

  // Leaves out the element for an empty text, so a missing comment, vendor or product means that
  // the tool has none.
  const auto addText = [&](std::string_view start, const std::wstring& text, std::string_view end) {
    if (!text.empty()) {
      lines.nextLine(start).value(text).markup(end);
    }
  };
  // Writes nothing for an empty list. Otherwise the sections keep the order that the tool gives
  // them.
  const auto addSections = [&](std::string_view start, const auto& sections, std::string_view end) {
    if (sections.empty()) {
      return;
    }
    lines.nextLine(start);
    for (const ToolSection& section : sections) {
      lines.nextLine("    <section")
          .attribute("diameter", section.getDiameter())
          .attribute("length", section.getOffset())
          .markup("/>");
    }
    lines.nextLine(end);
  };
  addText("  <comment>", tool.getComment(), "</comment>");
  addText("  <vendor>", tool.getVendor(), "</vendor>");
  addText("  <product>", tool.getProductId(), "</product>");
  addSections("  <shaft>", tool.getShaft(), "  </shaft>");
  addSections("  <holder>", tool.getHolder(), "  </holder>");
  return write(lines.nextLine("</tool>"));
}

}  // namespace Tarn
