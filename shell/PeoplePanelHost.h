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
    void SetChangeFlags(uint32_t flags) override;
    bool IsAsianLanguage() const override;
    int32_t GetLanguage() const override;
    int32_t GetScreenWidth() const override;
    int32_t GetFamilyMemberCount() const override;
    int32_t GetFamilyMemberIndex(int32_t member) const override;
    int32_t GetPersonMotive(int32_t person, int32_t motive) const override;
    int32_t GetPersonAge(int32_t person) const override;
    int32_t GetPersonData(int32_t person, int32_t field) const override;
    std::string GetPersonName(int32_t person) const override;
    std::string GetPersonTableText(int32_t person) const override;
    std::string GetPersonDescription(int32_t person) const override;
    bool SetPersonDescription(int32_t person, const std::string& text) override;
    cGZBuffer* GetPersonFaceImage(int32_t person) override;
    cGZBuffer* GetPersonRelImage(int32_t person) override;
    bool IsPersonAtHome(int32_t person) const override;
    windows::PeopleJob GetPersonJob(int32_t person) const override;
    int32_t GetSchoolGrade(int32_t person, bool& hasSchool) const override;
    std::string GetGradeName(int32_t grade) const override;
    int32_t GetZodiacSign(int32_t person) const override;
    std::string GetZodiacName(int32_t sign) const override;
    void CollectRelationshipIndices(int32_t person, std::vector<int32_t>& out) const override;
    bool GetRelationship(int32_t from, int32_t to, int32_t& value, int32_t& marks) const override;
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
