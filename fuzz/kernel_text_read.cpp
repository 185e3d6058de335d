// Reads any bytes as the kernel's cutter-location text, into a table too. Only ParseException may be thrown, the
// program is closed exactly once however the import ends, and true comes only with finite numbers in every event and
// no section left open.

#include <tarn/nc/io/KernelCLDReader.h>
#include <tarn/nc/table/NCTable.h>
#include <tarn/utils/diagnostics/Exception.h>

#include "support/Import.h"

using namespace Tarn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::ProgramCounter counter;
  NCTable table;
  for (NCStream* target : std::initializer_list<NCStream*>{&counter, &table}) {
    try {
      Fuzz::importBytes<KernelCLDReader>(Fuzz::asText(data, size), *target);
    } catch (const ParseException&) {
    }
  }
  Fuzz::require(counter.opened == 1 && counter.closed == 1);

  Testing::FiniteProgramCheck check;
  bool accepted = false;
  try {
    accepted = Fuzz::importBytes<KernelCLDReader>(Fuzz::asText(data, size), check);
  } catch (const ParseException&) {
  }
  Fuzz::require(check.allows(accepted));
  return 0;
}
