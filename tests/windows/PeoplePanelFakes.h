// A recording stand-in for what the people panel asks of the game: a small
// family on a fake person table, a scripted trend history and the calls
// made, for the tests of the panel and its meters.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "windows/iPeoplePanelHost.h"

namespace tova_test {

// A history whose trend a test sets; it records what was added.
class ScriptedHistory : public windows::iAverageHistory {
public:
    // Added values never move the trend, which stays whatever the test last assigned.
    void Add(int32_t value) override { added.push_back(value); }
    int32_t GetTrend() const override { return trend; }
    // The trend is reset as well, so a trend set by a test before a clear has to be set again
    // afterwards.
    void Clear() override {
        added.clear();
        trend = 0;
        ++clears;
    }
    int32_t trend = 0;
    int clears = 0;
    std::vector<int32_t> added;
};

// The defaults describe a person who is at home, has a description that may be changed and does
// not go to school, so a test fills in just what it is about.
struct FakePerson {
    std::string name;
    int32_t age = 30;
    int32_t motives[16] = {};
    int32_t data[80] = {};
    std::string description;
    bool userFile = true;
    bool atHome = true;
    windows::PeopleJob job;
    bool hasSchool = false;
    int32_t grade = 0;
    int32_t sign = 0;
    std::vector<int32_t> relationships;
    float jobProgress = 0;
};

// Getters about one person go through Find and give a neutral value for an unknown id, so a panel
// can be pointed at nobody without the map growing. Setters and the public fields work on the same
// data, and the vectors keep the calls in order.
class FakePeopleHost : public windows::iPeoplePanelHost {
public:
    int32_t GetSelectedPerson() const override { return selected; }
    // The id is not checked against people, and selecting the same person again is recorded again.
    // Bit 8 is added to flags, which nothing in this class clears, so a test that looks for a
    // second change must zero them first.
    void SelectPerson(int32_t person) override {
        selected = person;
        selections.push_back(person);
        flags |= 8;
    }
    void SetChangeFlags(uint32_t f) override { flags |= f; }
    void SetCurrentAnimPerson(int32_t person) override { animPersons.push_back(person); }
    bool IsAsianLanguage() const override { return asian; }
    int32_t GetLanguage() const override { return language; }
    int32_t GetScreenWidth() const override { return screenWidth; }
    bool UsesMetric() const override { return metric; }

