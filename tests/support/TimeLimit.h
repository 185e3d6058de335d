#pragma once

#include <chrono>

namespace Tarn::Testing {

/// How long CTest lets one test run before it stops it and counts it failed. It is there to end a test that does not
/// end, never to judge a slow one: it is set for the build in cmake/Modules.cmake, long enough for any sound run of it
/// on a busy machine. A test that waits on a thread of its own gives up after a part of it, to fail with a message
/// of its own before CTest stops it.
inline constexpr std::chrono::seconds TEST_TIME_LIMIT{TARN_TEST_TIME_LIMIT};

}  // namespace Tarn::Testing
