// The main game view's balloon forwarder: a balloon over an object, handed
// to the balloon window the game's shell installs. Without a window (a
// tool, a test without the shell) it does nothing.
#pragma once

#include <cstdint>

namespace tova {

class cXObject;

// What the shell's balloon window offers the view.
class iViewBalloonWindow {
 public:
  virtual ~iViewBalloonWindow() = default;
  // Puts a balloon over the object under the balloon primitive's rules; true
  // when the object's balloon changed.
  virtual bool ShowBalloon(cXObject& object, int32_t type, int32_t iconGroup, int32_t iconIndex, int32_t duration,
                           bool inLoops, bool crossedOut, bool showWhenInactive, bool reversed,
                           int32_t priority) = 0;
};

// The window the forwarders hand to (null: none).
void SetViewBalloonWindow(iViewBalloonWindow* window);
iViewBalloonWindow* GetViewBalloonWindow();

// A balloon over an object: its type (0 thought, 1 scream, 2 speak), the
// icon by group and index (as the balloon icon groups number them), the
// duration (ticks, or the icon's animation loops; 0 clears, -1 until
// cleared), the crossed-out mark, whether it shows while the object is
// inactive, whether the icon's animation runs backwards, and its priority.
// False without a window or an object, or when the window kept the balloon.
bool ViewShowBalloon(cXObject* object, int32_t type, int32_t iconGroup, int32_t iconIndex, int32_t duration,
                     bool inLoops, bool crossedOut, bool showWhenInactive, bool reversed, int32_t priority);

}  // namespace tova
