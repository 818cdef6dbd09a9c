#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "neighborhood/cWinLotBtn.h"
#include "ui/graphics/LumaAdjust.h"
#include "ui/graphics/cGZBuffer.h"

namespace {

const int32_t kLotBtnFormat = cGZBuffer::GetScreenFormat();

uint16_t LotBtnColour(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>(cGZBuffer::MakeColorFor(kLotBtnFormat, r, g, b));
}

// A picture of `rows` given row by row, one reference for the caller.
cGZBuffer* LotBtnPicture(const std::vector<std::vector<uint16_t>>& rows, uint16_t key) {
    auto* buffer = new cGZBuffer;
    const auto w = static_cast<int32_t>(rows[0].size()), h = static_cast<int32_t>(rows.size());
    EXPECT_TRUE(buffer->Init(w, h, kLotBtnFormat, 16, nullptr, 0, 0));
    buffer->AddRef();
    buffer->SetColorKey(key);
    EXPECT_TRUE(buffer->Lock(64));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            buffer->GetBits()[y * (buffer->GetPitch() / 2) + x] = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
    buffer->Unlock(64);
    return buffer;
}

std::vector<std::vector<uint16_t>> LotBtnPixels(cGZBuffer& buffer) {
    std::vector<std::vector<uint16_t>> rows(static_cast<size_t>(buffer.Height()));
    EXPECT_TRUE(buffer.Lock(64));
    for (int32_t y = 0; y < buffer.Height(); ++y)
        for (int32_t x = 0; x < buffer.Width(); ++x)
            rows[static_cast<size_t>(y)].push_back(buffer.GetBits()[y * (buffer.GetPitch() / 2) + x]);
    buffer.Unlock(64);
    return rows;
}

const uint16_t kKey = LotBtnColour(255, 0, 255);
const uint16_t kRed = LotBtnColour(248, 0, 0);
const uint16_t kGreen = LotBtnColour(0, 252, 0);
const uint16_t kBlue = LotBtnColour(0, 0, 248);
const uint16_t kGrey = LotBtnColour(96, 96, 96);

// Each look's see-through pixels that the other look covers take the
// screen under them; pixels clear in both looks or covered in both stay.
TEST(LotButton, TheBackgroundMergesIntoTheLooksWhereOnlyOneIsClear) {
    // Two 3 x 1 columns: clear / covered, covered / clear, both clear, both covered.
    cGZBuffer* strip = LotBtnPicture({{kKey, kRed, kKey, kGreen, kKey, kKey}, {kRed, kRed, kRed, kGreen, kGreen, kGreen}}, kKey);
    // The screen: grey where the cell lies (from x 1), blue elsewhere.
    cGZBuffer* screen = LotBtnPicture({{kBlue, kGrey, kGrey, kGrey}, {kBlue, kGrey, kGrey, kGrey}}, kKey);
    ASSERT_TRUE(cWinLotBtn::MergeBackground(*screen, *strip, {1, 0, 4, 2}, 0, 0, 3));
    const std::vector<std::vector<uint16_t>> expected = {{kGrey, kRed, kKey, kGreen, kGrey, kKey},
                                                         {kRed, kRed, kRed, kGreen, kGreen, kGreen}};
    EXPECT_EQ(LotBtnPixels(*strip), expected);

    // A cell larger than the columns or off the screen is refused, the
    // image untouched.
    EXPECT_FALSE(cWinLotBtn::MergeBackground(*screen, *strip, {1, 0, 5, 2}, 0, 0, 3));
    EXPECT_FALSE(cWinLotBtn::MergeBackground(*screen, *strip, {2, 0, 4, 2}, 2, 0, 3));
    EXPECT_EQ(LotBtnPixels(*strip), expected);
    strip->Release();
    screen->Release();
}

// The look of the current column over the other, by the ramp's weight.
TEST(LotButton, TheLooksCrossFadeByTheWeight) {
    cGZBuffer* strip = LotBtnPicture({{kRed, kKey, kBlue, kBlue}}, kKey);
    const struct {
        int32_t top, weight;
        int red, blue;  // channels of the first pixel, about
    } cases[] = {
        {0, 255, 248, 0}, {0, 0, 0, 248}, {1, 255, 0, 248}, {1, 0, 248, 0}, {0, 128, 124, 124}, {1, 64, 186, 62},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "top " << c.top << " weight " << c.weight);
        cGZBuffer* screen = LotBtnPicture({{kGrey, kGrey}}, kKey);
        ASSERT_TRUE(cWinLotBtn::BlendColumns(*screen, *strip, {0, 0, 2, 1}, 0, 0, 2, c.top, c.weight));
        const std::vector<uint16_t> row = LotBtnPixels(*screen)[0];
        uint8_t r, g, b;
        cGZBuffer::SplitColorFor(kLotBtnFormat, row[0], r, g, b);
        EXPECT_LE(std::abs(r - c.red), 8);
        EXPECT_LE(std::abs(b - c.blue), 8);
        EXPECT_EQ(g, 0);
        // A see-through pixel of a look shows the screen in its place.
        const int32_t weight = c.top == 0 ? c.weight : 255 - c.weight;
        cGZBuffer::SplitColorFor(kLotBtnFormat, row[1], r, g, b);
        EXPECT_LE(std::abs(g - (96 + (0 - 96) * (255 - weight) / 255)), 8);
        screen->Release();
    }
    strip->Release();
}

