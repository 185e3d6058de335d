/*
 * Turns events into binary records, each a code followed by its fields. A move of a kind without a
 * record is reduced to one or more moves that have one, and these go through `onMove` again; a
 * context or a tool becomes a run of parameters. What spans several records is checked for range
 * before the first of them is written. `m_position` ties the moves of a section together, since a
 * curve starts where the move before it ended.
 */
#include <tarn/nc/io/CutterLocationDataWriter.h>
#include <tarn/nc/io/detail/CurveLines.h>
#include <tarn/nc/io/detail/CutterLocationDataFormat.h>

namespace Tarn {

using namespace detail;
using namespace detail::CutterLocationData;

namespace {

constexpr Message PREFIX = "cld";

// By default this gives a name such as "cld:" and `name`. With DECLARATION_PREFIX in front of
// "cld" it gives the parameter that declares "cld" itself.
std::string qualify(Message name, Message prefix = PREFIX) { return std::string(prefix).append(":").append(name); }

// Any unit other than millimeters is written as inches.
const char* getUnitName(NCUnit::Unit unit) { return unit == NCUnit::UNIT_MILLIMETERS ? MILLIMETERS : INCHES; }

}  // namespace

std::wstring CutterLocationDataWriter::getUri() const {
  return Messages::getAsWideString(CutterLocationDataImpl::getUri());
}

bool CutterLocationDataWriter::onOpen() {
  m_position.reset();
  writeFields(m_output, STRING, CutterLocationDataImpl::getUri(), HEADER_VERSION, CURRENT_VERSION);
  // The declaration has to come before every name with the prefix, because the reader resolves a
  // prefix only through what it has already read.
  return onParameter(qualify(PREFIX, DECLARATION_PREFIX).c_str(), CutterLocationDataImpl::getUri()) &&
         onParameter(qualify(NUMBER_ORDER).c_str(), LOW_BYTE_FIRST);
}

bool CutterLocationDataWriter::onClose() {
  m_output.flush();
  return true;
}

bool CutterLocationDataWriter::onMove(const NCMove& move) {
  if (hasRecord(move.kind)) {
    // A trial run over the same fields that are written below, so that a refused move leaves
    // neither bytes nor a changed position.
    if (!layoutFits([&](auto field) { listPath(field, move); })) {
      return false;
    }
    writeRecord(m_output, MOVE_CODES[move.kind]);
    listPath(FieldWriter{m_output}, move);
    m_position = move.end;
    return true;
  }
  if (move.isRapid() || move.isFiveAxis()) {
    // The qualified call bypasses virtual dispatch, so an override in a derived class sees the
    // original move and not the simpler ones made from it. Only the end and the direction are
    // carried over.
    return CutterLocationDataWriter::onMove(
        {.kind = move.isFiveAxis() ? NCMove::LINEAR_5D : NCMove::LINEAR, .end = move.end, .direction = move.direction});
  }
  if (move.isExtrusion()) {
    return CutterLocationDataWriter::onMove(CurveLines::getPath(move));
  }
  if (move.kind == NCMove::NURBS) {
    return false;
  }
  const auto fits = [](const NCMove& line) { return layoutFits([&](auto field) { listPath(field, line); }); };
  // Each line passes through `onMove` and so moves `m_position` along; after the curve it stands
  // at the end of the last line.
  return m_position && CurveLines::writeLines(move, *m_position, m_curveTolerance, fits, [this](const NCMove& line) {
           return CutterLocationDataWriter::onMove(line);
         });
}

bool CutterLocationDataWriter::onContext(const NCContext& context) {
  // Checked ahead of the unit and the compensation, which would otherwise already be written when
  // the origin or plane is refused.
  if (!VECTOR.holds(context.getOrigin()) || !MATRIX.holds(context.getPlane())) {
    return false;
  }
  const bool atTip = context.getCompensation() == NCContext::COMPENSATION_TIP;
  return onParameter(qualify(UNIT).c_str(), getUnitName(context.getUnit())) &&
         onParameter(qualify(COMPENSATION).c_str(), atTip ? TIP : CENTER) &&
         onVectorParameter(qualify(ORIGIN).c_str(), context.getOrigin()) &&
         onMatrixParameter(qualify(PLANE).c_str(), context.getPlane());
}

bool CutterLocationDataWriter::onTool(const NCTool& tool) {
  // All dimensions are checked before the first is written, so a tool is never left half
  // described. The reader goes by the same table, so an entry added there serves both sides.
  if (!std::ranges::all_of(TOOL_DIMENSIONS, [&](const ToolDimension& d) { return F32.holds((tool.*d.get)()); })) {
    return false;
  }
  return onParameter(qualify(TOOL_UNIT).c_str(), getUnitName(tool.getUnit())) &&
         std::ranges::all_of(TOOL_DIMENSIONS, [&](const ToolDimension& dimension) {
           return onParameter(qualify(dimension.name).c_str(), (tool.*dimension.get)());
         });
}

bool CutterLocationDataWriter::onSection() {
  // A curve must not start from where the section before ended.
  m_position.reset();
  return writeRecord(m_output, RECORD_SECTION);
}

bool CutterLocationDataWriter::onSectionEnd() { return writeRecord(m_output, RECORD_SECTION_END); }

bool CutterLocationDataWriter::onVectorParameter(const char* name, const Vector3D& value) {
  return writeRecord(m_output, RECORD_PARAMETER_VECTOR, STRING, name, VECTOR, value);
}

bool CutterLocationDataWriter::onMatrixParameter(const char* name, const Matrix3x3& value) {
  return writeRecord(m_output, RECORD_PARAMETER_MATRIX, STRING, name, MATRIX, value);
}

bool CutterLocationDataWriter::onParameter(const char* name, const Point3D& value) {
  return writeRecord(m_output, RECORD_PARAMETER_POINT, STRING, name, VECTOR, value);
}

bool CutterLocationDataWriter::onParameter(const char* name, double value) {
  // The encoding after each code must be the one that the reader uses for that code. Here a double
  // is narrowed to 32 bits, so 0.1 reads back as about 0.100000001.
  return writeRecord(m_output, RECORD_PARAMETER_FLOAT, STRING, name, F32, value);
}

bool CutterLocationDataWriter::onParameter(const char* name, int value) {
  return writeRecord(m_output, RECORD_PARAMETER_INTEGER, STRING, name, I32, value);
}

bool CutterLocationDataWriter::onParameter(const char* name, const wchar_t* value) {
  return writeRecord(m_output, RECORD_PARAMETER_WIDE_STRING, STRING, name, WIDE_STRING, value);
}

bool CutterLocationDataWriter::onParameter(const char* name, const char* value) {
  return writeRecord(m_output, RECORD_PARAMETER_STRING, STRING, name, STRING, value);
}

void CutterLocationDataWriter::writeString(std::string_view text) { STRING.write(m_output, text); }

void CutterLocationDataWriter::writeString(std::wstring_view text) { WIDE_STRING.write(m_output, text); }

}  // namespace Tarn
