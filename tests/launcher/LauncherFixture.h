// A disc folder, a registry file and a recording host and spawner for the
// launcher's tests.
#pragma once

#include <gtest/gtest.h>

#include <fstream>

#include "launcher/LauncherApp.h"
#include "launcher/LauncherScreen.h"
#include "platform/Registry.h"
#include "platform/Spawner.h"
#include "support/ScratchDir.h"

namespace launcher_test {

// Stands in for the launcher's window and notes what it is asked to do, so tests can check clicks,
// messages and quitting without a display.
struct RecordingHost : LauncherHost {
    void PlayClick() override { ++clicks; }
    void ShowMessage(const std::string& title, const std::string& text) override { messages.push_back({title, text}); }
    void Quit(int code) override { quit = code; }
    // An erasing repaint adds 2 and a plain one 1, so a total of 2 can mean one erasing repaint or
    // two plain ones.
    void Invalidate(bool erase) override { invalidated += erase ? 2 : 1; }
    void ShowAbout() override { ++abouts; }

    int clicks = 0;
    std::vector<std::pair<std::string, std::string>> messages;
    // No quit asked for yet. It cannot start at 0, because 0 is the code Play and Exit quit with.
    int quit = -1;
    int invalidated = 0;
    int abouts = 0;
};

class LauncherTest : public ::testing::Test {
protected:
    LauncherTest() : registry(dir / "registry.txt") {
        std::filesystem::create_directories(dir / "Disc");
        std::string error;
        // English has nearly all the texts; German and French have just the few captions the tests
        // read. An id left out here gives an empty caption.
        strings.Parse(
            "1001\tInstall\n1002\tPlay\n1003\tDemos\n1007\tWeb Site\n1008\tMore Information\n1010\tExit\n"
            "1012\tReadme\n1013\tTechnical Help\n1023\tCan't run demo\n"
            "1024\tSorry.  The demo %s can't be found on this CD.\n"
            "1025\tSorry.  Can't run the demo because you don't have a association for %s files\n"
            "1026\tCan't open document\n1027\tSorry.  %s can't be found on this CD.\n"
            "1032\tSorry.  No program on this computer could open %s\n"
            "1028\tCan't find browser\n1029\tI'm afraid Autoplay cannot find an internet browser on your system.\n"
            "1030\tCan't run browser\n1031\tI'm afraid Autoplay was unable to run an internet browser.\n"
            "1071\tAbout\n1072\tOn the Web\n1073\tEnglish\n3002\tSpielen\n3073\tDeutsch\n2073\tFrançais\n",
            error);
    }

    // Opening the stream empties the file, so a second call replaces the text, and the temporary
    // closes it at the end of the statement, before an app reads it.
    void WriteIni(const std::string& text) { std::ofstream(dir / "Disc" / "ORVEL.INI") << text; }
    // Adds to the registry and never takes away: passing false after an earlier true leaves the
    // folder value and the program file in place. A test that needs the game gone has to remove
    // the program file itself.
    void SetRegistry(const std::string& language, bool installed) {
        platform::RegKey key;
        ASSERT_EQ(registry.CreateKey(platform::RegRoot::kLocalMachine, LauncherApp::kRegistryKey, key), 0);
        key.SetString("TOVA_LANGUAGE", language);
        if (installed) {
            std::filesystem::create_directories(dir / "Game");
            std::ofstream(dir / "Game" / "tova") << "#!/bin/sh\n";
            key.SetString("TOVA_DATA", (dir / "Game").string());
            key.SetDword("Installed", 1);
        }
    }
    std::unique_ptr<LauncherApp> MakeApp() {
        auto app = std::make_unique<LauncherApp>(dir / "Disc", registry, spawner, host, strings);
        // With hover tracking off, MouseMove leaves the focus alone.
        app->hoverTracking = true;
        return app;
    }

    // The app and its first page for a registry language, an installation
    // and an edition.
    struct Started {
        // The screen is built on a reference to the app, so it is declared second and destroyed
        // first. Moving a Started moves the pointers and not the app, which keeps that reference
        // good.
        std::unique_ptr<LauncherApp> app;
        std::unique_ptr<LauncherScreen> screen;
    };
    // The edition is set before the registry is read, which could replace it, but SetRegistry
    // writes no edition value, so the one passed in stays unless the test stored its own.
    Started Start(const std::string& language, bool installed, int32_t edition) {
        SetRegistry(language, installed);
        Started s;
        s.app = MakeApp();
        s.app->edition = edition;
        s.app->ReadLanguageAndSku();
        s.screen = std::make_unique<LauncherScreen>(*s.app);
        s.screen->BuildFirstPage();
        return s;
    }

    // Has to stay the first member: the registry's path is made from it in the constructor, and
    // members are built in the order they are declared.
    tova_test::ScratchDir dir;
    platform::Registry registry;
    platform::RecordingSpawner spawner;
    RecordingHost host;
    LauncherStrings strings;
};

}  // namespace launcher_test
