// A developer window that samples the program's memory once a second and
// draws it as a bar graph (committed data, committed code, working set) with
// the scale, the total and the change since the last sample, and the
// process counters when they can be read. It can be dragged, resized by its
// right and bottom edges, and closed with its button.
#pragma once

#include <cstdint>

#include "ui/cGZWin.h"
#include "windows/MemViewGraph.h"

class cGZBuffer;
class cGZWinBtn;
class cIGZFont;

namespace windows {

class cWinMemView : public cGZWin {
public:
    static constexpr int32_t kMinimumSide = 200;
    static constexpr uint32_t kSampleMs = 1000;
    static constexpr int32_t kClosePictureId = 30;
    enum Edge { kNoEdge = 0, kCorner = 1, kRightEdge = 2, kBottomEdge = 3 };

    explicit cWinMemView(iMemViewSampler& sampler);
    ~cWinMemView() override;

    void SetFont(cIGZFont* font);
    // Fades out while dragged when the interface is translucent.
    static void SetTranslucentInterface(bool on);

    bool Init() override;
    bool Shutdown() override;
    uint32_t Show() override;
    uint32_t Hide() override;
    bool SetArea(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    bool Draw(bool force) override;
    bool OnTimer(intptr_t value) override;
    bool OnKeyDown(uint32_t key, uint32_t modifiers) override;
    bool OnLButtonDown(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnMouseMove(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnLButtonUp(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnCommand(intptr_t code, intptr_t source) override;

    // One sample now (what the timer does).
    void TakeSample();
    const MemViewGraph& GetGraph() const { return mGraph; }
    bool HasCounters() const { return mbCounters; }
    int32_t GetEdge() const { return mnEdge; }
    const cRZRect& GetGraphArea() const { return mGraphArea; }
    cGZWinBtn* GetCloseButton() const { return mpClose; }

private:
    void Layout();

    iMemViewSampler& mSampler;
    MemViewGraph mGraph;
    MemViewCounters mCounters;
    bool mbCounters = false;
    cIGZFont* mpFont = nullptr;
    cGZBuffer* mpClosePicture = nullptr;
    cGZWinBtn* mpClose = nullptr;
    cRZRect mTextArea{}, mGraphArea{}, mCounterArea{};
    int32_t mnEdge = kNoEdge;
    bool mbTimer = false;
};

}  // namespace windows
