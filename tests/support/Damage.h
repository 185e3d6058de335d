#pragma once

#include <tarn/utils/math/Math.h>

#include <functional>
#include <string>

#include "support/Geometry.h"
#include "support/Packed.h"

namespace Tarn::Testing {

/// Hands on copies of a file, each damaged in one way: cut at every offset; NaN, infinity or 1e300 written at every
/// offset, in single and in double precision; and a few bits flipped at random.
inline void forEachDamagedCopy(const std::string& good, const std::function<void(const std::string&)>& take) {
  for (std::size_t size = 0; size < good.size(); ++size) {
    take(good.substr(0, size));
  }
  const double NaN = Math::NOT_A_NUMBER, INF = Math::INFINITE_VALUE;
  for (const std::string& value : {packed(static_cast<float>(NaN)), packed(static_cast<float>(INF)),
                                   packed(static_cast<float>(-INF)), packed(NaN), packed(-INF), packed(1e300)}) {
    for (std::size_t at = 0; at + value.size() <= good.size(); ++at) {
      take(std::string(good).replace(at, value.size(), value));
    }
  }
  Random random(11);
  for (int round = 0; round < 3000; ++round) {
    std::string bad = good;
    for (int flips = 1 + random.below(4); flips > 0; --flips) {
      const std::size_t at = random.below(bad.size());
      bad[at] = static_cast<char>(bad[at] ^ (1 << random.below(8)));
    }
    take(bad);
  }
}

}  // namespace Tarn::Testing
