// One family of the family bin: a row with the family's name, worth, friend
// count and up to eight faces; resting the pointer on a face shows the
// person's personality panel.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "neighborhood/FamilyRecords.h"
#include "ui/controls/cGZWinBtn.h"

class cPickFamilyPersonInfo;

class cPickFamilyItemMember : public cGZWinBtn {
public:
    cPickFamilyItemMember();
    ~cPickFamilyItemMember() override;
    bool Init() override;
    void UpdateFrameColumn() override;
    cGZWin* CreateToolTip() override;
    void SetPerson(int32_t index);
    int32_t GetPerson() const { return mnPerson; }
    // The panel the member buttons share (null until a tool tip was asked for).
    static cPickFamilyPersonInfo* SharedPanel();

private:
    int32_t mnPerson = -1;
};

class cPickFamilyItem : public cGZWinBtn {
public:
    static constexpr int32_t kMaxMembers = 8;
    static constexpr int32_t kRowPictureId = 5019;
    static constexpr int32_t kShiftPictureId = 5021;
    static constexpr int32_t kDefaultWidth = 700;
    static constexpr int32_t kDefaultHeight = 75;
    static constexpr intptr_t kCodeDoubleClick = 26;
    static constexpr const char* kUnknownName = "Zad Iduziriv";

    cPickFamilyItem();
    ~cPickFamilyItem() override;

    bool Init() override;
    bool Draw(bool force) override;
    void UpdateFrameColumn() override;
    bool OnCommand(intptr_t code, intptr_t source) override;

    void SetFamily(int32_t family);
    int32_t GetFamily() const { return mnFamily; }
    const FamilyInfo& GetFamilyInfo() const { return mInfo; }
    const std::vector<int32_t>& GetMembers() const { return mMembers; }
    cPickFamilyItemMember* GetMemberButton(int32_t k) const {
        return k >= 0 && k < kMaxMembers ? mMemberButtons[static_cast<size_t>(k)] : nullptr;
    }
    std::string GetWorthText() const { return mWorth; }
    std::string GetFriendsText() const { return mFriends; }
    void SetSelected(bool on);
    bool IsSelected() const { return mbSelected; }
    // Whether the entry lays the Shift picture over its row.
    bool ShowsShiftPicture() const { return mbShiftPicture; }
    // The shared row picture (null when it is missing).
    static cGZBuffer* RowPicture();

private:
    std::array<cPickFamilyItemMember*, kMaxMembers> mMemberButtons{};
    int32_t mnFamily = -1;
    std::vector<int32_t> mMembers;
    FamilyInfo mInfo;
    int32_t mnHeight = kDefaultHeight;
    std::string mWorth, mFriends;
    bool mbSelected = false;
    bool mbShiftPicture = false;
};
