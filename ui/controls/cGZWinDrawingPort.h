// A window lent to the resource layer as its drawing port. A context is the
// window's drawing buffer at the window's place in it; erasing fills with the
// port's background colour and text is drawn in the interface font (the
// control manager's label font unless another is given), in black as a fresh
// drawing context draws.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "resfile/iDrawingPortWindow.h"

class cGZWin;
class cIGZFont;

class cGZWinDrawingPort : public iDrawingPortWindow {
public:
    explicit cGZWinDrawingPort(cGZWin& window, cIGZFont* font = nullptr);
    ~cGZWinDrawingPort() override;
    cGZWinDrawingPort(const cGZWinDrawingPort&) = delete;
    cGZWinDrawingPort& operator=(const cGZWinDrawingPort&) = delete;

    // 0xRRGGBB, or none: erasing then fills white.
    void SetBackgroundColour(std::optional<uint32_t> rgb) { mBackground = rgb; }

    iDrawingPortContext* GetContext() override;
    void ReleaseContext(iDrawingPortContext* context) override;
    // Contexts lent and not given back.
    int32_t ContextsLent() const { return static_cast<int32_t>(mLent.size()); }

private:
    class Context;

    cGZWin& mWindow;
    cIGZFont* mpFont;
    std::optional<uint32_t> mBackground;
    std::vector<std::unique_ptr<Context>> mLent;
};
