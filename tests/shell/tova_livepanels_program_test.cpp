// Live mode's panels in the game show the household's real state: on
// starter lot 5 the motive bars follow the selected person's motives
// through a day, the house tab counts the lot's rooms, and the budget's
// worth row is the funds plus the house's value. Buy mode's sell popup
// names the held object and the money it gives back, and camera mode's
// pictures go into the family's album and stay there once saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/TovaScriptTest.h"

namespace {

class TovaLivePanelsProgram : public tova_test::TovaScriptTest {
protected:
    // The house these were written on: the fixture's lot 5
    // (support/FixtureLots.h).
    void SetUp() override {
        TovaScriptTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(UseFixtureLots({5}));
    }
    std::string Play(const std::string& script, std::vector<std::string> switches = {"-house:5", "-shadows", "off"}) {
        const tova_test::ProgramRun run = PlayScript(script, std::move(switches));
        EXPECT_EQ(run.code, 0) << run.err;
        return WithoutStartupSteps(run.out);
    }

    // The values of every "state NAME ..." line, in order.
    static std::vector<std::string> Values(const std::string& out, const std::string& name) {
        std::vector<std::string> values;
        std::istringstream lines(out);
        std::string line;
        const std::string head = "state " + name + " ";
        while (std::getline(lines, line))
            if (line.rfind(head, 0) == 0) values.push_back(line.substr(head.size()));
        return values;
    }

    static std::vector<int> Numbers(const std::string& text) {
        std::vector<int> numbers;
        std::istringstream in(text);
        for (int n = 0; in >> n;) numbers.push_back(n);
        return numbers;
    }

    // "$26,652" or "-$5" as a number.
    static long long Money(const std::string& text) {
        long long value = 0;
        for (char c : text)
            if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
        return text.find('-') != std::string::npos ? -value : value;
    }
};

TEST_F(TovaLivePanelsProgram, TheMotiveBarsFollowTheSelectedPersonThroughADay) {
    const std::string out = Play("print motives\nticks 20\npress face0\nticks 40\nprint motives\nrun day\nprint motives\n");
    const std::vector<std::string> shown = Values(out, "motives");
    ASSERT_EQ(shown.size(), 3u) << out;
    EXPECT_EQ(shown[0], "none") << "nobody is selected before the face is pressed\n" << out;
    const std::vector<int> start = Numbers(shown[1]), evening = Numbers(shown[2]);
    ASSERT_EQ(start.size(), 8u) << out;
    ASSERT_EQ(evening.size(), 8u) << out;
    for (int v : evening) {
        EXPECT_GE(v, -100) << out;
        EXPECT_LE(v, 100) << out;
    }
    EXPECT_NE(start, evening) << "a day moves the motives\n" << out;
    int distinct = 0;
    for (size_t i = 0; i < evening.size(); ++i)
        distinct += std::count(evening.begin(), evening.end(), evening[i]) == 1 ? 1 : 0;
    EXPECT_GE(distinct, 4) << "the bars differ from each other\n" << out;
}

// Each bar's caption names the motive whose value it shows: the bars of the
// selected person after a day against the same person's motives as the
// residents' line gives them, read in the same frame. The bars take their
// values on the panel's periodic timer, before the frame's step, so a bar
// may trail a motive that is moving (a sleeper's energy) by one sample: its
// caption names the motive nearest its value, and that one lies within a
// sample's move. The panel is read thirty ticks after the day, at normal
// speed, where a sample's move is small.
TEST_F(TovaLivePanelsProgram, EachMotiveBarIsCaptionedWithTheMotiveItShows) {
    const std::string png = (mScratch / "motives.png").string();
    const std::string out = Play("ticks 20\npress face0\nticks 40\nrun day\npress speed1\nticks 30\n"
                                 "print motivecaptions\nprint motives\nprint cheat selected\nprint residents\n",
                                 {"-house:5", "--dump", png});
    const std::vector<std::string> captions = Values(out, "motivecaptions"), bars = Values(out, "motives"),
                                   selected = Values(out, "cheat"), residents = Values(out, "residents");
    ASSERT_EQ(captions.size(), 1u) << out;
    ASSERT_EQ(bars.size(), 1u) << out;
    ASSERT_EQ(selected.size(), 1u) << out;
    ASSERT_EQ(residents.size(), 1u) << out;
    // The residents' fields after ID:DAYS:MOST, by the motive they hold.
    const std::vector<std::string> fields = {"Hunger", "Energy", "Bladder", "Hygiene", "Comfort", "Fun", "Social", "Room"};
    std::vector<int> motives;
    std::istringstream people(residents[0]);
    for (std::string word; people >> word;) {
        std::vector<std::string> parts;
        std::istringstream in(word);
        for (std::string part; std::getline(in, part, ':');) parts.push_back(part);
        ASSERT_EQ(parts.size(), 3 + fields.size()) << word;
        if ("selected " + parts[0] != selected[0]) continue;
        for (size_t n = 0; n < fields.size(); ++n) motives.push_back(std::stoi(parts[3 + n]));
    }
    ASSERT_EQ(motives.size(), fields.size()) << selected[0] << " among " << residents[0];
    std::istringstream names(captions[0]);
    const std::vector<int> shown = Numbers(bars[0]);
    ASSERT_EQ(shown.size(), 8u) << out;
    constexpr int kOneSampleMove = 10;
    std::vector<std::string> seen;
    for (size_t bar = 0; bar < 8; ++bar) {
        std::string caption;
        ASSERT_TRUE(names >> caption) << captions[0];
        const auto field = std::find(fields.begin(), fields.end(), caption);
        ASSERT_NE(field, fields.end()) << "bar " << bar << " is captioned " << caption;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), caption), 0) << caption << " twice: " << captions[0];
        seen.push_back(caption);
        const int captioned = motives[static_cast<size_t>(field - fields.begin())];
        EXPECT_LE(std::abs(shown[bar] - captioned), kOneSampleMove) << "the bar captioned " << caption << "\n" << out;
        for (const int other : motives)
            EXPECT_LE(std::abs(shown[bar] - captioned), std::abs(shown[bar] - other))
                << "the bar captioned " << caption << " is nearer another motive\n" << out;
    }
    // The values differ enough that a caption over another motive's bar shows.
    std::vector<int> sorted = motives;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_GE(std::unique(sorted.begin(), sorted.end()) - sorted.begin(), 6) << residents[0];
    // The motives tab as the player sees it then: each caption over its bar.
    std::optional<platform::Image> frame = platform::ReadPngFile(png);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(tova_test::MatchesGolden(tova_test::CropImage(*frame, 590, 500, 210, 100),
                                         "shell/golden/tova_motives_after_a_day.png"));
}

