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

cWinPeople* gPeoplePanel = nullptr;

struct PeopleTabEntry {
    int32_t tab, image, x, y;
};
// In the order of their tooltips in set 134.
constexpr PeopleTabEntry kPeopleTabs[5] = {
    {cWinPeople::kTabMotives, 4500, 202, 81},      {cWinPeople::kTabRelationships, 4504, 269, 54},
    {cWinPeople::kTabJob, 4503, 269, 85},          {cWinPeople::kTabHouse, 4502, 269, 116},
    {cWinPeople::kTabPersonality, 4501, 236, 85},
};

struct PeopleMotiveEntry {
    int32_t motive;
    uint32_t guid1, guid2;
    int32_t frame1, frame2;
};
constexpr PeopleMotiveEntry kPeopleMotives[8] = {
    {7, 0xB94755DF, 0xFF9F18E0, 0, 2}, {5, 0x82E04C5B, 0xBF137195, 0, 0}, {6, 0xD97681DB, 0x7CB11019, 0, 0},
    {15, 0x5CDC712F, 0x481A74EC, 0, 0}, {8, 0x85E00942, 0x85E02A40, 0, 0}, {14, 0, 0, 0, 0},
    {9, 0x84E0774C, 0, 0, 0},          {13, 0x7F907075, 0xBC3BA088, 0, 0},
};

struct PeopleZoneEntry {
    cRZRect rect;
    int32_t text;
};
constexpr PeopleZoneEntry kPeopleZones[5] = {
    {{108, 70, 167, 93}, 13}, {{108, 6, 167, 30}, 14}, {{108, 38, 167, 61}, 15},
    {{12, 4, 38, 29}, 16},    {{12, 72, 38, 96}, 16},
};

// The personality traits' words in the person's data, in meter order:
// neat, outgoing, active, playful, nice.
constexpr int32_t kPeopleTraits[5] = {7, 6, 3, 5, 2};

constexpr int32_t kPeopleMoodMotive = 3;
constexpr uint32_t kPeopleFlagBits[6] = {0, 0x1, 0x10000, 0x20000, 0x40000, 0x8000};

// A plain window that only carries a tooltip.
class PeopleToolTipZone : public cGZWin {
public:
    bool Draw(bool) override { return true; }
};

// Captions of the panel's text buttons stand on its dark background.
void LightenPeopleCaptions(cGZWin* window) {
    const uint32_t colours[1] = {window->MakeColor(240, 240, 216)};
    for (cGZWin* child : window->GetChildren()) {
        if (auto* button = dynamic_cast<cGZWinBtn*>(child); button != nullptr && button->GetImageStrip() == nullptr)
            button->SetCaptionColours(colours);
        LightenPeopleCaptions(child);
    }
}

const std::string& PeopleText(const std::vector<std::string>& texts, size_t n) {
    static const std::string empty;
    return n < texts.size() ? texts[n] : empty;
}

}  // namespace

cWinPeople::cWinPeople(iPeoplePanelHost& state, cGZBuffer* background) : mState(state), mpBackground(background) {
    if (mpBackground != nullptr) mpBackground->AddRef();
    if (gPeoplePanel == nullptr) gPeoplePanel = this;
    mFamilyPerson.fill(-1);
    mFamilyClient.SetTag("family");
    mZodiacClient.SetTag("zodiac");
    mRelationshipClient.SetTag("rel.ship");
}

cWinPeople::~cWinPeople() {
    if (gPeoplePanel == this) gPeoplePanel = nullptr;
    cWinPeople::Shutdown();
    if (mpBackground != nullptr) mpBackground->Release();
}

cWinPeople* cWinPeople::Get() { return gPeoplePanel; }

cWinPieMenuWindow* cWinPeople::GetPieMenu(int32_t n) {
    return gPeoplePanel != nullptr && (n == 0 || n == 1) ? gPeoplePanel->mPies[static_cast<size_t>(n)] : nullptr;
}

PeoplePicture* cWinPeople::GetPersonStrip() { return gPeoplePanel != nullptr ? gPeoplePanel->mpPersonStrip : nullptr; }

void cWinPeople::BuildPieMenus() {
    cGZBuffer* strip = LoadPeoplePicture(kPersonStripImage, true);
    mpPersonStrip = new PeoplePicture(strip);
    if (strip != nullptr) strip->Release();
    for (cWinPieMenuWindow*& pie : mPies) {
        pie = new cWinPieMenuWindow;
        if (cIGZWinCtrlMgr* controls = GetWinCtrlMgr()) pie->cGZPieMenu::SetFont(controls->GetFont(1));
        pie->SetItemColour(MakeColor(0, 40, 140));
        pie->SetHighlightColour(MakeColor(255, 255, 255));
        pie->SetPressedColour(MakeColor(165, 195, 214));
        pie->SetOuterRadius(150);
        pie->SetDeadRadius(35);
        pie->SetOwner(this);
        pie->SetCentreImage(mpPersonStrip);
    }
}

tova::iPieMenuWindow* cWinPeople::GetMenuWindow(int32_t n) {
    return n == 0 || n == 1 ? mPies[static_cast<size_t>(n)] : nullptr;
}

tova::iPicture* cWinPeople::GetCentreImage() { return mpPersonStrip; }

