// designcharacter, designfamily and familybin: the family screens over the
// data root's neighbourhood, read into memory (nothing is saved unless a
// dialog's done or delete saves it: give gamewin a copy). The bin shows the
// unhoused families, or N made-up ones by --families N; create-a-character
// edits the neighbourhood's first person.
#pragma once

#include <memory>

#include "GameWinPage.h"

class FamilyScreensPage : public GameWinPage {
public:
    enum Kind { kDesignCharacter, kDesignFamily, kFamilyBin };
    explicit FamilyScreensPage(Kind kind);
    ~FamilyScreensPage() override;

    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    cGZWin* Focus() const override { return mpDialog; }
    std::string State(const std::string& name) const override;

private:
    struct World;
    Kind mKind;
    std::unique_ptr<World> mpWorld;
    cGZWin* mpDialog = nullptr;
};
