/*
 * Drives the launcher's screen by command ids and pointer positions and checks the buttons,
 * captions, focus, started programs and messages that result. BuildFirstPage goes straight to the
 * main page when the language is known; otherwise the edition text decides between a page of
 * language buttons and a language chosen without asking. A language button's command leads on to
 * the main page. From there, LauncherCommand opens and closes button groups or starts something
 * through the spawner, and reports failures through the host. Edition and language have to be set
 * on the app before the page is built, since both shape it.
 */
#include "launcher/LauncherScreen.h"

#include "launcher/LauncherFixture.h"

using launcher_test::LauncherTest;

namespace {

// Keeps the screen's own button order, so the comparisons check the order as well as the set.
std::vector<int32_t> VisibleIds(const LauncherScreen& screen) {
    std::vector<int32_t> ids;
    for (const auto& b : screen.Buttons())
        if (b->visible) ids.push_back(b->Id());
    return ids;
}

}  // namespace

TEST_F(LauncherTest, LanguagePageByEditionText) {
    struct Case {
        const char* text;
        std::vector<int32_t> ids;  // visible, in order; empty: no page
        int32_t language;          // chosen when there is no page
    };
    // The registry is empty here, so the edition text alone decides. Texts 4, 5 and an unknown one
    // choose Polish, Japanese and English at once and skip the page; the others leave the language
    // open.
    const Case cases[] = {
        {"1", {500, 506}, 0},
        {"2", {500, 501, 502, 512, 503, 504}, 0},
        {"3", {506, 505, 500}, 0},
        {"4", {}, 10000},
        {"5", {}, 11000},
        {"6", {509, 500}, 0},
        {"7", {511, 500}, 0},
        {"8", {518, 500}, 0},
        {"9", {510, 500}, 0},
        {"*", {500, 501, 502, 512, 504, 503, 506, 505, 508, 509, 510, 511, 517}, 0},
        {"other", {}, 1000},
    };
    for (const Case& c : cases) {
        auto app = MakeApp();
        app->editionText = c.text;
        LauncherScreen screen(*app);
        screen.BuildFirstPage();
        if (c.ids.empty()) {
            EXPECT_TRUE(app->languageKnown) << c.text;
            EXPECT_EQ(app->languageBase, c.language) << c.text;
            EXPECT_NE(screen.Find(110), nullptr) << c.text;  // the main page instead
            continue;
        }
        std::vector<int32_t> ids = VisibleIds(screen);
        std::vector<int32_t> expected = c.ids;
        // This 1000 is a button id, not the language base of English.
        expected.push_back(1000);  // the page's about button
        EXPECT_EQ(ids, expected) << c.text;
        EXPECT_FALSE(app->languageKnown);
        // The about button is there too (hidden).
        EXPECT_EQ(screen.GroupButtons(LauncherScreen::kLanguageGroup).back()->Kind(), 12);
    }
    auto app = MakeApp();
    app->editionText = "*";
    LauncherScreen screen(*app);
    screen.BuildFirstPage();
    EXPECT_EQ(app->edition, 0);
    // One button a row, all inside the 640x480 window, clear of each other
    // and of the page's about disc.
    const auto& page = screen.GroupButtons(LauncherScreen::kLanguageGroup);
    // Thirteen languages and the about button, which is the last of the group; the loop below
    // stops one short to leave it out.
    ASSERT_EQ(page.size(), 14u);
    const LauncherButton* about = page.back();
    for (size_t i = 0; i + 1 < page.size(); ++i) {
        const LauncherButton* b = page[i];
        EXPECT_EQ(b->Width(), 124) << b->Id();
        EXPECT_GE(b->Height(), 30) << b->Id();  // room for a caption line under its 10-pixel top margin
        EXPECT_GE(b->X(), 0);
        EXPECT_LE(b->Y() + b->Height(), 480) << b->Id();
        EXPECT_LE(b->X() + b->Width(), 640) << b->Id();
        if (i > 0) EXPECT_GE(b->Y(), page[i - 1]->Y() + page[i - 1]->Height()) << b->Id();
        // A button is clear when it lies wholly to the right of the disc, to its left or above it.
        // One below the disc would fail.
        const bool clearOfAbout = b->X() >= about->X() + about->Width() || b->X() + b->Width() <= about->X() ||
                                  b->Y() + b->Height() <= about->Y();
        EXPECT_TRUE(clearOfAbout) << b->Id();
    }
}

