/*
 * Times the rosette through four filters in a row, ending in a default sink.
 */
#include <tarn/nc/filters/AnyTransformNCStream.h>
#include <tarn/nc/filters/MirrorTransformNCStream.h>
#include <tarn/nc/filters/NCMapOrigin.h>
#include <tarn/nc/filters/NCNormalize.h>
#include <tarn/nc/stream/NCStreamDefaultImpl.h>

#include "support/Programs.h"

namespace Tarn::Bench {
namespace {

const Benchmark chain("filters/chain", [](const Row& row) {
  // Each filter takes the address of the one after it, so the chain is declared from its end:
  // events enter at transform and pass mirror, origin and normalize on their way here.
  NCStreamDefaultImpl sink;
  NCNormalize normalize(&sink);
  NCMapOrigin origin(&normalize);
  MirrorTransformNCStream mirror(&origin);
  mirror.setPlane({10, 0, 0}, Vector3D::X);
  AnyTransformNCStream transform(&mirror);
  transform.setTransform(Matrix4x4(Matrix3x3::getAxisRotation(Vector3D::Z, 0.5), {100, 50, 20}));

  const Work work = [&] { sendProgram(transform, rosette()); };
  row.cost(rosette().size(), 3, work);
  row.noAllocationPerItem(rosette().size(), work);
});

}  // namespace
}  // namespace Tarn::Bench
