/*
 * Drives the launcher's view with mouse moves, presses and clicks, then checks button states, the
 * calls its host and spawner recorded, and painted frames against golden images. Open builds the
 * chain app, art, screen, view for a given registry language and edition and paints the first
 * page; the tests then act through the view and look up buttons on the screen by id. Invalidations
 * travel back from the app's host to the view, and the presented rectangles are collected to show
 * how much was redrawn. The two dialogs are built straight from the loaded art and get their mouse
 * and key input directly.
 */
#include "launcher/LauncherView.h"

#include <cmath>

#include "launcher/LauncherAboutDialog.h"
#include "launcher/LauncherMessageDialog.h"

#include "launcher/LauncherFixture.h"
#include "platform/WavFile.h"
#include "support/GoldenImage.h"

using launcher_test::LauncherTest;

namespace {

const std::filesystem::path kResources = std::filesystem::path(TOVA_BIN_DIR) / "launcher-res";
const std::filesystem::path kDisc = std::filesystem::path(TOVA_BIN_DIR) / ".." / "disc";

// The shipped texts, pictures and fonts over the fixture's disc, registry
// and recording spawner; the host's invalidations reach the view.
class LauncherViewTest : public LauncherTest {
protected:
    // The host is created before any view, so its view pointer stays null until Open has built
    // one; until then an invalidation is recorded and goes no further.
    struct ViewHost : launcher_test::RecordingHost {
        void Invalidate(bool erase) override {
            RecordingHost::Invalidate(erase);
            if (view) view->Invalidate();
        }
        LauncherView* view = nullptr;
    };

    LauncherViewTest() {
        std::string error;
        strings = LauncherStrings();
        EXPECT_TRUE(strings.Load(std::filesystem::path(TOVA_SOURCE_DIR) / "content/Disc/launcher-res/strings.txt",
                                 error))
            << error;
        // With default options copy takes the files directly in the folder but not those in its
        // subfolders. It throws on failure, and the fixture's Disc folder must already exist.
        std::filesystem::copy(kDisc / "Launcher", dir / "Disc" / "Launcher");
    }

    // The first page for a registry language (empty: none) and edition text.
    void Open(const std::string& language, bool installed, const std::string& editionText) {
        // The registry is filled before ReadLanguageAndSku runs below. An empty language leaves
        // the registry untouched, and installed is then ignored.
        if (!language.empty()) SetRegistry(language, installed);
        app = std::make_unique<LauncherApp>(dir / "Disc", registry, spawner, viewHost, strings);
        app->hoverTracking = true;
        app->editionText = editionText;
        // A leading digit becomes the edition number, so "2" gives 2; other text such as "*" gives
        // 0.
        app->edition = editionText[0] >= '0' && editionText[0] <= '9' ? editionText[0] - '0' : 0;
        app->ReadLanguageAndSku();
        // Load is handed the app, so the edition and language are settled before it runs.
        art.Load(kResources, *app);
        screen = std::make_unique<LauncherScreen>(*app);
        view = std::make_unique<LauncherView>(*app, *screen, art);
        viewHost.view = view.get();
        view->OnPresent([this](const LauncherRect& r) { presented.push_back(r); });
        // The page is built before Paint, so the first frame already shows its buttons.
        screen->BuildFirstPage();
        view->Paint();
    }
    // The centre of a button's hit circle (picture buttons) or rectangle.
    static std::pair<int32_t, int32_t> Centre(const LauncherButton& b) {
        // The middle lies inside a circle as well as a rectangle, so one point serves both kinds
        // of button; a corner would miss a round one.
        return {b.X() + b.Width() / 2, b.Y() + b.Height() / 2};
    }
    // Plays a whole click at the button's centre. The id must be on the current screen, because
    // the result of Find is dereferenced unchecked. The pointer stays on the button afterwards, so
    // a test that compares with an earlier frame has to move it away first.
    void Click(int32_t id) {
        auto [x, y] = Centre(*screen->Find(id));
        view->MouseMove(x, y);
        view->MouseDown(x, y);
        view->MouseUp(x, y);
    }

    // Members are destroyed in reverse order, so the view goes before the screen, art and app it
    // was built from. Keep that order when adding members.
    ViewHost viewHost;
    std::unique_ptr<LauncherApp> app;
    LauncherArt art;
    std::unique_ptr<LauncherScreen> screen;
    std::unique_ptr<LauncherView> view;
    std::vector<LauncherRect> presented;
};

}  // namespace

