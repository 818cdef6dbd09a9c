// The turning preview of the person in create-a-character: the person's
// posed body, swinging between 0 and pi/2 and back every ten seconds, drawn
// each frame through the installed preview renderer.
#pragma once

#include <cstdint>

#include "ui/controls/cGZWinBtn.h"

class cGZBuffer;

// Draws a person's body turned by an angle about the vertical axis into a
// new picture of the given size (one reference, the caller's); null when
// the person cannot be drawn.
class iPersonPreviewRenderer {
public:
    virtual ~iPersonPreviewRenderer() = default;
    virtual cGZBuffer* RenderPreview(uint32_t guid, float angle, int32_t width, int32_t height) = 0;
};

void SetPersonPreviewRenderer(iPersonPreviewRenderer* renderer);
iPersonPreviewRenderer* GetPersonPreviewRenderer();

class cWinVitaBtn : public cGZWinBtn {
public:
    static constexpr uint32_t kSwingPeriodMs = 10000;

    bool Init() override;
    bool Shutdown() override;
    bool Draw(bool force) override;

    void SetPerson(int32_t index);
    int32_t GetPerson() const { return mnPerson; }
    // The angle at a time since the swing started: pi/4 + pi/4 sin(2 pi t / period).
    static float SwingAngle(uint32_t elapsedMs);

private:
    int32_t mnPerson = -1;
    uint32_t mnStartMs = 0;
    bool mbStarted = false;
};
