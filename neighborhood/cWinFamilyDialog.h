// What the three family dialogs (family bin, create-a-family and
// create-a-character) share: a background centred in the window with the
// dialog colour around it, picture buttons of four frames, the wide system
// buttons, the title line, and labels in the control manager's fonts.
#pragma once

#include <cstdint>
#include <string>

#include "windows/cWinGame.h"

class cGZSystemButton;
class cGZWinText;
class cIGZFont;

class cWinFamilyDialog : public windows::cWinGame {
public:
    static constexpr int32_t kSystemButtonPictureId = 5301;
    static constexpr int32_t kSystemButtonWidth = 200;

    ~cWinFamilyDialog() override;
    // A dialog that built counts as open (for the script's names) until it shuts down.
    bool Init() override;
    bool Shutdown() override;
    // A modal run gives the focus to the dialog's first field.
    void BeginModal() override;
    bool Draw(bool force) override;
    int32_t OffsetX() const { return mnOffsetX; }
    int32_t OffsetY() const { return mnOffsetY; }

protected:
    // The window that takes the keys while the dialog runs (null: the dialog).
    virtual cGZWin* FocusTarget() const { return nullptr; }
    // The background picture and its centring offset; false without it.
    bool LoadDialogBackground(int32_t id);
    // A button of a 4 x 1 strip at a point of the background, never taking
    // the focus, with a tool tip.
    cGZWinBtn* AddPictureButton(int32_t picture, int32_t x, int32_t y, const std::string& tip);
    // A 200-wide system button centred on x, its top at y.
    cGZSystemButton* AddSystemButton(int32_t x, int32_t y, const std::string& caption);
    // The title across the whole window, one line from the background's top + 6.
    cGZWinText* AddTitle(const std::string& text);
    // A label whose right edge is at `right` (or centred on it) and top at y.
    cGZWinText* AddLabel(const std::string& text, int32_t right, int32_t y, bool centred = false);
    // Runs another dialog over this one's rectangle while this one hides;
    // the other dialog is destroyed afterwards. False when its Init failed.
    bool RunChildDialog(cWinFamilyDialog* dialog);
    static cIGZFont* LabelFont();
    static cIGZFont* TextFont();
    uint32_t DialogColour() const;

    cGZBuffer* mpDialogBackground = nullptr;
    int32_t mnOffsetX = 0;
    int32_t mnOffsetY = 0;
};