TEST_F(LauncherTest, LanguageButtonsCaptionInTheirOwnLanguage) {
    auto app = MakeApp();
    app->editionText = "2";
    LauncherScreen screen(*app);
    screen.BuildFirstPage();
    // The caption is text 73 of the button's own language, 3000 + 73 here, so it reads Deutsch
    // while the app still has no language.
    EXPECT_EQ(screen.Find(502)->Caption(), "Deutsch");
    EXPECT_EQ(screen.Find(502)->Kind(), 21);
    EXPECT_EQ(screen.Find(501)->Caption(), "Français");
    EXPECT_EQ(screen.MainPageLabels().size(), 0u);  // no language: no captions

    // Choosing German builds the main page in German with the German Play picture.
    app->edition = 2;
    // One command sets the language, hides the language page and builds the main page. Find still
    // returns hidden buttons, which is why 502 can be asked for afterwards.
    screen.LauncherCommand(502);
    EXPECT_EQ(app->languageBase, 3000);
    EXPECT_FALSE(screen.Find(502)->visible);
    ASSERT_NE(screen.Find(102), nullptr);
    EXPECT_EQ(screen.Find(102)->Kind(), 2);
    EXPECT_EQ(screen.Find(102)->Caption(), "Spielen");
    // Two in the recording host's count, where an erasing repaint is worth 2.
    EXPECT_EQ(host.invalidated, 2);
}

TEST_F(LauncherTest, MainPagePerEditionAndInstallation) {
    struct Case {
        int32_t edition;
        bool installed;
        std::vector<int32_t> visible;
        std::vector<int32_t> info;
    };
    // Button 101 installs and 102 plays, and the installation decides which of them shows. Edition
    // 1 has the demos button 103 where editions 2 and 4 have 601. Edition 4 has no help button
    // 302, so its info group holds the Readme 301 alone and that button takes the place of 108 on
    // the page.
    const Case cases[] = {
        {1, false, {1000, 101, 103, 107, 108, 110}, {302, 301}},
        {2, true, {1000, 102, 601, 107, 108, 110}, {302, 301}},
        {4, true, {1000, 102, 601, 107, 301, 110}, {301}},
    };
    for (const Case& c : cases) {
        SetRegistry("USEnglish", c.installed);
        // SetRegistry does not undo an earlier installation, so the program file is removed here.
        // That keeps the rows independent of their order, and removing a file that is not there
        // does no harm.
        if (!c.installed) std::filesystem::remove(dir / "Game" / "tova");
        auto app = MakeApp();
        app->edition = c.edition;
        app->ReadLanguageAndSku();
        LauncherScreen screen(*app);
        screen.BuildFirstPage();
        EXPECT_EQ(VisibleIds(screen), c.visible) << c.edition;
        std::vector<int32_t> info;
        for (LauncherButton* b : screen.GroupButtons(LauncherScreen::kInfoGroup)) info.push_back(b->Id());
        EXPECT_EQ(info, c.info) << c.edition;
        const auto labels = screen.MainPageLabels();
        ASSERT_FALSE(labels.empty());
        // The first label belongs to the Install or Play spot: the word changes with the
        // installation, its right and bottom edges do not.
        EXPECT_EQ(labels[0].text, c.installed ? "Play" : "Install");
        EXPECT_EQ(labels[0].right, 187);
        EXPECT_EQ(labels[0].bottom, 237);
    }
}

