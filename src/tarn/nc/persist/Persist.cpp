#include <tarn/nc/persist/Persist.h>
#include <tarn/utils/diagnostics/Contract.h>

namespace persist {

void Persist::enumMember(const char* type, int minimum, int maximum, const char* name, int& value) const {
  if (writing()) {
    TARN_ASSERT(minimum <= value && value <= maximum && "Writing illegal enum constant");
  }
  m_server->enumMember(type, minimum, maximum, name, value);
}

}  // namespace persist
