// The biography editor: a small modal dialog with a multi-line edit of the
// person's description (at most 2048 characters) and OK and Cancel. OK
// stores the text (the person table keeps it only for a person whose
// character file is a user file); Cancel, Escape and the edit's cancel
// notification leave it as it was. Either way the dialog ends its modal
// run with 0.
#pragma once

#include <cstdint>

#include "ui/cGZWin.h"

class cGZBuffer;
class cGZWinBtn;
class cGZWinTextEdit2;
class cIGZFont;

namespace windows {

class iPeoplePanelHost;

class cWinEditBio : public cGZWin {
public:
    static constexpr int32_t kTextAreaImage = 4991;
    static constexpr int32_t kFrameImage = 3008;
    static constexpr int32_t kMaxLength = 2048;
    static constexpr int32_t kMargin = 16;
    static constexpr intptr_t kCodeEditCancel = 24;

    cWinEditBio(iPeoplePanelHost& people, int32_t person);
    ~cWinEditBio() override;

    void SetFont(cIGZFont* font) { mpFont = font; }
    bool Init() override;
    bool Shutdown() override;
    bool OnKeyDown(uint32_t key, uint32_t modifiers) override;
    bool OnCommand(intptr_t code, intptr_t source) override;
    void BeginModal() override;
    bool Draw(bool force) override;

    int32_t GetPerson() const { return mnPerson; }
    cGZWinTextEdit2* GetEdit() const { return mpEdit; }
    cGZWinBtn* GetOkButton() const { return mpOk; }
    cGZWinBtn* GetCancelButton() const { return mpCancel; }
    // Whether the dialog has ended its run (OK or Cancel).
    bool HasEnded() const { return mbEnded; }

private:
    void End();

    iPeoplePanelHost& mPeople;
    int32_t mnPerson;
    cIGZFont* mpFont = nullptr;
    cGZWinTextEdit2* mpEdit = nullptr;
    cGZBuffer* mpTextArea = nullptr;
    cGZBuffer* mpFrame = nullptr;
    cGZWinBtn* mpOk = nullptr;
    cGZWinBtn* mpCancel = nullptr;
    int32_t mnMarginX = 0, mnMarginY = 0;
    bool mbBuilt = false;
    bool mbEnded = false;
};

}  // namespace windows
