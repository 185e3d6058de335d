/*
 * Builds binary files by hand and runs readers and writers on them in memory. The byte helpers
 * return strings, so records are joined with `+`, and every number goes in lowest byte first. One
 * template turns events sent to a writer into bytes; others feed bytes to a reader and record the
 * events that come out. The two checking templates take the recording of an undisturbed import as
 * their reference and compare it with imports that are refused, interrupted by an exception or cut
 * short.
 */
#pragma once

#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/values/NCContext.h>

#include <bit>
#include <set>

#include "support/Geometry.h"
#include "support/NCRecorder.h"
#include "support/Streams.h"

namespace Tarn::Testing {

// Bytes put together by hand, without the library's own encoders.

using Bytes = std::string;

// The cast keeps the low eight bits of each shift, so 258 in four bytes gives 02 01 00 00. `size`
// may be at most 8, as a shift by 64 is undefined.
inline Bytes lowByteFirst(std::uint64_t bits, int size) {
  Bytes bytes;
  for (int i = 0; i < size; ++i) {
    bytes += static_cast<char>(bits >> (8 * i));
  }
  return bytes;
}

// The fold has no starting value, so at least one argument is needed.
Bytes u32(auto... values) { return (lowByteFirst(static_cast<std::uint32_t>(values), 4) + ...); }
Bytes f32(auto... values) { return u32(std::bit_cast<std::uint32_t>(static_cast<float>(values))...); }
Bytes f64(auto... values) { return (lowByteFirst(std::bit_cast<std::uint64_t>(static_cast<double>(values)), 8) + ...); }
inline Bytes zeros(std::size_t count) { return Bytes(count, '\0'); }
inline Bytes narrow(const std::string& text) { return u32(text.size()) + text; }

// The count is of 16-bit units, not bytes: u"ab" gives 02 00 00 00 61 00 62 00.
inline Bytes wide(std::u16string_view text) {
  Bytes bytes = u32(text.size());
  for (const char16_t unit : text) {
    bytes += lowByteFirst(unit, 2);
  }
  return bytes;
}

// Packing the version puts `major` in the lowest byte, so 2, 4 and 0 come out as 02 04 00.
inline Bytes header(const std::string& uri, std::uint8_t major, std::uint8_t minor, std::uint8_t patch = 0) {
  return narrow(uri) + u32(1) + lowByteFirst(major | minor << 8 | patch << 16, 3);
}

using Texts = std::vector<std::string>;

/// The bytes that some events leave.
template <typename Writer>
Bytes written(const std::function<void(Writer&)>& send) {
  MemoryOutputStream memory;
  Writer writer(&memory);
  send(writer);
  // `send` leaves `onClose` out, because it is sent here before the bytes are taken.
  writer.onClose();
  return memory.getBytes();
}

// The reader is taken by value so that a caller can move in one that is already configured.
// Exceptions from the import reach the caller.
template <typename Reader>
bool importInto(NCStream& target, const Bytes& file, Reader reader = {}) {
  MemoryInputStream input(file);
  reader.setNCStream(&target);
  return reader.import(&input);
}

/// The events of an import, and its answer.
struct Imported : NCRecorder {
  bool result = false;

