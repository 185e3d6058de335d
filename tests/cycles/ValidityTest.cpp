/*
 * Records the expansion of drilling and probing cycles, then replays it into a validator as one
 * section of a small program, which must end without an error in the log.
 */
#include <tarn/nc/validation/NCValidateStream.h>

#include "Cycles.h"

namespace Tarn::Testing {
namespace {

constexpr Vector3D HOME(0, 0, 50);

// The rapid to HOME puts the validator where the cycles were started, so the first replayed move
// begins at the same point. A refused call ends the chain and fails the check.
void expectValid(const NCRecorder& expansion) {
  NCRecorder out;
  NCValidateStream validator;
  validator.setNCStream(&out);
  validator.setUseLog(true);
  validator.setMaximumSpiralRadiiAllowance(1e-9);
  EXPECT_TRUE(validator.onOpen() && validator.onContext({}) && validator.onTool(endMill(6)) && validator.onSection() &&
              validator.onRapid(HOME, 0) && expansion.replay(validator) && validator.onSectionEnd() &&
              validator.onClose());
  EXPECT_FALSE(validator.hasError()) << Messages::getAsString(validator.getLog());
}

TEST(Expansion, OfEveryCycleValidatesWithoutAnError) {
  for (const NCCycle::Cycle kind : drillingCycles()) {
    for (const auto direction : {NCCycle::DIRECTION_CLIMB, NCCycle::DIRECTION_CONVENTIONAL}) {
      SCOPED_TRACE(showAll(kind, direction));
      auto hole = sampleHole(kind);
      hole.direction = direction;
      hole.numberOfSteps = 2;
      RecordingCycle cycle(HOME);
      ASSERT_TRUE(cycle.onDrilling(hole));
      expectValid(cycle.out);
    }
  }
  for (unsigned kind = NCCycle::CYCLE_PROBE; kind <= NCCycle::CYCLE_INSPECT; ++kind) {
    SCOPED_TRACE(kind);
    RecordingCycle cycle(HOME);
    // Unlike the drilling samples, a probing sample may be refused; it is then skipped.
    if (cycle.onProbing(sampleProbe(kind))) {
      expectValid(cycle.out);
    }
  }
}

}  // namespace
}  // namespace Tarn::Testing