TEST_F(LauncherViewTest, EveryPictureAndFontOfTheDiscLoads) {
    Open("", false, "2");
    EXPECT_EQ(art.Missing(), "");
    std::string error;
    ASSERT_NE(view->Frame(), nullptr);
    EXPECT_EQ(view->Width(), 640);
    EXPECT_EQ(view->Height(), 480);
    // The click and the start-up music.
    for (const char* wave : {"113.wav", "308.wav"}) {
        platform::WavData data;
        EXPECT_TRUE(platform::ReadWavFile(kResources / wave, data, error)) << wave << ": " << error;
    }
}

TEST_F(LauncherViewTest, APaletteOnlyForEightBitDisplays) {
    Open("", false, "2");
    EXPECT_TRUE(art.ColourTable().empty());
    // A second art is loaded with a depth of 8, because the one from Open was loaded without a
    // depth and has no table.
    LauncherArt eightBit;
    eightBit.Load(kResources, *app, 8);
    EXPECT_EQ(eightBit.Missing(), "");
    const std::vector<uint8_t>& table = eightBit.ColourTable();
    // 256 entries of four bytes make 1024, so entry n starts at byte 4n: entry 9 at 36 and entry
    // 10 at 40. The assertion ends the test before the iterators below could run past a shorter
    // table.
    ASSERT_EQ(table.size(), 1024u);
    // Entry 9 is a static colour (blue, green, red order), 10 the file's own.
    EXPECT_EQ(std::vector<uint8_t>(table.begin() + 36, table.begin() + 40), (std::vector<uint8_t>{240, 202, 166, 0}));
    EXPECT_EQ(std::vector<uint8_t>(table.begin() + 40, table.begin() + 44), (std::vector<uint8_t>{170, 72, 0, 0}));
}

// With no language in the registry, the first page asks for one.
TEST_F(LauncherViewTest, EditionTwosLanguagePage) {
    Open("", false, "2");
    EXPECT_TRUE(tova_test::MatchesGolden(view->FrameImage(), "launcher/golden/language_page.png"));
}

// A language found in the registry skips the choice, so Open lands on the main page. The next test
// differs only in the installed flag.
TEST_F(LauncherViewTest, EnglishMainPageNotInstalled) {
    Open("USEnglish", false, "2");
    EXPECT_TRUE(tova_test::MatchesGolden(view->FrameImage(), "launcher/golden/main_english.png"));
}

TEST_F(LauncherViewTest, EnglishMainPageInstalled) {
    Open("USEnglish", true, "2");
    EXPECT_TRUE(tova_test::MatchesGolden(view->FrameImage(), "launcher/golden/main_english_installed.png"));
}

TEST_F(LauncherViewTest, GermanMainPageWithThePlayGroupOpenAndAHoveredButton) {
    Open("German", true, "2");
    Click(102);
    ASSERT_TRUE(screen->IsGroupOpen());
    auto [x, y] = Centre(*screen->Find(151));
    view->MouseMove(x, y);
    EXPECT_EQ(view->StateOf(*screen->Find(151)), LauncherButton::kHovered);
    // The pointer has moved on to 151, yet 102 keeps the active state while the group it opened is
    // showing.
    EXPECT_EQ(view->StateOf(*screen->Find(102)), LauncherButton::kActive);
    EXPECT_TRUE(tova_test::MatchesGolden(view->FrameImage(), "launcher/golden/main_german_play_open.png"));
}

TEST_F(LauncherViewTest, AHoverChangeRedrawsOnlyThatButton) {
    Open("USEnglish", false, "2");
    const LauncherButton& exit = *screen->Find(110);
    const platform::Image before = view->FrameImage();
    // Drops what Open presented, so the counts below cover the mouse moves alone.
    presented.clear();
    // The corner of the button's window lies outside its circle: no hover.
    view->MouseMove(exit.X() + 1, exit.Y() + 1);
    EXPECT_TRUE(presented.empty());
    auto [x, y] = Centre(exit);
    view->MouseMove(x, y);
    // One hover change gives exactly one rectangle, the button's own. The assertion also guards
    // the index below.
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0].x, exit.X());
    EXPECT_EQ(presented[0].y, exit.Y());
    EXPECT_EQ(presented[0].width, exit.Width());
    const platform::Image after = view->FrameImage();
    EXPECT_NE(before.pixels, after.pixels);
    // Moving away draws the normal face again: the frame is as it was.
    view->MouseMove(600, 20);
    EXPECT_EQ(view->FrameImage().pixels, before.pixels);
}

