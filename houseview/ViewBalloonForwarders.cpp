/*
 * Holds one global pointer to the installed balloon window and passes balloon requests through it.
 * The pointer is borrowed: nothing here deletes it, so whoever installs a window must install null
 * before destroying it.
 */
#include "houseview/ViewBalloonForwarders.h"

namespace tova {

namespace {

iViewBalloonWindow* gViewBalloonWindow = nullptr;

}  // namespace

void SetViewBalloonWindow(iViewBalloonWindow* window) { gViewBalloonWindow = window; }

iViewBalloonWindow* GetViewBalloonWindow() { return gViewBalloonWindow; }

bool ViewShowBalloon(cXObject* object, int32_t type, int32_t iconGroup, int32_t iconIndex, int32_t duration,
                     bool inLoops, bool crossedOut, bool showWhenInactive, bool reversed, int32_t priority) {
  if (gViewBalloonWindow == nullptr || object == nullptr) return false;
  return gViewBalloonWindow->ShowBalloon(*object, type, iconGroup, iconIndex, duration, inLoops, crossedOut,
                                         showWhenInactive, reversed, priority);
}

}  // namespace tova
