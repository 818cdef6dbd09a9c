/*
 * Runs the people panel: the family's faces, five tabs, and one popup shared by faces, meters,
 * relationships and the zodiac sign. Update takes change flags and refreshes the parts they name,
 * while OnCommand turns clicks and rests on child windows into selections, tab changes and popups.
 * mFamilyPerson maps face buttons to persons, and FillFamily must have filled it before a person
 * can be marked. The selected person is held by mState, which has to be set before the panel's own
 * selection. mpShown records whose texts the popup shows, and the mouse handlers close the popup
 * by it.
 */
#include "windows/cWinPeople.h"

#include <algorithm>
#include <cmath>

#include "framework/SaturatedInt.h"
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

// Set by the first panel constructed and cleared when that one is destroyed; a second panel built
// meanwhile does not replace it.
cWinPeople* gPeoplePanel = nullptr;

// The mood is the fourth motive.
constexpr int32_t kPeopleMoodMotive = 3;
// The change flag each tab raises when it opens.
constexpr uint32_t kPeopleFlagBits[6] = {0, 0x1, 0x10000, 0x20000, 0x40000, 0x8000};

}  // namespace

// Takes its own reference on the background, which the destructor releases. In mFamilyPerson -1
// marks an empty place, since 0 can be a person's index.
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

bool cWinPeople::LoadTexts(int32_t set, std::vector<std::string>& out) const {
    return mTextLoader ? mTextLoader(set, out) : LoadPeopleTexts(set, out);
}

bool cWinPeople::IsWide() const { return mState.GetScreenWidth() == 1024; }

int32_t cWinPeople::RelationshipsPerPage() const { return IsWide() ? 8 : 4; }

// Spreads the 201 values from -100 to 100 over eleven levels. A mood of 0 gives 100 * 11 / 201 - 5
// = 0.47, level 0. A mood of 100 gives 5.95, which rounds to 6, so the clamp is needed even within
// the normal range.
int32_t cWinPeople::MoodLevel(int32_t mood) {
    const double m = (mood + 100) * 11.0 / 201.0 - 5.0;
    return std::clamp(static_cast<int32_t>(std::lround(m)), -5, 5);
}

// A value of 1 means a full bar, and the length is cut down to whole steps of 5 pixels. On a
// person bar 53 wide, 50 are usable, so 0.64 gives 32 and returns 30. Negative values and lengths
// under 5 return 0; a value of 3 gives 150 and is clamped to 53.
int32_t cWinPeople::BarFill(float value, int32_t bitmapWidth, bool personBar) {
    const int32_t usable = personBar ? bitmapWidth - 3 : bitmapWidth;
    // A motive from a saved lot may lie far past its scale.
    int32_t w = tova::SaturatedRound<int32_t>(static_cast<double>(value) * usable);
    w = w < 5 ? 0 : w / 5 * 5;
    return std::clamp(w, 0, std::max(bitmapWidth, 0));
}

cGZWinBtn* cWinPeople::GetFamilyButton(int32_t i) const {
    return i >= 0 && i < kFamilyButtons ? mFamily[static_cast<size_t>(i)] : nullptr;
}

// Numbers outside 1 to 5 give null, which lets SetTab ask for the current tab's button even when
// no tab is open.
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
            // Ages 1 to 17 get the report card; an age of 0, also used when nobody is selected,
            // gets the job panel. SelectFamilyButton makes the same split and must stay in step.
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
    // Empty places hold -1, so without this test a search for -1 would return the first empty
    // place as a member.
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

// Hides the buttons and clears their persons before filling in the present members, so that
// someone who has left leaves no face behind. Members beyond the last button are not shown. A
// place that cannot be filled stays empty, and those after it do not move up.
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
        // The strip has three rows, one of which Update picks by mood.
        if (cGZBuffer* face = mState.GetPersonFaceImage(person)) button->SetImageStrip(face, 4, 3);
        button->SetToolTipText(cRZString(mState.GetPersonTableText(person).c_str()));
        button->Show();
    }
    // When the marked face's place is now empty the mark is dropped, and Update, seeing -1,
    // selects afresh.
    if (mnSelectedButton >= 0 && mFamilyPerson[static_cast<size_t>(mnSelectedButton)] < 0) mnSelectedButton = -1;
}

