/*
 * Shows one person's job and skills as six bars and ten buttons, and explains a clicked button
 * through one popup record that the buttons share. SetPerson stores the person, and each Draw that
 * has a buffer reads the host again through RefreshLines, so a changed job shows up without
 * another call. A click reaches OnCommand, which passes the button to ShowFor; that fills mClient
 * and hands it to the panel. SetFont has to come before Init, because the buttons take the font as
 * they are created. Shutdown releases the pictures and icons and forgets the buttons.
 */
#include "windows/cWinSubpanelJob.h"

#include <algorithm>

#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "ui/graphics/cIGZWinGraphics.h"
#include "ui/controls/cGZWinBtn.h"
#include "windows/PeopleResources.h"
#include "windows/cFlashyBtn.h"
#include "windows/cWinPeople.h"
#include "windows/iPeoplePanelHost.h"

namespace windows {

namespace {

// Measured from the window's left edge. The skill buttons end at 93 + 62 = 155, so the bars start
// two pixels to their right.
constexpr int32_t kJobBarX = 157;

constexpr uint32_t kJobMarkColour = 0xFFFF00;

// The search resumes behind the inserted text, so a replacement that contains the searched name is
// not expanded again. The searched name must not be empty, as an empty string is found at every
// position.
void JobReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

cWinSubpanelJob::cWinSubpanelJob(iPeoplePanelHost& state, cWinPeople* panel) : mState(state), mpPanel(panel) {}

// Pictures are released even when nobody called Shutdown. After an explicit Shutdown this second
// pass finds only null pointers.
cWinSubpanelJob::~cWinSubpanelJob() { cWinSubpanelJob::Shutdown(); }

// Each limit belongs to the band above it: -60 gives 1, -30 gives 2, 30 gives 3 and 60 gives 4.
// The result is used as an offset into the text sets, so it has to stay within 0 to 4.
int32_t cWinSubpanelJob::PerformanceBand(int32_t v) {
    if (v < -60) return 0;
    if (v < -30) return 1;
    if (v < 30) return 2;
    if (v < 60) return 3;
    return 4;
}

std::string cWinSubpanelJob::FormatHour(int32_t hour) {
    // The remainder of a negative number is negative in C++, hence the second step: -1 becomes 23,
    // and 24 becomes 0.
    hour = ((hour % 24) + 24) % 24;
    // Hours 0 and 12 both read as twelve: 0 gives "12 AM", 12 gives "12 PM" and 13 gives "1 PM".
    const int32_t twelve = hour % 12 == 0 ? 12 : hour % 12;
    return std::to_string(twelve) + (hour < 12 ? " AM" : " PM");
}

std::string cWinSubpanelJob::FillJobText(const std::string& text, int32_t start, int32_t end) {
    std::string out = text;
    // The longer name first, so "$CarTime" is not read as "$Car..." of another.
    JobReplaceAll(out, "$CarTime", FormatHour((start + 23) % 24));
    JobReplaceAll(out, "$Start", FormatHour(start));
    JobReplaceAll(out, "$End", FormatHour(end));
    return out;
}

// An index past the loaded texts yields a shared empty string, so a short or missing set leaves
// captions blank. The reference is valid only while the text vector stays unchanged.
const std::string& cWinSubpanelJob::Text136(size_t n) const {
    static const std::string empty;
    return n < mTexts136.size() ? mTexts136[n] : empty;
}

const std::string& cWinSubpanelJob::Text137(size_t n) const {
    static const std::string empty;
    return n < mTexts137.size() ? mTexts137[n] : empty;
}

// Relative to the window's top. Normally the bars stand 15 pixels apart at 7, 22, 37 and so on;
// for an Asian language they are 20 apart, and language 15 starts at 21.
int32_t cWinSubpanelJob::SkillBarY(int32_t i) const {
    if (!mState.IsAsianLanguage()) return 7 + 15 * i;
    const int32_t language = mState.GetLanguage();
    const int32_t start = language == 15 ? 20 : language == 18 ? 17 : language == 20 ? 21 : 15;
    return start + 1 + 20 * i;
}

bool cWinSubpanelJob::Init() {
    // A repeated Init must stop here, otherwise the pictures would be loaded and the buttons
    // created a second time.
    if (TestFlag(kGZWinInitialised)) return cGZWin::Init();
    if (!cGZWin::Init()) return false;
    LoadSubpanelTexts(mpPanel, 136, mTexts136);
    LoadSubpanelTexts(mpPanel, 137, mTexts137);
    const bool asian = mState.IsAsianLanguage();
    mpFill = LoadPeoplePicture(asian ? 4900 : 4901, false);
    mpBack = LoadPeoplePicture(asian ? 4919 : 4920, false);
    mpCareers = LoadPeoplePicture(4905, true);
    const int32_t skillX = asian && mState.GetLanguage() == 19 ? 91 : 93;
    for (int32_t i = 0; i < kSkills; ++i) {
        auto* button = new cFlashyBtn;
        // The button starts one pixel above its bar so that the two line up: the first bar at 7
        // gets a button from 6 to 22.
        const int32_t y = SkillBarY(i) - 1;
        button->SetArea(skillX, y, skillX + 62, y + 16);
        button->SetText(cRZString(Text136(static_cast<size_t>(i)).c_str()));
        button->SetFont(mpFont, false);
        button->SetCaptionAlignment(2);
        button->SetOwner(this);
        AddChild(button);
        button->Init();
        button->Show();
        mSkills[static_cast<size_t>(i)] = button;
    }
    for (int32_t i = 0; i < 4; ++i) {
        // Slot 2 holds the performance line, which needs its own type. mInfo[2] and mpPerformance
        // point to the same button.
        cFlashyBtn* button = i == 2 ? (mpPerformance = new cPerformanceBtn) : new cFlashyBtn;
        // The information lines stand in a column left of the skills.
        button->SetArea(2, 2 + 24 * i, skillX - 3, 2 + 24 * i + 24);
        button->SetFont(mpFont, false);
        button->SetCaptionAlignment(0);
        button->SetOwner(this);
        AddChild(button);
        button->Init();
        button->Show();
        mInfo[static_cast<size_t>(i)] = button;
    }
    return true;
}

bool cWinSubpanelJob::Shutdown() {
    for (cGZBuffer** p : {&mpFill, &mpBack, &mpCareers})
        if (*p != nullptr) {
            (*p)->Release();
            *p = nullptr;
        }
    for (cGZBuffer*& icon : mIcons)
        if (icon != nullptr) {
            icon->Release();
            icon = nullptr;
        }
    // The button pointers are dropped before the base class shuts down, so nothing here can reach
    // a button afterwards.
    mSkills.fill(nullptr);
    mInfo.fill(nullptr);
    mpPerformance = nullptr;
    return cGZWin::Shutdown();
}

cFlashyBtn* cWinSubpanelJob::GetSkillButton(int32_t i) const {
    return i >= 0 && i < kSkills ? mSkills[static_cast<size_t>(i)] : nullptr;
}

cGZWin* cWinSubpanelJob::GetInfoButton(int32_t i) const { return i >= 0 && i < 4 ? mInfo[static_cast<size_t>(i)] : nullptr; }

// Builds the icon on first request and keeps it in mIcons until Shutdown. The caller gets the
// cached pointer without a reference added here, and must not release it.
cGZBuffer* cWinSubpanelJob::GetCareerIcon(int32_t track) {
    if (track < 0 || track >= 12 || mpCareers == nullptr) return nullptr;
    cGZBuffer*& icon = mIcons[static_cast<size_t>(track)];
    if (icon == nullptr) {
        // The strip is a grid of 4 columns and 12 rows, and an icon is three quarters of a cell: a
        // strip 160 wide has cells of 40 and gives icons of 30.
        const int32_t w = mpCareers->Width() / 4, h = mpCareers->Height() / 12;
        const int32_t sw = std::max(1, w * 3 / 4), sh = std::max(1, h * 3 / 4);
        // The cell is copied out first: a run-length strip only blits as it is.
        cGZBuffer* cell = GZCreateScreenBuffer(w, h);
        icon = GZCreateScreenBuffer(sw, sh);
        if (cell == nullptr || icon == nullptr) {
            if (cell != nullptr) cell->Release();
            if (icon != nullptr) icon->Release();
            // icon refers to the cache slot itself, so it has to be null again after a failure;
            // the next request then retries instead of returning a released buffer.
            icon = nullptr;
            return nullptr;
        }
        // The cell is filled with magenta before the blit, so pixels the strip leaves untouched
        // keep that colour, and the icon's colour key then makes them transparent.
        const uint32_t key = cell->MakeColor(255, 0, 255);
        cell->FillRect(key, {0, 0, w, h});
        // Takes the third column of the track's row.
        cell->Blit(*mpCareers, {2 * w, track * h, 3 * w, (track + 1) * h}, {0, 0, w, h});
        icon->StretchBlit(*cell, {0, 0, w, h}, {0, 0, sw, sh}, nullptr);
        cell->Release();
        icon->SetColorKey(key);
    }
    return icon;
}

void cWinSubpanelJob::SetPerson(int32_t person) {
    mnPerson = person;
    RefreshLines();
    Invalidate();
}

void cWinSubpanelJob::RefreshLines() {
    // Init fills the whole array, so an empty first slot means there are no buttons yet, and
    // mpPerformance is null as well.
    if (mInfo[0] == nullptr) return;
    const PeopleJob job = mnPerson >= 0 ? mState.GetPersonJob(mnPerson) : PeopleJob{};
    // The friends line's state is copied before the update, to be compared at the end.
    const bool had = mInfo[3]->TestFlag(kGZWinVisible);
    const std::string hadText = mInfo[3]->GetText().c_str();
    if (job.hasJob) {
        mInfo[0]->SetText(cRZString(job.title.c_str()));
        mInfo[1]->SetText(cRZString(("$" + std::to_string(job.salary)).c_str()));
        // A performance of 45 falls in band 3 and shows text 12.
        mInfo[2]->SetText(cRZString(Text136(9 + static_cast<size_t>(PerformanceBand(job.performance))).c_str()));
        // Flashing depends on the sign and not on the band, so -10 flashes although its word is
        // that of the middle band.
        if (job.performance < 0) mpPerformance->FlashStart(kFlashMs);
        else mpPerformance->FlashStop();
        // The hint names the shortfall: with 5 friends needed and 3 present it says 2.
        if (mState.GetFamilyFriendCount() < job.friendsNeeded) {
            const std::string hint =
                FormatPeopleText(Text136(14), {PeopleFormatArg::Number(job.friendsNeeded - mState.GetFamilyFriendCount())});
            mInfo[3]->SetText(cRZString(hint.c_str()));
            mInfo[3]->Show();
        } else {
            mInfo[3]->Hide();
        }
    } else {
        mInfo[0]->SetText(cRZString(Text136(6).c_str()));
        mInfo[1]->SetText(cRZString(Text136(7).c_str()));
        mInfo[2]->SetText(cRZString(Text136(8).c_str()));
        mpPerformance->FlashStop();
        mInfo[3]->Hide();
    }
    // Draw calls this method too, so the panel is invalidated only on a real change; doing it
    // every time would request a new draw from within each draw.
    if (had != mInfo[3]->TestFlag(kGZWinVisible) || hadText != mInfo[3]->GetText().c_str())
        if (mpPanel != nullptr) mpPanel->Invalidate();
}

bool cWinSubpanelJob::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr) return true;
    if (mpPanel != nullptr) mpPanel->DrawBackgroundPart(GetArea());
    RefreshLines();
    const PeopleJob job = mnPerson >= 0 ? mState.GetPersonJob(mnPerson) : PeopleJob{};
    const uint32_t mark = buffer->MakeColor(kJobMarkColour >> 16 & 0xFF, kJobMarkColour >> 8 & 0xFF, kJobMarkColour & 0xFF);
    for (int32_t i = 0; i < kSkills; ++i) {
        const int32_t value = mnPerson >= 0 ? mState.GetPersonData(mnPerson, kPeopleSkillFields[i]) : 0;
        const int32_t x = mBufferArea.left + kJobBarX, y = mBufferArea.top + SkillBarY(i);
        DrawPeopleBar(*buffer, mBufferArea, mpBack, mpFill, x, y, PeopleBarPoints(value, 1000));
        const int32_t need = job.hasJob ? job.promotionNeed[i] : 0;
        // The first draw paints the bars alone; highlights and promotion marks appear from the
        // second draw on.
        if (mbDrawnOnce && mSkills[static_cast<size_t>(i)] != nullptr) {
            mSkills[static_cast<size_t>(i)]->SetHighlighted(need > 0);
            if (need > 0) {
                const int32_t h = mpBack != nullptr ? mpBack->Height() : 7;
                // The division comes first, so the need is cut to whole hundreds, each four pixels
                // wide: 750 gives 7 * 4 - 1, the last pixel of the seventh step.
                const int32_t mx = x + need / 100 * 4 - 1;
                buffer->FillRect4(mark, mx, y, mx + 1, y + h, &mBufferArea);
                // A foot of 15 pixels running left from the upright line, along the bar's lower
                // edge.
                buffer->FillRect4(mark, mx - 14, y + h - 1, mx + 1, y + h, &mBufferArea);
            }
        }
    }
    mbDrawnOnce = true;
    return true;
}

