#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "WinTestHarness.h"
#include "resfile/DrawingPort.h"
#include "ui/controls/cGZWinDrawingPort.h"

namespace {

using namespace tova_test;

// A window at (20, 10) of the root's buffer, 60 x 40, over a grey screen.
class DrawingPortTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        window = Add(root, 20, 10, 80, 50);
        buffer = root->GetOwnBuffer();
        ASSERT_NE(buffer, nullptr);
        ASSERT_EQ(window->GetDrawBuffer(), buffer);
        buffer->FillRect(root->MakeColor(128, 128, 128), cRZRect{0, 0, buffer->Width(), buffer->Height()});
        port = std::make_unique<cGZWinDrawingPort>(*window, &font);
    }
    void TearDown() override {
        ReleaseDrawingPort();
        port.reset();
        WinTest::TearDown();
    }

    // The screen pixel at window coordinates (x, y) as 0xRRGGBB.
    uint32_t At(const platform::Image& image, int32_t x, int32_t y) const {
        const uint8_t* p = image.At(20 + x, 10 + y);
        return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
    // The ink's columns and rows in window coordinates, in [top, bottom) rows.
    struct Ink {
        int32_t left = 1000, right = -1, top = 1000, bottom = -1;
    };
    Ink InkIn(const platform::Image& image, int32_t top, int32_t bottom) const {
        Ink ink;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = 0; x < 60; ++x)
                if (At(image, x, y) == 0) {
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x + 1);
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y + 1);
                }
        return ink;
    }

    FakeFont font;  // 6-pixel cells (5 of ink), 12-pixel lines
    ProbeWin* window = nullptr;
    cGZBuffer* buffer = nullptr;
    std::unique_ptr<cGZWinDrawingPort> port;
};

// 5-6-5 gives grey 128 back as 132, 130, 132.
constexpr uint32_t kGrey = 0x848284;

TEST_F(DrawingPortTest, EraseFillsWithThePortsBackgroundColour) {
    struct Case {
        const char* name;
        std::optional<uint32_t> background;
        uint32_t expected;
    };
    const Case cases[] = {{"no colour", std::nullopt, 0xFFFFFF}, {"black", 0x000000, 0x000000},
                          {"a colour", 0xFF0000, 0xFF0000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buffer->FillRect(root->MakeColor(128, 128, 128), cRZRect{0, 0, buffer->Width(), buffer->Height()});
        port->SetBackgroundColour(c.background);
        SetDrawingPort(port.get());
        ShortRect r;
        ShortRect::Set(r, 5, 4, 25, 14);
        EraseShortRect(r);
        // A rectangle reaching past the window fills only the window's part.
        ShortRect::Set(r, 50, 30, 90, 70);
        EraseShortRect(r);
        const platform::Image image = Screen();
        EXPECT_EQ(At(image, 5, 4), c.expected);
        EXPECT_EQ(At(image, 24, 13), c.expected);
        EXPECT_EQ(At(image, 4, 4), kGrey);
        EXPECT_EQ(At(image, 25, 13), kGrey);
        EXPECT_EQ(At(image, 5, 14), kGrey);
        EXPECT_EQ(At(image, 59, 39), c.expected);
        EXPECT_EQ(At(image, 60, 39), kGrey);  // beside the window
        EXPECT_EQ(At(image, 59, 40), kGrey);  // under it
    }
}

TEST_F(DrawingPortTest, TextIsPlacedByItsAlignmentAndWrappedToTheRectangle) {
    struct Case {
        const char* name;
        int32_t alignment;
        const char* text;
        int32_t inkLeft, inkRight, lines;
    };
    // A 48-pixel box from x 6: "ab" is 12 pixels of cells, 11 of ink.
    const Case cases[] = {
        {"left", 0, "ab", 6, 17, 1},
        {"an unknown alignment is left", 7, "ab", 6, 17, 1},
        {"centred", 1, "ab", 24, 35, 1},
        {"right", -1, "ab", 42, 53, 1},
        // Eight cells fit: the words break at the space, never inside a word.
        {"wrapped", 0, "abcdef ghijkl mn", 6, 41, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buffer->FillRect(root->MakeColor(128, 128, 128), cRZRect{0, 0, buffer->Width(), buffer->Height()});
        SetDrawingPort(port.get());
        ShortRect r;
        ShortRect::Set(r, 6, 2, 54, 40);
        DrawTextInShortRect(c.text, -1, r, c.alignment);
        const platform::Image image = Screen();
        const Ink ink = InkIn(image, 0, 40);
        EXPECT_EQ(ink.left, c.inkLeft);
        EXPECT_EQ(ink.right, c.inkRight);
        EXPECT_GE(ink.top, 2);
        int32_t lines = 0;
        for (int32_t line = 0; line < 3; ++line) lines += InkIn(image, 2 + line * 12, 2 + line * 12 + 12).right >= 0;
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(At(image, 5, 20), kGrey);  // nothing drawn outside the box
    }
}

TEST_F(DrawingPortTest, TextKeepsToTheGivenLengthAndTheWindow) {
    SetDrawingPort(port.get());
    ShortRect r;
    ShortRect::Set(r, 0, 0, 60, 12);
    DrawTextInShortRect("abcdef", 2, r, 0);
    platform::Image image = Screen();
    EXPECT_EQ(InkIn(image, 0, 12).right, 11);  // "ab" only

    // A box reaching past the window's right edge: right-aligned text falls
    // off the window and nothing lands beside it.
    buffer->FillRect(root->MakeColor(128, 128, 128), cRZRect{0, 0, buffer->Width(), buffer->Height()});
    ShortRect::Set(r, 30, 20, 70, 32);
    DrawTextInShortRect("abcdef", -1, r, -1);
    image = Screen();
    const Ink ink = InkIn(image, 20, 32);
    EXPECT_EQ(ink.left, 34);
    EXPECT_EQ(ink.right, 60);
    for (int32_t x = 60; x < 70; ++x)
        for (int32_t y = 20; y < 32; ++y) EXPECT_EQ(At(image, x, y), kGrey) << x << "," << y;
}

TEST_F(DrawingPortTest, SavingCopiesThePortAndReleasingGivesTheContextBack) {
    DrawingPort saved;
    SaveDrawingPort(saved);
    EXPECT_EQ(saved.window, nullptr);
    EXPECT_EQ(saved.context, nullptr);

    SetDrawingPort(port.get());
    SaveDrawingPort(saved);
    EXPECT_EQ(saved.window, port.get());
    EXPECT_NE(saved.context, nullptr);
    EXPECT_EQ(port->ContextsLent(), 1);

    // Setting another port gives the first one's context back.
    ProbeWin* other = Add(root, 100, 100, 140, 140);
    cGZWinDrawingPort second(*other, &font);
    SetDrawingPort(&second);
    EXPECT_EQ(port->ContextsLent(), 0);
    EXPECT_EQ(second.ContextsLent(), 1);
    DrawingPort now;
    SaveDrawingPort(now);
    EXPECT_EQ(now.window, &second);

    ReleaseDrawingPort();
    EXPECT_EQ(second.ContextsLent(), 0);
    SaveDrawingPort(now);
    EXPECT_EQ(now.window, nullptr);
    EXPECT_EQ(now.context, nullptr);

    // With no port, erasing and drawing change nothing.
    const platform::Image before = Screen();
    ShortRect r;
    ShortRect::Set(r, 0, 0, 60, 40);
    EraseShortRect(r);
    DrawTextInShortRect("ab", -1, r, 0);
    EXPECT_EQ(Screen().pixels, before.pixels);
}

}  // namespace
