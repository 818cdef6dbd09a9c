// Create-a-character as a player meets it from the neighbourhood: the five
// personality rows show their ten boxes empty and fill them from the left,
// a click anywhere on a box counts, the star sign reads against the dialog,
// a child stands shorter than a grown-up in the preview, and only everyday
// clothes are offered; headless and in a real window, against goldens.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ListedWindow.h"
#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/RunProgram.h"
#include "support/TovaWindowScriptTest.h"
#include "ui/graphics/KoralImageFile.h"

namespace {

// The family bin's new family, named, and its first member's dialog. The
// bin's hint for a first game is answered before.
const std::string kOpenCreateACharacter =
    "press toolbin\nanswer 1\nticks 80\npress new-family\nticks 5\nchar Baker\nticks 5\n"
    "press new-member\nticks 5\nchar Ann\nticks 5\n";

// Where the dialog's rows put their bars: one under another from (228, 131)
// every 32 pixels, ten boxes of 6 x 12.
constexpr int32_t kBarLeft = 228, kBarTop = 131, kRowStep = 32, kBoxWidth = 6, kBoxHeight = 12, kBoxes = 10;

struct Rgb {
    int r, g, b;
};

Rgb At(const platform::Image& image, int32_t x, int32_t y) {
    const uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2]};
}

bool Same(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// A filled box is green; an empty one pale; the dialog behind them blue.
bool IsFull(const Rgb& c) { return c.g > c.r + 40 && c.g > c.b + 40; }
bool IsEmpty(const Rgb& c) { return c.r > 150 && c.g > 150 && c.b > 170 && !IsFull(c); }

double Luminance(const Rgb& c) {
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double Contrast(const Rgb& a, const Rgb& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

uint32_t Key(const Rgb& c) { return static_cast<uint32_t>(c.r << 16 | c.g << 8 | c.b); }

// The commonest colour of a rectangle, and of what differs from it.
struct Colours {
    Rgb ground{}, ink{};
    int inkPixels = 0;
};

Colours CountColours(const platform::Image& image, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    std::map<uint32_t, int> count;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x) ++count[Key(At(image, x, y))];
    auto most = [](const std::map<uint32_t, int>& m) {
        return std::max_element(m.begin(), m.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    };
    Colours out;
    const uint32_t ground = most(count)->first;
    out.ground = {static_cast<int>(ground >> 16), static_cast<int>(ground >> 8 & 0xFF), static_cast<int>(ground & 0xFF)};
    count.erase(ground);
    for (const auto& [colour, n] : count) out.inkPixels += n;
    if (!count.empty()) {
        const uint32_t ink = most(count)->first;
        out.ink = {static_cast<int>(ink >> 16), static_cast<int>(ink >> 8 & 0xFF), static_cast<int>(ink & 0xFF)};
    }
    return out;
}

using Area = family_test::ListedArea;
using family_test::ListedWindow;

// The rows of the area, between its side margins, that hold anything but
// its background.
struct Drawn {
    int32_t top = -1, bottom = -1;
    int32_t Height() const { return top < 0 ? 0 : bottom - top + 1; }
};

Drawn DrawnRows(const platform::Image& image, const Area& a, int32_t margin) {
    const Colours colours = CountColours(image, a.left + margin, a.top, a.right - margin, a.bottom);
    Drawn d;
    for (int32_t y = a.top; y < a.bottom; ++y)
        for (int32_t x = a.left + margin; x < a.right - margin; ++x)
            if (!Same(At(image, x, y), colours.ground)) {
                if (d.top < 0) d.top = y;
                d.bottom = y;
                break;
            }
    return d;
}

class TovaDesignCharacter : public tova_test::TovaWindowScriptTest {
protected:
    struct Played {
        tova_test::ProgramRun run;
        platform::Image frame;
    };

    // The script after create-a-character opened, on a data root of its
    // own (the neighbourhood is saved as the game quits), headless or in a
    // window; the frame it ends on.
    std::optional<Played> Play(const std::string& steps, bool window, const std::string& name) {
        [this] { ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot()); }();
        const std::string png = (mScratch / (name + (window ? "_window" : "") + ".png")).string();
        const std::string script = kOpenCreateACharacter + steps;
        const std::vector<std::string> switches = {"--list", "--dump", png};
        Played played;
        played.run = window ? PlayInWindow(script, switches) : PlayScript(script, switches);
        EXPECT_EQ(played.run.code, 0) << played.run.err;
        std::optional<platform::Image> frame = platform::ReadPngFile(png);
        EXPECT_TRUE(frame);
        if (played.run.code != 0 || !frame) return std::nullopt;
        played.frame = std::move(*frame);
        return played;
    }

    static std::string Click(int32_t x, int32_t y) {
        return "click " + std::to_string(x) + " " + std::to_string(y) + "\nticks 2\n";
    }
    static std::string Clicks(int32_t row, int32_t count) {
        std::string s;
        // Right of the filled part of the bar: each click adds a point.
        for (int32_t n = 0; n < count; ++n) s += Click(kBarLeft + kBoxes * kBoxWidth - 1, kBarTop + kRowStep * row + 6);
        return s;
    }
    // The new person's line of `print persons`: the last one.
    static std::string NewPersonTraits(const std::string& out) {
        const std::vector<std::string> lines = LinesStartingWith(out, "person ");
        if (lines.empty()) return {};
        const size_t at = lines.back().find(" personality ");
        return at == std::string::npos ? std::string() : lines.back().substr(at + 13);
    }
};

TEST_F(TovaDesignCharacter, TheTraitRowsShowTheirBoxesEmptyAndFilledFromTheLeft) {
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "in a window" : "headless");
        // Three points to the first trait, one to the fourth.
        const std::optional<Played> played = Play(Clicks(0, 3) + Clicks(3, 1), window, "boxes");
        ASSERT_TRUE(played);
        const int32_t filled[5] = {3, 0, 0, 1, 0};
        for (int32_t row = 0; row < 5; ++row)
            for (int32_t box = 0; box < kBoxes; ++box) {
                // The middle of the box, inside its frame.
                const Rgb c = At(played->frame, kBarLeft + box * kBoxWidth + kBoxWidth / 2,
                                 kBarTop + kRowStep * row + kBoxHeight / 2);
                if (box < filled[row])
                    EXPECT_TRUE(IsFull(c)) << "row " << row << " box " << box << ": " << c.r << "," << c.g << "," << c.b;
                else
                    EXPECT_TRUE(IsEmpty(c)) << "row " << row << " box " << box << ": " << c.r << "," << c.g << "," << c.b;
            }
    }
}

