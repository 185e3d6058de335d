#pragma once

#include <tarn/nc/toolpath/ToolpathStream.h>
#include <tarn/utils/io/BufferedOutputStream.h>

#include <optional>

namespace Tarn {

/// Writes a toolpath in few bytes, for CompactRawToolpathReader: in single precision, and without a movement or a
/// height that has not changed.
///
/// Every event is accepted, except one with a finite value beyond the range of a 32-bit float, which would read back as
/// infinity, with NaN or infinity in any of its numbers, or a move whose movement is none of NCStream's, which the
/// reader takes for damage: it answers false and writes nothing. The format has no record for an extrusion move, so one
/// is refused in the same way, rather than read back without its extrusion or not at all. Entity indices, progress
/// and the expansion brackets are accepted and not written. The last bytes reach the stream in `onClose`, and what the
/// stream throws reaches the caller. Without a stream, or given a null URI or parameter name, an event that has a
/// record throws NullPointerException and writes nothing.
///
/// A move with a feed is written by the virtual form of its event without feed, which puts the feed's record just
/// before the move's own. So an override of that form sees every move, and a move it does not pass on leaves no feed.
class TARN_API CompactRawToolpathWriter : public ToolpathStream {
 public:
  CompactRawToolpathWriter() = default;
  /// `output` is not owned.
  explicit CompactRawToolpathWriter(OutputStream* output) : m_output(output) {}

  OutputStream* getOutputStream() const { return m_output.getOutputStream().get(); }
  void setOutputStream(OutputStream* output) { m_output.setOutputStream(output); }

  using ToolpathStream::onLinearMove;

  bool onOpen() override;
  bool onToolpathEntityIndex(const ToolpathEntityIndex&) override { return true; }
  bool onLinearExtrude(const Vector3D&, double, double) override { return false; }
  bool onCircularExtrude(const Vector3D&, const Vector3D&, const Vector3D&, double, double) override { return false; }
  bool onToolChange() override;
  bool onBreak() override;
  bool onDwell(double time) override;
  bool onSpindleSpeed(double speed) override;
  bool onLinearMove(const Vector3D& end, double feedrate, Movement movement) override;
  bool onLinearMove(const Vector3D& end, Movement movement) override;
  bool onCircularMove(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                      Movement movement) override;
  bool onCircularMove(const Vector3D& center, const Vector3D& end, const Vector3D& normal, Movement movement) override;
  bool onLinear5DMove(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis, const Vector3D& contactNormal,
                      double feedrate, Movement movement) override;
  bool onLinear5DMove(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis, const Vector3D& contactNormal,
                      Movement movement) override;
  bool onLinear5DMove(const Vector3D& end, const Vector3D& toolAxis, double feedrate, Movement movement) override;
  bool onLinear5DMove(const Vector3D& end, const Vector3D& toolAxis, Movement movement) override;
  bool onToolAxis(const Vector3D& direction) override;
  bool onContactNormal(const Vector3D& direction) override;
  /// Only the low byte is kept.
  bool onMarking(const NCStream::MarkingFlags& flags) override;
  bool onMachineAxisOrdering(const AxisOrdering& ordering) override;
  bool onMachineAxisValues(const AxisValues& values) override;
  bool onGroup(const char* uri) override;
  bool onGroupEnd() override;
  bool onParameter(const char* name, const Point3D& value) override;
  bool onParameter(const char* name, int value) override;
  bool onParameter(const char* name, double value) override;
  bool onParameter(const char* name, const char* value) override;
  bool onParameter(const char* name, const wchar_t* value) override;
  bool onCommand(unsigned command) override;
  bool onTurnGroup(const char* uri) override;
  bool onTurnGroupEnd() override;
  bool onClose() override;

 protected:
  /// Begins a record. Answers true.
  bool writeField(unsigned char code);
  void writeString(std::string_view text);

 private:
  /// These take pairs of an encoding and a value, and answer true.
  template <typename... Fields>
  bool writeRecord(unsigned char code, const Fields&... fields);
  /// For a record that interrupts the motion: the move after it states its height.
  template <typename... Fields>
  bool writeInterruption(unsigned char code, const Fields&... fields);
  /// Writes the record of a move whose values fit, after the record of its feed if it has one.
  template <typename... Numbers>
  void writeMoveRecord(unsigned char code, Numbers... numbers);
  /// `nextCode` serves when the movement is that of the move before.
  template <typename... Vectors>
  void writeMove(unsigned char code, unsigned char nextCode, Movement movement, const Vector3D& end,
                 const Vectors&... others);
  /// Holds the feed for the record of the move that `move` writes through the form without feed.
  template <typename Move>
  bool writeWithFeed(double feedrate, const Move& move);

  BufferedOutputStream m_output;
  std::optional<Movement> m_lastMovement;
  std::optional<float> m_lastZ;
  std::optional<float> m_feed;
};

}  // namespace Tarn
