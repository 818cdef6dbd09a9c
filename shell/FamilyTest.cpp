/*
 * Drives the family operations with random choices, all drawn from one seeded generator. Run is
 * the loop: each turn either deletes a family that has no house or hands its counter to
 * MakeFamily, which adds people one by one and now and then edits or deletes one. Names and looks
 * go through the editor interface. Each call of Random uses up one number, so adding, dropping or
 * reordering a call changes what follows for a given seed.
 */
#include "shell/FamilyTest.h"

#include "neighborhood/DesignRun.h"

#include <cstdlib>
#include <vector>

#include "neighborhood/FamilyOperations.h"
#include "neighborhood/PersonTable.h"
#include "platform/File.h"

namespace {

// Looked up afresh at each call; null while no family context is installed, which the name editor
// turns into false.
PersonTable* FamilyTestPeople() {
    FamilyContext* context = GetFamilyContext();
    return context ? context->people : nullptr;
}

void FamilyTestLog(const std::string& text) { WriteFamHarnessLog(text); }

// The log starts empty on every run.
void StartFamHarnessLog(const std::string& text) {
    platform::File file;
    if (file.Open("FamHarness.txt", platform::File::kWrite, platform::File::Disposition::kCreateAlways))
        file.Write(text.data(), text.size());
}

// EditPerson picks with Random(3), so the array's length and that draw must change together.
constexpr const char* kFamilyTestSkinTones[3] = {"lgt", "med", "drk"};

}  // namespace

bool cFamilyTestNameEditor::BeginDesignPerson(int32_t person) {
    PersonTable* people = FamilyTestPeople();
    return people && people->EntryAt(person) != nullptr;
}

bool cFamilyTestNameEditor::SetPersonName(int32_t person, const std::string& name) {
    PersonTable* people = FamilyTestPeople();
    return people && people->SetPersonName(person, name);
}

bool cFamilyTestNameEditor::SetPersonDescription(int32_t person, const std::string& text) {
    PersonTable* people = FamilyTestPeople();
    return people && people->SetPersonDescription(person, text);
}

bool cFamilyTestDesignEditor::BeginDesignPerson(int32_t person) {
    if (!cFamilyTestNameEditor::BeginDesignPerson(person)) return false;
    // Without a run the looks calls below change nothing.
    ::BeginDesignPerson(person);
    return true;
}

// The leading :: reaches the free functions of the design run; without it these methods would call
// themselves without end.
void cFamilyTestDesignEditor::SetDesignAge(int32_t person, int32_t age) { ::SetDesignAge(person, age); }
void cFamilyTestDesignEditor::SetDesignSex(int32_t person, int32_t sex) { ::SetDesignSex(person, sex); }
void cFamilyTestDesignEditor::SetDesignSkinTone(int32_t person, const std::string& key) {
    ::SetDesignSkinTone(person, key);
}
int32_t cFamilyTestDesignEditor::GetBodyCount(int32_t person) { return ::GetBodyCount(person); }
int32_t cFamilyTestDesignEditor::GetHeadCount(int32_t person) { return ::GetHeadCount(person); }
void cFamilyTestDesignEditor::SetBody(int32_t person, int32_t n) { ::SetBody(person, n); }
void cFamilyTestDesignEditor::SetHead(int32_t person, int32_t n) { ::SetHead(person, n); }
void cFamilyTestDesignEditor::EndDesignPerson(int32_t person, bool save, bool remove) {
    // BeginDesignPerson can answer true with no run open, so the end is passed on only for a
    // person being designed.
    if (::IsDesigningPerson(person)) ::EndDesignPerson(person, save, remove);
}

// The number is drawn and logged before m is looked at, so it is used up even when m is below 1.
// Dropping the low bit keeps r, and so the remainder, from being negative: a raw 21 gives r 10,
// and with m 3 the answer is 1.
int32_t FamilyTest::Random(int32_t m) {
    // The run-time library's range: 0 to 2^31 - 1.
    const int32_t r = static_cast<int32_t>(mRandom() >> 1);
    FamilyTestLog("rand " + std::to_string(r) + "\n");
    return m > 0 ? r % m : 0;
}

// Name, age, sex and skin tone take four numbers; body and head take two more when both counts are
// above zero. The same seed can therefore lead to different runs with different editors.
void FamilyTest::EditPerson(int32_t person) {
    mEditor.BeginDesignPerson(person);
    const std::string name = "Test Person " + std::to_string(person) + " : " + std::to_string(Random(1000));
    mEditor.SetPersonName(person, name);
    mEditor.SetPersonDescription(person, name + " description");
    mEditor.SetDesignAge(person, Random(2) == 0 ? 1 : 0);
    mEditor.SetDesignSex(person, Random(2) == 0 ? 1 : 0);
    mEditor.SetDesignSkinTone(person, kFamilyTestSkinTones[Random(3)]);
    const int32_t bodies = mEditor.GetBodyCount(person);
    const int32_t heads = mEditor.GetHeadCount(person);
    if (bodies > 0 && heads > 0) {
        mEditor.SetBody(person, Random(bodies));
        mEditor.SetHead(person, Random(heads));
    } else {
        FamilyTestLog("No suits available\n");
    }
    mEditor.EndDesignPerson(person, true, true);
}

