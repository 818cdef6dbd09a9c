#include "shell/cTovaPipHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "../ui/WinTestHarness.h"
#include "shell/HouseViewerLotView.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"
#include "windows/cWinPictureInPicture.h"
#include "world/HeadlessLot.h"
#include "world/LotHouseParts.h"

namespace {

constexpr uint32_t kTelephoneGuid = 0x4C3A1077;

// The inset over lot 1's view as the game joins them, asked to show the
// telephone only when it is out of sight.
class PipHostOverTheLot : public tova_test::WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        const std::string data = std::string(TOVA_BIN_DIR) + "/../data";
        lot = std::make_unique<tova::HeadlessLot>(data);
        const std::string file = data + "/UserData/Houses/House01.iff";
        std::string error;
        ASSERT_TRUE(lot->Load(file, error)) << error;
        shell::HouseViewerLotView::Source source{data, file, &lot->Parts().GetWorld(), &lot->Module(), 640, 480};
        view = shell::HouseViewerLotView::Create(source, error);
        ASSERT_NE(view, nullptr) << error;
        shell::SetLotView(view.get());
        shell::cTovaPipHost::Links links;
        links.module = [this] { return &lot->Module(); };
        links.worldSize = [this] { return lot->Parts().GetWorld().GetSize(); };
        host = std::make_unique<shell::cTovaPipHost>(std::move(links));
        inset = new windows::cWinPictureInPicture(*host);
        ASSERT_TRUE(root->AddChild(inset));
        tova::cXObject* telephone = lot->Module().FindFirstByGuid(kTelephoneGuid);
        ASSERT_NE(telephone, nullptr);
        phone = telephone->GetId();
    }
    void TearDown() override {
        shell::SetLotView(nullptr);
        WinTest::TearDown();
    }
    bool ShowWhenOutOfSight() { return inset->ShowInset(phone, false, 0, 0, 1, true, false, "Ringing"); }

    std::unique_ptr<tova::HeadlessLot> lot;
    std::unique_ptr<shell::HouseViewerLotView> view;
    std::unique_ptr<shell::cTovaPipHost> host;
    windows::cWinPictureInPicture* inset = nullptr;
    int32_t phone = 0;
};

// Whether the view shows the telephone's tile whole, from the tile's
// rectangle as the view draws it (scroll included).
bool WhollyInView(shell::HouseViewerLotView& view, tova::HeadlessLot& lot, tova::cXObject& telephone) {
    ScreenRect box;
    const TileLocation tile = lot.Parts().GetWorld().WorldToView(telephone.GetTile());
    if (!view.GetTileScreenRect(tile, box)) return false;
    return box.left >= 0 && box.top >= 0 && box.right <= 640 && box.bottom <= 480;
}

// With the view aimed at the lot's middle and at each of its corners, the
// inset shows the telephone exactly when the view does not show it whole;
// at the far zoom the whole lot is in sight (with a scroll offset of
// hundreds of pixels), nearer the far corners leave it out. A click on the
// inset brings it to the view's middle and hides the inset, and asked again
// with the telephone in sight it stays hidden. At every zoom, the view
// turned each way.
TEST_F(PipHostOverTheLot, TheTelephoneIsInsetOnlyWhileItIsOutOfSight) {
    tova::cXObject& telephone = *lot->Module().FindFirstByGuid(kTelephoneGuid);
    const int32_t last = lot->Parts().GetWorld().GetSize() - 2;
    const shell::iLotView::Tile aims[] = {{last / 2, last / 2, 1}, {1, 1, 1}, {1, last, 1}, {last, 1, 1}, {last, last, 1}};
    int32_t seenAtFar = 0, missedAtNear = 0;
    for (int32_t rotation = 0; rotation < 4; ++rotation)
        for (int32_t zoom = 1; zoom <= 3; ++zoom) {
            view->SetRotation(rotation);
            view->SetZoom(zoom);
            for (const shell::iLotView::Tile& aim : aims) {
                SCOPED_TRACE("rotation " + std::to_string(rotation) + ", zoom " + std::to_string(zoom) + ", aimed at " +
                             std::to_string(aim.x) + " " + std::to_string(aim.y));
                view->CenterOnTile(aim);
                const bool seen = WhollyInView(*view, *lot, telephone);
                seenAtFar += zoom == 1 && seen;
                missedAtNear += zoom == 3 && !seen;
                EXPECT_EQ(ShowWhenOutOfSight(), !seen);
                EXPECT_EQ(inset->IsInsetShown(), !seen);
                if (seen) continue;
                EXPECT_EQ(inset->GetObject(), phone);
                inset->OnLButtonDown(10, 10, 0);
                EXPECT_FALSE(inset->IsInsetShown()) << "the click hides the inset";
                ASSERT_TRUE(WhollyInView(*view, *lot, telephone)) << "the click brings it into view";
                ScreenRect box;
                ASSERT_TRUE(view->GetTileScreenRect(lot->Parts().GetWorld().WorldToView(telephone.GetTile()), box));
                EXPECT_LE(std::abs((box.left + box.right) / 2 - 320), 8 << zoom) << "at the view's middle";
                EXPECT_LE(std::abs((box.top + box.bottom) / 2 - 240), 8 << zoom) << "at the view's middle";
                EXPECT_FALSE(ShowWhenOutOfSight()) << "in sight after the click";
                EXPECT_FALSE(inset->IsInsetShown());
            }
        }
    EXPECT_EQ(seenAtFar, 4 * 5) << "the far zoom shows the whole lot";
    EXPECT_GE(missedAtNear, 4 * 2) << "the near zoom leaves it out from far corners";
}

// An object the view cannot place (no view installed) never counts as seen.
TEST_F(PipHostOverTheLot, WithoutAViewTheTelephoneIsNeverInSight) {
    shell::SetLotView(nullptr);
    EXPECT_TRUE(ShowWhenOutOfSight());
    EXPECT_TRUE(inset->IsInsetShown());
}

}  // namespace
