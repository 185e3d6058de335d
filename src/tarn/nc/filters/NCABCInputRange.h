#pragma once

#include <tarn/nc/stream/FilterNCStream.h>
#include <tarn/nc/stream/NCMoveStream.h>
#include <tarn/utils/math/Range.h>

#include <vector>

namespace Tarn {

/// Finds the rotary travel that a program written in the angles A, B and C needs. Passes every event on unchanged.
///
/// The angles are the second vector of the five-axis moves, the four-vector forms aside; one that carries
/// FLAG_ABSOLUTE_DIRECTION is read the same way, so a program that mixes directions in is the host's to keep out. A
/// section that begins with a three-axis line or an arc has been at 0 too, and one without five-axis moves has the
/// ranges (0, 0).
class TARN_API NCABCInputRange : public NCMoveStream<FilterNCStream> {
 public:
  struct ABC {
    Range<double> a;
    Range<double> b;
    Range<double> c;

    bool operator==(const ABC&) const = default;
  };

  NCABCInputRange() = default;
  explicit NCABCInputRange(NCStream* next) : NCMoveStream(next) {}

  /// Of the section that is open, or was open last.
  const Range<double>& getARange() const { return m_current.a; }
  const Range<double>& getBRange() const { return m_current.b; }
  const Range<double>& getCRange() const { return m_current.c; }

  /// Of the sections that have ended, in all programs that have passed.
  const ABC& getTotalRanges() const { return m_total; }
  unsigned getNumberOfSections() const { return static_cast<unsigned>(m_sections.size()); }
  const std::vector<ABC>& getSectionRanges() const { return m_sections; }
  /// All zero for an index beyond the last section.
  ABC getSectionRanges(unsigned index) const { return index < m_sections.size() ? m_sections[index] : ABC(); }

  bool onOpen() override;
  bool onSection() override;
  bool onSectionEnd() override;

 protected:
  bool onMove(const NCMove& move) override;

 private:
  void restart();

  bool m_startPending = false;  // the next angles replace the current ranges
  ABC m_current;
  std::vector<ABC> m_sections;
  ABC m_total;
};

}  // namespace Tarn
