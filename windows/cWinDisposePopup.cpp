/*
 * Shows what selling or deleting one object would give, as a picture with a sentence beside it.
 * SetObject stores the object and its price rules, ChooseSentence turns them into a price and a
 * filled-in sentence, and Compose paints the result. The object is kept as a bare pointer and used
 * again at each composing, so it must outlive its use here.
 */
#include "windows/cWinDisposePopup.h"

#include <cmath>

#include "framework/SaturatedInt.h"
#include "gamedata/UIStrings.h"
#include "resfile/StringSet.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "windows/PopupTexts.h"

namespace windows {

cWinDisposePopup::cWinDisposePopup(iDisposeHost& host, Clock clock)
    : cWinSlidePopup(std::move(clock)), mHost(host) {
    SetArea(0, 0, kWidth, kHeight);
}

bool cWinDisposePopup::Init() {
    if (!TestFlag(kGZWinInitialised) && mSentences.empty()) {
        StringSet set;
        if (tova::LoadUIStringSet(kSentenceSet, "UIText", set, false))
            for (int i = set.Begin(); i < set.End(); ++i) mSentences.emplace_back(set.GetString(i));
    }
    SetFlag(kGZWinReorderable, false);
    return cWinSlidePopup::Init();
}

void cWinDisposePopup::SetObject(iDisposeSubject* object, bool priceFlag1, bool priceFlag2, float priceFactor) {
    mbActive = true;
    mpObject = object;
    mbPriceFlag1 = priceFlag1;
    mbPriceFlag2 = priceFlag2;
    mfPriceFactor = priceFactor;
    // The sentence has to be chosen before recomposing, because Compose only paints what mSentence
    // holds.
    ChooseSentence();
    Recompose();
}

void cWinDisposePopup::ChooseSentence() {
    mSentence.clear();
    mnPrice = 0;
    if (mpObject == nullptr) return;
    // Both flags are needed for a price: a value of 200 at factor 0.5 gives 100. Otherwise it
    // stays 0, which also affects the sentence chosen.
    if (mbPriceFlag1 && mbPriceFlag2)
        mnPrice = tova::SaturatedRound<int32_t>(static_cast<double>(mpObject->GetCurrentValue()) * mfPriceFactor);
    if (static_cast<int32_t>(mSentences.size()) != kSentences) return;
    // Entries 0 to 2 are for selling and 3 to 5 for deleting; within each three come no money,
    // money, and failed test. A deleted object that passes with a price of 40 takes entry 4, and
    // one that fails takes 5.
    size_t index = mpObject->IsDeletedNotSold() ? 3 : 0;
    if (!mpObject->PassesSaleTest()) index += 2;
    else if (mnPrice != 0) index += 1;
    std::string name;
    if (!mpObject->GetProductName(name)) name = "<Unknown>";
    mSentence = FillNameAndMoney(mSentences[index], name, FormatMoneyText(mnPrice, mHost.GetLanguage()));
}

void cWinDisposePopup::Compose(cGZBuffer& picture) {
    if (mpObject != nullptr) mpObject->DrawCatalogPicture(picture, kPictureArea);
    if (mpFont == nullptr || mSentence.empty()) return;
    mpFont->DrawTextBox(picture, kSentenceArea, mSentence.data(), static_cast<int32_t>(mSentence.size()), 0);
}

bool cWinDisposePopup::OnLButtonUp(int32_t x, int32_t y, uint32_t modifiers) {
    if (mHost.IsMoveToolCurrent()) mHost.DisposeHeldObject();
    return cWinSlidePopup::OnLButtonUp(x, y, modifiers);
}

}  // namespace windows
