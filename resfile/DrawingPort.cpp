/*
 * Keeps one process-wide window and its lent drawing context, and passes erase and text calls on
 * to that context. Without a port, or for an empty rectangle, those calls do nothing.
 */
#include "resfile/DrawingPort.h"

#include <cstring>

namespace {

DrawingPort gPort;

}  // namespace

void SetDrawingPort(iDrawingPortWindow* window) {
  // The old context goes back before the new one is taken, so setting the same window again
  // returns its context first.
  ReleaseDrawingPort();
  if (window == nullptr) return;
  gPort.window = window;
  gPort.context = window->GetContext();
}

void ReleaseDrawingPort() {
  if (gPort.window != nullptr && gPort.context != nullptr) gPort.window->ReleaseContext(gPort.context);
  gPort = DrawingPort{};
}

void SaveDrawingPort(DrawingPort& out) { out = gPort; }

void EraseShortRect(const ShortRect& r) {
  if (gPort.context == nullptr || ShortRect::IsEmpty(r)) return;
  constexpr uint32_t kWhite = 0xFFFFFF;
  gPort.context->Fill(ShortRectToRect(r), gPort.context->BackgroundColour().value_or(kWhite));
}

void DrawTextInShortRect(const char* text, int32_t length, const ShortRect& r, int32_t alignment) {
  if (gPort.context == nullptr || text == nullptr || ShortRect::IsEmpty(r)) return;
  if (length < 0) length = static_cast<int32_t>(std::strlen(text));
  gPort.context->DrawWrappedText(text, length, ShortRectToRect(r), alignment);
}
