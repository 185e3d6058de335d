#pragma once

#include <tarn/nc/filters/NCMapRapidMoves.h>
#include <tarn/nc/stream/FilterNCStream.h>
#include <tarn/nc/stream/NCMoveStream.h>
#include <tarn/utils/math/Range.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace Tarn {

/// Scales and shifts a program, and rewrites it for a target that takes only some rapids and arcs.
///
/// A rapid that the policy does not preserve becomes a high-feed move. An arc leaves as an arc about a positive main
/// axis if the rules below accept it, and else as chords; it is refused if it would need more than
/// `Helix::MAXIMUM_SEGMENTS` of them to keep the tolerance. Arcs must arrive counter-clockwise and after another move
/// of their section: `onCWArc` is refused. One that ends where it starts, or is no wider than the tolerance, becomes a
/// line.
///
/// Full circles, `onCircular`, four-vector moves, extrusions, splines, Bézier curves and NURBS are scaled and shifted,
/// but neither judged nor counted. A move of any kind with a point or direction that is not finite once scaled and
/// shifted is refused, and not counted. Settings may change between any two events.
class TARN_API NCMappingStream : public NCMoveStream<FilterNCStream> {
 public:
  /// Over the whole life of the filter. Lengths are scaled.
  struct Stats {
    /// Chords and replaced rapids included.
    unsigned numberOfLinearMoves = 0;
    /// Those that left as arcs. The other figures for arcs are of these too.
    unsigned numberOfArcs = 0;
    unsigned numberOfCWArcs = 0;
    unsigned numberOfCCWArcs = 0;
    unsigned numberOfToolChanges = 0;
    /// Those that were preserved.
    unsigned numberOfRapidMoves = 0;
    /// Lines and arcs outside a run from FLAG_START_CUTTING to FLAG_END_CUTTING. An arc counts besides its chords.
    unsigned numberOfNonCuttingMoves = 0;
    unsigned numberOfXYArcs = 0;
    unsigned numberOfXZArcs = 0;
    unsigned numberOfYZArcs = 0;
    double minimumRadius = 0;
    double maximumRadius = 0;
    /// In radians.
    double minimumSweep = 0;
    double maximumSweep = 0;
    double minimumChordLength = 0;
    /// The steepest descent of a line that does not cut, in degrees.
    double maximumSlope = 0;
  };

  NCMappingStream() = default;
  explicit NCMappingStream(SafePointer<NCStream> next) : NCMoveStream(next) {}

  /// A point p, also that of a parameter, becomes scale · p + translation. Feeds are not scaled.
  void setScale(double scale) { m_scale = scale; }
  void setTranslation(const Vector3D& translation) { m_translation = translation; }

  /// How far chords may stray from an arc, before scaling. At 0 there is a chord for each degree.
  double getTolerance() const { return m_tolerance; }
  void setTolerance(double tolerance) { m_tolerance = tolerance; }

  /// The first rapid of a section is judged as if it came from the origin.
  NCMapRapidMoves::FilteringPolicy getRapidFilteringPolicy() const { return m_rapidFilteringPolicy; }
  void setRapidFilteringPolicy(NCMapRapidMoves::FilteringPolicy policy) { m_rapidFilteringPolicy = policy; }
  /// The feed of a rapid that is not preserved.
  double getHighFeedrate() const { return m_highFeedrate; }
  void setHighFeedrate(double feedrate) { m_highFeedrate = feedrate; }

  /// Kept for the caller; the filter uses neither.
  double getLeadInFeedrate() const { return m_leadInFeedrate; }
  void setLeadInFeedrate(double feedrate) { m_leadInFeedrate = feedrate; }
  void setToolAxis(const Vector3D& axis) { m_toolAxis = std::make_unique<Vector3D>(axis); }

  /// Passes arcs on as they came, whatever the rules below say.
  void setPreserveArcs(bool preserve) { m_preserveArcs = preserve; }
  /// The scaled radii that the target takes. Until it is set there are none.
  void setArcRadiusRange(const Range<double>& range) { m_arcRadiusRange = range; }
  /// The shortest scaled distance from start to end that it takes.
  void setMinimumArcChordLength(double length) { m_minimumArcChordLength = length; }
  /// True if it takes no arcs in that plane.
  void setFilterArcXY(bool filter) { m_filterArcsAbout[2] = filter; }
  void setFilterArcXZ(bool filter) { m_filterArcsAbout[1] = filter; }
  void setFilterArcYZ(bool filter) { m_filterArcsAbout[0] = filter; }
  /// Passes the arcs that fail these rules on as they came, rather than as chords.
  void setAllowArbitraryArcs(bool allow) { m_allowArbitraryArcs = allow; }

  const Stats& getStats() const { return m_stats; }

  using FilterNCStream::onParameter;

  bool onParameter(const char* name, const Point3D& value) override;
  bool onToolChange() override;
  bool onSection() override;

 protected:
  bool onMove(const NCMove& move) override;

 private:
  struct ArcSize {
    double radius;
    double sweep;
    double chordLength;
  };

  bool mapRapid(const NCMove& rapid);
  bool mapLine(const NCMove& line);
  bool mapArc(const NCMove& arc);
  /// The index of the main axis about which the target takes this arc, if it does.
  std::optional<std::size_t> getAcceptedAxis(const NCMove& arc, const ArcSize& size) const;
  bool sendArc(NCMove arc, const ArcSize& size, std::optional<std::size_t> axis);
  bool sendChords(const NCMove& arc, const Helix& helix);
  /// The control points of a NURBS go to `m_controlPoints`.
  NCMove getMapped(const NCMove& move);
  bool sendMapped(const NCMove& move);
  Vector3D mapPointToNCI(const Vector3D& point) const { return point * m_scale + m_translation; }
  Vector3D getDisplacement(const NCMove& move) const { return move.end - m_previousPosition.value_or(Vector3D::O); }
  /// Counts a line or an arc, and notes where it leaves the tool.
  void finishFeedMove(const NCMove& move);
  void countArc(const ArcSize& size);

  double m_scale = 1;
  Vector3D m_translation;
  double m_tolerance = 0;
  NCMapRapidMoves::FilteringPolicy m_rapidFilteringPolicy = NCMapRapidMoves::POLICY_PRESERVE_ALL;
  double m_highFeedrate = 0;
  double m_leadInFeedrate = 0;
  std::unique_ptr<Vector3D> m_toolAxis;
  bool m_preserveArcs = false;
  Range<double> m_arcRadiusRange;
  double m_minimumArcChordLength = 0;
  std::array<bool, 3> m_filterArcsAbout{};
  bool m_allowArbitraryArcs = false;

  bool m_cutting = false;
  std::optional<Vector3D> m_previousPosition;  // before mapping
  std::vector<Vector3D> m_controlPoints;
  Stats m_stats;
};

}  // namespace Tarn