TEST_F(LauncherTest, PlayTwiceOpensAndClosesItsGroup) {
    auto started = Start("USEnglish", true, 2);
    LauncherApp* app = started.app.get();
    LauncherScreen& screen = *started.screen;
    // The first command opens the group, holds its button down and shows the two ways to play, 150
    // and 151; the second undoes all of it. The panel picture goes to 0 while Play is open and to
    // 3 once nothing is, and both commands make a click.
    screen.LauncherCommand(102);
    EXPECT_TRUE(screen.IsGroupOpen());
    EXPECT_EQ(screen.OpenGroup(), LauncherScreen::kPlayGroup);
    EXPECT_TRUE(screen.Find(102)->heldActive);
    EXPECT_TRUE(screen.Find(150)->visible);
    EXPECT_TRUE(screen.Find(151)->visible);
    EXPECT_EQ(app->panelPicture, 0);
    screen.LauncherCommand(102);
    EXPECT_FALSE(screen.IsGroupOpen());
    EXPECT_FALSE(screen.Find(102)->heldActive);
    EXPECT_FALSE(screen.Find(150)->visible);
    EXPECT_EQ(app->panelPicture, 3);
    EXPECT_EQ(host.clicks, 2);
}

TEST_F(LauncherTest, DemosWhilePlayIsOpenClosesPlayFirst) {
    auto started = Start("USEnglish", true, 1);
    LauncherApp* app = started.app.get();
    LauncherScreen& screen = *started.screen;
    screen.LauncherCommand(102);
    // A single group is open at a time. The second command has to release Play's button and hide
    // its entries before it shows the demos, and the panel ends on picture 2, not on the 3 of a
    // closed group.
    screen.LauncherCommand(103);
    EXPECT_TRUE(screen.IsGroupOpen());
    EXPECT_EQ(screen.OpenGroup(), LauncherScreen::kDemosGroup);
    EXPECT_FALSE(screen.Find(102)->heldActive);
    EXPECT_FALSE(screen.Find(150)->visible);
    EXPECT_TRUE(screen.Find(103)->heldActive);
    EXPECT_TRUE(screen.Find(600)->visible);
    EXPECT_EQ(app->panelPicture, 2);
}

TEST_F(LauncherTest, HoverFocusesInsideTheCircleOnly) {
    auto started = Start("USEnglish", true, 2);
    LauncherApp* app = started.app.get();
    LauncherScreen& screen = *started.screen;
    // Exit at (405, 411), 54 x 54, circle (26, 25) radius 23.
    screen.MouseMove(405 + 26, 411 + 25);
    EXPECT_EQ(screen.Focus(), 110);
    // The point is inside the 54 x 54 rectangle but 25 and 24 pixels from the circle's centre,
    // about 35 away against a radius of 23. Focus then falls back to the main window.
    screen.MouseMove(405 + 1, 411 + 1);  // the corner, outside the circle
    EXPECT_EQ(screen.Focus(), LauncherScreen::kMainWindow);
    screen.MouseMove(5, 5);
    EXPECT_EQ(screen.Focus(), LauncherScreen::kMainWindow);
    // Plain buttons take the focus anywhere in their rectangle.
    screen.LauncherCommand(102);
    // Button 150 becomes a target once its group is open, hence the command before this move.
    screen.MouseMove(296, 72);
    EXPECT_EQ(screen.Focus(), 150);
    app->hoverTracking = false;
    screen.MouseMove(405 + 26, 411 + 25);
    // The pointer is over the middle of Exit, but with tracking off the earlier focus stays.
    EXPECT_EQ(screen.Focus(), 150);
}

