// Money changing hands over a person: a wage brought home, bills paid at
// the mailbox. The amount, formatted as money, shows above the person's
// head and rises for a couple of seconds of drawn frames, green coming in
// and red going out, then goes. The lot view draws the floaters over its
// picture after the balloons; a person off the view or on a storey above
// the one shown keeps its floater undrawn until it goes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simulation/ObjectDrawing.h"

class cGZBuffer;
class cIGZFont;

namespace tova {
class HouseViewPeople;
class HouseViewer;
}  // namespace tova

namespace shell {

class FloatingMoneyText {
public:
    // Frames a floater lives and the pixels it rises over them (closest zoom).
    static constexpr int32_t kLifeFrames = 75;
    static constexpr int32_t kRise = 40;

    struct Floater {
        int16_t person = 0;
        int32_t amount = 0;
        std::string text;
        int32_t age = 0;  // frames drawn since it appeared
        // Where the last frame drew it; empty when it was not drawn.
        DrawnRect drawn{};
    };

    FloatingMoneyText(tova::HouseViewer& viewer, tova::HouseViewPeople* people);
    ~FloatingMoneyText();
    FloatingMoneyText(const FloatingMoneyText&) = delete;
    FloatingMoneyText& operator=(const FloatingMoneyText&) = delete;

    // A new amount over the person; one still rising over the same person
    // gives way to it.
    void Show(int16_t person, int32_t amount, std::string text);
    // Draws every floater over the picture and ages it by a frame; those
    // past their life go. Answers how many were drawn.
    int32_t Draw(cGZBuffer& picture);
    const std::vector<Floater>& Floaters() const { return mFloaters; }

    // The view's floaters while a lot is shown (null: none).
    static FloatingMoneyText* Current();

private:
    bool Anchor(int16_t person, int32_t& x, int32_t& y) const;
    cIGZFont* Font();

    tova::HouseViewer& mViewer;
    tova::HouseViewPeople* mPeople;
    std::vector<Floater> mFloaters;
    cIGZFont* mpFont = nullptr;
};

}  // namespace shell