// Makes one family and gives it one to seven passes, each adding a person. n is Run's own counter:
// an extra edit or delete costs one operation, so an n that came in as 0 can go back as low as -7.
void FamilyTest::MakeFamily(int32_t& n) {
    const int32_t family = MakeNewFamily();
    if (family == -1) {
        FamilyTestLog("MakeNewFamily failed\n");
        return;
    }
    FamilyTestLog("Made family " + std::to_string(family) + "\n");
    if (!SetFamilyName(family, "Test family " + std::to_string(family))) FamilyTestLog("SetFamilyName failed\n");
    for (int32_t passes = Random(7) + 1; passes > 0; --passes) {
        const int32_t person = MakeNewPerson();
        if (person == -1) {
            FamilyTestLog("MakeNewPerson failed\n");
            break;
        }
        FamilyTestLog("Made person " + std::to_string(person) + "\n");
        EditPerson(person);
        if (!AddFamilyMember(family, person)) FamilyTestLog("AddFamilyMember failed\n");
        CommitFamily(family);
        // Read again on each pass: a deletion renumbers the table, so an index kept from an
        // earlier pass may mean someone else.
        std::vector<int32_t> members;
        GetFamilyMembers(family, members);
        // Random(0) would answer 0 and index an empty list.
        if (members.empty()) continue;
        const int32_t chosen = members[static_cast<size_t>(Random(static_cast<int32_t>(members.size())))];
        // 0 edits, 1 deletes and 2 to 4 do nothing; the chosen member may be the one just added.
        switch (Random(5)) {
            case 0:
                EditPerson(chosen);
                FamilyTestLog("Edited person " + std::to_string(chosen) + "\n");
                --n;
                break;
            case 1:
                if (!RemoveFamilyMember(family, chosen)) FamilyTestLog("RemoveFamilyMember failed\n");
                if (!DeletePerson(chosen)) {
                    FamilyTestLog("DeletePerson failed\n");
                    --passes;
                } else {
                    FamilyTestLog("Deleted person " + std::to_string(chosen) + "\n");
                }
                --n;
                break;
            default:
                break;
        }
    }
    // Every member deleted again leaves a family of nobody, which no screen
    // can show or move in: it goes as a removed family does.
    std::vector<int32_t> left;
    GetFamilyMembers(family, left);
    if (left.empty() && DeleteFamily(family)) FamilyTestLog("Removed family " + std::to_string(family) + "\n");
}

void FamilyTest::RemoveFamily(const std::vector<int32_t>& unhoused) {
    const int32_t family = unhoused[static_cast<size_t>(Random(static_cast<int32_t>(unhoused.size())))];
    // Deleting the family deletes its people with it: a person still in a
    // family is refused on its own, and each deletion renumbers the table.
    if (!DeleteFamily(family)) {
        FamilyTestLog("DeleteFamily failed\n");
        return;
    }
    FamilyTestLog("Removed family " + std::to_string(family) + "\n");
}

void FamilyTest::Run(int32_t n) {
    StartFamHarnessLog("Here we go\n");
    while (n > 0) {
        FamilyTestLog("Op count " + std::to_string(n) + "\n");
        std::vector<int32_t> unhoused;
        GetUnhousedFamilies(unhoused);
        // Counted before the operation and whatever its outcome, so the loop ends even if each
        // attempt fails.
        --n;
        // The more families there are, the likelier a removal: with 30 the chance is one in two,
        // and with 31 Random(1) is bound to answer 0. At zero, and from 32 up, the choice is made
        // without drawing a number.
        const auto count = static_cast<int32_t>(unhoused.size());
        // Families made elsewhere may take the count past the limit: never a
        // draw below zero or one.
        const bool remove = count > 0 && (count >= kMostUnhoused || Random(kMostUnhoused - count) == 0);
        if (remove) RemoveFamily(unhoused);
        else MakeFamily(n);
    }
    FamilyTestLog("All done\n");
}

void RunFamilyTest(int32_t n, uint32_t seed, iFamilyTestEditor* editor) {
    cFamilyTestNameEditor names;
    // FamilyTest keeps a reference to the editor, so names has to live here until Run returns.
    FamilyTest(seed, editor ? *editor : names).Run(n);
}