void cWinSubpanelJob::FillClient(cGZWin* button) {
    const PeopleJob job = mnPerson >= 0 ? mState.GetPersonJob(mnPerson) : PeopleJob{};
    mClient.owner = button;
    // The record is reused for each button, so fields that are not set below must be cleared of
    // earlier contents.
    mClient.guids[0] = mClient.guids[1] = 0;
    mClient.imageId = 0;
    for (int32_t i = 0; i < kSkills; ++i)
        if (button == mSkills[static_cast<size_t>(i)]) {
            mClient.SetTag("skill");
            // Titles and texts alternate, so skill 3 uses entries 6 and 7.
            mClient.title = Text137(2 * static_cast<size_t>(i));
            mClient.text = Text137(2 * static_cast<size_t>(i) + 1);
            return;
        }
    if (button == mInfo[0]) {
        mClient.SetTag("job");
        if (job.hasJob) {
            mClient.title = job.title;
            mClient.text = FillJobText(Text137(13), job.startHour, job.endHour) + " " + job.description;
        } else {
            mClient.title = Text137(14);
            mClient.text = Text137(15);
        }
    } else if (button == mInfo[1]) {
        mClient.SetTag("summary");
        mClient.title = Text137(16);
        mClient.text = job.hasJob ? Text137(17) : Text137(18);
    } else if (button == mInfo[2]) {
        mClient.SetTag("perf");
        mClient.title = Text137(21);
        // Each job kind has five texts in a row: a nonzero kind with performance -45, band 1,
        // gives 22 + 5 + 1 = 28.
        mClient.text = job.hasJob ? Text137(22 + 5 * static_cast<size_t>(job.kind != 0) +
                                             static_cast<size_t>(PerformanceBand(job.performance)))
                                  : Text137(32);
    } else {
        mClient.SetTag("summary");
        mClient.title = Text137(19);
        mClient.text = Text137(20);
    }
}

