/*
 * Lets one person of the person table be designed at a time and hands the screen's choices to the
 * installed designer. BeginDesignPerson attaches the designer and notes the person in gDesignRun,
 * the getters and setters reach the designer through DesignerFor, and EndDesignPerson detaches it
 * and clears the note. Age and sex also go into the person's data words, while skin tone, body and
 * head go to the designer alone. A family context and a designer must both be set before a run can
 * begin. RefreshUserPersons borrows the same designer, so it does nothing during a run.
 */
#include "neighborhood/DesignRun.h"

#include <algorithm>
#include <array>

#include "gamedata/AppearanceEditor.h"
#include "gamedata/Neighbor.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "neighborhood/FamilyOperations.h"
#include "neighborhood/PersonTable.h"

namespace {

constexpr int32_t kDesignSexField = 65;
constexpr int32_t kDesignAgeField = 58;
// The ages the person's data takes for a child and an adult.
constexpr int16_t kDesignChildAge = 8;
constexpr int16_t kDesignAdultAge = 27;
// The lot's pace while a person is designed.
constexpr int32_t kDesignSpeed = 760;
constexpr const char* kDesignTree = "design-a-person";

iPersonDesigner* gPersonDesigner = nullptr;

// The GUID is kept beside the index because an index may come to mean somebody else when the
// table's entries change; DesignerFor compares both.
struct DesignRunState {
    bool active = false;
    int32_t index = -1;
    uint32_t guid = 0;
    // The full name as it was at the start of the run, put back when the run ends without saving.
    std::string savedName;
};

DesignRunState gDesignRun;

PersonTable* DesignPeople() {
    FamilyContext* context = GetFamilyContext();
    return context ? context->people : nullptr;
}

// The designer while the index is the designed person, else null.
iPersonDesigner* DesignerFor(int32_t index) {
    PersonTable* people = DesignPeople();
    if (!gDesignRun.active || !gPersonDesigner || !people || index != gDesignRun.index) return nullptr;
    // An index that now leads to another GUID counts as not being designed, so a choice meant for
    // one person cannot land on another.
    return static_cast<uint32_t>(people->GuidAt(index)) == gDesignRun.guid ? gPersonDesigner : nullptr;
}

// The person on the lot stands for the designer: its design tree, or the
// state bit that keeps it still when it has none.
void StartDesignPose(PersonTable& people, uint32_t guid) {
    iPersonLot& lot = people.Lot();
    const auto id = static_cast<int32_t>(guid);
    if (!lot.IsOnLot(id)) return;
    if (!lot.RunTree(id, kDesignTree)) lot.SetStateBit(id, 1);
}

// The sex and age words go into both the neighbour record and the person on
// the lot, so that whichever the run ends up keeping holds the choice.
void WriteDesignField(PersonTable& people, int32_t index, int32_t field, int16_t value) {
    // Either half may be missing: a person without a neighbour record, or one who has no live
    // data, gets the other write alone.
    if (tova::Neighbor* record = people.GetNeighborRecord(index)) record->personData[field] = value;
    if (int16_t* live = people.Lot().LiveData(people.GuidAt(index))) live[field] = value;
}

}  // namespace

// The catalogue is kept by reference and must outlive the designer; the editor belongs to it.
cPersonDesigner::cPersonDesigner(tova::ObjectFolder& catalogue, tova::iAppearanceHost& host,
                                 std::vector<std::string> textureSearchPath)
    : mCatalogue(catalogue), mEditor(std::make_unique<tova::AppearanceEditor>(host, std::move(textureSearchPath))) {}

cPersonDesigner::~cPersonDesigner() { Detach(false); }

bool cPersonDesigner::Attach(uint32_t guid) {
    tova::ObjectDefinition* definition = mCatalogue.FindByGUID(guid);
    // An attached editor is not moved to another person: Detach has to come first. mGuid changes
    // only after success, so a refused attach leaves AttachedGuid naming the person still being
    // edited.
    if (!definition || mEditor->IsAttached() || !mEditor->Attach(*definition)) return false;
    mGuid = guid;
    return true;
}