TEST_F(TovaLivePanelsProgram, TheHouseTabAndTheBudgetReadTheLot) {
    const std::string out = Play("ticks 20\npress face0\nticks 5\nprint housefacts\nprint worth\nprint funds\n");
    const std::vector<std::string> facts = Values(out, "housefacts");
    ASSERT_EQ(facts.size(), 1u) << out;
    const std::vector<int> f = Numbers(facts[0]);
    ASSERT_EQ(f.size(), 4u) << out;
    // Nine square feet a floored indoor tile; the lot has a walled house.
    EXPECT_GT(f[0], 0) << out;
    EXPECT_EQ(f[0] % 9, 0) << out;
    EXPECT_GE(f[1], 1) << out;
    EXPECT_TRUE(f[2] == 1 || f[2] == 2) << out;
    EXPECT_GT(f[3], 0) << "the house and its furniture are worth something\n" << out;
    const std::vector<std::string> worth = Values(out, "worth"), funds = Values(out, "funds");
    ASSERT_EQ(worth.size(), 1u) << out;
    ASSERT_EQ(funds.size(), 1u) << out;
    EXPECT_EQ(Money(worth[0]), Money(funds[0]) + f[3]) << out;
}

// The starter Smiths of lot 1 are worth as much on the family screens' list
// (their funds and their house's value as the starter data keeps it) as the
// budget reads on their lot, and as much again once the lot is saved with
// nothing bought: the house was valued at the game's own prices.
TEST_F(TovaLivePanelsProgram, TheStarterFamilysWorthIsTheSameOnTheListOnTheLotAndAfterASave) {
    const auto listed = [&] {
        const tova_test::ProgramRun run = tova_test::RunProgram("famtool", {"--data", DataRootInUse().string(), "list"});
        EXPECT_EQ(run.code, 0) << run.err;
        const std::string head = "family 2 \"Smith\" lot 1 worth ";
        const size_t at = run.out.find(head);
        return at == std::string::npos ? -1LL : std::stoll(run.out.substr(at + head.size()));
    };
    const long long before = listed();
    ASSERT_GT(before, 0) << "the Smiths live on lot 1";
    const std::string out =
        Play("ticks 20\nprint worth\npress mode3\nticks 3\npress optsave\nticks 20\nprint worth\n",
             {"-house:1", "-shadows", "off"});
    const std::vector<std::string> worth = Values(out, "worth");
    ASSERT_EQ(worth.size(), 2u) << out;
    EXPECT_EQ(Money(worth[0]), before) << "the budget on the lot reads what the list read";
    EXPECT_EQ(Money(worth[1]), before) << "the save changed the worth";
    EXPECT_EQ(listed(), before) << "the list reads another worth after the save";
}

