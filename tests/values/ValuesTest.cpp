/*
 * Checks the value types that describe units, work frames, bounding cylinders and machine ranges.
 * Most tests set a few fields and compare what is derived from them with figures worked out by
 * hand. The frame tests use random positions and rotations instead, and check that a point mapped
 * by two routes lands in the same place. No state passes from one test to another through this
 * code.
 */
#include <tarn/nc/values/BoundingCylinder.h>
#include <tarn/nc/values/NCConfiguration.h>
#include <tarn/nc/values/NCContext.h>
#include <tarn/nc/values/NCEngagement2D.h>
#include <tarn/nc/values/NCMachineSetup.h>

#include "support/Geometry.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

constexpr NCUnit::Unit INCH = NCUnit::UNIT_INCHES;
constexpr NCUnit::Unit MM = NCUnit::UNIT_MILLIMETERS;

TEST(NCUnit, ConvertsInTheStatedDirection) {
  EXPECT_EQ(NCUnit::getMillimeters(2, INCH), 50.8);
  EXPECT_DOUBLE_EQ(NCUnit::getInches(25.4, MM), 1);
  EXPECT_EQ(NCUnit::getUnitConversionPressureFactor(INCH, MM), 14.503773773);
  // 10 / 25.4 is about 0.394 inches, and the result 10.16 is exactly 0.4 × 25.4, a round number of
  // inches. The other way, 10 × 25.4 = 254 is round already, so 10 stays.
  EXPECT_DOUBLE_EQ(NCUnit::getPresentableValue(10, INCH, MM), 10.16);
  EXPECT_EQ(NCUnit::getPresentableValue(10, MM, INCH), 10);
  // Blanks around the word do not matter. Text that is not recognised gives an empty result, not a
  // default unit.
  EXPECT_EQ(NCUnit::getAsUnit(std::wstring(L" Inches\t")).get(), INCH);
  EXPECT_FALSE(NCUnit::getAsUnit(std::wstring(L"mm")));
  EXPECT_FALSE(NCUnit::getAsUnit({}));
}

TEST(Codes, OutOfRangeIndexNothing) {
  const NormalRun normal;
  // An unknown unit converts by the neutral factor 1 and has an empty name.
  EXPECT_EQ(NCUnit::getUnitConversionFactor(NCUnit::Unit(7), MM), 1);
  EXPECT_STREQ(NCUnit::getUnitAsString(NCUnit::Unit(7)), L"");
  NCContext context;
  // An unknown tool axis falls back to Z, which is why getAxis() picks the third component, 3.
  context.setToolAxis(NCContext::ToolAxis(9));
  EXPECT_EQ(context.getToolAxisVector(), Vector3D::Z);
  EXPECT_EQ(context.getAxis({1, 2, 3}), 3);
}

TEST(NCContext, LocalAndGlobalTransformsAreInverse) {
  Random random;
  for (const NCUnit::Unit unit : {INCH, MM}) {
    for (int i = 0; i < 20; ++i) {
      NCContext context;
      context.setUnit(unit);
      context.setOrigin(random.position());
      context.setPlane(random.rotation());
      const Vector3D local = random.position();
      // Global positions are in millimeters, so the scale applies after the origin is added. With
      // no rotation, a local 1 and an origin of 2 inches give (1 + 2) × 25.4 = 76.2.
      const Vector3D global = (context.getPlane() * local + context.getOrigin()) * (unit == INCH ? 25.4 : 1);
      EXPECT_THAT(context.getTransformation() * local, IsNear(global));
      EXPECT_THAT(context.getGlobalTransformation() * global, IsNear(local));
    }
  }
  EXPECT_EQ(NCContext::getZX2XYTransform() * Vector3D(1, 2, 3), Vector3D(3, 1, 2));
}

TEST(NCContext, ConvertingToTheWCSKeepsWherePointsLie) {
  Random random;
  // The right-hand factor acts first: the frame rotates a point and then shifts it.
  const auto anyFrame = [&] { return Matrix4x4(random.position()) * Matrix4x4(random.rotation()); };
  for (const unsigned dynamicOffset : {4u, NCContext::NO_DYNAMIC_WORK_OFFSET}) {
    NCContext before;
    before.setWork(anyFrame());
    before.setWCS(anyFrame());
    before.setFCS(anyFrame());
    before.setDynamicWCS(anyFrame());
    before.setDynamicWorkOffset(dynamicOffset);
    // The conversion works in place, so the untouched original is kept to compare against.
    NCContext after = before;
    after.convertWorkViewToWCS();

    const Vector3D p = random.position();
    const Matrix4x4 wcs = before.getWCSTransformation();
    // The converted frames are relative to the old WCS. Putting that WCS back in front must
    // therefore give the same point as before.
    EXPECT_THAT(wcs * (after.getWork() * p), IsNear(before.getWork() * p));
    EXPECT_THAT(wcs * (after.getFCS() * p), IsNear(before.getFCS() * p));
    // Without a dynamic offset the dynamic frame that was set is dropped, and the result coincides
    // with the WCS itself.
    EXPECT_THAT(wcs * (after.getDynamicWCS() * p), IsNear((dynamicOffset == 4 ? before.getDynamicWCS() : wcs) * p));
    EXPECT_THAT(after.getPlane(), IsNear(before.getPlaneInWCS()));
    EXPECT_EQ(after.getWCS(), Matrix4x4());
    EXPECT_EQ(after.getEffectiveWorkOffset(), dynamicOffset == 4 ? 4u : 0u);
  }
}