// May be called with nothing attached, as the destructor does; then it only clears mGuid.
void cPersonDesigner::Detach(bool save) {
    if (mEditor->IsAttached()) mEditor->Detach(save);
    mGuid = 0;
}

void cPersonDesigner::SetChild(bool child) { mEditor->SetAge(child); }
bool cPersonDesigner::IsFemale() const { return mEditor->IsFemale(); }
void cPersonDesigner::SetFemale(bool female) { mEditor->SetSex(female); }
std::string cPersonDesigner::SkinTone() const { return mEditor->GetSkinKey(); }
void cPersonDesigner::SetSkinTone(const std::string& key) { mEditor->SetSkinTone(key); }
// Detached, the counts answer 0 and the indexes -1 without asking the editor. The other calls go
// straight through to it and are meant for use between Attach and Detach.
int32_t cPersonDesigner::BodyCount() const { return mEditor->IsAttached() ? mEditor->GetBodyCount() : 0; }
int32_t cPersonDesigner::BodyIndex() const { return mEditor->IsAttached() ? mEditor->FindBodyIndex() : -1; }
void cPersonDesigner::SetBody(int32_t n) { mEditor->SetBody(n); }
int32_t cPersonDesigner::HeadCount() const { return mEditor->IsAttached() ? mEditor->GetHeadCount() : 0; }
int32_t cPersonDesigner::HeadIndex() const { return mEditor->IsAttached() ? mEditor->FindHeadIndex() : -1; }
void cPersonDesigner::SetHead(int32_t n) { mEditor->SetHead(n); }
void cPersonDesigner::Refresh() { mEditor->Rebuild(); }

// The designer is not owned here: install null before destroying it, or later calls would use a
// dead object.
void SetPersonDesigner(iPersonDesigner* designer) { gPersonDesigner = designer; }

bool BeginDesignPerson(int32_t index) {
    PersonTable* people = DesignPeople();
    if (gDesignRun.active || !gPersonDesigner || !people || !people->EntryAt(index)) return false;
    const auto guid = static_cast<uint32_t>(people->GuidAt(index));
    people->MaterialisePerson(index);
    // The run is noted only once the editor is attached, so after a refusal no run is active and
    // another person can be tried.
    if (!gPersonDesigner->Attach(guid)) return false;
    gDesignRun = {true, index, guid, people->GetPersonFullName(index)};
    StartDesignPose(*people, guid);
    people->Lot().SetSpeed(kDesignSpeed);
    return true;
}

void EndDesignPerson(int32_t index, bool save, bool remove) {
    iPersonDesigner* designer = DesignerFor(index);
    PersonTable* people = DesignPeople();
    if (!designer || !people) return;
    // Detaching comes first so that the definition already holds the new looks when the record is
    // updated, the neighbourhood saved and the portraits regenerated.
    designer->Detach(save);
    if (save) {
        people->UpdateNeighborRecord(index);
        SaveNeighborhoodNow();
        people->RegeneratePortraits(index);
    } else {
        people->SetPersonName(index, gDesignRun.savedName);
    }
    if (remove) people->Lot().Remove(static_cast<int32_t>(gDesignRun.guid));
    // Cleared last, since the name and the GUID are still needed above; from here on DesignerFor
    // answers null for the index.
    gDesignRun = {};
}

int32_t RefreshUserPersons() {
    PersonTable* people = DesignPeople();
    if (gDesignRun.active || !gPersonDesigner || !people) return 0;
    // Not a design run: the people on the lot are not posed, stopped or
    // taken away, so residents go on with their day.
    int32_t refreshed = 0;
    for (int32_t i = 0; i < people->Count(); ++i) {
        // The designer holds one person at a time, so each is attached, redrawn and detached with
        // saving before the next. Someone not writable, or whose attach is refused, is passed over
        // and not counted.
        if (!people->IsWritablePerson(i) || !gPersonDesigner->Attach(static_cast<uint32_t>(people->GuidAt(i))))
            continue;
        gPersonDesigner->Refresh();
        gPersonDesigner->Detach(true);
        people->RegeneratePortraits(i);
        ++refreshed;
    }
    return refreshed;
}