    int32_t GetFamilyMemberCount() const override { return static_cast<int32_t>(family.size()); }
    // Turns a position in the family into a person id; a negative position or one past the end
    // gives -1, the same value selected starts with.
    int32_t GetFamilyMemberIndex(int32_t member) const override {
        return member >= 0 && static_cast<size_t>(member) < family.size() ? family[static_cast<size_t>(member)] : -1;
    }
    // Looks up without inserting, which operator[] would do. The pointer leads into the map and
    // stays good while other persons are added, but not once this one is erased.
    const FakePerson* Find(int32_t person) const {
        auto it = people.find(person);
        return it == people.end() ? nullptr : &it->second;
    }
    int32_t GetPersonMotive(int32_t person, int32_t motive) const override {
        const FakePerson* p = Find(person);
        return p != nullptr && motive >= 0 && motive < 16 ? p->motives[motive] : 0;
    }
    int32_t GetPersonAge(int32_t person) const override { return Find(person) ? Find(person)->age : 0; }
    // Fields outside 0 to 79 read as 0, like an unknown person, so a wrong index does not run past
    // the array.
    int32_t GetPersonData(int32_t person, int32_t field) const override {
        const FakePerson* p = Find(person);
        return p != nullptr && field >= 0 && field < 80 ? p->data[field] : 0;
    }
    std::string GetPersonName(int32_t person) const override { return Find(person) ? Find(person)->name : ""; }
    std::string GetPersonTableText(int32_t person) const override {
        return Find(person) ? "about " + Find(person)->name : "";
    }
    std::string GetPersonDescription(int32_t person) const override {
        return Find(person) ? Find(person)->description : "";
    }
    // Fails without touching the text when the person is unknown or has userFile off; the
    // biography tests use the second case to show that OK cannot overwrite such a description.
    bool SetPersonDescription(int32_t person, const std::string& text) override {
        auto it = people.find(person);
        if (it == people.end() || !it->second.userFile) return false;
        it->second.description = text;
        return true;
    }
    // Every person shares this one picture, null unless a test sets it, and no reference is added
    // on the way out.
    cGZBuffer* GetPersonFaceImage(int32_t) override { return face; }
    cGZBuffer* GetPersonRelImage(int32_t) override { return relImage; }
    // An unknown person counts as at home, matching the default in FakePerson.
    bool IsPersonAtHome(int32_t person) const override { return Find(person) ? Find(person)->atHome : true; }
    windows::PeopleJob GetPersonJob(int32_t person) const override {
        return Find(person) ? Find(person)->job : windows::PeopleJob{};
    }
    // hasSchool is written on every path, so the caller's old value never survives. The grade
    // comes back even when hasSchool is false.
    int32_t GetSchoolGrade(int32_t person, bool& hasSchool) const override {
        const FakePerson* p = Find(person);
        hasSchool = p != nullptr && p->hasSchool;
        return p != nullptr ? p->grade : 0;
    }
    std::string GetGradeName(int32_t grade) const override { return "grade " + std::to_string(grade); }
    int32_t GetZodiacSign(int32_t person) const override { return Find(person) ? Find(person)->sign : 0; }
    std::string GetZodiacName(int32_t sign) const override { return sign > 0 ? "sign" + std::to_string(sign) : ""; }
    // Clearing first means an unknown person yields an empty list rather than what the caller had
    // in it.
    void CollectRelationshipIndices(int32_t person, std::vector<int32_t>& out) const override {
        out.clear();
        if (const FakePerson* p = Find(person)) out = p->relationships;
    }
    // Relations have a direction: {1, 2} and {2, 1} are separate entries. When there is none,
    // value and marks are left as they were.
    bool GetRelationship(int32_t from, int32_t to, int32_t& value, int32_t& marks) const override {
        auto it = relations.find({from, to});
        if (it == relations.end()) return false;
        value = it->second.first;
        marks = it->second.second;
        return true;
    }
    float GetFamilyFriendFraction() const override { return friendFraction; }
    int32_t GetFamilyFriendCount() const override { return friendCount; }
    float GetJobProgress(int32_t person) const override { return Find(person) ? Find(person)->jobProgress : 0; }
    windows::PeopleHouseFacts GetHouseFacts() const override { return house; }
    // The caller owns the history and the host keeps a plain pointer to it, so that a test can set
    // its trend later.
    std::unique_ptr<windows::iAverageHistory> MakeHistory() override {
        auto h = std::make_unique<ScriptedHistory>();
        histories.push_back(h.get());
        return h;
    }

    int32_t selected = -1;
    uint32_t flags = 0;
    bool asian = false;
    bool metric = false;
    int32_t language = 1;
    int32_t screenWidth = 800;
    std::vector<int32_t> family;
    std::map<int32_t, FakePerson> people;
    // Keyed by from and to; the pair stored there is the value followed by the marks.
    std::map<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>> relations;
    float friendFraction = 0;
    int32_t friendCount = 0;
    windows::PeopleHouseFacts house;
    cGZBuffer* face = nullptr;
    cGZBuffer* relImage = nullptr;
    std::vector<int32_t> selections;
    // The persons made the one the lot view follows, in order.
    std::vector<int32_t> animPersons;
    // Not owned: an entry dangles as soon as the panel or meter holding that history is destroyed,
    // so read these only while it lives.
    std::vector<ScriptedHistory*> histories;
};

}  // namespace tova_test
