// The headless window world with the control panel's pictures made in
// memory (sizes as the panel expects them, the transparent colour around
// the view control's slab and in the left half of the Asian strip), a
// recording sound player and a fake panel state.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string>

#include "../ui/RecordingSounds.h"
#include "../ui/WinTestHarness.h"
#include "FakePanelState.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"
#include "windows/cWinCPanel.h"
#include "windows/cWinViewControl.h"

namespace tova_test {

// Rectangles as "L T R B", so that a mismatch reads well.
inline std::string RectText(const cRZRect& r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom);
}

class PanelWorld : public WinTest {
protected:
    static constexpr uint16_t kKey = 0xF81F;  // magenta in 5-6-5

    void SetUp() override {
        WinTest::SetUp();
        ResourceImageLoaders loaders;
        loaders.imageFile = [this](const std::string& path) {
            const int32_t id = std::stoi(path);
            return missing.count(id) ? nullptr : MakePicture(id);
        };
        images = std::make_unique<cGZResourceImages>("", [] { return 1; }, loaders);
        for (int32_t id : {2036, 2037, 4910, 4918, 2003, 2004, 2006, 2007, 2008, 2009, 2010, 2011, 2012, 2013, 2014,
                           2023, 2024, 2025, 2026, 2034, 2035, 4705, 4706, 4707, 4803, 4804, 4805, 4806, 4993})
            images->Map().Set(id, 0, {std::to_string(id) + ".png", false});
        GZSetResourceImages(images.get());
        tova::SetSoundPlayer(&sounds);
    }
    void TearDown() override {
        if (mgr->IsWin(root)) mgr->DestroyWin(root);
        tova::SetSoundPlayer(nullptr);
        GZSetResourceImages(nullptr);
        WinTest::TearDown();
    }

    // A picture of the id's size, one colour; the slab's corner and the
    // Asian strip's left half in the transparent colour.
    cGZBuffer* MakePicture(int32_t id) {
        int32_t w = 64, h = 16;  // a strip of four 16-pixel cells
        if (id == 2036) w = 632, h = 100;
        if (id == 2037) w = 220, h = 180;
        if (id == 4910) w = 580, h = 100;
        if (id == 4918) w = 300, h = 150;
        if (id == 2026) h = 32;  // the pause strip has its held row
        auto* picture = new cGZBuffer;
        if (!picture->Init(w, h, cGZBuffer::kFormat565, 16, nullptr, 0, 0)) {
            delete picture;
            return nullptr;
        }
        picture->AddRef();
        picture->FillRect(picture->MakeColor(40, 80, 160), {0, 0, w, h});
        if (id == 2037) picture->FillRect(kKey, {150, 0, w, 60});
        if (id == 4918) picture->FillRect(kKey, {0, 0, 40, 50});
        return picture;
    }

    // The panel along the bottom of the screen with its view control
    // attached, refreshed once with every flag.
    windows::cWinCPanel* MakePanel() {
        panel = new windows::cWinCPanel(state);
        panel->SetArea(0, 480 - windows::cWinCPanel::kHeight, 640, 480);
        if (!root->AddChild(panel)) return nullptr;
        panel->AttachViewControl();
        control = panel->GetViewControl();
        panel->Show();
        Refresh(0xFFFFFFFFu);
        return panel;
    }
    void Refresh(uint32_t flags) {
        state.flags = flags;
        panel->Refresh();
        state.flags = state.afterRefresh;
    }
    void Click(int32_t button) {
        cGZWinBtn* b = control->GetButton(button);
        ASSERT_NE(b, nullptr);
        b->OnLButtonDown(2, 2, 0);
        b->OnLButtonUp(2, 2, 0);
        Frame();
    }

    // Pictures that fail to load.
    std::set<int32_t> missing;
    std::unique_ptr<cGZResourceImages> images;
    RecordingSounds sounds;
    FakePanelState state;
    windows::cWinCPanel* panel = nullptr;
    windows::cWinViewControl* control = nullptr;
};

}  // namespace tova_test
