/*
 * Shows a title and a child's school grade on a single button, which toggles a popup with a fixed
 * text. Init loads the texts and places the button using the window's current size and font, so
 * both must be set before it. SetPerson and each Draw with a buffer go through RefreshGrade, which
 * reads the host and updates caption and flashing.
 */
#include "windows/cWinSubpanelReportCard.h"

#include <cstring>

#include "ui/controls/cGZWinBtn.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "windows/PeopleResources.h"
#include "windows/cFlashyBtn.h"
#include "windows/cWinPeople.h"
#include "windows/cWinSubpanelJob.h"
#include "windows/iPeoplePanelHost.h"

namespace windows {

cWinSubpanelReportCard::cWinSubpanelReportCard(iPeoplePanelHost& state, cWinPeople* panel, cWinSubpanelJob* job)
    : mState(state), mpPanel(panel), mpJob(job) {
    mClient.SetTag("school");
}

bool cWinSubpanelReportCard::Init() {
    if (TestFlag(kGZWinInitialised)) return cGZWin::Init();
    if (!cGZWin::Init()) return false;
    std::vector<std::string> texts;
    LoadSubpanelTexts(mpPanel, 139, texts);
    // The loaded list is local to Init, so the needed entries are copied out; a missing one
    // becomes an empty string.
    auto text = [&](size_t n) { return n < texts.size() ? texts[n] : std::string(); };
    mTitle = text(0);
    mClient.title = text(1);
    mClient.text = text(2);
    mpGrade = new cFlashyBtn;
    const int32_t line = mpFont != nullptr ? mpFont->GetLineHeight() : 12;
    // Centres one line in the window's height: with a height of 40 and a line of 12 the button
    // runs from 14 to 26.
    mpGrade->SetArea(0, (Height() - line) / 2, Width(), (Height() - line) / 2 + line);
    mpGrade->SetFont(mpFont, false);
    mpGrade->SetOwner(this);
    AddChild(mpGrade);
    mpGrade->Init();
    mpGrade->Show();
    mClient.owner = mpGrade;
    return true;
}

bool cWinSubpanelReportCard::Shutdown() {
    mpGrade = nullptr;
    return cGZWin::Shutdown();
}

// Each invalidation is passed on to the parent, so the surroundings are redrawn together with this
// window.
void cWinSubpanelReportCard::Invalidate() {
    cGZWin::Invalidate();
    if (GetParent() != nullptr) GetParent()->Invalidate();
}

void cWinSubpanelReportCard::SetPerson(int32_t person) {
    mnPerson = person;
    RefreshGrade();
}

void cWinSubpanelReportCard::RefreshGrade() {
    if (mpGrade == nullptr) return;
    bool hasSchool = false;
    // hasSchool is filled in by the call, and the grade counts only when it comes back true;
    // otherwise the kNoSchool caption stays.
    const int32_t grade = mnPerson >= 0 ? mState.GetSchoolGrade(mnPerson, hasSchool) : 0;
    std::string caption = kNoSchool;
    if (hasSchool) {
        caption = mState.GetGradeName(grade);
        // Here flashing marks a high grade: 9 stops it and 10 starts it.
        if (grade < 10) mpGrade->FlashStop();
        else mpGrade->FlashStart(kFlashMs);
    } else {
        mpGrade->FlashStop();
    }
    // As this runs on each draw, the text is set only when it differs.
    if (std::strcmp(caption.c_str(), mpGrade->GetText().c_str()) != 0) mpGrade->SetText(cRZString(caption.c_str()));
}

bool cWinSubpanelReportCard::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr) return true;
    if (mpPanel != nullptr) mpPanel->DrawBackgroundPart(GetArea());
    RefreshGrade();
    if (mpFont != nullptr && !mTitle.empty())
        mpFont->DrawText(*buffer, mBufferArea.left, mBufferArea.top + (mState.IsAsianLanguage() ? 5 : 0), mTitle.c_str(),
                         static_cast<int32_t>(mTitle.size()), &mBufferArea, -1, -1);
    return true;
}

bool cWinSubpanelReportCard::OnCommand(intptr_t code, intptr_t source) {
    if ((code == cGZWinBtn::kCodeClick || code == cGZWinBtn::kCodeFlash) &&
        source == reinterpret_cast<intptr_t>(mpGrade) && mpPanel != nullptr) {
        // With one button, comparing the client is enough to tell whether its popup is open.
        if (mpPanel->GetShownClient() == &mClient) mpPanel->HidePopup();
        else mpPanel->ShowPopup(&mClient);
        return true;
    }
    return cGZWin::OnCommand(code, source);
}

// Row 11 is the last of the career strip. The job tab owns the icon, so the pointer is good only
// until that tab shuts down; without a job tab there is no picture.
cGZBuffer* cWinSubpanelReportCard::GetPicture() const { return mpJob != nullptr ? mpJob->GetCareerIcon(11) : nullptr; }

void cWinSubpanelReportCard::SetQuickTips(bool on) {
    if (mpGrade != nullptr) mpGrade->SetFlag(kGZWinHasToolTip, on);
}

}  // namespace windows