TEST_F(LauncherTest, CommandsStartTheirPrograms) {
    SetRegistry("German", true);
    std::filesystem::create_directories(dir / "Disc" / "Setup" / "German");
    auto app = MakeApp();
    app->edition = 2;
    app->ReadLanguageAndSku();
    LauncherScreen screen(*app);
    screen.BuildFirstPage();
    using Call = platform::RecordingSpawner::Call;
    const std::string disc = (dir / "Disc").string();
    const std::string game = (dir / "Game").string();
    struct Case {
        int32_t id;
        Call call;
        int quit;
    };
    // A call's first field is true for a document or web address to be opened and false for a
    // program to be run. German picks the setup folder, the Readme and the help page, and edition
    // 2 is passed to setup as its argument. Only the two Play entries close the launcher, with
    // code 0; after the others it stays open.
    const Case cases[] = {
        {101, {false, "_s327", {"2"}, disc + "/Setup/German"}, -1},
        {301, {true, disc + "/Readme/Liesmich.txt", {}, ""}, -1},
        {302, {true, disc + "/Support/SKU2/German/ulukhelp.html", {}, ""}, -1},
        {107, {true, "https://tova.example.org/", {}, ""}, -1},
        {401, {false, "IsUn0407", {"-f\"" + game + "/Uninst.isu\""}, game}, -1},
        {150, {false, "tova", {}, game}, 0},
        {151, {false, "tova", {"-r1024x768"}, game}, 0},
    };
    for (const Case& c : cases) {
        spawner.calls.clear();
        // The host keeps its last quit code, so without this reset a row after Play would still
        // read 0.
        host.quit = -1;
        screen.LauncherCommand(c.id);
        ASSERT_EQ(spawner.calls.size(), 1u) << c.id;
        EXPECT_EQ(spawner.calls[0], c.call) << c.id;
        EXPECT_EQ(host.quit, c.quit) << c.id;
    }
    spawner.calls.clear();
    screen.LauncherCommand(110);
    EXPECT_EQ(host.quit, 0);
    EXPECT_TRUE(spawner.calls.empty());
}

TEST_F(LauncherTest, SetupFoldersAndReadmesByLanguage) {
    struct Case {
        int32_t id;
        const char* folder;
        const char* readme;
    };
    const Case cases[] = {{500, "English", "readme.txt"},        {501, "French", "Lisezmoi.txt"},
                          {502, "German", "Liesmich.txt"},      {503, "Swedish", "Läsmig.TXT"},
                          {504, "Dutch", "Leesmij.txt"},        {505, "Portuguese", "Leia-me.txt"},
                          {506, "Spanish", "Leeme.txt"},        {508, "Polish", "ReadmeP.txt"},
                          {509, "Chinese(Taiwan)", "readmeTC.txt"}, {510, "Chinese(PRC)", "readmeSC.txt"},
                          {511, "Thai", "readmeTh.txt"},        {512, "Italian", "Leggimi.txt"},
                          {517, "Japanese", "readmeJ.txt"},     {518, "Korean", "readmeKo.txt"}};
    const std::string disc = (dir / "Disc").string();
    // The edition text and number are set apart: the star brings up the language page, and the 9
    // is what setup gets as its argument. Korean, 518, has no button on the star's page, yet its
    // command works, since LauncherCommand goes by the id.
    for (const Case& c : cases) {
        auto app = MakeApp();
        app->editionText = "*";
        app->edition = 9;
        LauncherScreen screen(*app);
        screen.BuildFirstPage();
        screen.LauncherCommand(c.id);
        // The language has to be chosen first, because the setup folder and the Readme name follow
        // from it. What that choice recorded is cleared so that exactly two calls remain.
        spawner.calls.clear();
        screen.LauncherCommand(101);
        screen.LauncherCommand(301);
        ASSERT_EQ(spawner.calls.size(), 2u);
        EXPECT_EQ(spawner.calls[0].workingFolder, disc + "/Setup/" + c.folder) << c.id;
        EXPECT_EQ(spawner.calls[0].arguments, std::vector<std::string>{"9"});
        EXPECT_EQ(spawner.calls[1].program, disc + "/Readme/" + c.readme) << c.id;
    }
}