bool IsDesigningPerson(int32_t index) { return DesignerFor(index) != nullptr; }

void SetDesignAge(int32_t index, int32_t age) {
    iPersonDesigner* designer = DesignerFor(index);
    if (!designer) return;
    designer->SetChild(age != 0);
    PersonTable& people = *DesignPeople();
    // Any age but 0 is a child: age 1 writes 8 into field 58, age 0 writes 27.
    const int16_t years = age != 0 ? kDesignChildAge : kDesignAdultAge;
    WriteDesignField(people, index, kDesignAgeField, years);
    // The other age is another body: the person is made anew on the lot.
    const auto guid = static_cast<int32_t>(gDesignRun.guid);
    if (people.Lot().IsOnLot(guid)) {
        // What was chosen so far (sex, personality) goes over to the new body.
        std::array<int16_t, tova::kPersonDataCount> kept{};
        // Copied before Remove, because the live data goes away with the old body.
        if (const int16_t* live = people.Lot().LiveData(guid)) std::copy_n(live, kept.size(), kept.begin());
        people.Lot().Remove(guid);
        people.MaterialisePerson(index);
        // Only the fields that KeptFromVersion answers nonzero for are carried over; the rest keep
        // the values the new body was made with.
        if (int16_t* live = people.Lot().LiveData(guid))
            for (int32_t i = 0; i < tova::kPersonDataCount; ++i)
                if (tova::Neighbor::KeptFromVersion(i) != 0) live[i] = kept[static_cast<size_t>(i)];
        // The new body came with data of its own, so the age is written again rather than relying
        // on field 58 being among those carried over.
        WriteDesignField(people, index, kDesignAgeField, years);
        // The pose went with the old body and has to be started again on the new one.
        StartDesignPose(people, gDesignRun.guid);
    }
}

bool GetDesignSex(int32_t index) {
    if (iPersonDesigner* designer = DesignerFor(index)) return designer->IsFemale();
    PersonTable* people = DesignPeople();
    const int16_t* data = people ? people->GetPersonData(index) : nullptr;
    return data && data[kDesignSexField] == 1;
}

void SetDesignSex(int32_t index, int32_t sex) {
    if (iPersonDesigner* designer = DesignerFor(index)) {
        designer->SetFemale(sex != 0);
        // Any nonzero sex is stored as 1, because GetDesignSex compares the field with exactly 1
        // when no run is active.
        WriteDesignField(*DesignPeople(), index, kDesignSexField, static_cast<int16_t>(sex != 0 ? 1 : 0));
    }
}

std::string GetDesignSkinTone(int32_t index) {
    iPersonDesigner* designer = DesignerFor(index);
    return designer ? designer->SkinTone() : "???";
}

void SetDesignSkinTone(int32_t index, const std::string& key) {
    if (iPersonDesigner* designer = DesignerFor(index)) designer->SetSkinTone(key);
}

int32_t GetBodyCount(int32_t index) {
    iPersonDesigner* designer = DesignerFor(index);
    return designer ? designer->BodyCount() : 0;
}

int32_t GetBodyIndex(int32_t index) {
    iPersonDesigner* designer = DesignerFor(index);
    return designer ? designer->BodyIndex() : -1;
}

void SetBody(int32_t index, int32_t n) {
    if (iPersonDesigner* designer = DesignerFor(index)) designer->SetBody(n);
}

int32_t GetHeadCount(int32_t index) {
    iPersonDesigner* designer = DesignerFor(index);
    return designer ? designer->HeadCount() : 0;
}

int32_t GetHeadIndex(int32_t index) {
    iPersonDesigner* designer = DesignerFor(index);
    return designer ? designer->HeadIndex() : -1;
}

void SetHead(int32_t index, int32_t n) {
    if (iPersonDesigner* designer = DesignerFor(index)) designer->SetHead(n);
}
