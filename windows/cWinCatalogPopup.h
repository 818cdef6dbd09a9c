// The catalogue's item popup: the entry's picture on the left and, in a
// column beside it, "name -- price", the entry's description, its ratings
// (labels 1-14 of set 160) and a note on how it is used (labels 15-17),
// at least 127 pixels high. It slides up above the window that owns it,
// right edges aligned, and is shared by the buy and build catalogues.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "windows/cWinSlidePopup.h"

class cIGZFont;

namespace windows {

class iCatalogItem;

class cWinCatalogPopup : public cWinSlidePopup {
public:
    static constexpr int32_t kWidth = 559;
    static constexpr int32_t kMinHeight = 127;
    static constexpr int32_t kPictureWidth = 168;
    static constexpr int32_t kTextLeft = 178;
    static constexpr int32_t kLabelSet = 160;
    static constexpr int32_t kLabelCount = 17;

    explicit cWinCatalogPopup(Clock clock = {});

    // Reads the labels of set 160 (from "UIText") unless some were given.
    bool Init() override;
    void SetFonts(cIGZFont* title, cIGZFont* text);
    void SetLabels(std::vector<std::string> labels) { mLabels = std::move(labels); }
    void SetLanguage(int32_t language) { mnLanguage = language; }
    // The window the popup lives in (the main game view).
    void SetView(cGZWin* view) { mpView = view; }

    // Shows the entry above `owner` (the funds mark an entry too dear);
    // a shown popup only changes what it says.
    void ShowProduct(iCatalogItem* item, cGZWin* owner, int64_t funds);
    // Hides at once, without a sound.
    void HidePopup();

    bool IsShown() const { return mbShown; }
    iCatalogItem* GetProduct() const { return mpItem; }
    const std::string& GetPriceText() const { return mPriceText; }
    // The rating and note lines of the last composing.
    const std::vector<std::string>& GetLines() const { return mLines; }
    bool ShowsTooDear() const { return mbTooDear; }

protected:
    void Compose(cGZBuffer& picture) override;

private:
    std::string Label(int32_t entry) const;
    void BuildLines();
    int32_t TextRight() const;

    cIGZFont* mpTitleFont = nullptr;
    cIGZFont* mpTextFont = nullptr;
    std::vector<std::string> mLabels;
    std::vector<std::string> mLines;
    std::string mNote1, mNote2;
    iCatalogItem* mpItem = nullptr;
    cGZWin* mpOwnerWin = nullptr;
    cGZWin* mpView = nullptr;
    std::string mPriceText;
    int32_t mnLanguage = 1;
    bool mbShown = false;
    bool mbTooDear = false;
};

}  // namespace windows
