/*
 * Shows the picture-in-picture inset with a made-up world behind it. The page owns a host that
 * tells the inset where the object is, what the main view covers and what the scene looks like
 * around a point. Build hands the host over by reference and asks for the one object it knows,
 * which lies outside the visible area. Results come back through CenterOn and AddSnapshot, and
 * State reads the values they leave in the host.
 */
#include "PipPage.h"

#include <cmath>

#include "ui/controls/cGZWinBtn.h"
#include "ui/graphics/cGZBuffer.h"
#include "windows/cWinPictureInPicture.h"
#include "windows/iPipHost.h"

namespace {
constexpr int32_t kPipPageObject = 7;
constexpr int32_t kPipPageLot = 32;
}  // namespace

// A lot of grass tiles seen from above with a small house and the object
// (a red box) where it stands; the view's centre is where a click sends it.
class GameWinPipHost final : public windows::iPipHost {
public:
    // Knows a single id; for others it returns false and leaves out untouched. The two parts are
    // the tiles Render paints red.
    bool FindObject(int32_t id, windows::PipObject& out) override {
        if (id != kPipPageObject) return false;
        out.onGrid = true;
        out.parts = {{10.0f, 12.0f}, {11.0f, 12.0f}};
        out.height = 2;
        out.screenRect = {900, 100, 940, 140};  // off the 800-wide view
        return true;
    }
    int32_t GetWorldSize() const override { return kPipPageLot; }
    void GetScrollOffset(int32_t& x, int32_t& y) const override { x = y = 0; }
    cRZRect GetVisibleArea() const override { return {0, 0, 800, 600}; }
    void Render(cGZBuffer& buffer, int32_t x, int32_t y, int32_t, int32_t, int32_t) override {
        // Tiles 20 pixels square around the point (sixteenths of a tile).
        const int32_t w = buffer.Width(), h = buffer.Height();
        // A tile is 20 pixels wide, so w / 40 is half the width in tiles. For x = 168 and w = 200
        // this is 10.5 - 5 = 5.5, the tile position of the left edge.
        const float left = static_cast<float>(x) / 16.0f - static_cast<float>(w) / 40.0f;
        const float top = static_cast<float>(y) / 16.0f - static_cast<float>(h) / 40.0f;
        if (!buffer.Lock(cGZBuffer::kLockBlit)) return;
        buffer.FillRect(buffer.MakeColor(70, 140, 60), {0, 0, w, h});
        // The extra tile covers one cut by the edge: from 5.5 and 200 pixels, tx runs from 5 to
        // 16, and tile 5 starts at pixel -10.
        for (int32_t tx = static_cast<int32_t>(left); tx <= static_cast<int32_t>(left) + w / 20 + 1; ++tx)
            for (int32_t ty = static_cast<int32_t>(top); ty <= static_cast<int32_t>(top) + h / 20 + 1; ++ty) {
                const int32_t px = static_cast<int32_t>(std::lround((static_cast<float>(tx) - left) * 20.0f));
                const int32_t py = static_cast<int32_t>(std::lround((static_cast<float>(ty) - top) * 20.0f));
                if ((tx + ty) % 2 == 0) buffer.FillRect(buffer.MakeColor(80, 155, 70), {px, py, px + 20, py + 20});
                // Later fills cover earlier ones, so the order has to be grass, house, object.
                if (tx >= 6 && tx < 10 && ty >= 9 && ty < 12)
                    buffer.FillRect(buffer.MakeColor(215, 200, 170), {px, py, px + 20, py + 20});
                if ((tx == 10 || tx == 11) && ty == 12)
                    buffer.FillRect(buffer.MakeColor(190, 40, 40), {px + 3, py + 3, px + 17, py + 17});
            }
        buffer.Unlock(cGZBuffer::kLockBlit);
    }
    void CenterOn(int32_t x, int32_t y) override {
        centreX = x;
        centreY = y;
    }
    void DeselectPerson() override {}
    // Returns the count before adding one, so the first snapshot is page 0; the picture itself is
    // not kept.
    int32_t AddSnapshot(cGZBuffer&, int32_t) override { return pages++; }
    void SetPageDescription(int32_t, const std::string&) override {}
    bool GetLivePip() const override { return false; }
    bool GetPanelHidden() const override { return false; }
    int32_t GetSnapshotQuality() const override { return 50; }
    bool IsAsianLanguage() const override { return false; }

    int32_t centreX = -1, centreY = -1, pages = 0;
};

// Constructor and destructor stay in this file, because unique_ptr needs the complete
// GameWinPipHost, which the header only forward-declares.
PipPage::PipPage() : mHost(std::make_unique<GameWinPipHost>()) {}
PipPage::~PipPage() = default;
cGZWin* PipPage::Focus() const { return mpInset; }

bool PipPage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    auto* inset = new windows::cWinPictureInPicture(*mHost);
    inset->SetFont(context.font);
    ground.AddChild(inset);
    if (!inset->Init()) {
        error = "the inset did not start";
        return false;
    }
    if (!inset->ShowInset(kPipPageObject, false, 0, 0, 1, true, false, "Someone is at the front door")) {
        error = "the inset refused an object off screen";
        return false;
    }
    mpInset = inset;
    mNamed = {{"pip", inset}, {"close", inset->GetCloseButton()}};
    return true;
}

std::string PipPage::State(const std::string& name) const {
    if (name == "shown") return mpInset->IsInsetShown() ? "1" : "0";
    if (name == "renders") return std::to_string(mpInset->GetRenders());
    if (name == "centre") return std::to_string(mHost->centreX) + " " + std::to_string(mHost->centreY);
    if (name == "pages") return std::to_string(mHost->pages);
    return "";
}
