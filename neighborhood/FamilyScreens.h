// What the family screens (family bin, create-a-family, create-a-character)
// share: the application's services they call through one installed host,
// and the interface texts of their sets, read once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class cGZWin;

struct FamilyScreenHost {
    // Shows a box (kind 0 OK, 1 confirm, 2 yes/no); answers 3 confirm, 4 yes.
    std::function<int(const std::string& text, const std::string& caption, int kind)> box;
    // Runs a dialog modally over the application's main window.
    std::function<int32_t(cGZWin* dialog)> runModal;
    std::function<void(const std::string& name)> play;
    // How many times the game has been started (the options' run count).
    std::function<int32_t()> runCount;
    int32_t language = 1;
};

namespace family_screens {

constexpr int kConfirm = 3;
constexpr int kYes = 4;
constexpr int kBoxOk = 0;
constexpr int kBoxConfirm = 1;
constexpr int kBoxYesNo = 2;
constexpr int32_t kSetFamilyBin = 128;
constexpr int32_t kSetDesignFamily = 129;
constexpr int32_t kSetDesignCharacter = 130;

// The host the screens use (null uninstalls); kept by pointer.
void SetHost(FamilyScreenHost* host);
FamilyScreenHost* Host();

int Box(const std::string& text, const std::string& caption, int kind);
int32_t RunModal(cGZWin* dialog);
void Play(const std::string& name);

// Whether the set was read with more than `least` texts.
bool LoadTexts(int32_t set, int32_t least = 0);
// Text n (from 1) of a loaded set; "" when missing.
std::string Text(int32_t set, int32_t n);
// Forgets the read texts (a test changes the data).
void ForgetTexts();

// Whether a name holds at least one character other than a space.
bool HasVisibleName(const std::string& name);

}  // namespace family_screens