void cWinSubpanelJob::ShowFor(cGZWin* button) {
    if (mpPanel == nullptr) return;
    // Since the buttons share mClient, the owner tells which one the popup belongs to. A second
    // click on it closes the popup; another button refills it.
    if (mpPanel->GetShownClient() == &mClient && mClient.owner == button) {
        mpPanel->HidePopup();
        return;
    }
    FillClient(button);
    mpPanel->ShowPopup(&mClient);
}

// The source is the sending button's address as an integer, so it is matched against the stored
// pointers. Clicks and flashes are handled alike.
bool cWinSubpanelJob::OnCommand(intptr_t code, intptr_t source) {
    if (code == cGZWinBtn::kCodeClick || code == cGZWinBtn::kCodeFlash) {
        for (cGZWin* b : mSkills)
            if (reinterpret_cast<intptr_t>(b) == source) {
                // Skill buttons act as a group: the chosen one gets state 1 and the others 0. The
                // information buttons keep their states.
                for (cFlashyBtn* other : mSkills)
                    if (other != nullptr) other->SetState(other == b ? 1 : 0);
                ShowFor(b);
                return true;
            }
        for (cGZWin* b : mInfo)
            if (reinterpret_cast<intptr_t>(b) == source) {
                ShowFor(b);
                return true;
            }
    }
    return cGZWin::OnCommand(code, source);
}

// Call it after Init: the setting is not stored, so buttons created later would not get it.
void cWinSubpanelJob::SetQuickTips(bool on) {
    for (cGZWin* b : mSkills)
        if (b != nullptr) b->SetFlag(kGZWinHasToolTip, on);
    for (cGZWin* b : mInfo)
        if (b != nullptr) b->SetFlag(kGZWinHasToolTip, on);
}

}  // namespace windows