// The family comes first, because selection, highlight and mood frames look people up in
// mFamilyPerson. Then the tab is matched to the selection: none without a person, motives by
// default. SetTab calls back into Update with the tab's own flag; the inner call goes no deeper,
// since mnTab is already set.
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
        // Extra periods reported by the host add samples to the bars' histories: 2 extra give
        // three samples, and a negative count still gives one.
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
    // The person the player directs wears the highlight frame on the face.
    if ((flags & kFlagPerson) != 0 && selected != mnHighlightedPerson) {
        if (selected >= 0) HighlightPerson(selected);
        else DeselectPerson();
    }
    for (int32_t i = 0; i < kFamilyButtons; ++i) {
        const int32_t person = mFamilyPerson[static_cast<size_t>(i)];
        if (person < 0 || mFamily[static_cast<size_t>(i)] == nullptr) continue;
        const int32_t mood = PersonMood(person);
        // The limits themselves are neutral: moods from -25 to 25 use row 0, 26 and above row 1,
        // -26 and below row 2.
        mFamily[static_cast<size_t>(i)]->SetFrameRow(mood < -25 ? 2 : (mood > 25 ? 1 : 0));
    }
}

// The person must already be the selected one in mState, because FillRelationshipPage asks mState
// and not this argument. Someone outside the family leaves no face marked, and a negative number
// clears the mark.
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
    // An open relationship popup still tells of the previous person, so the page and its texts are
    // made anew.
    if (mnTab == kTabRelationships && mpShown == &mRelationshipClient) {
        FillRelationshipPage();
        if (auto* owner = dynamic_cast<cWinRelationship*>(mRelationshipClient.owner)) owner->FillPopup();
    }
    // SetTab does not run when the selection changes with the job tab open, so the swap between
    // job panel and report card has to happen here.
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
    // Both panels get the person, the hidden one too, since SetTab later shows a panel without
    // setting its person.
    if (mpJob != nullptr) mpJob->SetPerson(person);
    if (mpReportCard != nullptr) mpReportCard->SetPerson(person);
    FillZodiac(person);
    Invalidate();
}

// The sign's number is kept as the control's command value, where OnCommand finds it on a click; 0
// or less gives an empty name. The control ends 5 pixels above the panel's bottom: in a panel 100
// high, a line height of 12 puts it from 81 to 95.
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
    KeepMetersClearOfZodiac();
}

void cWinPeople::KeepMetersClearOfZodiac() {
    // The sign sits under the meters' right-aligned captions: a long sign
    // and a short caption in the same row would print over each other, so
    // the meter column moves right as far as the sign needs (and the
    // container allows).
    const cRZRect sign = mpZodiac->GetArea();
    int32_t shift = 0, room = mpPersonality->Width();
    for (const cWinPersonality* meter : mPersonality) {
        if (meter == nullptr) continue;
        room = std::min(room, mpPersonality->Width() - 5 - meter->Width());
        const cRZRect at = meter->GetArea();
        const bool sameRows = at.top < sign.bottom && sign.top < at.bottom;
        if (sameRows && !mpZodiac->GetText().empty())
            shift = std::max(shift, sign.right + 4 - (5 + meter->GetCaptionLeft()));
    }
    // The shift counts from the home position x = 5, not from where the meters are now, so
    // repeated calls do not add up and an empty sign brings the meters back. A sign ending at 60
    // and a caption starting 40 into its meter need 64 - 45 = 19. A panel 200 wide with meters of
    // 150 allows at most 40.
    shift = std::clamp(shift, 0, std::max(room - 5, 0));
    for (cWinPersonality* meter : mPersonality)
        if (meter != nullptr) {
            const cRZRect at = meter->GetArea();
            meter->SetArea(5 + shift, at.top, 5 + shift + meter->Width(), at.bottom);
        }
}

