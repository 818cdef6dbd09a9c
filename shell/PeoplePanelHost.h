// The people panel's view of the game: the control-panel state (selected
// person, change flags, language) and the person table (family, person
// data, careers, relationships, portraits, biographies). What the table
// does not hold (motives and whereabouts of the people on the lot, the
// lot's ratings) comes from sources the game sets; without them the panel
// shows neutral values.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "windows/iPeoplePanelHost.h"

class PersonTable;

namespace shell {

class CPState;

class PeoplePanelHost : public windows::iPeoplePanelHost {
public:
    struct Sources {
        std::function<bool(int32_t person)> atHome;
        std::function<windows::PeopleHouseFacts()> house;
        std::function<int32_t()> friendCount;
        std::function<int32_t()> screenWidth;
        std::function<int32_t()> language;
    };

    PeoplePanelHost(CPState& state, PersonTable& table, Sources sources);
    ~PeoplePanelHost() override;

    int32_t GetSelectedPerson() const override;
    void SelectPerson(int32_t person) override;
    void SetCurrentAnimPerson(int32_t person) override;
    void SetChangeFlags(uint32_t flags) override;
    bool IsAsianLanguage() const override;
    int32_t GetLanguage() const override;
    int32_t GetScreenWidth() const override;
    int32_t GetFamilyMemberCount() const override;
    TOVA_PEOPLE_PANEL_PERSON_QUERIES;
    float GetFamilyFriendFraction() const override;
    int32_t GetFamilyFriendCount() const override;
    float GetJobProgress(int32_t person) const override;
    windows::PeopleHouseFacts GetHouseFacts() const override;
    std::unique_ptr<windows::iAverageHistory> MakeHistory() override;

private:
    const int16_t* Data(int32_t person) const;

    CPState& mState;
    PersonTable& mTable;
    Sources mSources;
    // Face sheets come with a reference each; kept until the host goes.
    mutable std::map<int32_t, cGZBuffer*> mFaces;
};

}  // namespace shell
