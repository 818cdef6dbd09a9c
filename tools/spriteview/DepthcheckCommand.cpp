// spriteview depthcheck [--size WxH]: checks that the people device and the
// 2D view agree, for every zoom and rotation over a grid of scrolls, and
// prints one line for each:
//   zoom <z> rotation <r>: corners <n> off <k>, depth max <d>
// (k tile corners whose 3D projection misses the 2D diamond; d the largest
// gap between a 3D marker's depth and the sprite placement's). Exits 1 when
// some k > 0 or d > 1.
#include <cstdio>
#include <cstring>

#include "houseview/PeopleDepthCheck.h"

namespace spriteview {

int RunDepthcheck(int argc, char** argv) {
  int width = 640, height = 480;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
        std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2 && width > 0 && height > 100 && width <= 4096 &&
        height <= 4096) {
      ++i;
      continue;
    }
    std::fprintf(stderr, "usage: spriteview depthcheck [--size WxH]\n");
    return 2;
  }
  const auto rows = tova::RunPeopleDepthCheck(width, height);
  if (rows.empty()) {
    std::fprintf(stderr, "spriteview depthcheck: the people device could not be set up\n");
    return 1;
  }
  bool good = true;
  for (const tova::PeopleDepthCheckRow& row : rows) {
    std::printf("zoom %d rotation %d: corners %d off %d, depth max %d\n", row.zoom, row.rotation, row.corners, row.off,
                row.depthMax);
    if (row.off > 0 || row.depthMax > 1) good = false;
  }
  return good ? 0 : 1;
}

}  // namespace spriteview