TEST_F(LauncherTest, HelpFoldersByEdition) {
    struct Case {
        int32_t edition;
        const char* language;
        const char* path;  // empty: nothing opens
    };
    // Edition 1 opens ulhelp.html, editions 2 and 3 ulukhelp.html. A language with no help folder
    // of its own in that edition, such as German in 1 or Polish in 2, falls back to the page
    // directly under the edition's folder. Edition 4 has no help page, so its command starts
    // nothing.
    const Case cases[] = {{1, "USEnglish", "Support/SKU1/USEnglish/ulhelp.html"},
                          {1, "Spanish", "Support/SKU1/Spanish/ulhelp.html"},
                          {1, "German", "Support/SKU1/ulhelp.html"},
                          {3, "Portuguese", "Support/SKU3/Portuguese/ulukhelp.html"},
                          {2, "Polish", "Support/SKU2/ulukhelp.html"},
                          {4, "USEnglish", ""}};
    const std::string disc = (dir / "Disc").string();
    for (const Case& c : cases) {
        SetRegistry(c.language, true);
        auto app = MakeApp();
        app->edition = c.edition;
        app->ReadLanguageAndSku();
        LauncherScreen screen(*app);
        screen.BuildFirstPage();
        spawner.calls.clear();
        screen.LauncherCommand(302);
        if (std::string(c.path).empty()) {
            EXPECT_TRUE(spawner.calls.empty());
            continue;
        }
        ASSERT_EQ(spawner.calls.size(), 1u);
        EXPECT_EQ(spawner.calls[0].program, disc + "/" + c.path);
    }
}

TEST_F(LauncherTest, FailedStartsShowTheirMessages) {
    auto started = Start("USEnglish", true, 1);
    LauncherScreen& screen = *started.screen;
    const std::string demos = (dir / "Disc" / "Demos").string();
    const std::string readme = (dir / "Disc" / "Readme" / "readme.txt").string();
    const std::string help = (dir / "Disc" / "Support" / "SKU1" / "USEnglish" / "ulhelp.html").string();
    struct Case {
        int32_t id;
        int32_t outcome;
        std::pair<std::string, std::string> message;
    };
    // The same outcome reads differently by command. For documents 301 and 302, outcome 2 says the
    // file is missing, while 5 and 31 both say that no program could open it. For web button 107,
    // 31 says there is no browser and 2 that it would not run. For demo 600, 2 names the folder,
    // 31 the file type and 5 the browser. The folder Demos is named because this test puts no demo
    // file in it.
    const Case cases[] = {
        {600, 2, {"Can't run demo", "Sorry.  The demo " + demos + " can't be found on this CD."}},
        {600, 31, {"Can't run demo", "Sorry.  Can't run the demo because you don't have a association for .html files"}},
        {600, 5, {"Can't run demo", "I'm afraid Autoplay was unable to run an internet browser."}},
        {107, 31, {"Can't find browser", "I'm afraid Autoplay cannot find an internet browser on your system."}},
        {107, 2, {"Can't run browser", "I'm afraid Autoplay was unable to run an internet browser."}},
        {601, 31, {"Can't find browser", "I'm afraid Autoplay cannot find an internet browser on your system."}},
        {301, 2, {"Can't open document", "Sorry.  " + readme + " can't be found on this CD."}},
        {301, 31, {"Can't open document", "Sorry.  No program on this computer could open " + readme}},
        {302, 5, {"Can't open document", "Sorry.  No program on this computer could open " + help}},
        {302, 2, {"Can't open document", "Sorry.  " + help + " can't be found on this CD."}},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        // The app uses the fixture's own spawner, so an outcome set after the app was made still
        // decides the next start.
        spawner.outcome = c.outcome;
        screen.LauncherCommand(c.id);
        ASSERT_EQ(host.messages.size(), 1u) << c.id << " " << c.outcome;
        EXPECT_EQ(host.messages[0], c.message) << c.id << " " << c.outcome;
    }
    host.messages.clear();
    // A start that succeeds has to stay silent for the same four commands.
    spawner.outcome = platform::kSpawnStarted;
    screen.LauncherCommand(600);
    screen.LauncherCommand(107);
    screen.LauncherCommand(301);
    screen.LauncherCommand(302);
    EXPECT_TRUE(host.messages.empty());
}

