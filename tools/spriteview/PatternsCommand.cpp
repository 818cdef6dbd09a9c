// spriteview patterns --data ROOT: loads the floor and wallpaper catalogues
// of a data root and prints each loaded entry, built-in and custom:
// `floor <index> "<name>" <price> kind <k>` and `wallpaper ...`.
#include <cstdio>
#include <cstring>
#include <string>

#include "houseview/PatternCatalogs.h"
#include "tools/ToolPaths.h"

namespace spriteview {

namespace {

void PrintPatterns(const char* label, const tova::PatternCatalog& catalog, int32_t first, int32_t last) {
  for (int32_t i = first; i <= last; ++i) {
    const tova::PatternEntry& e = catalog.GetEntry(i);
    if (!e.loaded) continue;
    std::printf("%s %d \"%s\" %d kind %d\n", label, i, e.name.c_str(), catalog.GetPrice(i), catalog.GetKind(i));
  }
}

}  // namespace

int RunPatterns(int argc, char** argv) {
  std::string root;
  for (int i = 0; i + 1 < argc; i += 2)
    if (std::strcmp(argv[i], "--data") == 0) root = argv[i + 1];
  if (root.empty()) {
    std::fprintf(stderr, "spriteview patterns: --data ROOT is needed\n");
    return 2;
  }
  if (!tova_tools::DataRootWillDo("spriteview", root)) return 1;
  tova::PatternCatalogs catalogs;
  catalogs.Load(root);
  PrintPatterns("floor", catalogs.Floors(), 1, 254);
  PrintPatterns("wallpaper", catalogs.Wallpapers(), 0, 255);
  return 0;
}

}  // namespace spriteview