void cWinPeople::OnSelectedPersonChanged(tova::cXObject*) { Update(kFlagPerson); }

void cWinPeople::AddToRoot(tova::iPieMenuWindow& window) {
    auto* pie = dynamic_cast<cWinPieMenuWindow*>(&window);
    cGZWinMgrW95* mgr = GZWinMgr();
    cGZWin* root = mgr != nullptr ? mgr->GetRootWin() : nullptr;
    if (pie == nullptr || root == nullptr || pie->GetParent() == root) return;
    root->AddChild(pie);
    pie->Show();
}

void cWinPeople::RemoveFromRoot(tova::iPieMenuWindow& window) {
    auto* pie = dynamic_cast<cWinPieMenuWindow*>(&window);
    if (pie == nullptr || pie->GetParent() == nullptr) return;
    pie->Hide();
    pie->GetParent()->RemoveChild(pie);
}

bool cWinPeople::OnPieCommand(intptr_t code, intptr_t b) {
    if (mPies[0] == nullptr || mPies[1] == nullptr) return false;
    if (code == cGZPieMenu::kCodeHighlight || code == cGZPieMenu::kCodeChosen) {
        for (cWinPieMenuWindow* pie : mPies)
            if (reinterpret_cast<intptr_t>(pie) == b) {
                if (mPieListener) mPieListener(code, *pie);
                return true;
            }
        return false;
    }
    // Keys end the open menu: the second when it is open, else the first.
    cWinPieMenuWindow* open = mPies[1]->IsOpen() ? mPies[1] : (mPies[0]->IsOpen() ? mPies[0] : nullptr);
    if (open == nullptr) return false;
    constexpr intptr_t kPieTab = 9, kPieEscape = 27, kPieSpace = 32;
    if (code == cGZPieMenu::kCodeCancelled) {
        open->End(-1);
        return true;
    }
    if (code == cGZPieMenu::kCodeKey || code == cGZPieMenu::kCodeChar) {
        if (code == cGZPieMenu::kCodeKey && b == kPieTab) {
            open->End(-3);
        } else if (code == cGZPieMenu::kCodeKey && b == kPieEscape) {
            open->End(-1);
        } else if (code == cGZPieMenu::kCodeKey && b == kPieSpace) {
            if (mSelectNextPerson) mSelectNextPerson();
            open->End(-2);
        } else if (b == 'z' || b == 'Z') {
            if (mBroadcast) mBroadcast(kCommandZ, 0);
        }
        return true;
    }
    return false;
}

bool cWinPeople::LoadTexts(int32_t set, std::vector<std::string>& out) const {
    return mTextLoader ? mTextLoader(set, out) : LoadPeopleTexts(set, out);
}

bool cWinPeople::IsWide() const { return mState.GetScreenWidth() == 1024; }

int32_t cWinPeople::RelationshipsPerPage() const { return IsWide() ? 8 : 4; }

int32_t cWinPeople::MoodLevel(int32_t mood) {
    const double m = (mood + 100) * 11.0 / 201.0 - 5.0;
    return std::clamp(static_cast<int32_t>(std::lround(m)), -5, 5);
}

int32_t cWinPeople::BarFill(float value, int32_t bitmapWidth, bool personBar) {
    const int32_t usable = personBar ? bitmapWidth - 3 : bitmapWidth;
    int32_t w = static_cast<int32_t>(std::lround(static_cast<double>(value) * usable));
    w = w < 5 ? 0 : w / 5 * 5;
    return std::clamp(w, 0, std::max(bitmapWidth, 0));
}

bool cWinPeople::Init() {
    if (TestFlag(kGZWinInitialised)) return cGZWin::Init();
    std::vector<std::string> tabTips, motiveTexts;
    if (!LoadTexts(134, tabTips) || !LoadTexts(130, motiveTexts)) return false;
    if (!cGZWin::Init()) return false;
    mpDecoration = LoadPeoplePicture(4911, true);
    BuildPieMenus();
    BuildFamilyButtons();
    BuildTabs(tabTips);
    mpGoodMood = LoadPeoplePicture(4506, true);
    mpBadMood = LoadPeoplePicture(4510, true);
    WinGridLayout grid;
    grid.startX = 9;
    grid.startY = 55;
    grid.stepX = grid.cellWidth = 45;
    grid.stepY = grid.cellHeight = 45;
    grid.limitRight = 189;
    grid.limitBottom = 150;
    grid.Arrange(reinterpret_cast<cGZWin* const*>(mFamily.data()), kFamilyButtons);
    if (!BuildMotives(motiveTexts)) return false;
    mFamilyDefaultText = PeopleText(motiveTexts, 16);
    std::vector<std::string> personalityTexts, zodiacTexts;
    LoadTexts(131, personalityTexts);
    LoadTexts(165, zodiacTexts);
    if (!BuildPersonality(personalityTexts, zodiacTexts)) return false;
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
    LightenPeopleCaptions(this);
    return true;
}