// With no document opener on the PATH, the Readme still answers the click.
TEST_F(LauncherTest, ReadmeWithoutAnOpenerSaysSo) {
    SetRegistry("USEnglish", true);
    const std::filesystem::path readme = dir / "Disc" / "Readme" / "readme.txt";
    // The Readme really exists here, so the message has to come from the lack of an opener and not
    // from a missing file.
    std::filesystem::create_directories(readme.parent_path());
    std::ofstream(readme) << "read me\n";
    std::filesystem::create_directories(dir / "emptybin");
    const char* oldPath = std::getenv("PATH");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    const std::string saved = oldPath ? oldPath : "";
    setenv("PATH", (dir / "emptybin").c_str(), 1);
    // The real spawner, not the recording one, because the search for an opener along PATH is what
    // is being tried.
    platform::SystemSpawner system;
    LauncherApp app(dir / "Disc", registry, system, host, strings);
    app.edition = 1;
    app.ReadLanguageAndSku();
    LauncherScreen screen(app);
    screen.BuildFirstPage();
    screen.LauncherCommand(301);
    // PATH belongs to the whole process, so it is put back before the checks: a failing ASSERT
    // returns at once and would leave later tests with the empty folder.
    setenv("PATH", saved.c_str(), 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].first, "Can't open document");
    EXPECT_EQ(host.messages[0].second, "Sorry.  No program on this computer could open " + readme.string());
}

TEST(LauncherMessages, OnlyTheOnePlaceholderIsFilled) {
    EXPECT_EQ(FormatMessage("a %s b", "X"), "a X b");
    // Just the first %s is filled, and other percent signs stay plain text, so a caption never
    // works as a full printf format. Results are cut at 512 characters.
    EXPECT_EQ(FormatMessage("a %s b %s %d", "X"), "a X b %s %d");
    EXPECT_EQ(FormatMessage("no place", "X"), "no place");
    EXPECT_EQ(FormatMessage("%s", std::string(2000, 'y')).size(), 512u);
}

TEST_F(LauncherTest, RefreshFollowsTheInstallation) {
    auto started = Start("USEnglish", true, 2);
    LauncherScreen& screen = *started.screen;
    EXPECT_TRUE(screen.Find(102)->visible);
    EXPECT_FALSE(screen.Find(101)->visible);
    EXPECT_TRUE(screen.Find(302)->enabled);
    // The registry still names the folder; the missing program alone makes Refresh swap Play for
    // Install and disable the help button. The screen is not built again.
    std::filesystem::remove(dir / "Game" / "tova");
    screen.Refresh();
    EXPECT_FALSE(screen.Find(102)->visible);
    EXPECT_TRUE(screen.Find(101)->visible);
    EXPECT_FALSE(screen.Find(302)->enabled);
}

TEST_F(LauncherTest, DemoFilesOnTheDiscEnableTheDemosButton) {
    // The demo is put on the disc before the screen is built. One file is enough to enable 103,
    // while 104 stays disabled.
    std::filesystem::create_directories(dir / "Disc" / "Demos");
    std::ofstream(dir / "Disc" / "Demos" / "tova_demo.html") << "x";
    auto started = Start("USEnglish", true, 1);
    LauncherScreen& screen = *started.screen;
    EXPECT_EQ(screen.DemoCount(), 1);
    EXPECT_TRUE(screen.Find(103)->enabled);
    EXPECT_FALSE(screen.Find(104)->enabled);
}

// Every language the launcher ships says why a document did not open, naming
// the file once.
TEST(LauncherMessages, EveryLanguageHasTheDocumentTexts) {
    LauncherStrings shipped;
    std::string error;
    ASSERT_TRUE(shipped.Load(std::filesystem::path(TOVA_SOURCE_DIR) / "content/Disc/launcher-res/strings.txt", error))
        << error;
    // The bases that LanguageBaseOfName can return, apart from 0; there is no 9000. Offset 26 is
    // the message title, 27 says the file is missing and 32 that no program could open it.
    for (int32_t base : {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 10000, 11000, 12000, 13000, 14000, 15000}) {
        EXPECT_FALSE(shipped.Get(base + 26).empty()) << base;
        for (int32_t offset : {27, 32}) {
            const std::string text = shipped.Get(base + offset);
            const size_t at = text.find("%s");
            EXPECT_NE(at, std::string::npos) << base + offset;
            // FormatMessage fills the first placeholder only, so a second %s would reach the
            // player as it stands.
            EXPECT_EQ(text.find("%s", at + 1), std::string::npos) << base + offset;
        }
    }
}