// The budget files each source under its own row: a dining chair bought in
// buy mode under furniture, a day's pay under jobs; the dialog shows them.
TEST_F(TovaLivePanelsProgram, TheBudgetFilesTheChairUnderFurnitureAndThePayUnderJobs) {
    const std::string png = (mScratch / "budget.png").string();
    const std::string out = Play(
        "ticks 20\nkey f2\nticks 3\npress item0\nticks 3\ntilemove 10 10\nticks 2\ntileclick 10 10\nticks 30\n"
        "key esc\nticks 3\nprint budget\nkey f1\nticks 3\nrun day\nprint budget\npress funds\nticks 5\n"
        "print paneldialog\n",
        {"-house:5", "-shadows", "off", "--dump", png});
    const std::vector<std::string> budget = Values(out, "budget");
    ASSERT_EQ(budget.size(), 2u) << out;
    // Jobs, sales, food, bills paid, services, furniture, building, other;
    // then the days before.
    auto columns = [](const std::string& text) {
        std::vector<long long> today, before;
        std::istringstream in(text);
        std::string word;
        bool past = false;
        while (in >> word) {
            if (word == "/") past = true;
            else (past ? before : today).push_back(std::stoll(word));
        }
        return std::pair{today, before};
    };
    const auto [bought, none] = columns(budget[0]);
    ASSERT_EQ(bought.size(), 8u) << budget[0];
    EXPECT_LT(bought[5], 0) << "the chair's price under furniture: " << budget[0];
    for (size_t row : {0u, 1u, 2u, 3u, 4u, 6u, 7u}) EXPECT_EQ(bought[row], 0) << row << ": " << budget[0];
    const auto [today, before] = columns(budget[1]);
    ASSERT_EQ(before.size(), 8u) << budget[1];
    EXPECT_GT(today[0] + before[0], 0) << "the day's pay under jobs: " << budget[1];
    EXPECT_EQ(today[5] + before[5], bought[5]) << "the chair stays under furniture: " << budget[1];
    EXPECT_EQ(today[6] + before[6], 0) << "nothing built: " << budget[1];
    EXPECT_EQ(Values(out, "paneldialog"), std::vector<std::string>{"budget"}) << out;
    std::optional<platform::Image> frame = platform::ReadPngFile(png);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(tova_test::MatchesGolden(*frame, "shell/golden/tova_budget_after_a_day.png"));
}

// The console's interests box shows the selected person's interests as the
// starter neighbourhood gave them: Colin's on lot 5.
TEST_F(TovaLivePanelsProgram, TheInterestsBoxShowsTheSelectedPersonsInterests) {
    const std::string out = Play("ticks 20\npress face0\nticks 3\nconsole interests\n");
    EXPECT_NE(out.find("box \"Politics = 600\nWeather = 300\nSports = 800\nLeisure = 500\nSci-Fi = 200\n"
                       "Travel = 400\nFlower Power = 100\nBabies = 300\nBeauty = 200\nSpooky Stuff = 400\" "
                       "\"Selected Person Interests\""),
              std::string::npos)
        << out;
}

