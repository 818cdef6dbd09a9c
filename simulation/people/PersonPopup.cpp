/*
 * Keeps one pop-up record for the whole program: showing overwrites all its fields at once, and
 * hiding restores the defaults.
 */
#include "simulation/people/PersonPopup.h"

namespace tova {

namespace {

PersonPopup& PersonPopupState() {
  static PersonPopup popup;
  return popup;
}

}  // namespace

const PersonPopup& GetPersonPopup() { return PersonPopupState(); }

void ShowPersonPopup(int32_t x, int32_t y, int32_t depth) { PersonPopupState() = {true, x, y, depth}; }

void HidePersonPopup() { PersonPopupState() = {}; }

}  // namespace tova
