// The family bin: the modal dialog listing the families that live in no
// lot. The player picks one to move in (the neighbourhood screen then waits
// for a lot), deletes one, or opens create-a-family.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "neighborhood/cWinFamilyDialog.h"

class cPickFamilyList;

class cWinPickFamily : public cWinFamilyDialog {
public:
    enum Button : int32_t { kCreate, kMoveIn, kDelete, kClose, kButtonCount };
    static constexpr int32_t kBackgroundId = 5041;
    // The neighbourhood screen hears of the chosen family with this code.
    static constexpr intptr_t kCodeMoveIn = 32;
    static constexpr uint32_t kHintDelayMs = 500;

    cWinPickFamily();
    ~cWinPickFamily() override;

    // Before Init: the screen told of the chosen family, and a family to select.
    void SetNeighborhood(cGZWin* screen) { mpNeighborhood = screen; }
    void SetPreselected(int32_t family) { mnPreselected = family; }

    bool Shutdown() override;
    bool OnCommand(intptr_t code, intptr_t source) override;
    bool OnTimer(intptr_t value) override;
    void OnButton(int32_t index);

    cPickFamilyList* GetList() const { return mpList; }
    cGZWinBtn* GetButton(int32_t n) const { return n >= 0 && n < kButtonCount ? mButtons[static_cast<size_t>(n)] : nullptr; }
    // Whether this bin started the first-opening hint's timer.
    bool StartedHint() const { return mbHintStarted; }
    // Forgets that a bin opened in this run (tests).
    static void ResetRunState();

protected:
    bool BuildChildren() override;

private:
    std::array<cGZWinBtn*, kButtonCount> mButtons{};
    cPickFamilyList* mpList = nullptr;
    cGZWin* mpNeighborhood = nullptr;
    int32_t mnPreselected = -1;
    bool mbInButton = false;
    bool mbHintStarted = false;
};