uint16_t LotBtnLit(uint16_t pixel) {
    uint8_t r, g, b;
    cGZBuffer::SplitColorFor(kLotBtnFormat, pixel, r, g, b);
    const uint32_t lit = tova::AdjustLuma(static_cast<uint32_t>(r) << 16 | g << 8 | b, 1.0f, 0.09f);
    return LotBtnColour(static_cast<uint8_t>(lit >> 16), static_cast<uint8_t>(lit >> 8), static_cast<uint8_t>(lit));
}

// Every picture pixel brightens; the pixels beside a see-through one turn
// yellow, the right one brightened after (the scan reaches it later).
TEST(LotButton, TheHighlightBrightensAndOutlinesInYellow) {
    const uint16_t yellow = LotBtnColour(242, 255, 29);
    cGZBuffer* image = LotBtnPicture({{kKey, kRed, kGreen, kKey, kBlue}, {kGrey, kGrey, kGrey, kGrey, kGrey}}, kKey);
    const auto before = LotBtnPixels(*image);
    cGZBuffer* lit = cWinLotBtn::MakeHighlight(*image);
    ASSERT_NE(lit, nullptr);
    const std::vector<std::vector<uint16_t>> expected = {
        {kKey, LotBtnLit(yellow), yellow, kKey, LotBtnLit(yellow)},
        {LotBtnLit(kGrey), LotBtnLit(kGrey), LotBtnLit(kGrey), LotBtnLit(kGrey), LotBtnLit(kGrey)}};
    EXPECT_EQ(LotBtnPixels(*lit), expected);
    EXPECT_NE(LotBtnLit(kGrey), kGrey);
    EXPECT_EQ(LotBtnPixels(*image), before);
    lit->Release();
    image->Release();
}

// On twice changes nothing the second time; off gives back the very image.
TEST(LotButton, HighlightOffRestoresTheImageExactly) {
    cGZBuffer* image = LotBtnPicture({{kKey, kRed, kRed, kKey, kBlue, kBlue}}, kKey);
    const auto pixels = LotBtnPixels(*image);
    {
        cWinLotBtn button(nullptr);
        button.SetHighlight(true);
        EXPECT_FALSE(button.IsHighlighted());  // no image yet: nothing to light
        button.SetImageStrip(image, 2, 1);
        button.SetHighlight(true);
        ASSERT_TRUE(button.IsHighlighted());
        cGZBuffer* lit = button.GetImageStrip();
        EXPECT_NE(lit, image);
        EXPECT_EQ(button.GetColumns(), 2);
        button.SetHighlight(true);
        EXPECT_EQ(button.GetImageStrip(), lit);
        button.SetHighlight(false);
        EXPECT_FALSE(button.IsHighlighted());
        EXPECT_EQ(button.GetImageStrip(), image);
        EXPECT_EQ(button.GetColumns(), 2);
        EXPECT_EQ(LotBtnPixels(*image), pixels);
        // A two-column image waits for its draw to merge the background.
        EXPECT_FALSE(button.IsBackgroundMerged());
        button.SetHighlight(true);
        button.Shutdown();
    }
    EXPECT_EQ(image->RefCount(), 1);
    image->Release();
}

// A picture the square holds is drawn as it is; a larger one at the share
// that fits its longer side, keeping its shape.
TEST(LotButton, APictureLargerThanItsSquareIsShrunkToFitIt) {
    const struct {
        int32_t width, height;
        float share;
    } cases[] = {
        {96, 72, 1.0f}, {40, 30, 1.0f}, {192, 72, 0.5f}, {96, 144, 0.5f}, {176, 90, 96.0f / 176}, {300, 300, 72.0f / 300},
    };
    for (const auto& c : cases) {
        const float share = cWinLotBtn::FitShare(c.width, c.height);
        EXPECT_FLOAT_EQ(share, c.share) << c.width << " x " << c.height;
        EXPECT_LE(c.width * share, cWinLotBtn::kSquareWidth + 0.5f);
        EXPECT_LE(c.height * share, cWinLotBtn::kSquareHeight + 0.5f);
    }
}

}  // namespace
