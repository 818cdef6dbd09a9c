/*
 * Shows a lot's ratings and facts as nine buttons, numbered 0 to 4 for the ratings and 5 to 8 for
 * the facts; that number also picks the caption, the fact line and the popup texts. Init loads
 * texts and pictures and places the buttons, while Draw fetches the facts from the host each time
 * and paints bars and lines from them. OnCommand turns a press into a popup on the people panel
 * through the single client object the buttons share.
 */
#include "windows/cWinSubpanelHouse.h"

#include <algorithm>
#include <cmath>

#include "ui/controls/cGZWinBtn.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "windows/PeopleResources.h"
#include "windows/cWinPeople.h"
#include "windows/iPeoplePanelHost.h"

namespace windows {

namespace {

constexpr int32_t kHouseRowsY[5] = {6, 24, 42, 60, 79};
constexpr int32_t kHouseAsianRowsY[5] = {17, 42, 67, 92, 117};

// Returns a reference, so a missing text needs an object that outlives the call: the static empty
// string.
const std::string& HouseText(const std::vector<std::string>& texts, size_t n) {
    static const std::string empty;
    return n < texts.size() ? texts[n] : empty;
}

}  // namespace

cWinSubpanelHouse::cWinSubpanelHouse(iPeoplePanelHost& state, cWinPeople* panel) : mState(state), mpPanel(panel) {
    mClient.SetTag("house");
}

// Shutdown may have run already; it nulls the picture pointers after releasing them, so a second
// pass does not release them again.
cWinSubpanelHouse::~cWinSubpanelHouse() { cWinSubpanelHouse::Shutdown(); }

// For example, 1000 square feet become 92.9 and are shown as 93 square metres.
int32_t cWinSubpanelHouse::ShownArea(int32_t squareFeet, bool metric) {
    return metric ? static_cast<int32_t>(std::lround(squareFeet * 0.09290304)) : squareFeet;
}

// Turns a rating of 0 to 100 into 0 to 10 bar points, rounding down: 87 gives 8, and anything
// above 100 gives 10.
int32_t cWinSubpanelHouse::RatingPoints(int32_t rating) { return std::clamp(rating, 0, 100) / 10; }

std::string cWinSubpanelHouse::FactLine(int32_t n, const PeopleHouseFacts& facts, bool metric,
                                        const std::vector<std::string>& formats) {
    switch (n) {
        case 5: return FormatPeopleText(HouseText(formats, 0), {PeopleFormatArg::Number(ShownArea(facts.area, metric))});
        case 6: return FormatPeopleText(HouseText(formats, 1), {PeopleFormatArg::Number(facts.rooms)});
        case 7: return FormatPeopleText(HouseText(formats, 2), {PeopleFormatArg::Number(facts.floors)});
        case 8: {
            // The size names follow the four formats, so class 1 is text 5. A class outside 0 to 2
            // must not index the list and gets the unknown label.
            const std::string kind = facts.sizeClass >= 0 && facts.sizeClass <= 2
                                         ? HouseText(formats, 4 + static_cast<size_t>(facts.sizeClass))
                                         : std::string(kUnknownSize);
            return FormatPeopleText(HouseText(formats, 3), {PeopleFormatArg::Text(kind)});
        }
        default: return {};
    }
}

int32_t cWinSubpanelHouse::BarY(int32_t i) const {
    if (i < 0 || i > 4) return 0;
    return mState.IsAsianLanguage() ? kHouseAsianRowsY[i] : kHouseRowsY[i];
}

bool cWinSubpanelHouse::Init() {
    // A second Init goes to the base alone; running the rest again would add another nine buttons.
    if (TestFlag(kGZWinInitialised)) return cGZWin::Init();
    if (!cGZWin::Init()) return false;
    // The captions have to be loaded before the loop below, which measures them to size the
    // buttons.
    LoadSubpanelTexts(mpPanel, 133, mCaptions);
    LoadSubpanelTexts(mpPanel, 135, mPopups);
    LoadSubpanelTexts(mpPanel, 138, mFormats);
    mpFill = LoadPeoplePicture(4900, false);
    mpBack = LoadPeoplePicture(4919, false);
    const int32_t line = mpFont != nullptr ? mpFont->GetLineHeight() : 12;
    for (int32_t i = 0; i < kButtons; ++i) {
        auto* button = new cGZWinBtn;
        const std::string& caption = HouseText(mCaptions, static_cast<size_t>(i));
        const int32_t w = mpFont != nullptr ? mpFont->GetTextWidth(caption.c_str(), static_cast<int32_t>(caption.size())) + 2
                                            : 60;
        // Ratings stand left of their bars, facts in a column below the title.
        const int32_t y = i < 5 ? BarY(i) - 3 : 18 + 19 * (i - 5);
        // Ratings are right-aligned: each ends at 154, 3 short of the bars at 157, and grows
        // leftwards with its caption.
        if (i < 5) button->SetArea(157 - 3 - w, y, 157 - 3, y + line);
        else button->SetArea(2, y, 2 + 80, y + line);
        button->SetText(cRZString(caption.c_str()));
        button->SetFont(mpFont, false);
        button->SetCaptionAlignment(i < 5 ? 2 : 0);
        button->SetOwner(this);
        AddChild(button);
        button->Init();
        button->Show();
        mButtons[static_cast<size_t>(i)] = button;
    }
    return true;
}

bool cWinSubpanelHouse::Shutdown() {
    for (cGZBuffer** p : {&mpFill, &mpBack})
        if (*p != nullptr) {
            (*p)->Release();
            *p = nullptr;
        }
    // The buttons are just forgotten here; Draw and SetQuickTips skip null entries.
    mButtons.fill(nullptr);
    return cGZWin::Shutdown();
}

cGZWinBtn* cWinSubpanelHouse::GetButton(int32_t i) const {
    return i >= 0 && i < kButtons ? mButtons[static_cast<size_t>(i)] : nullptr;
}

bool cWinSubpanelHouse::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr) return true;
    // The panel's background goes first, since the bars and the title are painted over it.
    if (mpPanel != nullptr) mpPanel->DrawBackgroundPart(GetArea());
    const PeopleHouseFacts facts = mState.GetHouseFacts();
    // The order must match captions 0 to 4, because the index alone ties a rating to its button
    // and row.
    const int32_t ratings[5] = {facts.size, facts.furnishings, facts.yard, facts.upkeep, facts.layout};
    for (int32_t i = 0; i < 5; ++i)
        DrawPeopleBar(*buffer, mBufferArea, mpBack, mpFill, mBufferArea.left + 157, mBufferArea.top + BarY(i),
                      RatingPoints(ratings[i]));
    for (int32_t n = 5; n <= 8; ++n)
        if (cGZWinBtn* b = mButtons[static_cast<size_t>(n)]) {
            const std::string line = FactLine(n, facts, mState.UsesMetric(), mFormats);
            // The caption set in Init is replaced by the fact line here. The comparison leaves a
            // button alone while its line is unchanged, as this runs on every draw.
            if (line != b->GetText().c_str()) b->SetText(cRZString(line.c_str()));
        }
    // The title follows the nine button captions, at index 9.
    const std::string& title = HouseText(mCaptions, 9);
    if (mpFont != nullptr && !title.empty()) {
        const bool asian = mState.IsAsianLanguage();
        mpFont->DrawText(*buffer, mBufferArea.left + 5, mBufferArea.top + (asian ? 5 : -1), title.c_str(),
                         static_cast<int32_t>(title.size()), &mBufferArea, -1, -1);
    }
    return true;
}

