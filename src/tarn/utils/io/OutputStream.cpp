#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/io/OutputStream.h>

namespace Tarn {

void OutputStream::seek(std::uint64_t) { throw NotSupportedException("The stream is not seekable."); }

}  // namespace Tarn
