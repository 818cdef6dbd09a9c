// The console's help window: a list of the commands beside the usage text of
// the selected one, with OK and Cancel, run modally over the root. OK (Enter,
// or a double click on a row) puts the chosen command into the console line;
// Cancel (Escape) leaves the line as it was. The console's command manager
// reaches it through cGZCheatHelpView, which holds it.
#pragma once

#include <functional>

#include "framework/cGZCheatCodeManager.h"
#include "ui/controls/cGZWinDlg.h"

class cGZSystemButton;
class cGZWinText;
class cGZWinTextList;

class cGZCheatHelpDlg : public cGZWinDlg {
public:
    static constexpr int32_t kLeft = 50, kTop = 50, kWidth = 625, kHeight = 300;
    // What the dialog ends with, whichever button ended it.
    static constexpr int32_t kResult = 0;
    // Puts a text into the console line and shows the line.
    using ConsoleLine = std::function<void(const cRZString& text)>;

    explicit cGZCheatHelpDlg(cGZCheatCodeManager& commands) : mCommands(commands) {}

    // Where OK puts the chosen command; without one OK only closes.
    void SetConsoleLine(ConsoleLine line) { mConsoleLine = std::move(line); }

    cGZWinTextList* GetList() const { return mpList; }
    cGZWinText* GetUsage() const { return mpUsage; }
    cGZSystemButton* GetOk() const { return mpOk; }
    cGZSystemButton* GetCancel() const { return mpCancel; }

    // cGZWin
    bool Init() override;
    bool Draw(bool force) override;
    bool OnCommand(intptr_t code, intptr_t source) override;
    bool OnKeyDown(uint32_t key, uint32_t modifiers) override;
    void BeginModal() override;
    void EndModal() override;

private:
    // Chooses the selected command and a space for the console line (an
    // empty line when none is selected), then ends the modal run.
    void Ok();

    cGZCheatCodeManager& mCommands;
    ConsoleLine mConsoleLine;
    // What OK chose, put into the console line once the modal run is over:
    // the key that pressed OK must reach this window, not the line.
    cRZString mChosen;
    bool mbChosen = false;
    cGZWinTextList* mpList = nullptr;
    // A key handed to the list that the list leaves unused comes back up to
    // the dialog: it goes on from there instead of round again.
    bool mbListKey = false;
    cGZWinText* mpUsage = nullptr;
    cGZSystemButton* mpOk = nullptr;
    cGZSystemButton* mpCancel = nullptr;
};

// The help view the command manager talks to, over one help dialog.
class cGZCheatHelpView : public cIGZCheatHelpView {
public:
    // The dialog is the caller's window (made, kept alive and destroyed by
    // the window tree); it is initialised here when it was not yet.
    explicit cGZCheatHelpView(cGZCheatHelpDlg& dialog) : mDialog(dialog) {}

    void Show() override;
    void ClearList() override;
    void AddRow(const cRZString& name) override;
    void SelectRow(std::size_t row) override;
    void SetUsageText(const cRZString& text) override;
    void RunModal() override;

private:
    cGZCheatHelpDlg& mDialog;
};