bool cWinPeople::Shutdown() {
    for (cGZBuffer** picture : {&mpDecoration, &mpGoodMood, &mpBadMood, &mpHighlight, &mMeters[0], &mMeters[1],
                                &mMeters[2]})
        if (*picture != nullptr) {
            (*picture)->Release();
            *picture = nullptr;
        }
    if (mpPopup != nullptr && mpPopupParent != nullptr) {
        cGZWinMgrW95* mgr = GZWinMgr();
        if (mgr == nullptr || mgr->IsWin(mpPopupParent)) mpPopupParent->DeleteChild(mpPopup);
    }
    mpPopup = nullptr;
    mpShown = nullptr;
    for (cWinPieMenuWindow*& pie : mPies) {
        if (pie == nullptr) continue;
        if (pie->GetParent() != nullptr) pie->GetParent()->RemoveChild(pie);
        pie->Shutdown();
        cGZWinMgrW95* mgr = GZWinMgr();
        if (mgr != nullptr && mgr->IsWin(pie)) mgr->DestroyWin(pie);
        else delete pie;
        pie = nullptr;
    }
    delete mpPersonStrip;
    mpPersonStrip = nullptr;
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

void cWinPeople::BuildTabs(const std::vector<std::string>& tips) {
    for (size_t i = 0; i < 5; ++i) {
        const PeopleTabEntry& t = kPeopleTabs[i];
        auto* button = new cGZWinBtn;
        if (cGZBuffer* strip = LoadPeoplePicture(t.image, true)) {
            button->SetImageStrip(strip, 4, 1);
            strip->Release();
        }
        const int32_t w = button->GetImageStrip() != nullptr ? button->GetCell().right - button->GetCell().left : 30;
        const int32_t h = button->GetImageStrip() != nullptr ? button->GetCell().bottom - button->GetCell().top : 30;
        button->SetArea(t.x, t.y, t.x + w, t.y + h);
        button->SetOwner(this);
        button->mnToggleKind = 0;
        button->SetToolTipText(cRZString(PeopleText(tips, i).c_str()));
        AddChild(button);
        button->Init();
        button->Show();
        mTabButtons[static_cast<size_t>(t.tab)] = button;
    }
}

cGZWin* cWinPeople::MakeContainer(int32_t width, const std::string& title) {
    struct PeopleContainer : public cGZWin {
        cWinPeople* panel = nullptr;
        cIGZFont* font = nullptr;
        std::string title;
        bool asian = false;
        bool Draw(bool) override {
            cGZBuffer* buffer = GetDrawBuffer();
            if (buffer == nullptr) return true;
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
    mpMotives = MakeContainer(210, PeopleText(texts, 17));
    size_t at = 0;
    for (size_t i = 0; i < 8; ++i) {
        const PeopleMotiveEntry& e = kPeopleMotives[i];
        auto* bar = new cWinMotive(texts, at, e.motive, e.guid1, e.guid2, e.frame1, e.frame2);
        bar->SetHost(&mState);
        bar->SetLanguage(language, asian);
        bar->SetFont(mpFont, false);
        bar->SetOwner(this);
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
    grid.stepY = grid.cellHeight = mMotives[0]->Height() - 1;
    grid.limitRight = 200;
    grid.limitBottom = asian ? (language == 19 ? 145 : 155) : 105;
    grid.Arrange(reinterpret_cast<cGZWin* const*>(mMotives.data()), 8);
    return true;
}

bool cWinPeople::BuildPersonality(const std::vector<std::string>& texts, const std::vector<std::string>& zodiac) {
    mpPersonality = MakeContainer(210, PeopleText(texts, 35));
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
    mRelationshipTip = PeopleText(texts, 14);
    mpRelationshipsBox = MakeContainer(IsWide() ? 210 + kWideExtra : 210, PeopleText(texts, 15));
    for (int32_t n = 0; n < 2; ++n) {
        auto* button = new cGZWinBtn;
        if (cGZBuffer* strip = LoadPeoplePicture(100 + n, true)) {
            button->SetImageStrip(strip, 4, 1);
            strip->Release();
        }
        const int32_t w = button->GetImageStrip() != nullptr ? button->GetCell().right - button->GetCell().left : 12;
        const int32_t h = button->GetImageStrip() != nullptr ? button->GetCell().bottom - button->GetCell().top : 20;
        const int32_t x = n == 0 ? 2 : mpRelationshipsBox->Width() - 15;
        button->SetArea(x, 25, x + w, 25 + h);
        button->SetOwner(this);
        button->SetToolTipText(cRZString(PeopleText(tips, static_cast<size_t>(n)).c_str()));
        mpRelationshipsBox->AddChild(button);
        button->Init();
        button->Hide();
        (n == 0 ? mpBack : mpForward) = button;
    }
    return true;
}

void cWinPeople::BuildToolTipZones() {
    std::vector<std::string> texts;
    if (!LoadTexts(154, texts)) return;
    for (const PeopleZoneEntry& z : kPeopleZones) {
        auto* zone = new PeopleToolTipZone;
        zone->SetArea(z.rect.left + 193, z.rect.top + 50, z.rect.right + 193, z.rect.bottom + 50);
        zone->SetToolTipText(cRZString(PeopleText(texts, static_cast<size_t>(z.text)).c_str()));
        AddChild(zone);
        if (!zone->Init()) {
            DeleteChild(zone);
            continue;
        }
        zone->Show();
        mZones.push_back(zone);
    }
}

cGZWinBtn* cWinPeople::GetFamilyButton(int32_t i) const {
    return i >= 0 && i < kFamilyButtons ? mFamily[static_cast<size_t>(i)] : nullptr;
}

cGZWinBtn* cWinPeople::GetTabButton(int32_t tab) const {
    return tab >= 1 && tab <= 5 ? mTabButtons[static_cast<size_t>(tab)] : nullptr;
}

cGZWin* cWinPeople::GetTabPanel(int32_t tab) const {
    switch (tab) {
        case kTabMotives: return mpMotives;
        case kTabPersonality: return mpPersonality;
        case kTabJob: {
            const int32_t person = mState.GetSelectedPerson();
            const int32_t age = person >= 0 ? mState.GetPersonAge(person) : 0;
            if (age > 0 && age < 18) return mpReportCard;
            return mpJob;
        }
        case kTabHouse: return mpHouse;
        case kTabRelationships: return mpRelationshipsBox;
        default: return nullptr;
    }
}

cWinMotive* cWinPeople::GetMotiveBar(int32_t i) const { return i >= 0 && i < 8 ? mMotives[static_cast<size_t>(i)] : nullptr; }

cWinPersonality* cWinPeople::GetPersonalityMeter(int32_t i) const {
    return i >= 0 && i < 5 ? mPersonality[static_cast<size_t>(i)] : nullptr;
}

cWinRelationship* cWinPeople::GetRelationshipButton(int32_t i) const {
    return i >= 0 && static_cast<size_t>(i) < mRelationshipButtons.size() ? mRelationshipButtons[static_cast<size_t>(i)]
                                                                          : nullptr;
}

int32_t cWinPeople::MemberOfPerson(int32_t person) const {
    if (person < 0) return -1;
    for (int32_t i = 0; i < kFamilyButtons; ++i)
        if (mFamilyPerson[static_cast<size_t>(i)] == person) return i;
    return -1;
}

int32_t cWinPeople::MemberOfButton(intptr_t source) const {
    for (int32_t i = 0; i < kFamilyButtons; ++i)
        if (reinterpret_cast<intptr_t>(mFamily[static_cast<size_t>(i)]) == source) return i;
    return -1;
}

int32_t cWinPeople::PersonMood(int32_t person) const {
    return person >= 0 ? mState.GetPersonMotive(person, kPeopleMoodMotive) : 0;
}

int32_t cWinPeople::GetMoodLevel() const { return MoodLevel(PersonMood(mState.GetSelectedPerson())); }

void cWinPeople::FillFamily() {
    mnHighlightedPerson = -1;
    mFamilyPerson.fill(-1);
    for (cGZWinBtn* button : mFamily)
        if (button != nullptr) button->Hide();
    const int32_t members = std::min(mState.GetFamilyMemberCount(), kFamilyButtons);
    for (int32_t i = 0; i < members; ++i) {
        const int32_t person = mState.GetFamilyMemberIndex(i);
        cGZWinBtn* button = mFamily[static_cast<size_t>(i)];
        if (person < 0 || button == nullptr) continue;
        mFamilyPerson[static_cast<size_t>(i)] = person;
        if (cGZBuffer* face = mState.GetPersonFaceImage(person)) button->SetImageStrip(face, 4, 3);
        button->SetToolTipText(cRZString(mState.GetPersonTableText(person).c_str()));
        button->Show();
    }
    if (mnSelectedButton >= 0 && mFamilyPerson[static_cast<size_t>(mnSelectedButton)] < 0) mnSelectedButton = -1;
}

void cWinPeople::Update(uint32_t flags) {
    if ((flags & kFlagFamily) != 0) FillFamily();
    if ((flags & (kFlagPeriodic | kFlagPerson)) != 0) Invalidate();
    const int32_t selected = mState.GetSelectedPerson();
    if (selected < 0) {
        if (mnTab != kTabNone) SetTab(kTabNone);
    } else if (mnTab == kTabNone) {
        SetTab(kTabMotives);
    }
    if ((flags & (kFlagPeriodic | kFlagPerson)) != 0) {
        const int32_t steps = 1 + std::max(mState.GetExtraPeriods(0), 0);
        for (int32_t s = 0; s < steps; ++s)
            for (cWinMotive* bar : mMotives)
                if (bar != nullptr) bar->Sample();
    }
    if (mnSelectedButton < 0) {
        SelectFamilyButton(selected);
    } else {
        if ((flags & (kFlagPersonality | kFlagPerson)) != 0 && mnTab == kTabPersonality)
            for (cWinPersonality* meter : mPersonality)
                if (meter != nullptr) meter->SetPerson(selected);
        if ((flags & (kFlagRelationships | kFlagPerson)) != 0 && mnTab == kTabRelationships) {
            const int32_t steps = 1 + std::max(mState.GetExtraPeriods(1), 0);
            for (int32_t s = 0; s < steps; ++s) FillRelationshipPage();
        }
        if ((flags & kFlagPerson) != 0) SelectFamilyButton(selected);
    }
    for (int32_t i = 0; i < kFamilyButtons; ++i) {
        const int32_t person = mFamilyPerson[static_cast<size_t>(i)];
        if (person < 0 || mFamily[static_cast<size_t>(i)] == nullptr) continue;
        const int32_t mood = PersonMood(person);
        mFamily[static_cast<size_t>(i)]->SetFrameRow(mood < -25 ? 2 : (mood > 25 ? 1 : 0));
    }
}

void cWinPeople::SelectFamilyButton(int32_t person) {
    const int32_t was = mnSelectedButton;
    if (was >= 0 && mFamily[static_cast<size_t>(was)] != nullptr) mFamily[static_cast<size_t>(was)]->SetState(0);
    mnSelectedButton = -1;
    if (person < 0) {
        if (was >= 0) Invalidate();
        return;
    }
    const int32_t member = MemberOfPerson(person);
    if (member < 0) return;
    mnSelectedButton = member;
    for (cWinMotive* bar : mMotives)
        if (bar != nullptr) bar->SelectPerson(person);
    for (int32_t i = 0; i < kFamilyButtons; ++i)
        if (mFamily[static_cast<size_t>(i)] != nullptr) mFamily[static_cast<size_t>(i)]->SetState(i == member ? 1 : 0);
    if (mnTab == kTabRelationships && mpShown == &mRelationshipClient) {
        FillRelationshipPage();
        if (auto* owner = dynamic_cast<cWinRelationship*>(mRelationshipClient.owner)) owner->FillPopup();
    }
    if (mnTab == kTabJob && mpJob != nullptr && mpReportCard != nullptr) {
        const int32_t age = mState.GetPersonAge(person);
        const bool child = age > 0 && age < 18;
        if (child) {
            mpJob->Hide();
            mpReportCard->Show();
        } else {
            mpReportCard->Hide();
            mpJob->Show();
        }
    }
    if (mpJob != nullptr) mpJob->SetPerson(person);
    if (mpReportCard != nullptr) mpReportCard->SetPerson(person);
    FillZodiac(person);
    Invalidate();
}

void cWinPeople::FillZodiac(int32_t person) {
    if (mpZodiac == nullptr || mpPersonality == nullptr) return;
    const int32_t sign = mState.GetZodiacSign(person);
    const std::string name = sign > 0 ? mState.GetZodiacName(sign) : std::string();
    mpZodiac->SetText(cRZString(name.c_str()));
    mpZodiac->SetCommandValue(sign);
    const int32_t w = mpFont != nullptr ? mpFont->GetTextWidth(name.c_str(), static_cast<int32_t>(name.size())) + 4 : 60;
    const int32_t h = mpFont != nullptr ? mpFont->GetLineHeight() + 2 : 15;
    const int32_t bottom = mpPersonality->Height() - 5;
    mpZodiac->SetArea(5, bottom - h, 5 + w, bottom);
}

void cWinPeople::SetTab(int32_t tab) {
    if (tab < kTabNone || tab > kTabRelationships) return;
    if (tab != mnTab) HidePopup();
    if (cGZWinBtn* old = GetTabButton(mnTab)) old->SetState(0);
    for (cGZWin* panel : {mpMotives, mpPersonality, mpRelationshipsBox})
        if (panel != nullptr) panel->Hide();
    if (mpJob != nullptr) mpJob->Hide();
    if (mpReportCard != nullptr) mpReportCard->Hide();
    if (mpHouse != nullptr) mpHouse->Hide();
    mnTab = tab;
    if (tab == kTabNone) return;
    if (cGZWin* panel = GetTabPanel(tab)) panel->Show();
    if (cGZWinBtn* button = GetTabButton(tab)) button->SetState(1);
    mState.SetChangeFlags(kPeopleFlagBits[tab]);
    Update(kPeopleFlagBits[tab]);
    Invalidate();
}

void cWinPeople::FillRelationshipPage() {
    if (mpRelationshipsBox == nullptr) return;
    const int32_t perPage = RelationshipsPerPage();
    while (static_cast<int32_t>(mRelationshipButtons.size()) < perPage) {
        size_t at = 0;
        auto* button = new cWinRelationship(&mRelationshipClient, mRelationshipTexts, at);
        button->SetHost(&mState);
        button->SetAsian(mState.IsAsianLanguage());
        button->SetFont(mpFont, false);
        const uint32_t colours[1] = {MakeColor(240, 240, 216)};
        button->SetCaptionColours(colours);
        button->SetOwner(this);
        RestThenAsk(*button);
        mpRelationshipsBox->AddChild(button);
        button->Init();
        mRelationshipButtons.push_back(button);
    }
    const int32_t selected = mState.GetSelectedPerson();
    mState.CollectRelationshipIndices(selected, mRelationships);
    if (mnRelationshipPage < 0) mnRelationshipPage = 0;
    const int32_t count = static_cast<int32_t>(mRelationships.size());
    while (mnRelationshipPage > 0 && mnRelationshipPage * perPage >= count) --mnRelationshipPage;
    for (int32_t k = 0; k < perPage; ++k) {
        cWinRelationship* button = mRelationshipButtons[static_cast<size_t>(k)];
        const int32_t entry = mnRelationshipPage * perPage + k;
        if (entry < count) {
            const int32_t other = mRelationships[static_cast<size_t>(entry)];
            button->SetPeople(other, selected);
            button->SetToolTipText(cRZString((mRelationshipTip + mState.GetPersonName(other)).c_str()));
            button->Show();
            if (button->TakePopupChanged() && mpShown == &mRelationshipClient) ShowPopup(&mRelationshipClient);
        } else {
            button->Hide();
        }
    }
    WinGridLayout grid;
    const bool asian = mState.IsAsianLanguage();
    grid.startX = 13;
    grid.startY = asian ? 51 : 24;
    grid.stepX = grid.cellWidth = mRelationshipButtons[0]->Width();
    grid.stepY = grid.cellHeight = mRelationshipButtons[0]->Height();
    grid.limitRight = mpRelationshipsBox->Width() - 15;
    grid.limitBottom = asian ? 150 : 155;
    grid.Arrange(reinterpret_cast<cGZWin* const*>(mRelationshipButtons.data()), perPage);
    if (mpBack != nullptr) {
        if (mnRelationshipPage > 0) mpBack->Show();
        else mpBack->Hide();
    }
    if (mpForward != nullptr) {
        if ((mnRelationshipPage + 1) * perPage < count) mpForward->Show();
        else mpForward->Hide();
    }
}

void cWinPeople::ShowPopup(PeoplePopupClient* client) {
    if (client == nullptr) return;
    mpShown = client;
    if (mpPopup != nullptr) {
        mpPopup->SetTexts(client->title, client->text);
        mpPopup->ShowFor(this);
    }
}

void cWinPeople::HidePopup() {
    mpShown = nullptr;
    mnShownMember = -1;
    if (mpPopup != nullptr) mpPopup->HidePopup();
}

void cWinPeople::ShowFamilyPopup(int32_t member) {
    const int32_t person = member >= 0 ? mFamilyPerson[static_cast<size_t>(member)] : -1;
    if (person < 0) return;
    std::string title = mState.GetPersonName(person);
    const PeopleJob job = mState.GetPersonJob(person);
    if (job.hasJob && !job.title.empty()) title += ", " + job.title;
    const int32_t sign = mState.GetZodiacSign(person);
    if (sign > 0) title += " (" + mState.GetZodiacName(sign) + ")";
    mFamilyClient.title = title;
    const std::string text = mState.GetPersonTableText(person);
    mFamilyClient.text = text.empty() ? mFamilyDefaultText : text;
    mFamilyClient.owner = mFamily[static_cast<size_t>(member)];
    mnShownMember = member;
    ShowPopup(&mFamilyClient);
}

void cWinPeople::HighlightPerson(int32_t person) {
    if (person >= 0 && MemberOfPerson(person) < 0) return;
    mnHighlightedPerson = person;
    Invalidate();
}

void cWinPeople::DeselectPerson() {
    mnHighlightedPerson = -1;
    Invalidate();
}

void cWinPeople::SetQuickTips(bool on) {
    mbQuickTips = on && GZGetDefaultToolTipDelay() != 0;
    const uint32_t mask = kGZWinHasToolTip;
    for (cGZWinBtn* b : mFamily)
        if (b != nullptr) b->SetFlag(mask, mbQuickTips);
    for (cGZWinBtn* b : mTabButtons)
        if (b != nullptr) b->SetFlag(mask, mbQuickTips);
    for (cGZWin* z : mZones) z->SetFlag(mask, mbQuickTips);
    if (mpJob != nullptr) mpJob->SetQuickTips(mbQuickTips);
    if (mpHouse != nullptr) mpHouse->SetQuickTips(mbQuickTips);
    if (mpReportCard != nullptr) mpReportCard->SetQuickTips(mbQuickTips);
}

void cWinPeople::EditBiography(int32_t member) {
    const int32_t person = member >= 0 && member < kFamilyButtons ? mFamilyPerson[static_cast<size_t>(member)] : -1;
    if (person < 0) return;
    cGZWin* root = this;
    while (root->GetParent() != nullptr) root = root->GetParent();
    auto* editor = new cWinEditBio(mState, person);
    editor->SetFont(mpFont);
    root->AddChild(editor);
    if (editor->Init()) {
        editor->CenterInRect(root->GetArea());
        editor->Show();
        if (mModalRunner) mModalRunner(*editor);
    }
    cGZWinMgrW95* mgr = GZWinMgr();
    if (mgr == nullptr || mgr->IsWin(editor)) root->DeleteChild(editor);
    if (mnSelectedButton != member && mFamily[static_cast<size_t>(member)] != nullptr)
        mFamily[static_cast<size_t>(member)]->SetState(0);
}

bool cWinPeople::OnCommand(intptr_t code, intptr_t source) {
    if (code >= cGZPieMenu::kCodeHighlight && code <= cGZPieMenu::kCodeKey && OnPieCommand(code, source)) return true;
    const int32_t member = MemberOfButton(source);
    if (code == cGZWinBtn::kCodeClick && member >= 0) {
        cGZWinMgrW95* mgr = GZWinMgr();
        const bool control = mgr != nullptr && (mgr->GetKeyboard().GetModifiers() & kGZModCtrl) != 0;
        const int32_t person = mFamilyPerson[static_cast<size_t>(member)];
        if (control) {
            EditBiography(member);
        } else if (person >= 0) {
            mState.SelectPerson(person);
            mState.SetChangeFlags(kFlagPerson);
            SelectFamilyButton(person);
        }
        return true;
    }
    if (code == kCodeRested && member >= 0) {
        ShowFamilyPopup(member);
        return true;
    }
    // The mouse rested on a meter or a relationship: its popup shows. Leaving
    // before the rest was long enough asks for nothing.
    if (code == kCodeRested && ShowItemPopup(source, false)) return true;
    if (code == cGZWinBtn::kCodeLeftWhileTiming) return true;
    if (code == kCodeRightClick && member >= 0) {
        HighlightPerson(mFamilyPerson[static_cast<size_t>(member)]);
        return true;
    }
    if (code == kCodeRightClick)
        for (cWinRelationship* button : mRelationshipButtons)
            if (reinterpret_cast<intptr_t>(button) == source) {
                if (mScrollToPerson && button->GetOther() >= 0) mScrollToPerson(button->GetOther());
                return true;
            }
    if (code == cGZWinBtn::kCodeClick) {
        for (int32_t tab = 1; tab <= 5; ++tab)
            if (reinterpret_cast<intptr_t>(mTabButtons[static_cast<size_t>(tab)]) == source) {
                if (mState.GetSelectedPerson() < 0) mTabButtons[static_cast<size_t>(tab)]->SetState(0);
                else SetTab(tab);
                return true;
            }
        if (ShowItemPopup(source, true)) return true;
        if (mpZodiac != nullptr && reinterpret_cast<intptr_t>(mpZodiac) == source) {
            const int32_t sign = static_cast<int32_t>(mpZodiac->GetCommandValue());
            if (sign >= 1 && sign <= 12) {
                mZodiacClient.title = PeopleText(mZodiacTexts, static_cast<size_t>(2 * (sign - 1)));
                mZodiacClient.text = PeopleText(mZodiacTexts, static_cast<size_t>(2 * (sign - 1) + 1));
                mZodiacClient.owner = mpZodiac;
                ShowPopup(&mZodiacClient);
            }
            return true;
        }
        if ((mpBack != nullptr && reinterpret_cast<intptr_t>(mpBack) == source) ||
            (mpForward != nullptr && reinterpret_cast<intptr_t>(mpForward) == source)) {
            HidePopup();
            mnRelationshipPage += reinterpret_cast<intptr_t>(mpBack) == source ? -1 : 1;
            FillRelationshipPage();
            Invalidate();
            return true;
        }
    }
    return cGZWin::OnCommand(code, source);
}

bool cWinPeople::ShowItemPopup(intptr_t source, bool toggleRelationship) {
    for (cWinMotive* bar : mMotives)
        if (bar != nullptr && reinterpret_cast<intptr_t>(bar) == source) {
            ShowPopup(&bar->Client());
            return true;
        }
    for (cWinPersonality* meter : mPersonality)
        if (meter != nullptr && reinterpret_cast<intptr_t>(meter) == source) {
            ShowPopup(&meter->Client());
            return true;
        }
    for (cWinRelationship* button : mRelationshipButtons)
        if (reinterpret_cast<intptr_t>(button) == source) {
            if (mpShown == &mRelationshipClient && mRelationshipClient.owner == button) {
                if (toggleRelationship) HidePopup();
            } else {
                button->FillPopup();
                ShowPopup(&mRelationshipClient);
            }
            return true;
        }
    return false;
}

void cWinPeople::RestThenAsk(cGZWinBtn& button) {
    button.mnFlashMask = cGZWinBtn::kFlashOnEnter;
    button.mnFlashDuration = GZGetDefaultToolTipDelay();
}

bool cWinPeople::ContainsLocalPoint(int32_t x, int32_t y) {
    if (x < 0 || x >= Width() || y >= Height()) return false;
    if (y >= kTopStrip) return true;
    return false;
}

bool cWinPeople::OnMouseMove(int32_t x, int32_t y, uint32_t modifiers) {
    if (mpShown != nullptr) {
        cRZRect area;
        if (mpShown == &mFamilyClient) {
            area = {9, 55, 189, 150};
        } else if (mpShown->owner != nullptr) {
            const int32_t right = 587 + (IsWide() && mnTab != kTabMotives && mnTab != kTabPersonality ? kWideExtra : 0);
            area = {377, mState.IsAsianLanguage() ? 0 : 50, right, 150};
        }
        if (mpShown != nullptr && !(x >= area.left && x < area.right && y >= area.top && y < area.bottom)) HidePopup();
        else if (mpShown == &mFamilyClient) {
            for (int32_t i = 0; i < kFamilyButtons; ++i) {
                cGZWinBtn* b = mFamily[static_cast<size_t>(i)];
                if (b != nullptr && b->TestFlag(kGZWinVisible) && i != mnShownMember && x >= b->GetArea().left &&
                    x < b->GetArea().right && y >= b->GetArea().top && y < b->GetArea().bottom)
                    ShowFamilyPopup(i);
            }
        }
    }
    return cGZWin::OnMouseMove(x, y, modifiers);
}

bool cWinPeople::OnMouseLeave(int32_t x, int32_t y, cGZWin* next) {
    if (next == nullptr || !next->IsDescendantOf(this)) HidePopup();
    return cGZWin::OnMouseLeave(x, y, next);
}

void cWinPeople::DrawBackgroundPart(const cRZRect& rect) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr) return;
    const cRZRect area{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, Width()),
                       std::min(rect.bottom, Height())};
    if (area.right <= area.left || area.bottom <= area.top) return;
    const cRZRect dest{mBufferArea.left + area.left, mBufferArea.top + area.top, mBufferArea.left + area.right,
                       mBufferArea.top + area.bottom};
    buffer->FillRect(buffer->MakeColor(0x18, 0x24, 0x40), dest, &mBufferArea);
    if (mpBackground == nullptr) return;
    // The background picture starts below the panel's top strip; only the
    // part the picture has is copied.
    const cRZRect source{std::max(area.left, 0), std::max(area.top - kTopStrip, 0),
                         std::min(area.right, mpBackground->Width()),
                         std::min(area.bottom - kTopStrip, mpBackground->Height())};
    if (source.right <= source.left || source.bottom <= source.top) return;
    const int32_t x = mBufferArea.left + source.left, y = mBufferArea.top + source.top + kTopStrip;
    buffer->Blit(*mpBackground, source,
                 {x, y, x + source.right - source.left, y + source.bottom - source.top}, &mBufferArea);
}

void cWinPeople::DrawBar(cGZBuffer& buffer, cGZBuffer* bitmap, int32_t x, int32_t y, float value, bool personBar) {
    if (bitmap == nullptr) return;
    const int32_t w = BarFill(value, bitmap->Width(), personBar);
    if (w <= 0) return;
    const int32_t dx = mBufferArea.left + x, dy = mBufferArea.top + y;
    buffer.Blit(*bitmap, {0, 0, w, bitmap->Height()}, {dx, dy, dx + w, dy + bitmap->Height()}, &mBufferArea);
}

void cWinPeople::DrawMoodMeter(cGZBuffer& buffer) {
    const int32_t m = GetMoodLevel();
    auto rows = [&](cGZBuffer* bitmap, int32_t placeY, int32_t count, bool bottom) {
        if (bitmap == nullptr || count <= 0) return;
        const int32_t h = bitmap->Height(), w = bitmap->Width();
        count = std::min(count, h);
        const int32_t sourceTop = bottom ? h - count : 0;
        const int32_t y = mBufferArea.top + placeY + (bottom ? h - count : 0);
        const int32_t x = mBufferArea.left + 205;
        buffer.Blit(*bitmap, {0, sourceTop, w, sourceTop + count}, {x, y, x + w, y + count}, &mBufferArea);
    };
    if (m > 0) {
        rows(mpGoodMood, 53, 5 * m, true);
    } else if (m < 0) {
        rows(mpBadMood, 123, 5 * -m, false);
    } else {
        rows(mpGoodMood, 53, 2, true);
        rows(mpBadMood, 123, 2, false);
    }
}

void cWinPeople::RefreshOverlays() {
    for (int32_t i = 0; i < kFamilyButtons; ++i) {
        cGZWinBtn* button = mFamily[static_cast<size_t>(i)];
        const int32_t person = mFamilyPerson[static_cast<size_t>(i)];
        if (button == nullptr || person < 0) continue;
        cGZBuffer* overlay = nullptr;
        cRZRect source{};
        if (mState.IsPersonAtHome(person)) {
            if (person == mnHighlightedPerson && mpHighlight != nullptr) {
                overlay = mpHighlight;
                source = {0, 0, mpHighlight->Width(), mpHighlight->Height()};
            }
        } else if (mpJob != nullptr) {
            const int32_t age = mState.GetPersonAge(person);
            const int32_t track = age > 0 && age < 18 ? 11 : mState.GetPersonJob(person).track;
            overlay = mpJob->GetCareerIcon(track);
            if (overlay != nullptr) source = {0, 0, overlay->Width(), overlay->Height()};
        }
        const int32_t x = button->Width() - 4 - (source.right - source.left);
        const int32_t y = button->Height() - 4 - (source.bottom - source.top);
        button->SetOverlay(overlay, source, overlay == mpHighlight ? 0 : x, overlay == mpHighlight ? 0 : y);
    }
}

bool cWinPeople::Update(bool force) {
    if (mState.IsAsianLanguage())
        if (cGZWin* panel = GetTabPanel(mnTab)) panel->InvalidateAll();
    return cGZWin::Update(force);
}

bool cWinPeople::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr) return true;
    RefreshOverlays();
    DrawBackgroundPart({0, kTopStrip, Width(), Height()});
    if (mpDecoration != nullptr) {
        const int32_t x = mBufferArea.left + 193, y = mBufferArea.top + 50;
        buffer->Blit(*mpDecoration, {0, 0, mpDecoration->Width(), mpDecoration->Height()},
                     {x, y, x + mpDecoration->Width(), y + mpDecoration->Height()}, &mBufferArea);
    }
    DrawMoodMeter(*buffer);
    const int32_t selected = mState.GetSelectedPerson();
    if (selected >= 0) {
        DrawBar(*buffer, mMeters[2], 301, 55, mState.GetFamilyFriendFraction(), true);
        DrawBar(*buffer, mMeters[1], 301, 87, mState.GetJobProgress(selected), true);
    }
    DrawBar(*buffer, mMeters[0], 301, 119, static_cast<float>(mState.GetHouseFacts().overall) * 0.01f, false);
    return true;
}

}  // namespace windows
