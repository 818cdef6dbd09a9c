// What the people panel asks of the game: the control-panel state (selected
// person, change flags, layout), the person table (family, motives, traits,
// relationships, jobs, pictures, biographies) and the lot's ratings. The
// shell implements it over its state and the person table; tests use a
// recording fake.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cGZBuffer;

namespace windows {

// A running average whose trend the delta meters show.
class iAverageHistory {
public:
    virtual ~iAverageHistory() = default;
    virtual void Add(int32_t value) = 0;
    // Newest mean minus oldest mean, -5 .. 5 for the meters.
    virtual int32_t GetTrend() const = 0;
    virtual void Clear() = 0;
};

// The skills' words in the person's data, in the job tab's order: cooking,
// mechanical, charisma, body, logic, creativity.
inline constexpr int32_t kPeopleSkillFields[6] = {10, 12, 11, 17, 18, 15};

// A person's job as the job tab shows it; `hasJob` false for none.
struct PeopleJob {
    bool hasJob = false;
    int32_t track = -1;       // career track 0..11, -1 none
    int32_t kind = 0;         // the person table's two job kinds, 0 or 1
    std::string title;        // the level's name in the person's sex's form
    std::string description;
    int32_t salary = 0;
    int32_t performance = 0;  // -100 .. 100
    int32_t startHour = 0, endHour = 0;
    int32_t friendsNeeded = 0;
    int32_t promotionNeed[6] = {};  // per skill of kPeopleSkillFields, in data units (0..1000)
};

// The lot's ratings as the house tab shows them.
struct PeopleHouseFacts {
    int32_t size = 0, furnishings = 0, yard = 0, upkeep = 0, layout = 0;  // 0..100 nominally
    int32_t overall = 0;
    int32_t area = 0;          // square feet
    int32_t rooms = 0, floors = 0;
    int32_t sizeClass = 0;     // 0..2 known
};

class iPeoplePanelHost {
public:
    virtual ~iPeoplePanelHost() = default;

    // Control-panel state.
    virtual int32_t GetSelectedPerson() const = 0;  // person-table index, -1 none
    virtual void SelectPerson(int32_t person) = 0;   // also raises change flag 8
    // The person the lot view follows (-1: none).
    virtual void SetCurrentAnimPerson(int32_t /*person*/) {}
    virtual void SetChangeFlags(uint32_t flags) = 0;
    virtual bool IsAsianLanguage() const = 0;
    virtual int32_t GetLanguage() const = 0;
    virtual int32_t GetScreenWidth() const = 0;
    // Periods the state's two frame timers have accumulated beyond the first.
    virtual int32_t GetExtraPeriods(int32_t timer) const { (void)timer; return 0; }
    // The framework's number settings ask for metric units.
    virtual bool UsesMetric() const { return false; }

    // Family and person table.
    virtual int32_t GetFamilyMemberCount() const = 0;
    virtual int32_t GetFamilyMemberIndex(int32_t member) const = 0;  // -1 outside
    virtual int32_t GetPersonMotive(int32_t person, int32_t motive) const = 0;  // rounded, -100..100
    virtual int32_t GetPersonAge(int32_t person) const = 0;
    // A word of the person's data (traits and skills: 0..1000).
    virtual int32_t GetPersonData(int32_t person, int32_t field) const = 0;
    virtual std::string GetPersonName(int32_t person) const = 0;
    virtual std::string GetPersonTableText(int32_t person) const = 0;
    virtual std::string GetPersonDescription(int32_t person) const = 0;
    // Stores only for a person whose character file is a user file.
    virtual bool SetPersonDescription(int32_t person, const std::string& text) = 0;
    // Pictures stay the host's; null when there is none.
    virtual cGZBuffer* GetPersonFaceImage(int32_t person) = 0;
    virtual cGZBuffer* GetPersonRelImage(int32_t person) = 0;
    virtual bool IsPersonAtHome(int32_t person) const = 0;
    virtual PeopleJob GetPersonJob(int32_t person) const = 0;
    virtual int32_t GetSchoolGrade(int32_t person, bool& hasSchool) const = 0;
    virtual std::string GetGradeName(int32_t grade) const = 0;
    virtual int32_t GetZodiacSign(int32_t person) const = 0;  // 0 unknown, 1..12
    virtual std::string GetZodiacName(int32_t sign) const = 0;
    virtual void CollectRelationshipIndices(int32_t person, std::vector<int32_t>& out) const = 0;
    // Value -100..100; marks: low byte first mark, high byte second.
    virtual bool GetRelationship(int32_t from, int32_t to, int32_t& value, int32_t& marks) const = 0;
    virtual float GetFamilyFriendFraction() const = 0;  // 0..1
    virtual int32_t GetFamilyFriendCount() const = 0;
    virtual float GetJobProgress(int32_t person) const = 0;  // 0..1
    virtual PeopleHouseFacts GetHouseFacts() const = 0;

    // A fresh history for a motive bar (capacity 10, trend limit 5).
    virtual std::unique_ptr<iAverageHistory> MakeHistory() = 0;
};

}  // namespace windows

// The person-table queries, declared at once by a host that answers each of
// them itself (the game's host and the developer programs' stand-in).
#define TOVA_PEOPLE_PANEL_PERSON_QUERIES                                                        \
    int32_t GetFamilyMemberIndex(int32_t member) const override;                                  \
    int32_t GetPersonMotive(int32_t person, int32_t motive) const override;                        \
    int32_t GetPersonAge(int32_t person) const override;                                           \
    int32_t GetPersonData(int32_t person, int32_t field) const override;                           \
    std::string GetPersonName(int32_t person) const override;                                      \
    std::string GetPersonTableText(int32_t person) const override;                                 \
    std::string GetPersonDescription(int32_t person) const override;                               \
    bool SetPersonDescription(int32_t person, const std::string& text) override;                   \
    cGZBuffer* GetPersonFaceImage(int32_t person) override;                                        \
    cGZBuffer* GetPersonRelImage(int32_t person) override;                                         \
    bool IsPersonAtHome(int32_t person) const override;                                            \
    windows::PeopleJob GetPersonJob(int32_t person) const override;                                \
    int32_t GetSchoolGrade(int32_t person, bool& hasSchool) const override;                        \
    std::string GetGradeName(int32_t grade) const override;                                        \
    int32_t GetZodiacSign(int32_t person) const override;                                          \
    std::string GetZodiacName(int32_t sign) const override;                                        \
    void CollectRelationshipIndices(int32_t person, std::vector<int32_t>& out) const override;     \
    bool GetRelationship(int32_t from, int32_t to, int32_t& value, int32_t& marks) const override
