// Stands in for libFuzzer's main: runs a fuzz target once on every file of a folder. A contract check that fires on
// any of them fails the replay, since no input may break the library's own promises.

#include <tarn/utils/diagnostics/Contract.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

int reports = 0;

void fail(const char* text, const char* file, int line) {
  std::cerr << file << ':' << line << ": contract check fired: " << text << std::endl;
  ++reports;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " FOLDER\n";
    return 2;
  }
  Tarn::_debug::setTestHandler(fail);
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
    std::cout << entry.path().filename().string() << std::endl;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(file), {});
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    ++replayed;
  }
  return replayed > 0 && reports == 0 ? 0 : 1;
}