TEST_F(LauncherViewTest, ClickingPlayTwiceOpensAndClosesItsPanel) {
    Open("USEnglish", true, "2");
    const platform::Image closed = view->FrameImage();
    Click(102);
    EXPECT_TRUE(screen->Find(150)->visible);
    const platform::Image open = view->FrameImage();
    EXPECT_NE(open.pixels, closed.pixels);
    Click(102);
    EXPECT_FALSE(screen->Find(150)->visible);
    // The click left the pointer on 102, while the closed frame was taken before any mouse move.
    // Without moving away, the hovered face would make the frames differ.
    view->MouseMove(600, 20);
    EXPECT_EQ(view->FrameImage().pixels, closed.pixels);
}

TEST_F(LauncherViewTest, APressOutsideTheButtonGivesNoCommand) {
    Open("USEnglish", true, "2");
    const LauncherButton& exit = *screen->Find(110);
    auto [x, y] = Centre(exit);
    // The press comes without a move before it, so the view must find the button from the press
    // position itself.
    view->MouseDown(x, y);
    EXPECT_EQ(view->StateOf(exit), LauncherButton::kPressed);
    view->MouseUp(2, 2);
    // The release at 2, 2 is outside the button, so quit is still -1. The full click that follows
    // sets it to 0, which shows that the abandoned press left nothing stuck.
    EXPECT_EQ(viewHost.quit, -1);
    Click(110);
    EXPECT_EQ(viewHost.quit, 0);
}

TEST_F(LauncherViewTest, ChoosingALanguagePaintsTheMainPage) {
    Open("", false, "2");
    Click(502);
    EXPECT_EQ(app->languageBase, 3000);
    EXPECT_TRUE(screen->Find(101)->visible);
    // Edition 2 has a German background of its own.
    EXPECT_EQ(view->FrameImage().pixels.size(), size_t(640 * 480 * 3));
    EXPECT_TRUE(tova_test::MatchesGolden(view->FrameImage(), "launcher/golden/main_german.png"));
}

// The same point is used twice: while the view is inactive a move over the button leaves it
// normal, and after activation a new move makes it hovered.
TEST_F(LauncherViewTest, ActivationRefreshesAndDeactivationStopsHover) {
    Open("USEnglish", false, "2");
    view->Activate(false);
    auto [x, y] = Centre(*screen->Find(110));
    view->MouseMove(x, y);
    EXPECT_EQ(view->StateOf(*screen->Find(110)), LauncherButton::kNormal);
    view->Activate(true);
    view->MouseMove(x, y);
    EXPECT_EQ(view->StateOf(*screen->Find(110)), LauncherButton::kHovered);
}

namespace {

// Relative luminance of an sRGB colour, as contrast ratios use it.
double LauncherLuminance(const uint8_t rgb[3]) {
    double sum = 0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
        const double c = rgb[i] / 255.0;
        // Small channel values are scaled linearly, larger ones follow a power curve. For 140, c
        // is about 0.549 and its linear value about 0.262; weighted as blue that gives 0.019.
        sum += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

// The lighter colour goes on top, so the argument order doesn't matter. The 0.05 terms keep black
// from dividing by zero and bound the ratio between 1 and 21.
double LauncherContrast(const uint8_t a[3], const uint8_t b[3]) {
    const double la = LauncherLuminance(a), lb = LauncherLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The bases go up in steps of 1000 but skip 9000, so they are listed rather than computed.
constexpr int32_t kEveryLanguage[] = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000,
                                      10000, 11000, 12000, 13000, 14000, 15000};

}  // namespace

// Each edition's first page, and the main page of the first language it
// offers, as the player sees them.
TEST_F(LauncherViewTest, EveryEditionsPages) {
    for (const char* edition : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "*"}) {
        SCOPED_TRACE(edition);
        Open("", false, edition);
        // The asterisk is spelled out because it can't be part of a file name on Windows.
        const std::string name = edition[0] == '*' ? "every" : edition;
        EXPECT_TRUE(tova_test::MatchesGolden(view->FrameImage(), "launcher/golden/edition_" + name + "_first.png"));
        // An edition whose language is already known after Open has no language to choose, so only
        // its first page is compared.
        if (!app->languageKnown) {
            const auto& page = screen->GroupButtons(LauncherScreen::kLanguageGroup);
            ASSERT_GE(page.size(), 2u);
            // The page's first language.
            Click(page.front()->Id());
            ASSERT_TRUE(app->languageKnown);
            view->Refresh();
            EXPECT_TRUE(
                tova_test::MatchesGolden(view->FrameImage(), "launcher/golden/edition_" + name + "_main.png"));
        }
    }
}

