/*
 * Checks that importing from a path or from an editor ends in the same line-based import, and that
 * a parse error keeps its details when caught as its base type.
 */
#include <tarn/nc/stream/NCParseException.h>
#include <tarn/nc/stream/NCReader.h>

#include <gtest/gtest.h>

#include "support/Streams.h"

namespace Tarn::Testing {
namespace {

TEST(NCReader, EveryImportLeadsToTheLines) {
  // The using declaration keeps the other import overloads visible, which the override would
  // otherwise hide.
  struct SecondLineReader : NCReader {
    using NCReader::import;
    bool import(SequentialLineReader& lines) override {
      lines.readLine();
      return lines.readLine().text == "G1 X5";
    }
  } reader;
  struct Editor : LineReader {
    std::size_t getNumberOfLines() const override { return 2; }
    std::string getLine(std::size_t index) const override { return index == 0 ? "%" : "G1 X5"; }
  } editor;
  // The CRLF endings must not show up in the text of a line.
  const TemporaryFile file("%\r\nG1 X5\r\n");

  EXPECT_TRUE(reader.import(file.path()));
  EXPECT_TRUE(reader.import(&editor));
  EXPECT_THROW(reader.import(file.path() + L".missing"), IOException);
  // The plain reader, with nothing overridden, answers false.
  EXPECT_FALSE(NCReader().import(file.path()));
}

TEST(NCParseException, IsCaughtWithItsLineAndTexts) {
  try {
    throw NCParseException(12, L"Bad feed.", L"F-1");
  } catch (const ParseException& exception) {
    EXPECT_EQ(exception.getLineNumber(), 12u);
    EXPECT_STREQ(exception.what(), "Bad feed.");
    EXPECT_EQ(exception.getDescription(), L"F-1");
    EXPECT_EQ(exception.getTypeName(), "Tarn::NCParseException");
  }
}

}  // namespace
}  // namespace Tarn::Testing
