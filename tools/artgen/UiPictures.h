// The interface pictures of the control panel and its view control and of
// the neighbourhood screen, drawn from gradients, bevels, noise and simple
// shapes: backdrops, the button strips
// (four cells in a row: up, down, up under the pointer, down under the
// pointer; the neighbourhood's family bin in three columns by two rows and
// its bulldoze and quit tools in six cells, as its screen cuts them), the
// mode highlights and the web export's progress picture. Magenta (255, 0, 255) is the
// interface's transparent colour around shaped pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/PngFile.h"

namespace artgen {

struct UiPicture {
  int32_t id;         // the interface bitmap id
  std::string name;   // the constant's name in InterfaceIds.h
  platform::Image (*draw)();
};

const std::vector<UiPicture>& UiPictures();

// Writes each picture as `folder`/<id>.png; false with a reason.
bool WriteUiPictures(const std::string& folder, std::string& error);

// Every picture on one sheet, in id order.
platform::Image UiSheet();

}  // namespace artgen
