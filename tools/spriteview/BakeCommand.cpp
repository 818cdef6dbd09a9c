// spriteview bake --source SRC.bake --out OUT.png: bakes one model and draws
// its twelve pictures (three zooms, four turns) on one sheet, each with its
// depth channel beside it as grey.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/FileDoor.h"
#include "platform/PngFile.h"
#include "tools/artbake/BakeSheet.h"

namespace spriteview {

int RunBake(int argc, char** argv) {
  std::string source, out;
  for (int i = 0; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--source") == 0) source = argv[i + 1];
    else if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
    else return 2;
  }
  if (source.empty() || out.empty() || argc % 2 != 0) return 2;
  std::string text;
  if (!platform::ReadWholeFile(source, text)) {
    std::fprintf(stderr, "spriteview: cannot read %s\n", source.c_str());
    return 1;
  }
  artbake::BakeModel model;
  std::string error;
  if (!artbake::ParseBakeSource(source, text, std::filesystem::path(source).parent_path().string(), model, error)) {
    std::fprintf(stderr, "spriteview: %s\n", error.c_str());
    return 1;
  }
  std::printf("model %s triangles %zu tiles %d\n", source.c_str(), model.TriangleCount(), model.PartCount());
  if (!platform::WritePngFile(out, artbake::DrawBakeSheet(model), &error, platform::Whose::kUserNamed)) {
    std::fprintf(stderr, "spriteview: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace spriteview
