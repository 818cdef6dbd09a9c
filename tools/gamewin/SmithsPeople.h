// The Smith family on a fake person table for gamewin's people pages: two
// grown-ups (one with a job) and two children, nine relationships for
// John, drawn faces and expression strips, and histories that trend.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "windows/iPeoplePanelHost.h"

class cGZBuffer;

class SmithsPeople : public windows::iPeoplePanelHost {
public:
    SmithsPeople(int32_t screenWidth, int32_t language);
    ~SmithsPeople() override;

    int32_t GetSelectedPerson() const override { return mnSelected; }
    void SelectPerson(int32_t person) override;
    void SetChangeFlags(uint32_t flags) override { mnFlags |= flags; }
    bool IsAsianLanguage() const override;
    int32_t GetLanguage() const override { return mnLanguage; }
    int32_t GetScreenWidth() const override { return mnScreenWidth; }
    int32_t GetFamilyMemberCount() const override { return static_cast<int32_t>(mFamily.size()); }
    TOVA_PEOPLE_PANEL_PERSON_QUERIES;
    float GetFamilyFriendFraction() const override { return 0.6f; }
    int32_t GetFamilyFriendCount() const override { return 3; }
    float GetJobProgress(int32_t person) const override;
    windows::PeopleHouseFacts GetHouseFacts() const override;
    std::unique_ptr<windows::iAverageHistory> MakeHistory() override;

    uint32_t TakeFlags();

private:
    struct Person;
    const Person* Find(int32_t person) const;

    int32_t mnScreenWidth, mnLanguage;
    int32_t mnSelected = 1;
    uint32_t mnFlags = 0;
    std::vector<int32_t> mFamily;
    std::map<int32_t, std::unique_ptr<Person>> mPeople;
    std::map<int32_t, cGZBuffer*> mFaces, mRelImages;
};