bool cWinSubpanelHouse::OnCommand(intptr_t code, intptr_t source) {
    if (code == cGZWinBtn::kCodeClick || code == cGZWinBtn::kCodeFlash) {
        for (int32_t i = 0; i < kButtons; ++i) {
            cGZWinBtn* b = mButtons[static_cast<size_t>(i)];
            if (reinterpret_cast<intptr_t>(b) != source) continue;
            // The buttons act as a group: the pressed one gets state 1 and the others go back to
            // 0.
            for (cGZWinBtn* other : mButtons)
                if (other != nullptr) other->SetState(other == b ? 1 : 0);
            if (mpPanel != nullptr) {
                // A second press on the button whose popup is showing closes it. The owner is
                // checked as well as the client, because the nine buttons share one client and
                // another button's popup should be replaced instead.
                if (mpPanel->GetShownClient() == &mClient && mClient.owner == b) {
                    mpPanel->HidePopup();
                } else {
                    mClient.owner = b;
                    // Titles and texts alternate in the set, so button 3 uses entries 6 and 7. The
                    // client is filled in before it is handed to the panel.
                    mClient.title = HouseText(mPopups, 2 * static_cast<size_t>(i));
                    mClient.text = HouseText(mPopups, 2 * static_cast<size_t>(i) + 1);
                    mpPanel->ShowPopup(&mClient);
                }
            }
            return true;
        }
    }
    return cGZWin::OnCommand(code, source);
}

void cWinSubpanelHouse::SetQuickTips(bool on) {
    for (cGZWinBtn* b : mButtons)
        if (b != nullptr) b->SetFlag(kGZWinHasToolTip, on);
}

}  // namespace windows
