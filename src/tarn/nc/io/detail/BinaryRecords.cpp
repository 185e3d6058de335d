#include <tarn/nc/io/detail/BinaryRecords.h>

namespace Tarn::detail {

// Out of line, so that the checks that every field of a record passes stay small.
void throwNotFinite() { throw IOException("Number that is not finite."); }

}  // namespace Tarn::detail