// Every pixel of a box takes the click: a table of the boxes' corners and
// middles, each the first click on its own row.
TEST_F(TovaDesignCharacter, AClickAnywhereOnABoxCountsAPoint) {
    struct Point {
        const char* where;
        int32_t dx, dy;  // from the bar's top-left corner
    };
    const Point points[] = {
        {"first box, top left", 0, 0},
        {"first box, bottom left", 0, kBoxHeight - 1},
        {"last box, top right", kBoxes * kBoxWidth - 1, 0},
        {"last box, bottom right", kBoxes * kBoxWidth - 1, kBoxHeight - 1},
        {"fifth box, middle", 4 * kBoxWidth + 3, kBoxHeight / 2},
    };
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "in a window" : "headless");
        std::string steps;
        for (int32_t row = 0; row < 5; ++row)
            steps += Click(kBarLeft + points[row].dx, kBarTop + kRowStep * row + points[row].dy);
        const std::optional<Played> played = Play(steps + "print persons\n", window, "edges");
        ASSERT_TRUE(played);
        EXPECT_EQ(NewPersonTraits(played->run.out), "1 1 1 1 1") << played->run.out;
    }
}

TEST_F(TovaDesignCharacter, TheStarSignReadsAgainstTheDialog) {
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "in a window" : "headless");
        // A sign shows once a point is given.
        const std::optional<Played> played = Play(Clicks(0, 4) + Clicks(1, 2), window, "sign");
        ASSERT_TRUE(played);
        const std::optional<Area> sign = ListedWindow(played->run.out, "zodiac");
        ASSERT_TRUE(sign) << played->run.out;
        const Colours c = CountColours(played->frame, sign->left, sign->top, sign->right, sign->bottom);
        EXPECT_GT(c.inkPixels, 40) << "the sign's name is written";
        // The contrast a small text needs to be read easily.
        EXPECT_GE(Contrast(c.ink, c.ground), 4.5) << "text " << c.ink.r << "," << c.ink.g << "," << c.ink.b << " on "
                                                  << c.ground.r << "," << c.ground.g << "," << c.ground.b;
    }
}

TEST_F(TovaDesignCharacter, AChildStandsShorterThanAGrownUpInThePreview) {
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "in a window" : "headless");
        const std::optional<Played> adult = Play("", window, "adult");
        const std::optional<Played> child = Play("press age1\nticks 5\n", window, "child");
        ASSERT_TRUE(adult && child);
        const std::optional<Area> preview = ListedWindow(adult->run.out, "preview");
        ASSERT_TRUE(preview) << adult->run.out;
        // Clear of the head arrows that reach into the preview's sides.
        const Drawn grown = DrawnRows(adult->frame, *preview, 20), small = DrawnRows(child->frame, *preview, 20);
        ASSERT_GT(grown.Height(), 100) << "the grown-up fills the preview";
        ASSERT_GT(small.Height(), 40) << "the child is drawn";
        EXPECT_LT(small.Height(), grown.Height() * 4 / 5) << small.Height() << " against " << grown.Height();
        EXPECT_NEAR(small.bottom, grown.bottom, 6) << "both stand on the same floor";
    }
}

