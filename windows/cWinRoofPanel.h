// The build-mode panel of the roof: three slope buttons (0.4, 0.6, 1.0),
// a paged grid of the roof textures found on disk (only 256 x 256
// pictures; each button shows the texture's top-left corner) and two page
// buttons. Every change of slope or texture goes on the edit history as a
// roof undo record.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "windows/cWinGame.h"

class cGZWinBtn;

namespace windows {

class cWinPicturePopup;
class iArchState;

class cWinRoofPanel : public cWinGame {
public:
    static constexpr int32_t kTextSet = 147;
    static constexpr int32_t kTexturePicture = 3903;  // 4 frames, 45 px apart
    static constexpr int32_t kTextureSize = 256;
    static constexpr int32_t kCrop = 36;
    // How long the mouse rests on a button before the popup describes it.
    static constexpr int32_t kRestMs = 500;
    static constexpr int32_t kSlopesPicture = 3605, kTexturesPicture = 3606;
    static constexpr std::array<float, 3> kSlopes{0.4f, 0.6f, 1.0f};
    static constexpr std::array<int32_t, 5> kButtonPictures{3610, 3611, 3612, 100, 101};
    enum Button : int32_t { kSlopeLow = 0, kSlopeMid = 1, kSlopeHigh = 2, kBack = 3, kForward = 4 };

    explicit cWinRoofPanel(iArchState& state);
    ~cWinRoofPanel() override;

    bool OnCommand(intptr_t code, intptr_t source) override;
    bool Shutdown() override;
    // The architecture panel's background shows through.
    bool Draw(bool) override { return true; }

    // The hover texts' popup (the architecture panel's item popup).
    void SetPopup(cWinPicturePopup* popup) { mpPopup = popup; }
    // Presses the buttons after the current roof settings; shows the page
    // buttons that lead somewhere.
    void Refresh();
    void SetPage(int32_t page);
    int32_t GetPage() const { return mnPage; }
    int32_t GetPerPage() const { return mnPerPage; }
    int32_t GetTextureCount() const { return static_cast<int32_t>(mTextures.size()); }
    const std::string& GetTextureName(int32_t index) const { return mTextures[static_cast<size_t>(index)].name; }
    cGZWinBtn* GetTextureButton(int32_t index) const { return mTextures[static_cast<size_t>(index)].button; }
    cGZWinBtn* GetButton(int32_t index) const { return mButtons[static_cast<size_t>(index)]; }

    // Which slope button a slope presses: 0.4 and 0.6 within 1e-6, else the third.
    static int32_t SlopeButtonFor(float slope);
    // The last page that holds a texture (0 without any).
    static int32_t LastPage(int32_t count, int32_t perPage);

protected:
    // Fails without a usable texture.
    bool BuildChildren() override;

private:
    struct Texture {
        std::string name;
        cGZBuffer* picture = nullptr;
        cGZBuffer* strip = nullptr;
        cGZWinBtn* button = nullptr;
    };
    static cGZBuffer* MakeTextureStrip(cGZBuffer& base, cGZBuffer& texture);
    void ChangeRoof(int32_t slopeButton, const std::string* texture);
    void ShowEntry(bool textures);
    void ReleaseTextures();

    iArchState& mState;
    cWinPicturePopup* mpPopup = nullptr;
    std::array<cGZWinBtn*, 5> mButtons{};
    std::vector<Texture> mTextures;
    std::array<std::string, 4> mEntries;  // slopes title and text, textures title and text
    int32_t mnPerPage = 16;
    int32_t mnPage = 0;
    int32_t mnGridX = 0, mnGridY = 0;
};

}  // namespace windows