TEST_F(TovaLivePanelsProgram, OnTheNeighbourhoodThereIsNothingToShow) {
    const std::string out = Play("print motives\nprint housefacts\nprint album\n", {});
    EXPECT_EQ(Values(out, "motives"), std::vector<std::string>{"none"}) << out;
    EXPECT_EQ(Values(out, "housefacts"), std::vector<std::string>{"0 0 0 0"}) << out;
    EXPECT_EQ(Values(out, "album"), std::vector<std::string>{"0"}) << out;
}

TEST_F(TovaLivePanelsProgram, TheSellPopupNamesTheHeldChairAndAClickSellsItForThatPrice) {
    // A dining chair bought and placed, then picked up again with the hand.
    const std::string out = Play(
        "print sellpopup\nkey f2\nticks 3\npress item0\nticks 3\ntilemove 10 10\nticks 2\ntileclick 10 10\n"
        "ticks 30\nkey esc\nticks 3\nprint funds\nprint objects\ntilemove 10 10\nticks 2\ntileclick 10 10\n"
        "ticks 40\nprint sellpopup\npress sellpopup\nticks 30\nprint sellpopup\nprint funds\nprint objects\n");
    const std::vector<std::string> popup = Values(out, "sellpopup"), funds = Values(out, "funds"),
                                   objects = Values(out, "objects");
    ASSERT_EQ(popup.size(), 3u) << out;
    ASSERT_EQ(funds.size(), 2u) << out;
    ASSERT_EQ(objects.size(), 2u) << out;
    EXPECT_EQ(popup[0], "none") << out;
    EXPECT_EQ(popup[2], "none") << "the popup goes with the chair\n" << out;
    // "Sell the Dining Chair for $N."
    ASSERT_EQ(popup[1].rfind("Sell the Dining Chair for $", 0), 0u) << out;
    const long long price = Money(popup[1]);
    EXPECT_GT(price, 0) << out;
    EXPECT_EQ(Money(funds[1]), Money(funds[0]) + price) << out;
    EXPECT_EQ(std::stoi(objects[1]), std::stoi(objects[0]) - 1) << out;
}

TEST_F(TovaLivePanelsProgram, TheSellPopupNamesAPartOfALargerObjectByItsCatalogueEntry) {
    // The sofa covers two tiles and the door is a front and a back part:
    // each is sold under the catalogue's entry for the whole object.
    const std::string out = Play("ticks 20\nkey f2\nticks 3\ntilemove 4 6\nticks 2\ntileclick 4 6\nticks 40\n"
                                 "print sellpopup\nkey esc\nticks 3\ntilemove 7 6\nticks 2\ntileclick 7 6\nticks 40\n"
                                 "print sellpopup\n");
    EXPECT_EQ(Values(out, "sellpopup"),
              (std::vector<std::string>{"Sell the Sofa for $500.", "Sell the Plain Door for $200."}))
        << out;
}

TEST_F(TovaLivePanelsProgram, ACameraPictureJoinsTheAlbumAndStaysAfterSaveAndRestart) {
    const std::string first = Play("print album\nkey f4\nticks 3\ntileclick 8 6\nticks 3\nprint album\n"
                                   "key f5\nticks 3\npress optsave\nticks 5\n");
    EXPECT_EQ(Values(first, "album"), (std::vector<std::string>{"0", "1"})) << first;
    // A picture taken after the save goes when the game ends unsaved.
    const std::string unsaved = Play("key f4\nticks 3\ntileclick 5 5\nticks 3\nprint album\n");
    EXPECT_EQ(Values(unsaved, "album"), std::vector<std::string>{"2"}) << unsaved;
    const std::string png = (mScratch / "album.png").string();
    const std::string again =
        Play("print album\nkey f4\nticks 3\npress cam4\nticks 3\nprint paneldialog\n", {"-house:5", "-shadows", "off", "--dump", png});
    EXPECT_EQ(Values(again, "album"), std::vector<std::string>{"1"}) << again;
    EXPECT_EQ(Values(again, "paneldialog"), std::vector<std::string>{"album"}) << again;
    // The album window with the page: the picture on the left page.
    std::optional<platform::Image> frame = platform::ReadPngFile(png);
    ASSERT_TRUE(frame);
    const platform::Image album = tova_test::CropImage(*frame, 140, 100, 520, 400);
    EXPECT_TRUE(tova_test::MatchesGolden(album, "shell/golden/tova_album_camera_page.png"));
}

}  // namespace
