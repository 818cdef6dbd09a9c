/*
 * Builds three pages on the same made-up family: the people panel, a frame of motive bars and the
 * biography editor. Each Build makes its own SmithsPeople first, because the windows are handed a
 * reference or pointer to it, then adds the windows to the ground and fills mNamed for scripts.
 * After that only the people panel has work per frame: its Step passes on the changes the table
 * has flagged.
 */
#include "PeoplePages.h"

#include "ui/controls/cGZWinBtn.h"
#include "ui/controls/cGZWinTextEdit2.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"
#include "windows/cWinDeltaMeter.h"
#include "windows/cWinEditBio.h"
#include "windows/cWinGame.h"
#include "windows/cWinMotive.h"
#include "windows/cWinPeople.h"

namespace {

// Indexed by the panel's tab number, so the order matters: GetTab returning 3 prints job.
constexpr const char* kPeopleTabNames[6] = {"none", "motives", "personality", "job", "house", "relationships"};

// A history whose trend stays where the page puts it.
class FixedTrend : public windows::iAverageHistory {
public:
    // Ignoring Add and Clear keeps the trend constant, whatever is fed in.
    explicit FixedTrend(int32_t trend) : mnTrend(trend) {}
    void Add(int32_t) override {}
    int32_t GetTrend() const override { return mnTrend; }
    void Clear() override {}

private:
    int32_t mnTrend;
};

}  // namespace

bool PeoplePage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    int32_t tab = windows::cWinPeople::kTabMotives;
    if (!context.tab.empty()) {
        // -1 marks a name not found yet. The search starts at 1, so none is refused like an
        // unknown name, while job gives 3.
        tab = -1;
        for (int32_t t = 1; t <= 5; ++t)
            if (context.tab == kPeopleTabNames[t]) tab = t;
        if (tab < 0) {
            error = "unknown tab '" + context.tab + "' (motives|personality|job|house|relationships)";
            return false;
        }
    }
    mpPeople = std::make_unique<SmithsPeople>(context.width, context.language);
    cGZBuffer* background = nullptr;
    LoadImageByResID(4910, background, 0);
    mpPanel = new windows::cWinPeople(*mpPeople, background);
    if (background != nullptr) background->Release();
    mpPanel->SetFont(context.font);
    mpPanel->SetPopupParent(&ground);
    // The panel is centred across the screen with its bottom on the screen's lower edge; only a
    // width of exactly 1024 gets the wider panel.
    const int32_t width = windows::cWinPeople::kWidth + (context.width == 1024 ? windows::cWinPeople::kWideExtra : 0);
    const int32_t left = (context.width - width) / 2, top = context.height - windows::cWinPeople::kHeight;
    mpPanel->SetArea(left, top, left + width, top + windows::cWinPeople::kHeight);
    if (!ground.AddChild(mpPanel)) {
        error = "the people panel did not start (its texts are in GameData/live.iff)";
        return false;
    }
    mpPanel->Show();
    // Both flags are passed by hand for the first fill; later updates carry just what TakeFlags
    // returns.
    mpPanel->Update(windows::cWinPeople::kFlagFamily | windows::cWinPeople::kFlagPerson);
    mpPanel->SetTab(tab);
    mNamed = {{"people", mpPanel}};
    for (int32_t i = 0; i < windows::cWinPeople::kFamilyButtons; ++i)
        mNamed["face" + std::to_string(i)] = mpPanel->GetFamilyButton(i);
    for (int32_t t = 1; t <= 5; ++t) mNamed[std::string("tab") + kPeopleTabNames[t]] = mpPanel->GetTabButton(t);
    mNamed["pageback"] = mpPanel->GetScrollButton(0);
    mNamed["pageforward"] = mpPanel->GetScrollButton(1);
    return true;
}

cGZWin* PeoplePage::Focus() const { return mpPanel; }

