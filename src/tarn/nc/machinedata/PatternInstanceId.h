#pragma once

#include <tarn/nc/persist/Persistable.h>

namespace Tarn {

/// A repeated pattern and which of its instances is being cut, counted from 1. Either is -1 until it is known.
class TARN_API PatternInstanceId : public persist::Persistable {
 public:
  PatternInstanceId() = default;
  PatternInstanceId(int patternId, int patternInstanceNum)
      : m_patternId(patternId), m_patternInstanceNum(patternInstanceNum) {}

  friend bool operator==(const PatternInstanceId& a, const PatternInstanceId& b) {
    return a.m_patternId == b.m_patternId && a.m_patternInstanceNum == b.m_patternInstanceNum;
  }

  static const persist::PersistClass& ekoStaticClass();
  const persist::PersistClass& ekoDynamicClass() const override { return ekoStaticClass(); }
  void ekoListMembers(const persist::Persist& p) override;
  void directMembers(const persist::Persist& p);

 private:
  friend class MotionContext;

  int m_patternId = -1;
  int m_patternInstanceNum = -1;
};

}  // namespace Tarn
