// The selected person's head in the middle of live mode's pie menu: the
// game's one pointer tracker, drawing through the lot view's people device.
// While the menu shows, each frame of the house view draws the head's meshes
// (the body's "HEAD" parts) at the menu's centre, in front of the scene and
// turned toward the pointer; the view then darkens the scene behind it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "world/PointerTracker.h"

namespace tova {
class HouseViewPeople;
class HouseViewer;
}  // namespace tova

namespace shell {

class cTovaPopupHead : public tova::iTrackerScene, private iMillisecondClock {
public:
    // Installs the tracker as the program's and the head's draw in the
    // viewer's frame; the people device may be null (no head is drawn).
    cTovaPopupHead(tova::HouseViewer& viewer, tova::HouseViewPeople* people, const cIGZKeyboard* keyboard);
    ~cTovaPopupHead() override;
    cTovaPopupHead(const cTovaPopupHead&) = delete;
    cTovaPopupHead& operator=(const cTovaPopupHead&) = delete;

    tova::PointerTracker& Tracker() { return *mpTracker; }
    // How many head meshes the last frame drew.
    int32_t HeadsDrawn() const { return mnHeadsDrawn; }


    // ---- iTrackerScene ----
    int32_t GetZoom() const override;
    int32_t GetViewRotation() const override;
    Vector3 ScreenTo3D(int32_t x, int32_t y, int32_t z) const override;
    void DrawHeads(tova::PersonAnimator& data, const Transform& transform, float lighting, void* target) override;
    int32_t Random(int32_t bound) override;
    // The farthest depth the head's meshes reached in the last frame.
    int32_t GetPopupDepth(int32_t z) const override { return std::max(z, mnHeadDepth); }

private:
    uint32_t Milliseconds() const override;
    // The view's frame step: the head into the picture and its depth.
    void DrawFrame(std::vector<uint16_t>& colour, std::vector<uint16_t>& depth);

    tova::HouseViewer& mViewer;
    tova::HouseViewPeople* mpPeople;
    std::unique_ptr<tova::PointerTracker> mpTracker;
    uint32_t mnRandom = 0x2545F491u;
    int32_t mnHeadsDrawn = 0;
    int32_t mnHeadDepth = 0;
};

}  // namespace shell
