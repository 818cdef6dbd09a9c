// The people panel's parts and their places.
#include "windows/cWinPeople.h"

#include <algorithm>
#include <cmath>

#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "ui/GZMessageTypes.h"
#include "windows/PeopleResources.h"
#include "windows/WinGridLayout.h"
#include "windows/cWinDescriptionPopup.h"
#include "windows/cWinEditBio.h"
#include "windows/cWinMotive.h"
#include "windows/cWinPieMenuWindow.h"
#include "windows/cWinPersonality.h"
#include "windows/cWinRelationship.h"
#include "windows/cWinSubpanelHouse.h"
#include "windows/cWinSubpanelJob.h"
#include "windows/cWinSubpanelReportCard.h"
#include "windows/iPeoplePanelHost.h"


namespace windows {

namespace {

// The relationship tab's page arrows (back, then forward).
constexpr int32_t kPeoplePageArrowId = 104;

// Places one tab button: the tab it opens, its picture number and its top left corner in the
// panel. The value in tab is also the slot in mTabButtons, so it must stay within 1 to 5; slot 0
// stays null.
struct PeopleTabEntry {
    int32_t tab, image, x, y;
};
// In the order of their tooltips in set 134.
constexpr PeopleTabEntry kPeopleTabs[5] = {
    {cWinPeople::kTabMotives, 4500, 202, 81},      {cWinPeople::kTabRelationships, 4504, 269, 54},
    {cWinPeople::kTabJob, 4503, 269, 85},          {cWinPeople::kTabHouse, 4502, 269, 116},
    {cWinPeople::kTabPersonality, 4501, 236, 85},
};

// The values go unchanged to the constructor of a cWinMotive, in this order.
struct PeopleMotiveEntry {
    int32_t motive;
    uint32_t guid1, guid2;
    int32_t frame1, frame2;
};
// Row order matters in three ways: it is the order in which the bars are handed the text position
// in BuildMotives, the order in which the grid places them, and the index in mMotives.
// BuildMotives also singles out row 5 by its number, so moving motive 14 means changing that test
// too.
constexpr PeopleMotiveEntry kPeopleMotives[8] = {
    {7, 0xB94755DF, 0xFF9F18E0, 0, 2}, {5, 0x82E04C5B, 0xBF137195, 0, 0}, {6, 0xD97681DB, 0x7CB11019, 0, 0},
    {15, 0x5CDC712F, 0x481A74EC, 0, 0}, {8, 0x85E00942, 0x85E02A40, 0, 0}, {14, 0, 0, 0, 0},
    {9, 0x84E0774C, 0, 0, 0},          {13, 0x7F907075, 0xBC3BA088, 0, 0},
};

// The rectangle is measured from the point (193, 50) of the panel, which BuildToolTipZones adds;
// text is an index into set 154.
struct PeopleZoneEntry {
    cRZRect rect;
    int32_t text;
};
// The first zone, for instance, ends up at 301, 120 to 360, 143 in the panel. The last two zones
// share entry 16.
constexpr PeopleZoneEntry kPeopleZones[5] = {
    {{108, 70, 167, 93}, 13}, {{108, 6, 167, 30}, 14}, {{108, 38, 167, 61}, 15},
    {{12, 4, 38, 29}, 16},    {{12, 72, 38, 96}, 16},
};

// The personality traits' words in the person's data, in meter order:
// neat, outgoing, active, playful, nice.
constexpr int32_t kPeopleTraits[5] = {7, 6, 3, 5, 2};

// A plain window that only carries a tooltip.
class PeopleToolTipZone : public cGZWin {
public:
    // Reports success without painting, so the panel's picture below stays visible.
    bool Draw(bool) override { return true; }
};

// Captions of the panel's text buttons stand on its dark background.
void LightenPeopleCaptions(cGZWin* window) {
    const uint32_t colours[1] = {window->MakeColor(240, 240, 216)};
    // Walks the whole tree below the window, because captioned buttons also sit inside the tab
    // panels. Only windows that exist at the time of the call are reached, and the hover popup is
    // not among them, as it hangs under another parent.
    for (cGZWin* child : window->GetChildren()) {
        // A button with a picture strip keeps its colours.
        if (auto* button = dynamic_cast<cGZWinBtn*>(child); button != nullptr && button->GetImageStrip() == nullptr)
            button->SetCaptionColours(colours);
        LightenPeopleCaptions(child);
    }
}

}  // namespace

// Builds the parts in a fixed order, since later steps use earlier ones: the grid needs the family
// buttons, the report card needs the job panel, and the caption pass needs the finished tree.
// Font, text loader and popup parent must be set beforehand, because they are read here and handed
// on to the parts.
bool cWinPeople::Init() {
    // A repeated call must not build a second set of children.
    if (TestFlag(kGZWinInitialised)) return cGZWin::Init();
    std::vector<std::string> tabTips, motiveTexts;
    // These two sets are required, and they are read before the base class is initialised, so a
    // failure here leaves no parts behind. The results of the later loads are ignored, so the
    // panel still comes up if those sets are absent.
    if (!LoadTexts(134, tabTips) || !LoadTexts(130, motiveTexts)) return false;
    if (!cGZWin::Init()) return false;
    mpDecoration = LoadPeoplePicture(4911, true);
    BuildPieMenus();
    BuildFamilyButtons();
    BuildTabs(tabTips);
    mpGoodMood = LoadPeoplePicture(4506, true);
    mpBadMood = LoadPeoplePicture(4510, true);
    WinGridLayout grid;
    // Four columns of 45 fill x 9 to 189, and two rows from y 55 end at 145, inside the limit of
    // 150. That makes exactly the eight places of kFamilyButtons.
    grid.startX = 9;
    grid.startY = 55;
    grid.stepX = grid.cellWidth = 45;
    grid.stepY = grid.cellHeight = 45;
    grid.limitRight = 189;
    grid.limitBottom = 150;
    grid.Arrange(reinterpret_cast<cGZWin* const*>(mFamily.data()), kFamilyButtons);
    if (!BuildMotives(motiveTexts)) return false;
    mFamilyDefaultText = PeopleTextAt(motiveTexts, 16);
    std::vector<std::string> personalityTexts, zodiacTexts;
    LoadTexts(131, personalityTexts);
    LoadTexts(165, zodiacTexts);
    if (!BuildPersonality(personalityTexts, zodiacTexts)) return false;
    // A wide tab panel is 210 + 224 = 434 pixels, the narrow one 210.
    const int32_t wideWidth = IsWide() ? 210 + kWideExtra : 210;
    mpJob = new cWinSubpanelJob(mState, this);
    mpJob->SetFont(mpFont);
    PlaceTabPanel(mpJob, wideWidth);
    if (!mpJob->Init()) return false;
    mpReportCard = new cWinSubpanelReportCard(mState, this, mpJob);
    mpReportCard->SetFont(mpFont);
    PlaceTabPanel(mpReportCard, wideWidth);
    if (!mpReportCard->Init()) return false;
    std::vector<std::string> scrollTips;
    LoadTexts(154, scrollTips);
    if (!BuildRelationships(scrollTips)) return false;
    mpHouse = new cWinSubpanelHouse(mState, this);
    mpHouse->SetFont(mpFont);
    PlaceTabPanel(mpHouse, wideWidth);
    if (!mpHouse->Init()) return false;
    mZodiacTexts = zodiacTexts;
    // The popup becomes a child of the other window, not of this panel, so Shutdown has to remove
    // it through that parent. Without a parent mpPopup stays null.
    if (mpPopupParent != nullptr) {
        mpPopup = new cWinDescriptionPopup;
        mpPopup->SetFont(mpFont);
        mpPopupParent->AddChild(mpPopup);
        mpPopup->Init();
        mpPopup->Hide();
    }
    mpHighlight = LoadPeoplePicture(4601, true);
    SetTab(kTabMotives);
    mMeters[0] = LoadPeoplePicture(4800, true);
    mMeters[1] = LoadPeoplePicture(4801, true);
    mMeters[2] = LoadPeoplePicture(4802, true);
    BuildToolTipZones();
    SetAlwaysRedraw(true);
    FillFamily();
    // Must come after the last button is built, or that button would keep its default caption
    // colours.
    LightenPeopleCaptions(this);
    return true;
}

// Frees what the panel holds outside its own child windows (pictures, popup, pie menus, person
// strip), then forgets the children before the base class shuts down. Each pointer is cleared, so
// a second call finds nothing to free twice.
bool cWinPeople::Shutdown() {
    for (cGZBuffer** picture : {&mpDecoration, &mpGoodMood, &mpBadMood, &mpHighlight, &mMeters[0], &mMeters[1],
                                &mMeters[2]})
        if (*picture != nullptr) {
            (*picture)->Release();
            *picture = nullptr;
        }
    if (mpPopup != nullptr && mpPopupParent != nullptr) {
        cGZWinMgrW95* mgr = GZWinMgr();
        // The parent may have been destroyed before the panel. When the window manager no longer
        // knows it, the popup pointer is only dropped and the parent is not touched.
        if (mgr == nullptr || mgr->IsWin(mpPopupParent)) mpPopupParent->DeleteChild(mpPopup);
    }
    mpPopup = nullptr;
    mpShown = nullptr;
    for (cWinPieMenuWindow*& pie : mPies) {
        if (pie == nullptr) continue;
        // Detached first, so that the parent keeps no pointer to a destroyed menu.
        if (pie->GetParent() != nullptr) pie->GetParent()->RemoveChild(pie);
        pie->Shutdown();
        cGZWinMgrW95* mgr = GZWinMgr();
        // A menu known to the window manager must be destroyed through it; one that is not is
        // deleted directly. Doing both would free it twice.
        if (mgr != nullptr && mgr->IsWin(pie)) mgr->DestroyWin(pie);
        else delete pie;
        pie = nullptr;
    }
    delete mpPersonStrip;
    mpPersonStrip = nullptr;
    // The child windows are not deleted here; only the pointers go, so getters such as GetJobPanel
    // give null from now on.
    mFamily.fill(nullptr);
    mTabButtons.fill(nullptr);
    mMotives.fill(nullptr);
    mPersonality.fill(nullptr);
    mRelationshipButtons.clear();
    mZones.clear();
    mpMotives = mpPersonality = mpRelationshipsBox = nullptr;
    mpJob = nullptr;
    mpReportCard = nullptr;
    mpHouse = nullptr;
    mpZodiac = mpBack = mpForward = nullptr;
    return cGZWin::Shutdown();
}

void cWinPeople::BuildFamilyButtons() {
    for (int32_t i = 0; i < kFamilyButtons; ++i) {
        auto* button = new cGZWinBtn;
        // Only the size counts here; Init moves the buttons to their places with the grid.
        button->SetArea(0, 0, 45, 45);
        button->SetOwner(this);
        button->SetToolTipDelay(GZGetDefaultToolTipDelay());
        button->mnToggleKind = 0;
        RestThenAsk(*button);
        AddChild(button);
        button->Init();
        button->Show();
        mFamily[static_cast<size_t>(i)] = button;
    }
}

// Tooltips follow the table's order while the buttons are stored by tab number. Row 1, for
// example, takes tip 1 but lands in mTabButtons[5], the relationships tab.
void cWinPeople::BuildTabs(const std::vector<std::string>& tips) {
    for (size_t i = 0; i < 5; ++i) {
        const PeopleTabEntry& t = kPeopleTabs[i];
        auto* button = new cGZWinBtn;
        if (cGZBuffer* strip = LoadPeoplePicture(t.image, true)) {
            button->SetImageStrip(strip, 4, 1);
            // Gives up the reference from loading; the button goes on using the strip, as the size
            // check below shows.
            strip->Release();
        }
        // If the picture is missing, the button still gets a 30 by 30 area and can be clicked.
        const int32_t w = button->GetImageStrip() != nullptr ? button->GetCell().right - button->GetCell().left : 30;
        const int32_t h = button->GetImageStrip() != nullptr ? button->GetCell().bottom - button->GetCell().top : 30;
        button->SetArea(t.x, t.y, t.x + w, t.y + h);
        button->SetOwner(this);
        button->mnToggleKind = 0;
        button->SetToolTipText(cRZString(PeopleTextAt(tips, i).c_str()));
        AddChild(button);
        button->Init();
        button->Show();
        mTabButtons[static_cast<size_t>(t.tab)] = button;
    }
}

// Makes the titled box behind the motives, personality and relationships tabs. The box comes back
// already added to the panel and hidden, so callers only add their contents.
cGZWin* cWinPeople::MakeContainer(int32_t width, const std::string& title) {
    struct PeopleContainer : public cGZWin {
        cWinPeople* panel = nullptr;
        cIGZFont* font = nullptr;
        std::string title;
        bool asian = false;
        bool Draw(bool) override {
            cGZBuffer* buffer = GetDrawBuffer();
            if (buffer == nullptr) return true;
            // The background goes first because the title is drawn over it. The box passes its own
            // area, so the panel paints the part that lies beneath it.
            if (panel != nullptr) panel->DrawBackgroundPart(GetArea());
            if (font != nullptr && !title.empty())
                font->DrawText(*buffer, mBufferArea.left + 5, mBufferArea.top + (asian ? 5 : 0), title.c_str(),
                               static_cast<int32_t>(title.size()), &mBufferArea, -1, -1);
            return true;
        }
    };
    auto* box = new PeopleContainer;
    box->panel = this;
    box->font = mpFont;
    box->title = title;
    box->asian = mState.IsAsianLanguage();
    PlaceTabPanel(box, width);
    box->Init();
    return box;
}

// Tab panels share the left edge 377: a width of 210 ends at 587, which is kWidth, and a width of
// 434 ends at 811. In the Asian-language layout they start at 0 instead of 50 and so reach into
// the top strip, 150 pixels high rather than 100.
void cWinPeople::PlaceTabPanel(cGZWin* panel, int32_t width) {
    const bool asian = mState.IsAsianLanguage();
    const int32_t top = asian ? 0 : 50;
    panel->SetArea(377, top, 377 + width, 150);
    panel->SetOwner(this);
    AddChild(panel);
    panel->Hide();
}

bool cWinPeople::BuildMotives(const std::vector<std::string>& texts) {
    const bool asian = mState.IsAsianLanguage();
    const int32_t language = mState.GetLanguage();
    mpMotives = MakeContainer(210, PeopleTextAt(texts, 17));
    // One text position is handed to the constructors in turn; the loop itself never advances it.
    size_t at = 0;
    for (size_t i = 0; i < 8; ++i) {
        const PeopleMotiveEntry& e = kPeopleMotives[i];
        auto* bar = new cWinMotive(texts, at, e.motive, e.guid1, e.guid2, e.frame1, e.frame2);
        bar->SetHost(&mState);
        bar->SetLanguage(language, asian);
        bar->SetFont(mpFont, false);
        bar->SetOwner(this);
        // This is the row whose two ids are both zero, so it gets a picture number instead, before
        // Init runs.
        if (i == 5) bar->Client().imageId = 3750;
        RestThenAsk(*bar);
        mpMotives->AddChild(bar);
        if (!bar->Init()) return false;
        bar->Show();
        mMotives[i] = bar;
    }
    WinGridLayout grid;
    grid.startX = 0;
    grid.startY = asian ? (language == 19 ? 28 : 40) : 21;
    grid.stepX = grid.cellWidth = mMotives[0]->Width();
    // One less than the height, so neighbouring bars overlap by a pixel row. The first bar's size
    // stands for the other seven, and it is read after the bars' Init.
    grid.stepY = grid.cellHeight = mMotives[0]->Height() - 1;
    grid.limitRight = 200;
    grid.limitBottom = asian ? (language == 19 ? 145 : 155) : 105;
    grid.Arrange(reinterpret_cast<cGZWin* const*>(mMotives.data()), 8);
    return true;
}

// Works in two passes, because the label column must be as wide as the longest label and that is
// known only once the five meters are initialised.
bool cWinPeople::BuildPersonality(const std::vector<std::string>& texts, const std::vector<std::string>& zodiac) {
    mpPersonality = MakeContainer(210, PeopleTextAt(texts, 35));
    size_t at = 0;
    int32_t widest = 0;
    for (size_t i = 0; i < 5; ++i) {
        auto* meter = new cWinPersonality(texts, at, kPeopleTraits[i]);
        meter->SetHost(&mState);
        meter->SetLanguage(mState.GetLanguage());
        meter->SetFont(mpFont, false);
        meter->SetOwner(this);
        RestThenAsk(*meter);
        mpPersonality->AddChild(meter);
        if (!meter->Init()) return false;
        meter->Show();
        widest = std::max(widest, meter->GetLabelRect().right);
        mPersonality[i] = meter;
    }
    const int32_t top = mState.IsAsianLanguage() ? 24 : 16;
    for (size_t i = 0; i < 5; ++i) {
        cWinPersonality* meter = mPersonality[i];
        meter->SetLabelRect({0, 0, widest, meter->Height()});
        // Meters are stacked with a one pixel gap: with a height of 12 and a top of 16 they would
        // start at 16, 29, 42, 55 and 68.
        const int32_t y = top + static_cast<int32_t>(i) * (meter->Height() + 1);
        meter->SetArea(5, y, 5 + meter->Width(), y + meter->Height());
    }
    mpZodiac = new cGZWinBtn;
    mpZodiac->SetFont(mpFont, false);
    mpZodiac->SetOwner(this);
    mpZodiac->SetArea(5, 80, 60, 95);
    mpPersonality->AddChild(mpZodiac);
    mpZodiac->Init();
    mpZodiac->Show();
    (void)zodiac;
    return true;
}

bool cWinPeople::BuildRelationships(const std::vector<std::string>& tips) {
    std::vector<std::string> texts;
    LoadTexts(132, texts);
    mRelationshipTexts = texts;
    mRelationshipTip = PeopleTextAt(texts, 14);
    mpRelationshipsBox = MakeContainer(IsWide() ? 210 + kWideExtra : 210, PeopleTextAt(texts, 15));
    for (int32_t n = 0; n < 2; ++n) {
        auto* button = new cGZWinBtn;
        // The architecture panel and the catalogue have 100 to 102.
        if (cGZBuffer* strip = LoadPeoplePicture(kPeoplePageArrowId + n, true)) {
            button->SetImageStrip(strip, 4, 1);
            strip->Release();
        }
        const int32_t w = button->GetImageStrip() != nullptr ? button->GetCell().right - button->GetCell().left : 12;
        const int32_t h = button->GetImageStrip() != nullptr ? button->GetCell().bottom - button->GetCell().top : 20;
        // The forward arrow keeps 15 pixels from the box's right edge: x 195 in the narrow box,
        // 419 in the wide one.
        const int32_t x = n == 0 ? 2 : mpRelationshipsBox->Width() - 15;
        button->SetArea(x, 25, x + w, 25 + h);
        button->SetOwner(this);
        button->SetToolTipText(cRZString(PeopleTextAt(tips, static_cast<size_t>(n)).c_str()));
        mpRelationshipsBox->AddChild(button);
        button->Init();
        // Unlike the tab and family buttons, the arrows start hidden.
        button->Hide();
        (n == 0 ? mpBack : mpForward) = button;
    }
    return true;
}

void cWinPeople::BuildToolTipZones() {
    std::vector<std::string> texts;
    // Without the texts there are no zones, and Init carries on.
    if (!LoadTexts(154, texts)) return;
    for (const PeopleZoneEntry& z : kPeopleZones) {
        auto* zone = new PeopleToolTipZone;
        zone->SetArea(z.rect.left + 193, z.rect.top + 50, z.rect.right + 193, z.rect.bottom + 50);
        zone->SetToolTipText(cRZString(PeopleTextAt(texts, static_cast<size_t>(z.text)).c_str()));
        AddChild(zone);
        if (!zone->Init()) {
            // A zone that fails is removed and skipped, so mZones can be shorter than the table
            // and its indexes need not match the rows.
            DeleteChild(zone);
            continue;
        }
        zone->Show();
        mZones.push_back(zone);
    }
}

// Uses the button's flash as the timer: it starts when the mouse enters and lasts as long as the
// default tooltip delay, so popups and tooltips wait equally long.
void cWinPeople::RestThenAsk(cGZWinBtn& button) {
    button.mnFlashMask = cGZWinBtn::kFlashOnEnter;
    button.mnFlashDuration = GZGetDefaultToolTipDelay();
}

}  // namespace windows
