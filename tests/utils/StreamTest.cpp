/*
 * Drives the buffered streams, line readers, files and the line log, and compares the exact bytes
 * or lines that come out. RECORD is the shared fixture: the output test must produce it and the
 * input tests take it apart again, so a change to its fields has to be made on both sides. Failure
 * shows in two forms, as an exception or as a false result from open and from the log's write.
 */
#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/diagnostics/FileLog.h>
#include <tarn/utils/io/TextStream.h>

#include <gmock/gmock.h>

#include "support/Streams.h"

namespace Tarn::Testing {
namespace {

using namespace std::string_literals;

// The s suffix keeps the zero bytes, at which a plain C string would end.
const std::string RECORD = "\x04\x03\x02\x01\xFE\x00\x00\xC0\x3F\x3D\xD8\x27\xDDok"s;

TEST(BufferedOutputStream, WritesLittleEndianAndOnlyWhenFlushed) {
  MemoryOutputStream memory;
  {
    BufferedOutputStream out(&memory);
    out.writeLE(std::uint32_t{0x01020304}, std::int8_t{-2}, 1.5f);
    out.writeUTF16(u"\U0001F527");
    out.write("ok");
    out.flush();
    // No flush follows and RECORD lacks this text: destroying the stream drops what is still
    // buffered.
    out.write("lost");
  }
  EXPECT_EQ(memory.getBytes(), RECORD);
}

TEST(BufferedOutputStream, KeepsOrderThroughCopiesAndLargeWrites) {
  MemoryOutputStream memory;
  MemoryOutputStream other;
  const std::string large(100000, 'x');
  BufferedOutputStream first(&memory);
  first.write("a");
  // Text written through either copy has to come out in the order of the calls, so a copy must not
  // hold back bytes of its own.
  BufferedOutputStream second(first);
  second.write("b");
  BufferedOutputStream third(&other);
  third.write("z");
  // Assignment has to deliver the pending "z" to the old target, since nothing flushes third
  // before it.
  third = std::move(second);
  third.write("c");
  third.write(large);
  first.flush();
  third.close();
  EXPECT_EQ(memory.getBytes(), "abc" + large);
  EXPECT_EQ(other.getBytes(), "z");

  // The write itself is accepted after close; the failure shows at the flush.
  third.write("too late");
  EXPECT_THROW(third.flush(), IOException);
}

TEST(BufferedInputStream, DeliversExactlyFromShortReads) {
  TrickleInputStream source(RECORD);
  BufferedInputStream in(&source);
  EXPECT_EQ(in.readLE<std::uint32_t>(), 0x01020304u);
  in.skip(1);
  EXPECT_EQ(in.readLE<float>(), 1.5f);
  EXPECT_EQ(in.readUTF16(2), L"\U0001F527");
  // 4 + 1 + 4 + 2 * 2 bytes are consumed, which leaves just "ok".
  EXPECT_EQ(in.getPosition(), 13u);
  EXPECT_FALSE(in.isAtEnd());
  // Asking for more than is left throws, but still uses up the last two bytes.
  EXPECT_THROW(in.readBytes(SIZE_MAX), EndOfStreamException);
  EXPECT_TRUE(in.isAtEnd());
}

TEST(BufferedInputStream, DoesNotWaitForMoreThanIsAsked) {
  struct Pipe : InputStream {
    std::size_t readSome(void* data, std::size_t) override { return ++reads, RECORD.copy(static_cast<char*>(data), 4); }
    int reads = 0;
  } pipe;
  BufferedInputStream in(&pipe);
  in.readLE<std::uint32_t>();
  // Zero bytes must not cause a second read, which could block on a real pipe.
  in.readBytes(0);
  EXPECT_EQ(pipe.reads, 1);
}

std::vector<std::string> allLines(SequentialLineReader&& reader) {
  std::vector<std::string> lines;
  try {
    // The loop has no other end than the exception, so a reader has to throw after its last line.
    for (;;) {
      lines.emplace_back(reader.readLine().text);
    }
  } catch (const EndOfStreamException&) {
    return lines;
  }
}

TEST(LineReaders, StripLineEndsAndDeliverAnUnendedLine) {
  const std::string longLine(70000, 'x');
  // A CR goes only as part of a line end; the one inside "b\rc" stays.
  const std::string text = "a\r\n\n" + longLine + "\nb\rc";
  MemoryInputStream source(text);
  EXPECT_THAT(allLines(TextInputStream(&source)), testing::ElementsAre("a", "", longLine, "b\rc"));
  TrickleInputStream ended("a\n");
  EXPECT_THAT(allLines(TextInputStream(&ended)), testing::ElementsAre("a"));

  struct Editor : LineReader {
    std::size_t getNumberOfLines() const override { return 2; }
    std::string getLine(std::size_t index) const override { return index == 0 ? "a\r\n" : "b"; }
  } editor;
  EXPECT_THAT(allLines(RandomToSequentialLineReaderBinder(&editor)), testing::ElementsAre("a", "b"));
}

TEST(Files, TruncateSeekAndRefuse) {
  const TemporaryFile file("a longer old text");
  FileOutputStream out(file.path());
  out.write("a\nc", 3);
  out.seek(0);
  out.write("A", 1);
  out.close();
  EXPECT_EQ(file.read(), "A\nc");
  EXPECT_THROW(out.write("x", 1), IOException);

  EXPECT_FALSE(FileOutputStream().open(file.path(), FileOutputStream::CREATE_NEW));
  EXPECT_THROW(FileInputStream(file.path() + L".missing"), IOException);
  EXPECT_FALSE(FileInputStream().open(FileSystem::getTemporaryFolder()));
  // A name cut at the NUL would open the existing file and return true.
  EXPECT_FALSE(FileInputStream().open(file.path() + L'\0' + L"x"));
  EXPECT_THROW(FileSystem::getTemporaryFile(file.path(), L"tmp"), IOException);
}

TEST(Files, HaveUnicodeNames) {
  const std::wstring path = FileSystem::getTemporaryFile(FileSystem::getTemporaryFolder(), L"\u00D8\U0001F527");
  EXPECT_TRUE(path.ends_with(L".\u00D8\U0001F527"));
  EXPECT_TRUE(std::filesystem::remove(FileSystem::toPath(path)));
}

TEST(FileLog, EmptiesItsFileAndHandsOverEachLineAtOnce) {
  const TemporaryFile file("what was there before\n");
  FileLog log;
  EXPECT_FALSE(log.write("before opening"));
  ASSERT_TRUE(log.open(file.path()));
  EXPECT_EQ(file.read(), "");
  EXPECT_TRUE(log.write("first"));
  EXPECT_EQ(file.read(), "first\n");

  FileLog copy = log;
  // The copy must keep the file open when the original lets go of it.
  log = FileLog();
  EXPECT_TRUE(copy.write("second"));
  EXPECT_EQ(file.read(), "first\nsecond\n");
  // A failed open also gives up the file that was open before.
  EXPECT_FALSE(copy.open(file.path() + L"/below a file"));
  EXPECT_FALSE(copy.isOpen() || copy.write("lost"));
  EXPECT_EQ(file.read(), "first\nsecond\n");
}

}  // namespace
}  // namespace Tarn::Testing
