// A window as the resource layer's drawing port sees it: the resource layer
// sits below the window framework, so the framework implements this for its
// windows (ui/controls/cGZWinDrawingPort.h) and hands them down.
#pragma once

#include <cstdint>
#include <optional>

#include "resfile/ResUtil.h"

// The drawing context a window lends while it is the current port.
class iDrawingPortContext {
 public:
  virtual ~iDrawingPortContext() = default;
  // The port's background colour as 0xRRGGBB; none when the window sets none.
  virtual std::optional<uint32_t> BackgroundColour() const = 0;
  // Fills r (window coordinates) with a colour given as 0xRRGGBB.
  virtual void Fill(const WideRect& r, uint32_t rgb) = 0;
  // Draws text broken into lines of r's width, each line placed by alignment
  // (-1 right, 1 centred, anything else left) and clipped to r.
  virtual void DrawWrappedText(const char* text, int32_t length, const WideRect& r, int32_t alignment) = 0;
};

class iDrawingPortWindow {
 public:
  virtual ~iDrawingPortWindow() = default;
  // The window's drawing context, or null when it has nothing to draw into.
  virtual iDrawingPortContext* GetContext() = 0;
  // Gives back a context this window lent.
  virtual void ReleaseContext(iDrawingPortContext* context) = 0;
};
