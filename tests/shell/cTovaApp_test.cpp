/*
 * Tests the parts of cTovaApp that need no running game: the loading music's volume steps, the
 * text that gathers reports of missing assets, the message boxes and the option hooks. Reports
 * build up inside one app object and are compared as a whole text, so their order counts. The box
 * display and the options object are shared beyond a single app, so the tests that touch them put
 * them back at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/cGZFrameWork.h"
#include "shell/cOptionsMgr.h"
#include "shell/cTovaApp.h"

namespace {

TEST(cTovaApp, TheLoadingMusicVolumeTableIsNeverReadPastItsEnd) {
    // Steps outside the table take the nearest end: -3 gives the 0 of step 0, while 11 and 255
    // give the 1024 of step 10.
    const struct {
        int32_t step, volume;
    } cases[] = {{-3, 0}, {0, 0}, {1, 300}, {5, 690}, {10, 1024}, {11, 1024}, {255, 1024}};
    for (const auto& c : cases) EXPECT_EQ(cTovaApp::LoadingMusicVolume(c.step), c.volume) << c.step;
}

TEST(cTovaApp, TheMissingAssetsReportCollectsItsSentencesOnlyWhenAskedFor) {
    cTovaApp app("Tova");
    // Made before reporting is switched on, so it is dropped for good: the final text names a.cmx
    // once, not twice.
    app.ReportUnreadCmx("a.cmx");
    EXPECT_EQ(app.MissingAssetsReport(), "");
    app.SetReportAssets(true);
    app.ReportUnreadCmx("a.cmx");
    app.ReportBlankAnimation("Pat", 8, "misc", 4);
    app.ReportBlankAnimation("Pat", 30, "glob", 5);
    app.ReportBlankPairAnimation("Sofa", "Pat", 3, 2);
    // An empty skill name adds no sentence; "x" is absent from the expected text.
    app.ReportMissingCfp("", "x");
    app.ReportMissingCfp("walk", "walk-cfp");
    EXPECT_EQ(app.MissingAssetsReport(),
              "CMX file \"a.cmx\" could not be read. "
              "Person \"Pat\" is attempting to run the animation with index 4 from the global miscellaneous child "
              "table, and the entry is blank.\n"
              "Person \"Pat\" is attempting to run the animation with index 5 from the legacy global table, and the "
              "entry is blank.\n"
              "Person \"Pat\" is attempting to run the animation with index 2 from the animations of Sofa. The entry "
              "for adult to child is blank.\n"
              "The skill \"walk\" could not be loaded because the CFP file \"walk-cfp.cfp\" is not present.");
}

// Names read from damaged files reach the box as printable text.
TEST(cTovaApp, TheMissingAssetsReportEscapesTheBytesOfDamagedNames) {
    cTovaApp app("Tova");
    app.SetReportAssets(true);
    app.ReportUnreadCmx("a\x01\x90.cmx");
    // The line break inside the name comes out as \x0A, while the breaks the report puts between
    // its sentences stay real ones.
    app.ReportMissingSkill("Pat\n", "a2o-\x7F\x81");
    app.ReportMissingCfp("w\x1B", "w\x8D");
    app.ReportBlankPairAnimation("So\tfa", "P\x02t", 0, 1);
    EXPECT_EQ(app.MissingAssetsReport(),
              "CMX file \"a\\x01\\x90.cmx\" could not be read. "
              "Person \"Pat\\x0A\" is attempting to run the animation named \"a2o-\\x7F\\x81\", and the skill does "
              "not seem to be present in the cmx directories.\n"
              "The skill \"w\\x1B\" could not be loaded because the CFP file \"w\\x8D.cfp\" is not present.\n"
              "Person \"P\\x02t\" is attempting to run the animation with index 1 from the animations of So\\x09fa. The "
              "entry for child to object (or child to child) is blank.\n");
}

TEST(cTovaApp, ACrashedCallbackIsShownOnceAndAnsweredBoxesTakeTheScriptsAnswer) {
    std::vector<std::string> boxes;
    cTovaApp::SetDisplay({.box = [&boxes](const std::string& text, const std::string& caption, int kind) {
        boxes.push_back(caption + ": " + text);
        return kind < 0 ? -1 - kind : 3;
    }});
    cTovaApp app("Tova");
    ClearCallbackCrash();
    // Nothing is recorded yet, so no box appears; of the two calls after the crash only the first
    // shows one, which makes a single box in all.
    app.ReportCrashedCallback();
    ReportCallbackCrash("fader");
    app.ReportCrashedCallback();
    app.ReportCrashedCallback();
    ClearCallbackCrash();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Sound System Error: Crash in fader");
    EXPECT_EQ(app.ShowMessageBox("Save?", "Quit", 3, 0), 3);
    // The set answer serves one box only: the next returns 2, the one after it the display's 3
    // again.
    app.SetNextAnswer(2);
    EXPECT_EQ(app.ShowMessageBox("Save?", "Quit", 3, 0), 2);
    EXPECT_EQ(app.ShowMessageBox("Save?", "Quit", 3, 0), 3);
    // The display's lambda refers to the local boxes, so a box shown after this test would write
    // to a vector that is gone.
    cTovaApp::SetDisplay({});
}

TEST(cTovaApp, AnAppGoneLeavesTheOptionsNoHookIntoIt) {
    tova::cOptionsMgr& options = tova::GetOptions();
    const bool edgeScroll = options.GetEdgeScroll();
    auto app = std::make_unique<cTovaApp>("Tova");
    options.SetHooks(app->OptionHooks());
    app.reset();
    // A second app's first options load runs the hooks before it sets its
    // own; they must not reach the app that is gone.
    options.SetEdgeScroll(!edgeScroll);
    options.SetEdgeScroll(edgeScroll);
    cTovaApp second("Tova");
    EXPECT_EQ(options.GetEdgeScroll(), edgeScroll);
}

}  // namespace
