/*
 * Looks through the parts of an assembled tool to the Holder, Insert and ToolBlock behind them,
 * unwrapping all three before it checks any.
 */
#include <tarn/nc/tool/component/TurningTool.h>
#include <tarn/nc/tool/detail/NeverNull.h>

namespace Tarn {

TurningToolComponents TurningToolComponents::findBehind(const std::shared_ptr<ToolingComponent>& holder,
                                                        const std::shared_ptr<ToolingComponent>& insert,
                                                        const std::shared_ptr<ToolingComponent>& toolBlock) {
  const auto insertComponent = TransformedToolingComponentBase::getBaseComponent<Insert>(insert);
  const auto holderComponent = TransformedToolingComponentBase::getBaseComponent<Holder>(holder);
  const auto toolBlockComponent = TransformedToolingComponentBase::getBaseComponent<ToolBlock>(toolBlock);
  TARN_ASSERT(insertComponent);
  TARN_ASSERT(holderComponent);
  // A null tool block unwraps to null and passes; one that was given but shows no ToolBlock fails.
  TARN_CHECK(!toolBlock || toolBlockComponent, "toolBlockComponent");
  return {requireNotNull(holderComponent), requireNotNull(insertComponent), toolBlockComponent};
}

}  // namespace Tarn
