#pragma once

#include <tarn/nc/tool/NCTool.h>
#include <tarn/utils/text/LocaleRegistry.h>

#include <string_view>
#include <vector>

namespace Tarn {

/// The catalogue of indexable turning inserts, and their names in the field order of ISO 1832.
///
/// A name is shape, relief angle, tolerance class, cross-section, size, thickness and corner radius: CNMG120408 for a
/// tool in millimetres is CNMG432 for one in inches. The code "?" stands for CUSTOM_SIZE, a value outside the
/// catalogue.
class TARN_API ToolInsert {
 public:
  static constexpr double CUSTOM_SIZE = 1e9;

  struct InsertSize {
    bool metric;
    /// The letters of the shapes that have this size; empty for all.
    std::wstring_view shapes;
    std::wstring_view code;
    /// The length of the cutting edge in millimetres, or the inscribed circle in inches.
    double size;
  };

  /// The row with radius 0 is for round inserts only.
  struct CornerRadius {
    std::wstring_view metricCode;
    std::wstring_view inchCode;
    double millimeters;
    double inches;
  };

  /// A code is empty where that unit has no such thickness.
  struct Thickness {
    std::wstring_view inchCode;
    std::wstring_view metricCode;
    double inches;
  };

  struct ReliefAngle {
    std::wstring_view code;
    double degrees;
  };

  struct CrossSection {
    std::wstring code;
    /// The name of a picture that the host may have.
    std::wstring image;
    LocalizedMessage label;
  };

  /// Call `init` before reading these. Every other operation does so itself.
  static std::vector<InsertSize> insertSizes;
  static std::vector<CornerRadius> cornerRadiuses;
  static std::vector<Thickness> thicknesses;
  static std::vector<ReliefAngle> reliefAngles;
  static std::vector<CrossSection> crossSections;
  static std::vector<char> tolerances;

  /// Fills the tables that are empty, once. Safe from any thread.
  static void init();

  /// The nearest row for a value in millimetres or inches, the later of two equally near ones; or a row of "?" when
  /// that is not nearer than `relativeTolerance` times the value. A size is given as the inscribed circle.
  static const InsertSize& getClosestSize(double value, double relativeTolerance, ToolGeometry::InsertType type,
                                          bool metric);
  static const CornerRadius& getClosestCornerRadius(double value, double relativeTolerance,
                                                    ToolGeometry::InsertType type, bool metric);
  static const Thickness& getClosestThickness(double value, double relativeTolerance, bool metric);

  /// "O" for an angle that has no letter.
  static std::wstring getReliefAngleChar(double degrees);

  /// With "?" for each value that is not in the catalogue to a thousandth, or not set. "Custom" for a custom insert,
  /// and empty unless the tool is a general or boring turning tool whose insert has a shape letter.
  static std::wstring getName(const NCTool& tool);

  /// Sets as many of the insert's values as the name gives, in the tool's unit, and leaves those that it cannot read.
  /// Answers whether the name has its four letters and, if it goes on, a size, a thickness and a corner radius code
  /// after them; what follows those, such as a maker's chip breaker, is not read. Where inch codes begin with one
  /// another, the codes are read so that they end where the name or its chip breaker begins: "CCMT32.51-MF" is
  /// "CCMT32.51", thickness 2.5 and radius 1, not thickness 2 and radius .5 with a "1" left over. A name with a code
  /// that cannot be read, or whose codes run on into a digit, a point or another corner radius code, answers false, and
  /// what could be read from it is set all the same.
  static bool parseName(NCTool& tool, const std::wstring& name);
};

}  // namespace Tarn
