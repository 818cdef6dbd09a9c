// Create-a-character: the modal dialog in which the player makes a new
// person or changes one. Name and description, age, sex, skin tone, body
// and head (through the design run), and five personality bars sharing 25
// points, with the zodiac sign that follows from them and a turning
// preview of the person.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "neighborhood/cWinFamilyDialog.h"
#include "neighborhood/cWinPersonalityWidget.h"

class cGZWinTextEdit2;
class cWinVitaBtn;

class cWinDesignCharacter : public cWinFamilyDialog, public iPersonalityPoints {
public:
    enum Button : int32_t {
        kAdult, kChild, kSex1, kSex0, kSkin2, kSkin1, kSkin0,
        kBodyPrevious, kBodyNext, kHeadPrevious, kHeadNext, kDone, kCancel, kButtonCount
    };
    static constexpr int32_t kWidgetCount = 5;
    static constexpr int32_t kPointBudget = 25;
    static constexpr int32_t kNameLength = 25;
    static constexpr int32_t kDescriptionLength = 2048;
    static constexpr int32_t kZodiacField = 70;
    // The person data fields the bars show, in order.
    static constexpr std::array<int32_t, kWidgetCount> kPersonalityFields{7, 6, 3, 5, 2};
    // The new person the owner is told about.
    static constexpr intptr_t kCodeNewPerson = 31;

    cWinDesignCharacter();
    ~cWinDesignCharacter() override;

    // Before Init: edit an existing person instead of making one.
    void SetPerson(int32_t index, bool keepOnLot);
    void SetFamilyName(const std::string& name) { mFamilyName = name; }
    void SetDialogOwner(cGZWin* owner) { mpDialogOwner = owner; }

    bool Shutdown() override;
    bool OnCommand(intptr_t code, intptr_t source) override;
    bool OnKeyDown(uint32_t key, uint32_t modifiers) override;
    bool OnLButtonDown(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnFocusGained(cGZWin* previous) override;
    void Refresh();

    // iPersonalityPoints
    int32_t PointsLeft() const override { return mnPointsLeft; }
    void AddPointsLeft(int32_t delta) override { mnPointsLeft += delta; }
    void OnPointsChanged() override { Refresh(); }

    int32_t GetPerson() const { return mnPerson; }
    bool IsNewPerson() const { return mbNewPerson; }
    bool HasEnded() const { return mbEnded; }
    int32_t GetBodyIndex() const { return mnBody; }
    int32_t GetHeadIndex() const { return mnHead; }
    cGZWinBtn* GetButton(int32_t n) const { return n >= 0 && n < kButtonCount ? mButtons[static_cast<size_t>(n)] : nullptr; }
    cWinPersonalityWidget* GetWidget(int32_t n) const {
        return n >= 0 && n < kWidgetCount ? mWidgets[static_cast<size_t>(n)] : nullptr;
    }
    cGZWinBtn* GetZodiacButton() const { return mpZodiac; }
    cGZWinTextEdit2* GetNameField() const { return mpName; }
    cGZWinTextEdit2* GetDescriptionField() const { return mpDescription; }
    cWinVitaBtn* GetPreview() const { return mpPreview; }
    std::string GetNameLine() const;
    // The press of one of the 13 buttons, as a click does it.
    void Press(int32_t button);
    // The zodiac button's press: the next sign's personality.
    void CycleZodiac();

protected:
    bool BuildChildren() override;
    cGZWin* FocusTarget() const override;
    void DrawDecorations(cGZBuffer& buffer) override;

private:
    void BuildPersonalityWidgets();
    void SaveAppearance();
    void RestoreAppearance();
    void ApplyAppearance();
    void WriteWidgetsToPerson();
    void TakeWidgetsFromPerson();
    void Finish();
    void GiveUp();
    int16_t* PersonData();
    std::string NameText() const;

    int32_t mnPerson = -1;
    bool mbNewPerson = true;
    bool mbKeepOnLot = false;
    int32_t mnPointsLeft = kPointBudget;
    bool mbEnded = false;
    std::array<cGZWinBtn*, kButtonCount> mButtons{};
    std::array<cWinPersonalityWidget*, kWidgetCount> mWidgets{};
    cGZWin* mpDialogOwner = nullptr;
    int32_t mnHead = 0;
    int32_t mnBody = 0;
    int32_t mnSex = 0;
    int32_t mnSkin = 0;
    int32_t mnAdult = 1;
    cWinVitaBtn* mpPreview = nullptr;
    cGZBuffer* mpPointsBar = nullptr;
    std::string mFamilyName;
    cGZWinTextEdit2* mpName = nullptr;
    cGZWinTextEdit2* mpDescription = nullptr;
    cGZWinText* mpNameLine = nullptr;
    cGZWinBtn* mpZodiac = nullptr;
    bool mbAppearanceChanged = true;
    // Body and head by [sex][adult].
    struct Looks {
        int32_t body = 0;
        int32_t head = 0;
    };
    std::array<std::array<Looks, 2>, 2> mMemory{};
    bool mbBusy = false;
};
