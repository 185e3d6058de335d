/*
 * Pins down text conversion at its limits: encodings, number parsing and printing, placeholder
 * substitution, message lookup and a stepwise parser. The Format functions answer bad text with a
 * result that tests false, while StringParser throws. Its one parser object is carried through the
 * whole test, so the order of those calls matters.
 */
#include <tarn/utils/text/Format.h>
#include <tarn/utils/text/LocaleRegistry.h>
#include <tarn/utils/text/Messages.h>
#include <tarn/utils/text/StringParser.h>
#include <tarn/utils/text/Variant.h>

#include "support/Geometry.h"

namespace Tarn::Testing {
namespace {

TEST(Messages, ConvertBetweenEncodings) {
  const std::wstring wide = L"a\u00D8\u20AC\U0001F527";
  const std::string narrow = "a\xC3\x98\xE2\x82\xAC\xF0\x9F\x94\xA7";
  const std::u16string units = {u'a', 0xD8, 0x20AC, 0xD83D, 0xDD27};
  EXPECT_EQ(Messages::getAsString(wide), narrow);
  EXPECT_EQ(Messages::getAsWideString(narrow), wide);
  EXPECT_EQ(Messages::toUTF16(wide), units);
  EXPECT_EQ(Messages::fromUTF16(units), wide);
}

TEST(Messages, LoneSurrogatesSurviveUTF16ButNotUTF8) {
  // The low half comes first and the high half last, so the two cannot join into a pair.
  const std::u16string units = {0xDC00, u'x', 0xD800};
  EXPECT_EQ(Messages::toUTF16(Messages::fromUTF16(units)), units);
  EXPECT_EQ(Messages::getAsString(Messages::fromUTF16(units)), "\xEF\xBF\xBDx\xEF\xBF\xBD");
  // A stray byte, an encoded surrogate and a cut-off sequence give one replacement character each,
  // not one for each byte.
  EXPECT_EQ(Messages::getAsWideString("\xFFx\xED\xA0\x80y\xE2\x82"), L"\uFFFDx\uFFFDy\uFFFD");
}

TEST(Format, ParsesWholeNumbersOnly) {
  EXPECT_EQ(Format::getInt(" +12\t").get(), 12);
  EXPECT_EQ(Format::getInt("-2147483648").get(), INT32_MIN);
  EXPECT_EQ(Format::getUnsignedInt("4294967295").get(), UINT32_MAX);
  EXPECT_EQ(Format::getDouble(" -.5e1 ").get(), -5);
  EXPECT_EQ(Format::getDouble("1e-999").get(), 0);
  // Underflow gives 0 and is accepted, whereas overflow, as in 1e999, is refused.
  EXPECT_EQ(Format::getDouble("0." + std::string(400, '0') + "1").get(), 0);
  for (const char* text : {"", " ", "+", "+-1", "1 2", "1.0", "12x", "2147483648"}) {
    EXPECT_FALSE(Format::getInt(text)) << text;
  }
  for (const char* text : {"", "1,5", "1e", "nan", "inf", "-infinity", "1e999", "0.001e+999", "0x10"}) {
    EXPECT_FALSE(Format::getDouble(text)) << text;
  }
  EXPECT_FALSE(Format::getUnsignedInt("-1"));
}

TEST(Format, PointsAndDoublesReadBackExactly) {
  const Vector3D v(0.1, -1e-300, 1.0 / 3);
  EXPECT_EQ(Format::getBracketedPoint3D(Messages::getAsString(v.getAsString())).get(), Point3D(v));
  EXPECT_EQ(Format::getBracketedPoint3D(" [1,2 , 3] ").get(), Point3D(1, 2, 3));
  for (const char* text : {"(1,2,3]", "(1,2)", "(1,2,3,4)", "()", "(", "1,2,3"}) {
    EXPECT_FALSE(Format::getBracketedPoint3D(text)) << text;
  }
  EXPECT_EQ(Format::getAsPosixString(0.1), "0.1");
  EXPECT_EQ(Format::getAsPosixString(0.1, 17), "0.10000000000000001");
  EXPECT_EQ(Format::getAsPosixString(-1234567.0, 6), "-1.23457e+06");
}

TEST(Variant, SubstitutesInOnePass) {
  // The "%2" that is put in for %1 is not expanded again. A placeholder without an argument and a
  // bare percent sign stay as they are.
  EXPECT_EQ(Variant::getSubstitution("%2 %1 %1 %3 100%", {"%2", L"\u00D8"}), "\xC3\x98 %2 %2 %3 100%");
  EXPECT_EQ(Variant::getSubstitution(L"%1 %2 %3 %4 [%5]", {-7, UINT64_MAX, 2.5, true, static_cast<char*>(nullptr)}),
            L"-7 18446744073709551615 2.5 true []");
}

TEST(LocaleRegistry, AnEarlierTranslationHolds) {
  LocaleRegistry::registerMessage(L"Spindle", L"Spindel");
  EXPECT_EQ(LocaleRegistry::localize(L"Spindle").getText(), L"Spindel");
  EXPECT_EQ(LocaleRegistry::localize(L"Turret").getText(), L"Turret");
}

TEST(StringParser, StepsThroughAText) {
  StringParser parser(" [ -1.5e1,\tsome text ;x ");
  // A failed accept must leave the bracket in place for the expect that follows.
  EXPECT_FALSE(parser.accept('('));
  parser.expect('[');
  EXPECT_EQ(parser.getValue(), -15);
  EXPECT_TRUE(parser.accept(','));
  EXPECT_EQ(parser.getUntil(';'), "\tsome text ");
  // getUntil stopped in front of the semicolon, so no number stands here. The two failing calls
  // consume nothing: ";x " can still be read afterwards.
  EXPECT_THROW(parser.getValue(), ParseException);
  EXPECT_THROW(parser.expect('x'), ParseException);
  EXPECT_EQ(parser.getUntil('?'), ";x ");
  EXPECT_TRUE(parser.isAtEnd());
  // The end of the text must not pass for a NUL character.
  EXPECT_FALSE(parser.accept('\0'));
}

}  // namespace
}  // namespace Tarn::Testing
