#pragma once
// The people's active pop-up: while the pie menu shows the selected
// person's head, where that head stands on the screen (view coordinates)
// and its depth. The house view darkens the scene behind it.

#include <cstdint>

namespace tova {

struct PersonPopup {
  bool shown = false;
  int32_t x = 0;
  int32_t y = 0;
  // Depth-buffer value: what lies farther than this is behind the head.
  int32_t depth = 0;
};

const PersonPopup& GetPersonPopup();
void ShowPersonPopup(int32_t x, int32_t y, int32_t depth);
void HidePersonPopup();

}  // namespace tova
