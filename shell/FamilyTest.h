// The family test driver: a developer harness that makes, edits and removes
// families that live in no lot through the family operations, at random,
// and logs every step and every random number to "FamHarness.txt" of the
// working folder. A run with the same seed on the same neighbourhood gives
// the same log.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// The person editor as the driver uses it, by person-table index.
class iFamilyTestEditor {
public:
    virtual ~iFamilyTestEditor() = default;
    virtual bool BeginDesignPerson(int32_t person) = 0;
    virtual bool SetPersonName(int32_t person, const std::string& name) = 0;
    virtual bool SetPersonDescription(int32_t person, const std::string& text) = 0;
    // age 1 child; sex 1 female.
    virtual void SetDesignAge(int32_t person, int32_t age) = 0;
    virtual void SetDesignSex(int32_t person, int32_t sex) = 0;
    virtual void SetDesignSkinTone(int32_t person, const std::string& key) = 0;
    virtual int32_t GetBodyCount(int32_t person) = 0;
    virtual int32_t GetHeadCount(int32_t person) = 0;
    virtual void SetBody(int32_t person, int32_t n) = 0;
    virtual void SetHead(int32_t person, int32_t n) = 0;
    virtual void EndDesignPerson(int32_t person, bool save, bool remove) = 0;
};

// The editor over the installed family context's person table: names and
// descriptions only, no looks to choose (no bodies, no heads).
class cFamilyTestNameEditor : public iFamilyTestEditor {
public:
    bool BeginDesignPerson(int32_t person) override;
    bool SetPersonName(int32_t person, const std::string& name) override;
    bool SetPersonDescription(int32_t person, const std::string& text) override;
    void SetDesignAge(int32_t, int32_t) override {}
    void SetDesignSex(int32_t, int32_t) override {}
    void SetDesignSkinTone(int32_t, const std::string&) override {}
    int32_t GetBodyCount(int32_t) override { return 0; }
    int32_t GetHeadCount(int32_t) override { return 0; }
    void SetBody(int32_t, int32_t) override {}
    void SetHead(int32_t, int32_t) override {}
    void EndDesignPerson(int32_t, bool, bool) override {}
};

// The editor of the game: names and descriptions as above, the looks
// through the design run of create-a-character (a person its designer
// cannot attach to keeps the looks it has).
class cFamilyTestDesignEditor : public cFamilyTestNameEditor {
public:
    bool BeginDesignPerson(int32_t person) override;
    void SetDesignAge(int32_t person, int32_t age) override;
    void SetDesignSex(int32_t person, int32_t sex) override;
    void SetDesignSkinTone(int32_t person, const std::string& key) override;
    int32_t GetBodyCount(int32_t person) override;
    int32_t GetHeadCount(int32_t person) override;
    void SetBody(int32_t person, int32_t n) override;
    void SetHead(int32_t person, int32_t n) override;
    void EndDesignPerson(int32_t person, bool save, bool remove) override;
};

class FamilyTest {
public:
    // More unhoused families than this and the driver only removes.
    static constexpr int32_t kMostUnhoused = 32;

    FamilyTest(uint32_t seed, iFamilyTestEditor& editor) : mRandom(seed), mEditor(editor) {}

    // n operations; 0 or fewer still write the log's first and last lines.
    void Run(int32_t n);
    // The next random number r, logged; answers |r| modulo m (0 for m < 1).
    int32_t Random(int32_t m);
    void EditPerson(int32_t person);

private:
    void MakeFamily(int32_t& n);
    void RemoveFamily(const std::vector<int32_t>& unhoused);

    std::mt19937 mRandom;
    iFamilyTestEditor& mEditor;
};

// The console's run: the editor given, or names only when none.
void RunFamilyTest(int32_t n, uint32_t seed, iFamilyTestEditor* editor = nullptr);
