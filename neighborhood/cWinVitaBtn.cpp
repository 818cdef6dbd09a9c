/*
 * Draws one person as a picture that turns with the frame time. Draw looks the person's index up
 * in the shared family context, asks the installed renderer for a picture at the current angle and
 * then invalidates the button, so one frame requests the next. Nothing appears until a renderer is
 * installed.
 */
#include "neighborhood/cWinVitaBtn.h"

#include <cmath>
#include <numbers>

#include "neighborhood/FamilyOperations.h"
#include "neighborhood/PersonTable.h"
#include "ui/graphics/cGZBuffer.h"

namespace {
iPersonPreviewRenderer* gPersonPreviewRenderer = nullptr;
}

void SetPersonPreviewRenderer(iPersonPreviewRenderer* renderer) { gPersonPreviewRenderer = renderer; }
iPersonPreviewRenderer* GetPersonPreviewRenderer() { return gPersonPreviewRenderer; }

float cWinVitaBtn::SwingAngle(uint32_t elapsedMs) {
    // 0 ms gives pi/4, 2500 ms pi/2 and 7500 ms 0; the remainder starts the swing over after 10000
    // ms.
    const double phase = 2.0 * std::numbers::pi * static_cast<double>(elapsedMs % kSwingPeriodMs) / kSwingPeriodMs;
    return static_cast<float>(std::numbers::pi * 0.25 * std::sin(phase) + std::numbers::pi * 0.25);
}

bool cWinVitaBtn::Init() {
    if (!cGZWinBtn::Init()) return false;
    SetSounds(nullptr, nullptr, nullptr, nullptr);
    return true;
}

bool cWinVitaBtn::Shutdown() {
    mnPerson = -1;
    return cGZWinBtn::Shutdown();
}

void cWinVitaBtn::SetPerson(int32_t index) {
    mnPerson = index;
    Invalidate();
}

bool cWinVitaBtn::Draw(bool) {
    FamilyContext* context = GetFamilyContext();
    PersonTable* people = context ? context->people : nullptr;
    cGZBuffer* buffer = GetDrawBuffer();
    // Returning here skips the Invalidate at the end, so the turning stops until something else
    // asks for a redraw, as SetPerson does.
    if (!buffer || mnPerson < 0 || !people || !gPersonPreviewRenderer) return false;
    const int32_t guid = people->GuidAt(mnPerson);
    if (guid == 0) {
        mnPerson = -1;
        return false;
    }
    // The swing starts with the first picture.
    if (!mbStarted) {
        // SetPerson leaves the start time alone, so another person carries on the same swing.
        mbStarted = true;
        mnStartMs = GZGetFrameTime();
    }
    const float angle = SwingAngle(GZGetFrameTime() - mnStartMs);
    cGZBuffer* picture = gPersonPreviewRenderer->RenderPreview(static_cast<uint32_t>(guid), angle, Width(), Height());
    if (picture && buffer->Lock(cGZBuffer::kLockBlit)) {
        const cRZRect& area = mBufferArea;
        buffer->Blit(*picture, {0, 0, picture->Width(), picture->Height()},
                     {area.left, area.top, area.left + picture->Width(), area.top + picture->Height()}, &area);
        buffer->Unlock(cGZBuffer::kLockBlit);
    }
    // The reference is the caller's, so it is released even when the lock failed.
    if (picture) picture->Release();
    // The person keeps turning: draw again next frame.
    Invalidate();
    return picture != nullptr;
}
