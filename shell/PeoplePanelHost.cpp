/*
 * Answers the people panel's questions from the control-panel state, the person table and a set of
 * optional callbacks. Many calls forward directly; others limit the raw values or give a neutral
 * answer when person data or a callback is missing. Jobs and school draw on the same career data,
 * and a person's age decides which of the two is shown. The state and the table are held by
 * reference and must outlive the host.
 */
#include "shell/PeoplePanelHost.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "gamedata/Careers.h"
#include "gamedata/Motives.h"
#include "gamedata/Neighbor.h"
#include "gamedata/ZodiacSigns.h"
#include "neighborhood/PersonTable.h"
#include "shell/CPState.h"
#include "shell/LivePanelSources.h"
#include "shell/cAverageHistory.h"
#include "ui/graphics/cGZBuffer.h"

namespace shell {

namespace {

// Person-data words the panel's answers come from.
constexpr int32_t kPanelFieldCareer = 56;
// An index into the array that Data returns, like its neighbours. The job and school code reads
// these words without GetPersonData's range check, so each must stay below tova::kPersonDataCount.
constexpr int32_t kPanelFieldAge = 58;
constexpr int32_t kPanelFieldSex = 65;
// An age limit, not a field index: ages 1 to 17 can count as school age in GetSchoolGrade, 18 and
// above cannot.
constexpr int32_t kPanelChildAge = 18;
// The tuned number of friends that fills the family's friends bar.
constexpr float kPanelFriendMaximum = 10.0f;

// Adapts cAverageHistory to the interface the panel knows, so MakeHistory can hand one out without
// the panel seeing the concrete class.
class PanelAverageHistory : public windows::iAverageHistory {
public:
    PanelAverageHistory() : mHistory(10, 5) {}
    void Add(int32_t value) override { mHistory.Add(value); }
    int32_t GetTrend() const override { return mHistory.GetTrend(); }
    void Clear() override { mHistory.Clear(); }

private:
    cAverageHistory mHistory;
};

}  // namespace

PeoplePanelHost::PeoplePanelHost(CPState& state, PersonTable& table, Sources sources)
    : mState(state), mTable(table), mSources(std::move(sources)) {}

PeoplePanelHost::~PeoplePanelHost() {
    // Gives back the one reference held for each cached face. The map can also hold null for
    // people without a face, hence the test.
    for (auto& [person, face] : mFaces)
        if (face != nullptr) face->Release();
}

// Callers must test the result for null; a negative person gives null without the table being
// asked.
const int16_t* PeoplePanelHost::Data(int32_t person) const { return person >= 0 ? mTable.GetPersonData(person) : nullptr; }

int32_t PeoplePanelHost::GetSelectedPerson() const { return mState.GetSelectedPerson(); }

void PeoplePanelHost::SelectPerson(int32_t person) { mState.SelectPerson(person); }
void PeoplePanelHost::SetCurrentAnimPerson(int32_t person) { mState.SetCurrentAnimPerson(person); }

void PeoplePanelHost::SetChangeFlags(uint32_t flags) { mState.SetChangeFlags(flags); }

bool PeoplePanelHost::IsAsianLanguage() const { return CPState::IsAsianLanguageId(GetLanguage()); }

// The callback is tested first because calling an empty std::function throws. IsAsianLanguage
// comes through here too, so both work from the same default of 1.
int32_t PeoplePanelHost::GetLanguage() const { return mSources.language ? mSources.language() : 1; }

int32_t PeoplePanelHost::GetScreenWidth() const { return mSources.screenWidth ? mSources.screenWidth() : 800; }

int32_t PeoplePanelHost::GetFamilyMemberCount() const { return mTable.GetFamilyMemberCount(); }

int32_t PeoplePanelHost::GetFamilyMemberIndex(int32_t member) const { return mTable.GetFamilyMemberIndex(member); }

int32_t PeoplePanelHost::GetPersonMotive(int32_t person, int32_t motive) const {
    // The motive is used directly as an array index below, so it must lie in 0 to kMotiveCount -
    // 1.
    if (person < 0 || motive < 0 || motive >= tova::kMotiveCount) return 0;
    return ShownMotive(mTable.GetPersonMotives(person)[motive]);
}

int32_t PeoplePanelHost::GetPersonAge(int32_t person) const { return GetPersonData(person, kPanelFieldAge); }

// A result of 0 can mean a stored zero, an unknown person or a field out of range; callers cannot
// tell these apart.
int32_t PeoplePanelHost::GetPersonData(int32_t person, int32_t field) const {
    const int16_t* data = Data(person);
    return data != nullptr && field >= 0 && field < tova::kPersonDataCount ? data[field] : 0;
}

std::string PeoplePanelHost::GetPersonName(int32_t person) const { return mTable.GetPersonDisplayName(person); }

std::string PeoplePanelHost::GetPersonTableText(int32_t person) const { return mTable.GetPersonFullName(person); }

std::string PeoplePanelHost::GetPersonDescription(int32_t person) const { return mTable.GetPersonDescription(person); }

bool PeoplePanelHost::SetPersonDescription(int32_t person, const std::string& text) {
    return mTable.SetPersonDescription(person, text);
}

// The table is asked once per person, and a null answer is remembered as well, so a face that
// appears later is not picked up by this host. The host keeps the reference, so a caller must not
// release the returned buffer on its behalf.
cGZBuffer* PeoplePanelHost::GetPersonFaceImage(int32_t person) {
    auto it = mFaces.find(person);
    if (it != mFaces.end()) return it->second;
    cGZBuffer* face = mTable.GetPersonFaceImage(person);
    mFaces[person] = face;
    return face;
}

cGZBuffer* PeoplePanelHost::GetPersonRelImage(int32_t person) { return mTable.GetPersonRelImage(person); }

bool PeoplePanelHost::IsPersonAtHome(int32_t person) const { return mSources.atHome ? mSources.atHome(person) : true; }

windows::PeopleJob PeoplePanelHost::GetPersonJob(int32_t person) const {
    windows::PeopleJob job;
    bool school = false;
    // Only the flag matters here. A pupil has a career level too, so without this test school
    // would be shown as a job.
    GetSchoolGrade(person, school);
    const tova::CareerLevel* level = school ? nullptr : mTable.GetPersonJobLevel(person);
    const int16_t* data = Data(person);
    if (level == nullptr || data == nullptr) return job;
    const int32_t track = data[kPanelFieldCareer];
    const bool female = data[kPanelFieldSex] != 0;
    job.hasJob = true;
    // Tracks 0 to 11 pass unchanged; any other value, such as 12, becomes -1 while the rest of the
    // job is still filled in.
    job.track = track >= 0 && track < 12 ? track : -1;
    job.title = level->GetTitle(female);
    job.description = level->description;
    job.salary = level->pay;
    job.performance = mTable.GetJobPerformance(person);
    job.startHour = level->startHour;
    job.endHour = level->endHour;
    job.friendsNeeded = mTable.GetFriendsNeed(person);
    // The slots follow the order of windows::kPeopleSkillFields, so slot i is the need for the
    // skill at that table's index i.
    for (size_t i = 0; i < 6; ++i) job.promotionNeed[i] = mTable.GetPromotionNeed(person, windows::kPeopleSkillFields[i]);
    return job;
}

int32_t PeoplePanelHost::GetSchoolGrade(int32_t person, bool& hasSchool) const {
    const int16_t* data = Data(person);
    // The null test must come first, as the age reads depend on it. An age of 0 is not school age,
    // and a child without a career level has no school either.
    hasSchool = data != nullptr && data[kPanelFieldAge] > 0 && data[kPanelFieldAge] < kPanelChildAge &&
                mTable.GetPersonJobLevel(person) != nullptr;
    // For a pupil the job performance is the grade. Without school the result is 0, so callers
    // should look at the flag first.
    return hasSchool ? mTable.GetJobPerformance(person) : 0;
}

std::string PeoplePanelHost::GetGradeName(int32_t grade) const { return tova::CareerList::Instance().GetGradeName(grade); }

int32_t PeoplePanelHost::GetZodiacSign(int32_t person) const {
    const int16_t* data = Data(person);
    if (data == nullptr) return 0;
    return tova::GetZodiacSign(std::span<const int16_t>(data, static_cast<size_t>(tova::kPersonDataCount)));
}

std::string PeoplePanelHost::GetZodiacName(int32_t sign) const {
    // GetZodiacSign answers 0 for an unknown person, which ends here as an empty name.
    if (sign < 1 || sign > 12) return {};
    tova::LoadZodiacNames();
    return tova::GetZodiacName(sign).c_str();
}

void PeoplePanelHost::CollectRelationshipIndices(int32_t person, std::vector<int32_t>& out) const {
    mTable.CollectRelationshipIndices(person, out);
}

bool PeoplePanelHost::GetRelationship(int32_t from, int32_t to, int32_t& value, int32_t& marks) const {
    // On false, `value` and `marks` are left as the caller had them; a person has no relationship
    // with themselves.
    if (from < 0 || to < 0 || from == to) return false;
    const PersonTable::Relationship r = mTable.GetRelationship(from, to);
    // A stored 130 is reported as 100. The marks are separate bits, so a pair with both gets
    // 0x101.
    value = std::clamp(r.value, -100, 100);
    // The first mark is the second value, the second mark mutual friendship.
    marks = (r.second ? 0x1 : 0) | (r.mutualFriends ? 0x100 : 0);
    return true;
}

float PeoplePanelHost::GetFamilyFriendFraction() const {
    // Four friends give 0.4; ten or more fill the bar at 1.0.
    return std::clamp(static_cast<float>(GetFamilyFriendCount()) / kPanelFriendMaximum, 0.0f, 1.0f);
}

int32_t PeoplePanelHost::GetFamilyFriendCount() const { return mSources.friendCount ? mSources.friendCount() : 0; }

float PeoplePanelHost::GetJobProgress(int32_t person) const { return mTable.GetJobProgress(person); }

windows::PeopleHouseFacts PeoplePanelHost::GetHouseFacts() const {
    return mSources.house ? mSources.house() : windows::PeopleHouseFacts{};
}

// Each call makes a new, separate history that belongs to the caller.
std::unique_ptr<windows::iAverageHistory> PeoplePanelHost::MakeHistory() {
    return std::make_unique<PanelAverageHistory>();
}

}  // namespace shell