std::string PeoplePage::State(const std::string& name) const {
    if (mpPanel == nullptr) return "";
    if (name == "tab") return kPeopleTabNames[mpPanel->GetTab()];
    if (name == "selected") return std::to_string(mpPeople->GetSelectedPerson());
    if (name == "page") return std::to_string(mpPanel->GetRelationshipPage());
    return "";
}

// TakeFlags clears what it returns, so a change reaches the panel once; a second caller would take
// it away from here.
void PeoplePage::Step() {
    if (mpPanel != nullptr && mpPeople != nullptr) mpPanel->Update(mpPeople->TakeFlags());
}

// Defaulted here because destroying mTrends needs the complete iAverageHistory, which the header
// itself only forward-declares.
DeltaMeterPage::DeltaMeterPage() = default;
DeltaMeterPage::~DeltaMeterPage() = default;

bool DeltaMeterPage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    mpPeople = std::make_unique<SmithsPeople>(context.width, context.language);
    const int32_t w = 160, h = 110;
    const int32_t left = (context.width - w) / 2, top = (context.height - h) / 2;
    auto* frame = new windows::cWinGame();
    frame->SetArea(left, top, left + w, top + h);
    ground.AddChild(frame);
    frame->Init();
    frame->Show();
    mpFrame = frame;
    const std::vector<std::string> texts = {"Hunger", "", "Energy", "", "Fun", ""};
    const int32_t motives[3] = {7, 8, 5};
    const int32_t trends[3] = {3, -2, 5};
    size_t at = 0;
    mNamed = {{"deltameter", frame}};
    for (int32_t i = 0; i < 3; ++i) {
        auto* bar = new windows::cWinMotive(texts, at, motives[i], 0, 0, 0, 0);
        bar->SetHost(mpPeople.get());
        bar->SetFont(context.font, false);
        // Bars are 20 high and 26 apart: tops at 20, 46 and 72, so the last ends at 92 within the
        // frame's 110.
        bar->SetArea(30, 20 + 26 * i, 130, 40 + 26 * i);
        if (!frame->AddChild(bar)) {
            error = "a motive bar did not start";
            return false;
        }
        bar->Show();
        bar->SelectPerson(1);
        mTrends[static_cast<size_t>(i)] = std::make_unique<FixedTrend>(trends[i]);
        // The meter gets a raw pointer; mTrends owns the history and has to keep it while the
        // meter is in use.
        bar->GetDeltaMeter()->SetHistory(mTrends[static_cast<size_t>(i)].get());
        bar->GetDeltaMeter()->Refresh();
        mNamed["bar" + std::to_string(i)] = bar;
    }
    return true;
}

bool EditBioPage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    mpPeople = std::make_unique<SmithsPeople>(context.width, context.language);
    mpEditor = new windows::cWinEditBio(*mpPeople, 1);
    mpEditor->SetFont(context.font);
    // A null edit control counts as a failed start too, since Focus and the name edit rely on it.
    if (!ground.AddChild(mpEditor) || mpEditor->GetEdit() == nullptr) {
        error = "the biography editor did not start (picture 4991)";
        return false;
    }
    mpEditor->CenterInRect(ground.GetArea());
    mpEditor->Show();
    mpEditor->BeginModal();
    mNamed = {{"editbio", mpEditor}, {"ok", mpEditor->GetOkButton()}, {"cancel", mpEditor->GetCancelButton()},
              {"edit", mpEditor->GetEdit()}};
    return true;
}

cGZWin* EditBioPage::Focus() const { return mpEditor != nullptr ? mpEditor->GetEdit() : nullptr; }

std::string EditBioPage::State(const std::string& name) const {
    // Read from the table, not from the edit box, so typed text shows only after it has been
    // stored.
    if (name == "description") return "\"" + mpPeople->GetPersonDescription(1) + "\"";
    if (name == "ended") return mpEditor != nullptr && mpEditor->HasEnded() ? "1" : "0";
    return "";
}