// Every language the pages can show has a caption for every captioned
// button, in a font that draws it, and the main page's dark captions stand
// on a light ground (contrast of at least 4.5:1 under every pixel).
TEST_F(LauncherViewTest, EveryLanguageCaptionsEveryButtonLegibly) {
    const uint8_t kLabel[3] = {0, 0, 140};
    for (const char* edition : {"1", "2", "4"}) {
        for (int32_t base : kEveryLanguage) {
            SCOPED_TRACE(std::string("edition ") + edition + ", language " + std::to_string(base));
            Open("", false, edition);
            // The language is set by hand instead of through a click, so the screen and view are
            // built again to start from it. The host must be pointed at the new view before the
            // page is built, since the earlier view is gone by then.
            app->languageBase = base;
            app->languageKnown = true;
            screen = std::make_unique<LauncherScreen>(*app);
            view = std::make_unique<LauncherView>(*app, *screen, art);
            viewHost.view = view.get();
            screen->BuildMainPage();
            screen->ShowGroup(LauncherScreen::kMainGroup);
            const platform::TrueTypeFont* font = art.FontFor(base);
            ASSERT_NE(font, nullptr);
            const auto labels = screen->MainPageLabels();
            EXPECT_EQ(labels.size(), 5u);
            const LauncherPicture* ground = art.Background(base);
            ASSERT_NE(ground, nullptr);
            for (const auto& label : labels) {
                platform::TextCoverage text;
                ASSERT_TRUE(font->Render(label.text, text)) << label.text;
                ASSERT_GT(text.width, 0) << label.text;
                // Starts above 21, the highest possible contrast, so the first pixel replaces it.
                double worst = 100;
                // Label positions are the text's right and bottom edges, both exclusive: with
                // right 300 and width 40 the columns are 260 to 299. The whole text rectangle is
                // tested, not just the pixels the letters cover.
                for (int32_t y = label.bottom - text.height; y < label.bottom; ++y)
                    for (int32_t x = label.right - text.width; x < label.right; ++x) {
                        const auto pixel = ground->Pixel(x, y);
                        worst = std::min(worst, LauncherContrast(pixel.data(), kLabel));
                    }
                // The label colour has a luminance of about 0.019, so 4.5 requires a ground of at
                // least about 0.26 at the darkest pixel.
                EXPECT_GE(worst, 4.5) << label.text;
            }
            // The text buttons of the groups and the play group's sizes.
            for (int group : {LauncherScreen::kInfoGroup, LauncherScreen::kDemosGroup, LauncherScreen::kPlayGroup})
                for (const LauncherButton* b : screen->GroupButtons(group)) {
                    EXPECT_FALSE(b->Caption().empty()) << b->Id();
                    EXPECT_GT(font->TextWidth(b->Caption()), 0) << b->Id();
                }
        }
    }
}

TEST_F(LauncherViewTest, EveryLanguagePageButtonNamesItsLanguage) {
    for (const char* edition : {"1", "2", "3", "6", "7", "8", "9", "*"}) {
        SCOPED_TRACE(edition);
        Open("", false, edition);
        for (const LauncherButton* b : screen->GroupButtons(LauncherScreen::kLanguageGroup)) {
            // The about button belongs to the same group but is left out of the language checks.
            if (b->Id() == LauncherView::kAboutCommand) continue;
            EXPECT_FALSE(b->Caption().empty()) << b->Id();
            // The font is picked by each button's own language base, because one page mixes
            // several languages.
            const platform::TrueTypeFont* font = art.FontFor(b->LanguageBase());
            ASSERT_NE(font, nullptr) << b->Id();
            platform::TextCoverage text;
            EXPECT_TRUE(font->Render(b->Caption(), text)) << b->Id();
            EXPECT_LE(text.width, b->Width()) << b->Caption();
        }
    }
}

