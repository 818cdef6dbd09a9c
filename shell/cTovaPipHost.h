// The picture-in-picture inset's view of the running game: objects of the
// lot's object module, the installed lot view for scrolling, centring and
// the inset's rendering, the family's album for snapshots, and the
// control-panel state and options it is placed and faded by.
#pragma once

#include <functional>

#include "windows/iPipHost.h"

class cScrapbook;

namespace tova {
class ObjectModule;
}

namespace shell {

class cTovaPipHost final : public windows::iPipHost {
public:
    struct Links {
        std::function<tova::ObjectModule*()> module;
        // The lot's size in tiles (64 without a lot).
        std::function<int32_t()> worldSize;
        // The album of the family on the lot (null without one).
        std::function<cScrapbook*()> album;
        // A page was added or described: the lot has an unsaved change.
        std::function<void()> albumChanged;
        std::function<void()> deselectPerson;
        std::function<bool()> panelHidden;
        std::function<int32_t()> snapshotQuality;
        std::function<bool()> asianLanguage;
        std::function<bool()> livePip;
    };
    explicit cTovaPipHost(Links links) : mLinks(std::move(links)) {}

    bool FindObject(int32_t id, windows::PipObject& out) override;
    int32_t GetWorldSize() const override;
    void GetScrollOffset(int32_t& x, int32_t& y) const override;
    cRZRect GetVisibleArea() const override;
    // The lot view's rendering; without one the inset is filled with the
    // lot's ground colour.
    void Render(cGZBuffer& buffer, int32_t x, int32_t y, int32_t viewSetting, int32_t level,
                int32_t objectHeight) override;
    void CenterOn(int32_t x, int32_t y) override;
    void DeselectPerson() override;
    int32_t AddSnapshot(cGZBuffer& picture, int32_t quality) override;
    void SetPageDescription(int32_t page, const std::string& text) override;
    bool GetLivePip() const override { return mLinks.livePip && mLinks.livePip(); }
    bool GetPanelHidden() const override { return mLinks.panelHidden && mLinks.panelHidden(); }
    int32_t GetSnapshotQuality() const override { return mLinks.snapshotQuality ? mLinks.snapshotQuality() : 75; }
    bool IsAsianLanguage() const override { return mLinks.asianLanguage && mLinks.asianLanguage(); }

    // World units (1024 a tile) to sixteenths of a tile.
    static constexpr int32_t kWorldUnitsPerFine = 1024 / 16;

private:
    Links mLinks;
};

}  // namespace shell