  bool isClosed() const { return !events.empty() && events.back().name == "onClose"; }
};

template <typename Reader>
Imported imported(const Bytes& file) {
  Imported target;
  target.result = importInto<Reader>(target, file);
  return target;
}

/// A binary reader stops dead at a refusal, and closes the target after an exception.
template <typename Reader>
void expectStopsAtEveryEvent(const Bytes& file) {
  const Texts all = imported<Reader>(file).texts();
  for (std::size_t k = 0; k < all.size(); ++k) {
    // The refused event is itself recorded, hence the `+ 1`: a refusal at k = 2 leaves three
    // texts.
    Texts expected(all.begin(), all.begin() + k + 1);
    NCRecorder refusing;
    refusing.refuseAt(k);
    EXPECT_FALSE(importInto<Reader>(refusing, file)) << all[k];
    EXPECT_EQ(refusing.texts(), expected);

    NCRecorder throwing;
    throwing.throwAt(k);
    // An exception at the first or last event leaves the import, and no further `onClose` follows.
    // Anywhere between, the import answers false and closes the target.
    if (k == 0 || k + 1 == all.size()) {
      EXPECT_THROW(importInto<Reader>(throwing, file), RuntimeException) << all[k];
    } else {
      EXPECT_FALSE(importInto<Reader>(throwing, file)) << all[k];
      expected.push_back("onClose()");
    }
    EXPECT_EQ(throwing.texts(), expected);
  }

  // An end-of-stream exception thrown by the target must not pass for the normal end of the file.
  // This needs a file with a section, or nothing is thrown.
  struct : NCRecorder {
    bool onSection() override { throw EndOfStreamException("Of the target's own input."); }
  } exhausted;
  EXPECT_FALSE(importInto<Reader>(exhausted, file));
  EXPECT_EQ(exhausted.names().back(), "onClose");
}

/// Whether the events leave a section open: one begun and not ended.
inline bool endsInsideSection(const Texts& names) {
  const auto last = std::find_if(names.rbegin(), names.rend(),
                                 [](const std::string& name) { return name == "onSection" || name == "onSectionEnd"; });
  return last != names.rend() && *last == "onSection";
}

/// Cut anywhere after its header, a binary file gives the events up to there and `onClose`; true only between records
/// and outside a section.
template <typename Reader>
void expectSurvivesEveryCut(Bytes file, const std::vector<Bytes>& records) {
  std::set<std::size_t> boundaries = {file.size()};
  for (const Bytes& record : records) {
    // `file` grows to the whole file here while each record's end is noted: a header of 40 bytes
    // with records of 4 and 10 gives 40, 44 and 54.
    boundaries.insert((file += record).size());
  }
  const Texts all = imported<Reader>(file).texts();
  for (std::size_t size = *boundaries.begin(); size <= file.size(); ++size) {
    const Imported cut = imported<Reader>(file.substr(0, size));
    ASSERT_EQ(cut.result, boundaries.contains(size) && !endsInsideSection(cut.names())) << size;
    // This must stop the test on failure, since the `- 1` below needs at least one event.
    ASSERT_TRUE(cut.isClosed()) << size;
    ASSERT_LE(cut.events.size(), all.size()) << size;
    Texts expected(all.begin(), all.begin() + (cut.events.size() - 1));
    expected.push_back("onClose()");
    ASSERT_EQ(cut.texts(), expected) << size;
  }

  NCRecorder trickled;
  // `importInto` makes its own memory stream, so the reader is set up by hand to take this one.
  TrickleInputStream pipe(file);
  Reader reader;
  reader.setNCStream(&trickled);
  EXPECT_TRUE(reader.import(&pipe));
  EXPECT_EQ(trickled.texts(), all);
}

/// A move of any kind but a curve, with values that a 32-bit float holds exactly.
inline NCMove randomMove(Random& random) {
  // Steps of 1/1024 from -512 to just under 512 need at most 20 significant bits, and a float has
  // 24. Converting before subtracting keeps an unsigned draw from wrapping.
  const auto real = [&] { return (static_cast<double>(random.below(1 << 20)) - (1 << 19)) / 1024; };
  const auto vector = [&] { return Vector3D{real(), real(), real()}; };
  // Braced initializers run in order, so reordering the fields changes which values a seed gives.
  return {.kind = static_cast<NCMove::Kind>(random.below(NCMove::SPLINE)),
          .end = vector(),
          .center = vector(),
          .normal = vector(),
          .direction = vector(),
          .xAxis = vector(),
          .contactNormal = vector(),
          .sweep = real(),
          .feedrate = real(),
          .extrusion = real(),
          .flags = random.below(0xFFFFFFFF)};
}

// The compact NC format.

inline const std::string COMPACT_URI = TARN_PRIMARY_ROOT "nc/format/compact-nci";
// Must stay below `COMPACT_URI`, which has to be initialized first.
inline const Bytes COMPACT_HEADER = header(COMPACT_URI, 2, 4);

inline Bytes toolText(const std::string& name, std::u16string_view value) {
  return u32(11) + narrow(COMPACT_URI + "/parameter/tool-" + name) + wide(value);
}

}  // namespace Tarn::Testing
