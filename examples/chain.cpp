// The shortest useful host: reads a compact NC file, fits arcs to it and writes it as XML.
//
// usage: chain INPUT OUTPUT

#include <tarn/nc/io/CompactNCIReader.h>
#include <tarn/nc/io/XMLNCWriter.h>
#include <tarn/nc/optimization/NCOptimizationFilter.h>
#include <tarn/utils/io/FileStream.h>
#include <tarn/utils/io/FileSystem.h>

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
  return argc == 3 && fitArcs(Tarn::FileSystem::fromPath(argv[1]), Tarn::FileSystem::fromPath(argv[2])) ? 0 : 1;
}