// Setting the open tab again is allowed: its panel is hidden, shown and refilled, and just the
// popup is left alone. Numbers out of range are ignored.
void cWinPeople::SetTab(int32_t tab) {
    if (tab < kTabNone || tab > kTabRelationships) return;
    if (tab != mnTab) HidePopup();
    if (cGZWinBtn* old = GetTabButton(mnTab)) old->SetState(0);
    for (cGZWin* panel : {mpMotives, mpPersonality, mpRelationshipsBox})
        if (panel != nullptr) panel->Hide();
    if (mpJob != nullptr) mpJob->Hide();
    if (mpReportCard != nullptr) mpReportCard->Hide();
    if (mpHouse != nullptr) mpHouse->Hide();
    // Must be set before Update runs: with mnTab still kTabNone, Update would open the motives tab
    // instead.
    mnTab = tab;
    if (tab == kTabNone) return;
    if (cGZWin* panel = GetTabPanel(tab)) panel->Show();
    if (cGZWinBtn* button = GetTabButton(tab)) button->SetState(1);
    mState.SetChangeFlags(kPeopleFlagBits[tab]);
    Update(kPeopleFlagBits[tab]);
    Invalidate();
}

// Reads the relations of the person selected in mState. Buttons are made when a page first needs
// them and reused on later calls, so turning a page changes the people and not the windows.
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
    // If the list has shrunk, the loop below goes back to the last page that has entries: with 8
    // per page and 8 relations left, page 1 fails because 1 * 8 >= 8, and page 0 is shown. An
    // empty list ends at page 0 too.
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
            // TakePopupChanged stands first so that it is called for each button filled, whether
            // or not the popup is up. An open popup is then given the new texts.
            if (button->TakePopupChanged() && mpShown == &mRelationshipClient) ShowPopup(&mRelationshipClient);
        } else {
            button->Hide();
        }
    }
    WinGridLayout grid;
    const bool asian = mState.IsAsianLanguage();
    grid.startX = 13;
    // The plain layout's tab area is 100 high and a button 80: a row starting
    // lower than 20 would cut off the marks drawn along the buttons' bottom.
    grid.startY = asian ? 51 : 20;
    grid.stepX = grid.cellWidth = mRelationshipButtons[0]->Width();
    grid.stepY = grid.cellHeight = mRelationshipButtons[0]->Height();
    grid.limitRight = mpRelationshipsBox->Width() - 15;
    grid.limitBottom = asian ? 150 : 155;
    // The cast reads cWinRelationship pointers as cGZWin pointers without adjusting them, so
    // cGZWin has to stay at the start of cWinRelationship.
    grid.Arrange(reinterpret_cast<cGZWin* const*>(mRelationshipButtons.data()), perPage);
    if (mpBack != nullptr) {
        if (mnRelationshipPage > 0) mpBack->Show();
        else mpBack->Hide();
    }
    if (mpForward != nullptr) {
        // With 9 relations in pages of 4, page 1 still has a next page because 8 < 9; page 2 has
        // none.
        if ((mnRelationshipPage + 1) * perPage < count) mpForward->Show();
        else mpForward->Hide();
    }
}

// The client is remembered even when there is no popup window, since the mouse handlers and
// ShowItemPopup go by mpShown. Calling this again for the client already shown passes on changed
// texts.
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

// The title joins the parts that exist, in the form name, job title and then the sign in brackets.
// Without table text the default text is used. mnShownMember keeps OnMouseMove from filling the
// popup again at each move over the same face.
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

// A negative number passes and clears the highlight. Someone without a face is ignored and
// mnHighlightedPerson stays as it was, so Update tries again with the next kFlagPerson.
void cWinPeople::HighlightPerson(int32_t person) {
    if (person >= 0 && MemberOfPerson(person) < 0) return;
    mnHighlightedPerson = person;
    mState.SetCurrentAnimPerson(person);
    Invalidate();
}

void cWinPeople::DeselectPerson() {
    mnHighlightedPerson = -1;
    mState.SetCurrentAnimPerson(-1);
    Invalidate();
}

// Tips need both the switch and a default delay other than 0; the subpanels are given this
// combined result, not the bare argument.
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
    // The editor may have been destroyed during the modal run, so the manager is asked whether it
    // is still a window before it is deleted. An editor whose Init failed is removed here too.
    if (mgr == nullptr || mgr->IsWin(editor)) root->DeleteChild(editor);
    // A click can leave the face pressed although its person was not selected, so the state is put
    // back.
    if (mnSelectedButton != member && mFamily[static_cast<size_t>(member)] != nullptr)
        mFamily[static_cast<size_t>(member)]->SetState(0);
}

