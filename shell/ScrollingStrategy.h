// How the main view's scrolling takes input: every mouse and key event is
// offered to it first, and it steps before and after each frame's drawing.
// Every operation does nothing here; the edge scroller fills them in.
#pragma once

#include <cstdint>

namespace shell {

class ScrollingStrategy {
public:
    virtual ~ScrollingStrategy() = default;
    // False on success.
    virtual bool Initialise() { return false; }
    virtual bool MouseMove(int32_t /*x*/, int32_t /*y*/, uint32_t /*modifiers*/) { return false; }
    virtual bool LeftButtonDown(int32_t /*x*/, int32_t /*y*/, uint32_t /*modifiers*/) { return false; }
    virtual bool LeftButtonUp(int32_t /*x*/, int32_t /*y*/, uint32_t /*modifiers*/) { return false; }
    virtual bool LeftDoubleClick(int32_t x, int32_t y, uint32_t modifiers) { return LeftButtonDown(x, y, modifiers); }
    virtual bool RightButtonDown(int32_t /*x*/, int32_t /*y*/, uint32_t /*modifiers*/) { return false; }
    virtual bool RightButtonUp(int32_t /*x*/, int32_t /*y*/, uint32_t /*modifiers*/) { return false; }
    virtual bool RightDoubleClick(int32_t /*x*/, int32_t /*y*/, uint32_t /*modifiers*/) { return false; }
    virtual bool MouseWheel(int32_t /*x*/, int32_t /*y*/, uint32_t /*modifiers*/) { return false; }
    // True when the key is taken.
    virtual bool KeyDown(uint32_t /*key*/, uint32_t /*modifiers*/) { return false; }
    virtual bool KeyUp(uint32_t /*key*/, uint32_t /*modifiers*/) { return false; }
    virtual void PreDrawStep() {}
    virtual void PostDrawStep() {}
    virtual void Stop() {}
    // Whether the anchor image may be drawn.
    virtual bool MayDrawAnchor() const { return true; }
    virtual int32_t GetEdgeWidth() const { return 0; }
    virtual void Enable() {}
    virtual void Disable() {}
    virtual bool GetEdgeScrolling() const { return false; }
    virtual void SetEdgeScrolling(bool /*on*/) {}
    virtual bool IsConsumed() const { return false; }
    virtual void ControlPanelHidden(bool /*hidden*/) {}
};

}  // namespace shell
