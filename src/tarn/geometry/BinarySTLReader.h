#pragma once

#include <tarn/geometry/FacetStream.h>

#include <string>

namespace Tarn {

/// Reads a binary STL file into a stream that it does not own.
class TARN_API BinarySTLReader {
 public:
  explicit BinarySTLReader(SafePointer<FacetStream> stream) : m_stream(stream) {}

  /// Sends the file as one surface. False when the stream refuses, and false with nothing sent when the file cannot be
  /// opened or is too short for the number of facets that it announces. A failure while reading throws IOException.
  bool import(const std::wstring& path);

 private:
  SafePointer<FacetStream> m_stream;
};

}  // namespace Tarn