// Pie menu codes come first and fall through if OnPieCommand refuses them. Then the sender
// decides: faces, items with a popup, tabs, the zodiac sign and the page buttons. What no branch
// takes goes to the base class.
bool cWinPeople::OnCommand(intptr_t code, intptr_t source) {
    if (code >= cGZPieMenu::kCodeHighlight && code <= cGZPieMenu::kCodeKey && OnPieCommand(code, source)) return true;
    const int32_t member = MemberOfButton(source);
    if (code == cGZWinBtn::kCodeClick && member >= 0) {
        // Ctrl as the face was clicked, not as the queued click arrives.
        const bool control = (mFamily[static_cast<size_t>(member)]->GetClickModifiers() & kGZModCtrl) != 0;
        const int32_t person = mFamilyPerson[static_cast<size_t>(member)];
        if (control) {
            EditBiography(member);
        } else if (person >= 0) {
            // The host is told first, because SelectFamilyButton may refill the relationship page,
            // which reads the selected person from mState.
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
                // Without a selected person no tab may open, so the button's pressed state is
                // taken back.
                if (mState.GetSelectedPerson() < 0) mTabButtons[static_cast<size_t>(tab)]->SetState(0);
                else SetTab(tab);
                return true;
            }
        if (ShowItemPopup(source, true)) return true;
        if (mpZodiac != nullptr && reinterpret_cast<intptr_t>(mpZodiac) == source) {
            const int32_t sign = static_cast<int32_t>(mpZodiac->GetCommandValue());
            if (sign >= 1 && sign <= 12) {
                // Titles and texts alternate in the list, so sign 3 uses entries 4 and 5.
                mZodiacClient.title = PeopleTextAt(mZodiacTexts, static_cast<size_t>(2 * (sign - 1)));
                mZodiacClient.text = PeopleTextAt(mZodiacTexts, static_cast<size_t>(2 * (sign - 1) + 1));
                mZodiacClient.owner = mpZodiac;
                ShowPopup(&mZodiacClient);
            }
            return true;
        }
        if ((mpBack != nullptr && reinterpret_cast<intptr_t>(mpBack) == source) ||
            (mpForward != nullptr && reinterpret_cast<intptr_t>(mpForward) == source)) {
            // The popup may belong to a relationship button that is about to show someone else.
            // The new page number needs no check here, as FillRelationshipPage brings it back into
            // range.
            HidePopup();
            mnRelationshipPage += reinterpret_cast<intptr_t>(mpBack) == source ? -1 : 1;
            FillRelationshipPage();
            Invalidate();
            return true;
        }
    }
    return cGZWin::OnCommand(code, source);
}

// Returns whether the source was one of these items, so that OnCommand can try other senders. Bars
// and meters have a client of their own, but the relationship buttons share one: FillPopup must
// run before ShowPopup reads the texts, and the client's owner tells which button is shown. A
// click on that button closes the popup, while a rest leaves it open.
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

// Above kTopStrip a point is not part of the panel, except with an Asian language right of x =
// 340. There mAsianStripSolid decides, with x = 341 as its column 0; if it is not set, the strip
// stays outside.
bool cWinPeople::ContainsLocalPoint(int32_t x, int32_t y) {
    if (x < 0 || x >= Width() || y >= Height()) return false;
    if (y >= kTopStrip) return true;
    return mState.IsAsianLanguage() && x > 340 && y >= 0 && mAsianStripSolid && mAsianStripSolid(x - 341, y);
}

// Closes the popup once the pointer leaves the block its items lie in: the faces on the left or
// the tab's contents on the right. On a wide screen the right block is longer, save for the
// motives and personality tabs.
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
            // Moving onto another visible face changes the open family popup at once, without a
            // new rest.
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

// Needed beside OnMouseLeave, since the pointer can go straight from a child window to outside the
// panel.
bool cWinPeople::OnChildMouseLeave(int32_t x, int32_t y, cGZWin* child, cGZWin* next) {
    if (next == nullptr || !next->IsDescendantOf(this)) HidePopup();
    return cGZWin::OnChildMouseLeave(x, y, child, next);
}

}  // namespace windows
