// contentc --out DATA_ROOT SOURCE...: compiles content sources into the
// resource files of a data root.
#include <iostream>
#include <string>
#include <vector>

#include "platform/ProgramHelp.h"
#include "tools/contentc/ContentCompiler.h"

int main(int argc, char** argv) {
  if (platform::AsksForHelp(argc, argv)) return platform::PrintHelp(kContentCompilerUsage);
  return RunContentCompiler(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
