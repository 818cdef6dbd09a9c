// The family album's window: one page at a time, its picture and its
// editable description, with buttons to close, delete the page and go to
// the previous, next, first and last page. It runs modally and ends with 0.
// Layout points and words come from interface text set 144.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "windows/UIPoint.h"
#include "windows/cWinGame.h"

class cGZWinBtn;
class cGZWinTextEdit2;
class cIGZFont;

namespace windows {

class iScrapbook;

class cWinScrapbook : public cWinGame {
public:
    static constexpr int32_t kTextSet = 144;
    // The shared texts: its fourth is a page's description before any.
    static constexpr int32_t kSharedTextSet = 154;
    static constexpr int32_t kBackdropId = 4620;
    enum Button : int32_t { kClose = 0, kDelete, kPrevious, kNext, kFirst, kLast, kButtonCount };
    static constexpr int32_t kButtonImages[kButtonCount] = {4621, 4622, 4623, 4624, 4625, 4626};
    static constexpr int32_t kDescriptionLength = 4096;
    // The buttons' enabled states for a page of a count.
    struct Enabled {
        bool close, remove, previous, next, first, last;
        bool operator==(const Enabled&) const = default;
    };
    static Enabled EnabledFor(int32_t page, int32_t count);

    // The box the delete question goes through (answers 4 for yes).
    using Ask = std::function<int(const std::string& text, const std::string& caption, int kind)>;

    cWinScrapbook(iScrapbook* album, Ask ask);
    // The description's and the dialog's fonts before Init (unset: the
    // control manager's label and dialog fonts).
    void SetFonts(cIGZFont* text, cIGZFont* dialog) {
        mpTextFont = text;
        mpDialogFont = dialog;
    }

    bool Shutdown() override;
    // Esc in the description closes the album as Esc closes any dialog.
    bool OnCommand(intptr_t code, intptr_t source) override;
    void BeginModal() override;
    void EndModal() override;
    // Told 1 when the album opens and 0 when it ends (the control panel's camera panel).
    void SetOpenHook(std::function<void(int32_t value)> hook) { mOpenHook = std::move(hook); }

    void Refresh();
    void ClickButton(int32_t button);
    cGZWinBtn* GetButton(int32_t button) const { return mButtons[static_cast<size_t>(button)]; }
    cGZWinTextEdit2* GetDescriptionField() const { return mpDescription; }
    iScrapbook* Album() const { return mpAlbum; }

protected:
    bool BuildChildren() override;
    void DrawDecorations(cGZBuffer& buffer) override;
    // Where a picture of that size stands: centred on the left page, shrunk
    // to fit it when larger.
    cRZRect FitOnPage(int32_t width, int32_t height) const;

private:
    std::string Text(int32_t n) const;
    void StoreDescription();
    void Finish();

    iScrapbook* mpAlbum;
    Ask mAsk;
    std::array<cGZWinBtn*, kButtonCount> mButtons{};
    cGZWinTextEdit2* mpDescription = nullptr;
    UIPoint mPictureCentre;
    static constexpr int32_t kPageMargin = 10;
    std::string mDeleteQuestion;
    std::string mDeleteCaption;
    std::string mNoPicture;
    std::vector<std::string> mTexts;
    cIGZFont* mpTextFont = nullptr;
    cIGZFont* mpDialogFont = nullptr;
    bool mbDeleting = false;
    std::function<void(int32_t)> mOpenHook;
};

}  // namespace windows
