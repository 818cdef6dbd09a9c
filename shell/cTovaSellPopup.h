// The sell popup in the game: while the move tool holds an object of the
// lot, the popup stands in the control panel with the object's
// catalogue picture and the sentence of what selling it gives; a click on
// it has the move tool dispose of the object. The price in the sentence is
// the one the tool pays: the object's sale value (halved once it has
// depreciated) times the tool's refund factor.
#pragma once

#include <cstdint>
#include <string>

#include "windows/cWinDisposePopup.h"

class cGZWin;
class cIGZFont;
class cMoveTool;

namespace tova {
class cXObject;
}  // namespace tova

namespace shell {

class CPState;
class Product;
class ProductPictures;

class cTovaSellPopup : private windows::iDisposeSubject, private windows::iDisposeHost {
public:

    // The popup joins `view` (the main game view) when it first shows.
    cTovaSellPopup(CPState& state, ProductPictures& pictures, cGZWin* view, cIGZFont* font, int32_t language);
    ~cTovaSellPopup() override;
    cTovaSellPopup(const cTovaSellPopup&) = delete;
    cTovaSellPopup& operator=(const cTovaSellPopup&) = delete;

    // What the move tool reports: the object it holds (by id), whether it
    // gives money back and at what factor.
    void Show(int32_t object, bool shown, bool refund, float factor);
    void Hide();

    bool IsShown() const;
    // The sentence shown, "" while hidden.
    std::string GetSentence() const;
    int32_t GetPrice() const;
    windows::cWinDisposePopup* GetWindow() const { return mpPopup; }

private:
    tova::cXObject* Object() const;
    // The catalogue entry of the held object: a part of a group that covers
    // several tiles is sold under its group's entry. Null when the catalogue
    // has none.
    const Product* HeldProduct() const;
    cMoveTool* MoveTool() const;
    bool MakeWindow();
    // The popup window while it exists, else null.
    windows::cWinDisposePopup* LiveWindow();

    // iDisposeSubject
    bool GetProductName(std::string& name) const override;
    int16_t GetCurrentValue() const override;
    bool IsDeletedNotSold() const override { return !mbRefund; }
    bool PassesSaleTest() const override;
    void DrawCatalogPicture(cGZBuffer& target, const cRZRect& area) override;
    // iDisposeHost
    bool IsMoveToolCurrent() const override { return MoveTool() != nullptr; }
    void DisposeHeldObject() override;
    int32_t GetLanguage() const override { return mnLanguage; }

    CPState& mState;
    ProductPictures& mPictures;
    cGZWin* mpView;
    cIGZFont* mpFont;
    int32_t mnLanguage;
    windows::cWinDisposePopup* mpPopup = nullptr;
    int32_t mnObject = 0;
    bool mbRefund = false;
};

}  // namespace shell
