// The game's tool and scroll cursors, drawn as filled shapes with a dark
// outline on 32x32 pictures: pointers with a small badge naming the tool,
// direction arrows for the edge scroller, hands, a magnifier. artgen writes
// each as a PNG with the cursor description the content compiler reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/PngFile.h"

namespace artgen {

struct CursorPicture {
  int32_t id;         // the shell's cursor id
  std::string file;   // the cursor file's name under Res/UI/Shared/Sys
  int32_t hotX, hotY;
  platform::Image (*draw)();
};

const std::vector<CursorPicture>& CursorPictures();

// Writes <name>.png and <name>.cursor per cursor into `folder`.
bool WriteCursorSources(const std::string& folder, std::string& error);

// Every cursor on one sheet, in id order, over a mid grey.
platform::Image CursorSheet();

}  // namespace artgen