// The body arrows show only while more than one body is offered: with
// swimwear, underwear and the uniform out of the list, no build and skin
// offers another body than its everyday clothes.
TEST_F(TovaDesignCharacter, OnlyEverydayClothesAreOffered) {
    const struct {
        const char* steps;
    } looks[] = {
        {""},
        {"press sex1\nticks 5\n"},
        {"press age1\nticks 5\n"},
        {"press age1\nticks 5\npress sex1\nticks 5\n"},
        {"press skin1\nticks 5\n"},
        {"press skin2\nticks 5\npress age1\nticks 5\n"},
    };
    for (const auto& l : looks) {
        SCOPED_TRACE(l.steps);
        const std::optional<Played> played = Play(l.steps, false, "clothes");
        ASSERT_TRUE(played);
        EXPECT_TRUE(ListedWindow(played->run.out, "headnext")) << "the heads still cycle";
        EXPECT_FALSE(ListedWindow(played->run.out, "bodynext")) << played->run.out;
        EXPECT_FALSE(ListedWindow(played->run.out, "bodyprev"));
    }
}

// A person made here has hands in the tone chosen: the web pages' picture
// of each new member, in the pages' fixed pose, shows below the head what
// the picture of a starter person of the same build and tone shows (the
// same clothes), hands and all: a light-skinned woman as Ann, a
// dark-skinned man as Bert.
TEST_F(TovaDesignCharacter, ANewPersonHasHandsOfItsToneAsAStarterPersonHas) {
    // Ann (light, a woman) is the first member made; a second, dark man.
    const std::string steps =
        "press sex1\nticks 5\npress skin0\nticks 5\nanswer 4\npress done\nticks 5\n"
        "press new-member\nticks 5\nchar Abe\nticks 5\npress sex0\nticks 5\npress skin2\nticks 5\n"
        "answer 4\npress done\nticks 5\nanswer 3\npress done\nticks 5\npress cancel\nticks 5\n"
        "answer 4\npress toolweb\nticks 200\n";
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "in a window" : "headless");
        ASSERT_TRUE(Play(steps, window, "hands"));
        const std::filesystem::path pages = DataRootInUse() / "UserData" / "Web Pages";
        for (const char* member : {"family1_full.jpg", "family2_full.jpg"}) {
            SCOPED_TRACE(member);
            KoralImage mine, starter;
            std::string error;
            ASSERT_TRUE(ReadCodecImage((pages / "Baker" / "FamilyGFX" / member).string(), mine, &error)) << error;
            ASSERT_TRUE(ReadCodecImage((pages / "Smith_1_Vux_Lane" / "FamilyGFX" / member).string(), starter, &error))
                << error;
            ASSERT_EQ(mine.width, starter.width);
            ASSERT_EQ(mine.height, starter.height);
            // Below the heads (their hair differs) to the feet.
            int32_t drawn = 0, differ = 0;
            for (int32_t y = mine.height * 3 / 10; y < mine.height; ++y)
                for (int32_t x = 0; x < mine.width; ++x) {
                    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(mine.width) + static_cast<size_t>(x);
                    const uint32_t a = mine.pixels[at], b = starter.pixels[at];
                    int32_t most = 0;
                    for (int shift : {0, 8, 16})
                        most = std::max(most, std::abs(static_cast<int32_t>((a >> shift) & 0xFF) -
                                                       static_cast<int32_t>((b >> shift) & 0xFF)));
                    differ += most > 8;
                    drawn += (a & 0xFF) < 160;  // the page's white behind, the person darker
                }
            EXPECT_GT(drawn, 500) << "a body is drawn";
            EXPECT_EQ(differ, 0);
        }
    }
}

// The turning person's pose follows the animation clock, which start-up's
// loading moves by a varying amount: the preview's middle is blanked (its
// heights are the test above's), the rest of the dialog compared whole.
void BlankPreview(platform::Image& frame, const std::string& out) {
    const std::optional<Area> preview = ListedWindow(out, "preview");
    ASSERT_TRUE(preview) << out;
    for (int32_t y = preview->top; y < preview->bottom; ++y)
        for (int32_t x = preview->left + 20; x < preview->right - 20; ++x)
            for (int32_t c = 0; c < 3; ++c)
                frame.pixels[(static_cast<size_t>(y) * static_cast<size_t>(frame.width) + static_cast<size_t>(x)) *
                                 static_cast<size_t>(frame.channels) + static_cast<size_t>(c)] = 0;
}

TEST_F(TovaDesignCharacter, TheDialogAsAPlayerSeesIt) {
    std::optional<Played> adult = Play(Clicks(0, 4) + Clicks(1, 2) + Clicks(4, 1), false, "golden_adult");
    ASSERT_TRUE(adult);
    ASSERT_NO_FATAL_FAILURE(BlankPreview(adult->frame, adult->run.out));
    EXPECT_TRUE(tova_test::MatchesGolden(adult->frame, "neighborhood/golden/tova_create_a_character_adult.png"));
    std::optional<Played> child = Play("press age1\nticks 5\n" + Clicks(2, 5), false, "golden_child");
    ASSERT_TRUE(child);
    ASSERT_NO_FATAL_FAILURE(BlankPreview(child->frame, child->run.out));
    EXPECT_TRUE(tova_test::MatchesGolden(child->frame, "neighborhood/golden/tova_create_a_character_child.png"));
}

}  // namespace
