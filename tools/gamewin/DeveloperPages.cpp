/*
 * Puts three developer windows on show over made-up data, so that what they display depends on
 * counts and constants and not on a running game. Each Build makes its window, adds it to the
 * ground, starts it, gives a reason if that fails, and otherwise shows it and enters it in mNamed.
 * Focus and State read the pointer that Build sets, so State must not be asked before Build has
 * run.
 */
#include "DeveloperPages.h"

#include <cmath>

#include "windows/cWinMemView.h"
#include "windows/cWinSweepMeter.h"
#include "windows/cWinTileInfo.h"
#include "world/cFixedWorld.h"
#include "world/cPoolLayer.h"

// The data figure is a sawtooth: it starts at 40 MB, gains 256 KB a sample and falls back after
// sixty. Sample 59 gives 54.75 MB and sample 60 gives 40 MB again. The code figure stays at 12 MB.
bool CannedMemViewSampler::Sample(uint64_t& data, uint64_t& code) {
    data = (40ull << 20) + static_cast<uint64_t>(mnSamples % 60) * (1ull << 18);
    code = 12ull << 20;
    ++mnSamples;
    return true;
}

bool CannedMemViewSampler::Counters(windows::MemViewCounters& counters) {
    counters = {1234, 70ull << 20, 64ull << 20};
    return true;
}

bool MemViewPage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    mpView = new windows::cWinMemView(mSampler);
    mpView->SetFont(context.font);
    mpView->SetArea(100, 100, 100, 100);
    ground.AddChild(mpView);
    if (!mpView->Init()) {
        error = "the memory view did not start";
        return false;
    }
    // The window is started with an empty area and only now gets its real size, 320 by 240.
    mpView->SetArea(100, 100, 420, 340);
    mpView->OnKeyDown(34, 0);  // all three series (4 -> 5 -> 6 -> 7)
    mpView->OnKeyDown(34, 0);
    mpView->OnKeyDown(34, 0);
    // Fills the graph before the window is first shown: three whole ramps of sixty samples and
    // twenty of a fourth, ending at 44.75 MB.
    for (int32_t i = 0; i < 200; ++i) mpView->TakeSample();
    mpView->OnKeyDown(39, 0);  // a scale at which all three fit
    mpView->OnKeyDown(39, 0);
    mpView->Show();
    mNamed = {{"memview", mpView}};
    return true;
}

cGZWin* MemViewPage::Focus() const { return mpView; }

std::string MemViewPage::State(const std::string& name) const {
    if (name == "scale") return mpView->GetGraph().ScaleText();
    if (name == "selection") return std::to_string(mpView->GetGraph().GetSelection());
    if (name == "size") return std::to_string(mpView->Width()) + " " + std::to_string(mpView->Height());
    return "";
}

bool SweepMeterPage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    mpMeter = new windows::cWinSweepMeter();
    mpMeter->SetFont(context.font);
    mpMeter->SetArea(100, 150, 700, 450);
    ground.AddChild(mpMeter);
    if (!mpMeter->Init()) {
        error = "the sweep meter did not start";
        return false;
    }
    mpMeter->Show();
    mNamed = {{"sweepmeter", mpMeter}};
    return true;
}

cGZWin* SweepMeterPage::Focus() const { return mpMeter; }

void SweepMeterPage::Step() {
    // Three sections whose times swing at different rates, in microseconds.
    const float t = static_cast<float>(mnFrame++);
    // The frame count stands in for time, so a given step always yields the same figures. The
    // first section swings between 12000 and 28000 over about 126 steps, the second between 6000
    // and 18000 over about 57, the third between 7000 and 11000 over about 21.
    mpMeter->SetFrameSamples({{1, 20000.0f + 8000.0f * std::sin(t * 0.05f), "UW::Static"},
                              {2, 12000.0f + 6000.0f * std::sin(t * 0.11f + 1.0f), "UW::RenderPeople"},
                              {3, 9000.0f + 2000.0f * std::sin(t * 0.3f), "Sim::Tick"}});
}

std::string SweepMeterPage::State(const std::string& name) const {
    if (name == "selected") return mpMeter->GetTable().GetSelectedName();
    if (name == "legend") {
        std::string legend = mpMeter->GetTable().Legend();
        // Line breaks become bars so that the whole legend fits on one line of output.
        for (char& c : legend)
            if (c == '\n') c = '|';
        return legend;
    }
    if (name == "scale") return mpMeter->GetTable().ScaleLabel();
    return "";
}

TileInfoPage::TileInfoPage() : mWorld(std::make_unique<cFixedWorld>(16)) {
    for (int32_t y = 4; y < 9; ++y)
        for (int32_t x = 4; x < 9; ++x) mWorld->Floors(1)->At(x, y) = 3;
    mWorld->Flags(1)->At(5, 6) = 0x05;
    mWorld->GetPoolLayer()->AddPoolTile(TileLocation::At(10, 10, 1));
}

// Defined here because the header only declares cFixedWorld, and unique_ptr needs the full type to
// delete it.
TileInfoPage::~TileInfoPage() = default;

bool TileInfoPage::Build(cGZWin& ground, const GameWinContext&, std::string& error) {
    mpInfo = new windows::cWinTileInfo();
    mpInfo->SetWorld(mWorld.get(), nullptr, nullptr);
    mpInfo->SetArea(200, 60, 210, 70);
    ground.AddChild(mpInfo);
    if (!mpInfo->Init()) {
        error = "the tile info did not start";
        return false;
    }
    windows::TileInfoQuery query;
    // The centre of tile (5, 6) at 16 units a tile, which is (88, 104). That tile lies in the
    // floored patch and is the one given flags.
    query.point = {5 * 16 + 8, 6 * 16 + 8};
    query.viewTile = TileLocation::At(5, 6, 1);
    mpInfo->ShowTile(query);
    mpInfo->Show();
    mNamed = {{"tileinfo", mpInfo}};
    return true;
}

cGZWin* TileInfoPage::Focus() const { return mpInfo; }

std::string TileInfoPage::State(const std::string& name) const {
    const std::string& report = mpInfo->GetReport();
    // Only the report's first line; with no line break, find gives npos and substr returns the
    // whole report.
    if (name == "tileinfo") return report.substr(0, report.find('\n'));
    if (name == "roommode") return mpInfo->IsRoomMode() ? "1" : "0";
    if (name == "textsize") return std::to_string(mpInfo->GetTextSize());
    return "";
}
