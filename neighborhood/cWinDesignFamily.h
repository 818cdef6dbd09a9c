// Create-a-family: the modal dialog in which the player names a new family
// and makes up to eight members with create-a-character. Done makes the
// family with its members in order and saves; cancel (and Escape) deletes
// the members made so far.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "neighborhood/cWinFamilyDialog.h"
#include "ui/controls/cGZWinBtn.h"

class cGZWinTextEdit2;
class cPickFamilyPersonInfo;

// A member's face and name; its tool tip is the dialog's personality panel.
class cWinDesignFamPeopleBtn : public cGZWinBtn {
public:
    void SetPanel(cPickFamilyPersonInfo* panel) { mpPanel = panel; }
    void SetPerson(int32_t index) { mnPerson = index; }
    int32_t GetPerson() const { return mnPerson; }
    cGZWin* CreateToolTip() override;

private:
    cPickFamilyPersonInfo* mpPanel = nullptr;
    int32_t mnPerson = -1;
};

class cWinDesignFamily : public cWinFamilyDialog {
public:
    enum Button : int32_t { kAdd, kDelete, kEdit, kDone, kCancel, kButtonCount };
    static constexpr int32_t kMaxMembers = 8;
    static constexpr int32_t kNameLength = 24;
    // The bin hears of a made family with this code.
    static constexpr intptr_t kCodeFamilyMade = 30;
    static constexpr const char* kUnnamedFamily = "Zad Iduziriv";

    cWinDesignFamily();
    ~cWinDesignFamily() override;

    void SetBin(cGZWin* bin) { mpBin = bin; }

    bool Shutdown() override;
    bool OnCommand(intptr_t code, intptr_t source) override;
    bool OnKeyDown(uint32_t key, uint32_t modifiers) override;
    bool OnFocusGained(cGZWin* previous) override;

    void RebuildMemberButtons();
    void Press(int32_t button);
    void SelectSlot(int32_t slot);
    // The members' person-table indices in the order of making.
    std::vector<int32_t> Members() const;
    int32_t GetSelectedSlot() const { return mnSelected; }
    cGZWinBtn* GetButton(int32_t n) const { return n >= 0 && n < kButtonCount ? mButtons[static_cast<size_t>(n)] : nullptr; }
    cWinDesignFamPeopleBtn* GetMemberButton(int32_t k) const {
        return k >= 0 && k < kMaxMembers ? mMemberButtons[static_cast<size_t>(k)] : nullptr;
    }
    cGZWinTextEdit2* GetNameField() const { return mpName; }
    // The family made by done (-1 until then).
    int32_t GetMadeFamily() const { return mnMadeFamily; }

protected:
    bool BuildChildren() override;
    cGZWin* FocusTarget() const override;

private:
    void OpenCharacter(int32_t person);
    void Finish();
    void GiveUp();
    void UpdateNameRule();
    std::string Text129(int32_t n) const;

    cGZWinTextEdit2* mpName = nullptr;
    // Members by GUID: deleting a person renumbers the table after it.
    std::vector<int32_t> mMembers;
    std::array<cWinDesignFamPeopleBtn*, kMaxMembers> mMemberButtons{};
    int32_t mnSelected = -1;
    std::array<cGZWinBtn*, kButtonCount> mButtons{};
    cGZWin* mpBin = nullptr;
    cPickFamilyPersonInfo* mpPanel = nullptr;
    int32_t mnMadeFamily = -1;
    bool mbOpeningNew = false;
    bool mbOpeningEdit = false;
    bool mbEnded = false;
};