TEST_F(LauncherViewTest, TheAboutDiscOpensTheAboutBox) {
    Open("USEnglish", false, "2");
    // Clicks are counted from here, so any made during Open don't matter.
    const int clicks = viewHost.clicks;
    Click(LauncherView::kAboutCommand);
    EXPECT_EQ(viewHost.abouts, 1);
    EXPECT_EQ(viewHost.clicks, clicks + 1);
    // The about box is asked for through the host; no process is started.
    EXPECT_TRUE(spawner.calls.empty());

    // The about disc's shape is whole: its mask reaches no edge of the face.
    const LauncherPicture* mask = art.ButtonMask(11, LauncherButton::kHovered);
    ASSERT_NE(mask, nullptr);
    // Reads the top and bottom rows, where a disc cut off by the face would leave nonzero mask
    // values.
    for (int32_t x = 0; x < mask->Width(); ++x) {
        EXPECT_EQ(mask->Pixel(x, 0)[0], 0) << x;
        EXPECT_EQ(mask->Pixel(x, mask->Height() - 1)[0], 0) << x;
    }

    LauncherAboutDialog about(art);
    EXPECT_EQ(about.Width(), 522);
    EXPECT_EQ(about.Height(), 588);
    ASSERT_NE(art.AboutPicture(), nullptr);
    EXPECT_EQ(art.AboutPicture()->Width(), 400);
    EXPECT_EQ(art.AboutPicture()->Height(), 488);
    EXPECT_TRUE(tova_test::MatchesGolden(about.FrameImage(), "launcher/golden/about_box.png"));

    // A press that leaves the button closes nothing; OK closes with 1.
    const LauncherRect ok = about.OkButton();
    about.MouseDown(ok.x + 2, ok.y + 2);
    about.MouseUp(ok.x - 20, ok.y - 20);
    EXPECT_FALSE(about.Ended());
    about.MouseDown(ok.x + 2, ok.y + 2);
    about.MouseUp(ok.x + 3, ok.y + 3);
    EXPECT_EQ(about.Result(), LauncherAboutDialog::kOkId);
    // The first box has already ended, so the keys need a fresh one.
    LauncherAboutDialog byKey(art);
    byKey.Key(27);  // Escape: the box answers OK only
    EXPECT_FALSE(byKey.Ended());
    byKey.Key(13);
    EXPECT_EQ(byKey.Result(), LauncherAboutDialog::kOkId);
}

// Where the system's message box cannot show, the launcher draws its own: the
// title on its bar, the text in lines no wider than the box allows and an OK
// button that a click on it, Return or Escape presses.
TEST_F(LauncherViewTest, AMessageTheSystemCannotShowIsDrawnInTheLaunchersOwnBox) {
    Open("USEnglish", false, "2");
    const std::string text =
        "The document /media/disc/Docs/ReadMe.html could not be opened: no program to show it was found on this "
        "computer.\nInsert the disc again and retry.";
    LauncherMessageDialog box(art, "Can't open document", text);
    EXPECT_LE(box.Width(), LauncherMessageDialog::kMaxWidth);
    // The first sentence takes at least two lines and the one after the line break adds another.
    // The assertion also makes back() valid.
    ASSERT_GE(box.Lines().size(), 3u) << "the long line wraps and the break is kept";
    EXPECT_EQ(box.Lines().back(), "Insert the disc again and retry.");
    // Each line has to stay 24 pixels narrower than the widest box.
    for (const std::string& line : box.Lines())
        EXPECT_LE(art.DialogFont()->TextWidth(line), LauncherMessageDialog::kMaxWidth - 24) << line;
    EXPECT_TRUE(tova_test::MatchesGolden(box.FrameImage(), "launcher/golden/message_box.png"));

    const LauncherRect ok = box.OkButton();
    box.MouseDown(ok.x + 2, ok.y + 2);
    box.MouseUp(ok.x - 20, ok.y - 20);
    EXPECT_FALSE(box.Ended()) << "a press that leaves the button";
    box.MouseDown(ok.x + 2, ok.y + 2);
    box.MouseUp(ok.x + 3, ok.y + 3);
    EXPECT_EQ(box.Result(), 1);
    // Each key gets its own box, because the first key already ends it. Unlike the about box, this
    // one closes on Escape too.
    for (const uint32_t key : {13u, 27u}) {
        LauncherMessageDialog byKey(art, "Can't open document", text);
        byKey.Key(key);
        EXPECT_EQ(byKey.Result(), 1) << key;
    }
}
