// What every game window does alike: it builds its children once (a second
// Init only runs the base), loads its pictures by resource id and gives them
// back at shutdown, draws its background picture (by default the window
// frame 3008 as a 3 x 3 grid, one third of its width and height per cell),
// and as a dialog takes Enter and Escape as a click on its closing button
// and closes itself by posting message 16 for itself.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/cGZWin.h"

class cGZBuffer;
class cGZWinBtn;

namespace windows {

class cWinGame : public cGZWin {
public:
    static constexpr int32_t kFramePictureId = 3008;
    static constexpr uint32_t kKeyEnter = 13;
    static constexpr uint32_t kKeyEscape = 27;
    static constexpr intptr_t kCodeClick = 1;

    ~cWinGame() override;

    bool Init() override;
    bool Shutdown() override;
    bool Draw(bool force) override;
    bool OnKeyDown(uint32_t key, uint32_t modifiers) override;

    // A picture by resource id, kept until shutdown; null when it cannot be
    // loaded (the window draws without it). Strips get the interface's
    // transparent colour as colour key.
    cGZBuffer* LoadPicture(int32_t id, bool strip = false);
    // The creator's background picture instead of the frame.
    void SetBackground(cGZBuffer* picture);
    // The button Enter and Escape click (a dialog's closing button).
    void SetClosingButton(cGZWinBtn* button) { mpClosingButton = button; }
    cGZWinBtn* GetClosingButton() const { return mpClosingButton; }
    // Posts message 16 for this window through the window manager.
    bool Close();

protected:
    // Makes the children; runs once, after the base Init.
    virtual bool BuildChildren() { return true; }
    // Drawn over the background (window-relative through mBufferArea).
    virtual void DrawDecorations(cGZBuffer& /*buffer*/) {}

private:
    void ReleasePictures();

    std::vector<cGZBuffer*> mPictures;
    cGZBuffer* mpBackground = nullptr;
    cGZBuffer* mpFrame = nullptr;
    cGZWinBtn* mpClosingButton = nullptr;
};

}  // namespace windows
