// The house tab of the people panel: five rating bars of the lot (size,
// furnishings, yard, upkeep, layout) and four lines of facts (area, rooms,
// floors, lot size), each a button that opens the hover popup. Texts: set
// 133 ("live") the nine captions and the tab's title; set 135 a title and
// a text per button; set 138 the fact formats (area %d, rooms %d, floors
// %d, lot size %s) and the three lot-size names.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/cGZWin.h"
#include "windows/PeoplePopupClient.h"

class cGZBuffer;
class cGZWinBtn;
class cIGZFont;

namespace windows {

class cWinPeople;
class iPeoplePanelHost;
struct PeopleHouseFacts;

class cWinSubpanelHouse : public cGZWin {
public:
    static constexpr int32_t kButtons = 9;
    static constexpr const char* kUnknownSize = "**Unknown**";

    cWinSubpanelHouse(iPeoplePanelHost& state, cWinPeople* panel);
    ~cWinSubpanelHouse() override;

    // The area as shown: square feet, or square metres rounded.
    static int32_t ShownArea(int32_t squareFeet, bool metric);
    // The fact line n (5..8) for the facts, from the formats and names of
    // set 138.
    static std::string FactLine(int32_t n, const PeopleHouseFacts& facts, bool metric,
                                const std::vector<std::string>& formats);
    static int32_t RatingPoints(int32_t rating);

    void SetFont(cIGZFont* font) { mpFont = font; }
    bool Init() override;
    bool Shutdown() override;
    bool Draw(bool force) override;
    bool OnCommand(intptr_t code, intptr_t source) override;
    void SetQuickTips(bool on);

    cGZWinBtn* GetButton(int32_t i) const;
    PeoplePopupClient& Client() { return mClient; }
    int32_t BarY(int32_t i) const;

private:
    iPeoplePanelHost& mState;
    cWinPeople* mpPanel;
    cIGZFont* mpFont = nullptr;
    std::vector<std::string> mCaptions, mPopups, mFormats;
    std::array<cGZWinBtn*, kButtons> mButtons{};
    PeoplePopupClient mClient;
    cGZBuffer* mpFill = nullptr;
    cGZBuffer* mpBack = nullptr;
};

}  // namespace windows