TEST(NCContext, IsSameIgnoresNoiseAndSomeFields) {
  const auto sameAfter = [](auto change) {
    NCContext context;
    change(context);
    return context.isSame(NCContext());
  };
  // The tolerance for the origin lies between 1e-10, which passes as noise, and 1e-8, which counts
  // as a change.
  EXPECT_TRUE(sameAfter([](NCContext& c) { c.setOrigin({1e-10, 0, 0}); }));
  EXPECT_FALSE(sameAfter([](NCContext& c) { c.setOrigin({1e-8, 0, 0}); }));
  EXPECT_FALSE(sameAfter([](NCContext& c) { c.setFCS(Matrix4x4::getXRotation(1e-6)); }));
  EXPECT_FALSE(sameAfter([](NCContext& c) { c.setChannel(1); }));
  // All four changes go into one context, so a comparison that looked at even one of them would
  // fail. The FCS origin is ignored although a turn of the FCS by 1e-6 is not.
  EXPECT_TRUE(sameAfter([](NCContext& c) {
    c.setType(NCContext::TYPE_TURNING);
    c.setWorkName(L"Top");
    c.setFCSOrigin({1, 0, 0});
    c.setModel(Matrix4x4::getXRotation(1));
  }));
}

TEST(NCContext, NiceViewsSnapNearlyExactFrames) {
  NCContext context;
  // Entries within 1e-6 of 0 or 1 are to become exact, while 0.6 and 0.8 are near neither and must
  // stay.
  const Matrix4x4 noisy(Matrix3x3::fromRows({0.9999999, 1e-7, 0}, {1e-7, 0.6, 0.8}, {0, -0.8, 0.6}), {1e-7, 0, 0});
  context.setWork(noisy);
  context.setModel(noisy);
  // Math::PI is rounded, so the sine of this half turn is tiny but not 0, and only snapping makes
  // the exact comparison hold.
  context.setFCS(Matrix4x4::getYRotation(Math::PI));
  context.makeNiceViews(1e-6);
  EXPECT_EQ(context.getWork(), Matrix4x4(Matrix3x3::fromRows({1, 0, 0}, {0, 0.6, 0.8}, {0, -0.8, 0.6})));
  EXPECT_EQ(context.getFCSPlane(), Matrix3x3::getScale(-1, 1, -1));
  EXPECT_EQ(context.getModel(), noisy);
}

TEST(NCContext, WrapsYAroundTheSubstitutionRadius) {
  NCContext context;
  EXPECT_EQ(context.getAxisSubstitutionRadius(), Math::INFINITE_VALUE);
  context.setAxisSubstitutionRadius(0);
  EXPECT_EQ(context.getAxisSubstitutionRadius(), -1);

  context.setAxisSubstitutionRadius(20);
  // Y is an arc length at the substitution radius: 10π / 20 = π / 2, a quarter turn. Z is the
  // distance from the axis and X the position along it, so the point lands at (0, 18, 5).
  const Vector3D quarterTurn(5, 10 * Math::PI, 18);
  const auto [position, axis] = context.cylindricalToRectangular(quarterTurn);
  EXPECT_THAT(position, IsNear(Vector3D(0, 18, 5)));
  EXPECT_THAT(axis, IsNear(Vector3D::Y));
  EXPECT_THAT(context.rectangularToCylindrical(position), IsNear(quarterTurn));

  // A negative radius lies across the axis, and reads back as the positive one half a turn on.
  const auto [across, direction] = context.cylindricalToRectangular({5, 10 * Math::PI, -18});
  EXPECT_THAT(across, IsNear(Vector3D(0, -18, 5)));
  EXPECT_THAT(direction, IsNear(Vector3D::Y));
  // The point lies toward -Y, an angle of -π / 2, and -π / 2 × 20 = -10π.
  EXPECT_THAT(context.rectangularToCylindrical(across), IsNear(Vector3D(5, -10 * Math::PI, 18)));
}

TEST(BoundingCylinder, StandsOnABox) {
  const BoundingBox3D box({0, 0, 1}, {4, 6, 3});
  // The shorter side of the 4 by 6 base becomes the diameter, and the height is 3 - 1 = 2.
  EXPECT_EQ(BoundingCylinder(box, true).getDimension(), Vector3D(4, 4, 2));
  EXPECT_EQ(BoundingCylinder(box, true).getCenter(), Vector3D(2, 3, 2));
  EXPECT_EQ(BoundingCylinder(box, false).getRadius(), std::sqrt(52));
}

TEST(BoundingCylinder, ExpandsJustEnough) {
  // This starts as a line from z 10 to z 15 with radius 0. Reaching (2, 3, 8) lowers the base to
  // 8, keeps the top at 15 and widens the radius to √13, about 3.606.
  BoundingCylinder cylinder({0, 0, 10}, 0, 5);
  cylinder.expandTo({2, 3, 8});
  EXPECT_EQ(cylinder.getLowerCenter(), Vector3D(0, 0, 8));
  // The point lies on the rim and on the top face at once, so the boundary counts as inside.
  EXPECT_TRUE(cylinder.isInside({2, 3, 15}));
  for (const Vector3D& p : {Vector3D(0, 0, 15.1), Vector3D(0, 0, 7.9), Vector3D(2, 3.001, 9)}) {
    EXPECT_TRUE(cylinder.isOutside(p)) << p;
  }
}

TEST(NCMachineSetup, EachRotaryAxisHasItsOwnRange) {
  NCMachineSetup setup;
  // A is left unset and must keep its default of 0 to 0, which shows that the setters of the other
  // axes do not reach it.
  setup.setBAxisWorkRange({-30, 120});
  setup.setCAxisWorkRange({0, 360});
  EXPECT_EQ(setup.getAAxisWorkRange(), Range<double>(0, 0));
  EXPECT_EQ(setup.getBAxisWorkRange(), Range<double>(-30, 120));
}

}  // namespace
}  // namespace Tarn::Testing
