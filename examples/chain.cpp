// The shortest useful host: reads a compact NC file, fits arcs to it and writes it as XML.
//
// usage: chain INPUT OUTPUT

#include <tarn/nc/io/CompactNCIReader.h>
#include <tarn/nc/io/XMLNCWriter.h>
#include <tarn/nc/optimization/NCOptimizationFilter.h>
#include <tarn/utils/io/FileStream.h>
#include <tarn/utils/io/FileSystem.h>

#include <cstdio>
#include <filesystem>

bool fitArcs(const std::wstring& input, const std::wstring& output) {
  Tarn::FileOutputStream file(output);
  Tarn::XMLNCWriter writer(&file);
  Tarn::NCOptimizationFilter arcs(&writer);
  arcs.setMaximumError(0.01);
  Tarn::CompactNCIReader reader;
  reader.setNCStream(&arcs);
  return reader.import(input);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: chain INPUT OUTPUT\n");
    return 2;
  }
  // The output gets its name only once it is whole, so a damaged input leaves nothing behind.
  const std::filesystem::path output = argv[2];
  const std::filesystem::path draft = std::filesystem::path(output) += ".part";
  try {
    if (fitArcs(Tarn::FileSystem::fromPath(argv[1]), Tarn::FileSystem::fromPath(draft))) {
      std::filesystem::rename(draft, output);
      return 0;
    }
    std::fprintf(stderr, "%s: the file is damaged, or not a compact NC file\n", argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
  }
  std::error_code ignored;
  std::filesystem::remove(draft, ignored);
  return 1;
}
