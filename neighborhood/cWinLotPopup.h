// The box that shows, in place of a tool tip, while the pointer rests on a
// lot of the neighbourhood: the lot's number and, in words chosen by the
// screen's mode, its price or its residents, with the residents' faces
// underneath, on a framed, half-transparent ground that fades in with the
// lot button's look. One popup serves every lot button; the buttons hold
// counted references to it and the last one gone destroys it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gamedata/FloatRamp.h"
#include "neighborhood/FamilyRecords.h"
#include "ui/cGZWin.h"

class cGZBuffer;
class cIGZFont;
class cWinNeighborhood;

class cWinLotPopup : public cGZWin {
public:
    static constexpr int32_t kTextSet = 134;
    static constexpr int32_t kTextCount = 13;
    static constexpr int32_t kFramePictureId = 5107;
    static constexpr int32_t kFace = 25;
    static constexpr int32_t kMargin = 25;

    // The size, text rectangle and face rows the popup takes for a text.
    struct Layout {
        int32_t width = 0;
        int32_t height = 0;
        int32_t facesPerRow = 0;
        cRZRect text;
    };
    // What the popup says about a lot: its text and its residents' person
    // indices.
    struct Content {
        std::string text;
        std::vector<int32_t> members;
    };

    // The shared popup (null while no lot button holds it).
    static cWinLotPopup* Shared();
    // The shared popup for one more holder, made and initialised on first
    // use.
    static cWinLotPopup* Acquire();
    // One holder fewer; the last destroys the popup.
    static void Drop();

    // The text of set 134 used as the body for a lot in a screen mode (0
    // normal, 1 move-in, 2 bulldoze); `canPay`: the chosen family's worth
    // covers the price.
    static int32_t BodyText(const LotInfo& lot, int32_t mode, bool canPay);
    // Up to three tries at a shape no taller than two thirds of its width:
    // `firstLine` the title's width, `linesAt` the number of lines of the
    // whole text at a width.
    static Layout Arrange(int32_t firstLine, int32_t members, int32_t lineHeight,
                          const std::function<int32_t(int32_t width)>& linesAt);
    // The frame's blend weight for the fade's value: 0 draws nothing, 255
    // covers; in between, 32 steps.
    static int32_t BlendAlpha(float fade);
    // The screen point of the popup's top-left over a lot button: left edges
    // and bottom edges meet.
    static void PlaceOver(const cRZRect& anchor, int32_t height, int32_t& x, int32_t& y);

    cWinLotPopup() = default;
    ~cWinLotPopup() override;

    bool Init() override;
    bool Shutdown() override;
    bool Draw(bool force) override;
    // The pointer goes through the popup to the lot under it: shown over a
    // lot at the screen's opening, it never keeps that lot from its click.
    bool ContainsGlobalPoint(int32_t x, int32_t y) override;

    // Shown over a lot on the screen itself (a child of `screen`, in front of
    // the lot buttons) rather than as the pointer's tool tip.
    void JoinScreen(cGZWin& screen);
    // Hidden and out of the screen's children: a tool tip again.
    void LeaveScreen();

    // The text and residents for a lot in the screen's current mode; money
    // comes through the language's format.
    Content Describe(const LotInfo& lot, const cWinNeighborhood* screen) const;
    // Composes the popup for a lot (null: forgets the lot). The same lot
    // again without `refresh` changes nothing.
    void ShowLot(const LotInfo* lot, const FloatRamp* fade, const cWinNeighborhood* screen, bool refresh);

    const LotInfo* ShownLot() const { return mpLot; }
    const std::string& ShownText() const { return mShownText; }
    int32_t FacesPerRow() const { return mnFacesPerRow; }
    cGZBuffer* ComposedImage() const { return mpComposed; }
    // Text n of set 134 ("" when missing).
    std::string Text(int32_t n) const;

private:
    void Compose(const LotInfo& lot, const cWinNeighborhood* screen);
    void ReleaseImages();

    cGZBuffer* mpComposed = nullptr;
    cGZBuffer* mpFrame = nullptr;
    cIGZFont* mpFont = nullptr;
    const LotInfo* mpLot = nullptr;
    const FloatRamp* mpFade = nullptr;
    int32_t mnFacesPerRow = 0;
    std::vector<std::string> mTexts;
    std::string mShownText;
};
