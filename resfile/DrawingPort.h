// The current drawing port: one window and the drawing context it lent,
// held for the whole process. Resource code that draws into a window (erasing
// a rectangle, a text box) draws into whatever port was set last.
#pragma once

#include <cstdint>

#include "resfile/ResUtil.h"
#include "resfile/iDrawingPortWindow.h"

enum : int32_t { kPortAlignRight = -1, kPortAlignLeft = 0, kPortAlignCentre = 1 };

struct DrawingPort {
  iDrawingPortWindow* window = nullptr;
  iDrawingPortContext* context = nullptr;
};

// Gives back the previous port's context and takes the window's (a null
// window leaves no port).
void SetDrawingPort(iDrawingPortWindow* window);
// Gives back the current context and clears the port.
void ReleaseDrawingPort();
// Copies the current window and context.
void SaveDrawingPort(DrawingPort& out);
// Fills r with the port's background colour: white when it has none.
void EraseShortRect(const ShortRect& r);
// Draws length bytes of text word-wrapped in r: centred for alignment 1,
// right-aligned for -1, left-aligned otherwise. A length of -1 means up to
// the terminating zero.
void DrawTextInShortRect(const char* text, int32_t length, const ShortRect& r, int32_t alignment);
