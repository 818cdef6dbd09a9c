// The job tab of the people panel for a grown-up: six skill bars with the
// levels the next promotion needs marked, and four information lines (job
// title, salary, performance, the friends the next promotion needs), each
// a button that opens the hover popup with its explanation.
//
// Texts of set 136 ("live"): 0-5 skill captions, 6-8 the no-job job title,
// salary and performance, 9-13 performance words by band, 14 the friends
// hint format (one %d), 15 the skills caption. Set 137: 0-11 the skills'
// popup title and text pairs, 12-13 the job's pair (with $Start, $End and
// $CarTime), 14-15 the no-job pair, 16-17 the salary pair, 18 the salary's
// no-job text, 19-20 the friends pair, 21 the performance title, 22-26 and
// 27-31 the performance texts by band for the two job kinds, 32 the
// no-job performance text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/cGZWin.h"
#include "windows/PeoplePopupClient.h"

class cGZBuffer;
class cIGZFont;

namespace windows {

class cFlashyBtn;
class cPerformanceBtn;
class cWinPeople;
class iPeoplePanelHost;

class cWinSubpanelJob : public cGZWin {
public:
    static constexpr int32_t kSkills = 6;
    static constexpr int32_t kFlashMs = 333;

    cWinSubpanelJob(iPeoplePanelHost& state, cWinPeople* panel);
    ~cWinSubpanelJob() override;

    // Band 0..4 of a performance value (< -60, < -30, < 30, < 60, the rest).
    static int32_t PerformanceBand(int32_t performance);
    // The job text with its hours filled in; the car comes the hour before.
    static std::string FillJobText(const std::string& text, int32_t start, int32_t end);
    static std::string FormatHour(int32_t hour);

    void SetFont(cIGZFont* font) { mpFont = font; }
    bool Init() override;
    bool Shutdown() override;
    bool Draw(bool force) override;
    bool OnCommand(intptr_t code, intptr_t source) override;

    void SetPerson(int32_t person);
    void SetQuickTips(bool on);
    // Career icon of a track (0..11), scaled for the family buttons; null
    // without the strip or for another track.
    cGZBuffer* GetCareerIcon(int32_t track);
    cGZBuffer* GetCareerStrip() const { return mpCareers; }

    cFlashyBtn* GetSkillButton(int32_t i) const;
    cGZWin* GetInfoButton(int32_t i) const;
    cPerformanceBtn* GetPerformanceButton() const { return mpPerformance; }
    PeoplePopupClient& Client() { return mClient; }
    // Refreshes the information lines from the person (the draw does it).
    void RefreshLines();
    // The skill bars' x and the y of skill i.
    int32_t SkillBarY(int32_t i) const;

private:
    void ShowFor(cGZWin* button);
    void FillClient(cGZWin* button);
    const std::string& Text136(size_t n) const;
    const std::string& Text137(size_t n) const;

    iPeoplePanelHost& mState;
    cWinPeople* mpPanel;
    cIGZFont* mpFont = nullptr;
    int32_t mnPerson = -1;
    std::vector<std::string> mTexts136, mTexts137;
    std::array<cFlashyBtn*, kSkills> mSkills{};
    std::array<cGZWin*, 4> mInfo{};
    cPerformanceBtn* mpPerformance = nullptr;
    PeoplePopupClient mClient;
    cGZBuffer* mpFill = nullptr;
    cGZBuffer* mpBack = nullptr;
    cGZBuffer* mpCareers = nullptr;
    std::array<cGZBuffer*, 12> mIcons{};
    bool mbDrawnOnce = false;
};

}  // namespace windows
