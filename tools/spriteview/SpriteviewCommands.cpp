/*
 * Ties each sub-command's name and usage text to its entry function in one table. The header's
 * extern declarations matter here: without them these const objects would be local to this file
 * and could not be linked from elsewhere.
 */
#include "SpriteviewCommands.h"

namespace spriteview {

// Each sub-command's entry, defined in its own file.
int RunLightmap(int argc, char** argv);
int RunSheet(int argc, char** argv);
int RunShadows(int argc, char** argv);
int RunCompose(int argc, char** argv);
int RunDepthcheck(int argc, char** argv);
int RunWalls(int argc, char** argv);
int RunTerrain(int argc, char** argv);
int RunPatterns(int argc, char** argv);
int RunRows(int argc, char** argv);

// The row of nulls ends the table, so it can be walked without the count; new rows go above it.
const Command kCommands[] = {
    {"lightmap", "--data ROOT --out DIR", RunLightmap},
    {"sheet", "--file FILE.iff [--default-palette PAL] --out OUT.png", RunSheet},
    {"shadows", "--data ROOT --zoom Z --out OUT.png", RunShadows},
    {"compose", "--file FILE.iff --scene SCENE.txt [--default-palette PAL] --out OUT.png", RunCompose},
    {"depthcheck", "[--size WxH]", RunDepthcheck},
    {"walls", "--data ROOT [--zoom Z] [--lamps K] --out OUT.png", RunWalls},
    {"terrain",
     "--data ROOT --lot N --renderer swatch|gouraud|map [--zoom Z] [--rotation R] [--quality Q] --out OUT.png",
     RunTerrain},
    {"patterns", "--data ROOT", RunPatterns},
    {"rows", "--data ROOT --lot N [--zoom Z] [--rotation R] [--level L] --out OUT.png", RunRows},
    {nullptr, nullptr, nullptr},
};
// Leaves out the closing null row: ten rows give a count of nine.
const int kCommandCount = static_cast<int>(sizeof(kCommands) / sizeof(kCommands[0])) - 1;

}  // namespace spriteview
