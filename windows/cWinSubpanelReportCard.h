// The job tab of the people panel for a child: a title and the school
// grade as a button that flashes for a good grade (10 and above) and opens
// the hover popup. Texts of set 139 ("live"): the title, the popup's title
// and its text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/cGZWin.h"
#include "windows/PeoplePopupClient.h"

class cGZBuffer;
class cIGZFont;

namespace windows {

class cFlashyBtn;
class cWinPeople;
class cWinSubpanelJob;
class iPeoplePanelHost;

class cWinSubpanelReportCard : public cGZWin {
public:
    static constexpr const char* kNoSchool = "No cJob Object!";
    static constexpr int32_t kFlashMs = 333;

    cWinSubpanelReportCard(iPeoplePanelHost& state, cWinPeople* panel, cWinSubpanelJob* job);

    void SetFont(cIGZFont* font) { mpFont = font; }
    bool Init() override;
    bool Shutdown() override;
    bool Draw(bool force) override;
    bool OnCommand(intptr_t code, intptr_t source) override;
    void Invalidate() override;

    void SetPerson(int32_t person);
    void SetQuickTips(bool on);
    // Sets the grade caption and the flashing from the person.
    void RefreshGrade();
    cFlashyBtn* GetGradeButton() const { return mpGrade; }
    PeoplePopupClient& Client() { return mClient; }
    // The popup's picture: the school row of the job tab's career icons.
    cGZBuffer* GetPicture() const;

private:
    iPeoplePanelHost& mState;
    cWinPeople* mpPanel;
    cWinSubpanelJob* mpJob;
    cIGZFont* mpFont = nullptr;
    int32_t mnPerson = -1;
    std::string mTitle;
    cFlashyBtn* mpGrade = nullptr;
    PeoplePopupClient mClient;
};

}  // namespace windows
