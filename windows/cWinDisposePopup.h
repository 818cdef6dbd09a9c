// The popup of the sell tool: the pointed-at object's catalogue picture on
// the left and one sentence (set 136) saying what selling or deleting it
// gives, with the object's name and the money filled in. A click on it has
// the move tool dispose of the object it holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "windows/cWinSlidePopup.h"

class cIGZFont;

namespace windows {

// The object the popup speaks of.
class iDisposeSubject {
public:
    virtual ~iDisposeSubject() = default;
    // The catalogue entry's name; false when the object has none.
    virtual bool GetProductName(std::string& name) const = 0;
    // The object's current value.
    virtual int16_t GetCurrentValue() const = 0;
    // The definition's flag for things that are deleted rather than sold.
    virtual bool IsDeletedNotSold() const = 0;
    // The object's own test whether it may go now.
    virtual bool PassesSaleTest() const = 0;
    virtual void DrawCatalogPicture(cGZBuffer& target, const cRZRect& area) = 0;
};

// What a click on the popup asks of the game.
class iDisposeHost {
public:
    virtual ~iDisposeHost() = default;
    virtual bool IsMoveToolCurrent() const = 0;
    // The move tool disposes of the object it holds (the refusal sound on a
    // failed sale test, else the refund by the tool's rules).
    virtual void DisposeHeldObject() = 0;
    virtual int32_t GetLanguage() const { return 1; }
};

class cWinDisposePopup : public cWinSlidePopup {
public:
    static constexpr int32_t kWidth = 580;
    static constexpr int32_t kHeight = 100;
    static constexpr cRZRect kPictureArea{0, 0, 168, 100};
    static constexpr cRZRect kSentenceArea{178, 12, 568, 52};
    static constexpr int32_t kSentenceSet = 136;
    static constexpr int32_t kSentences = 6;

    explicit cWinDisposePopup(iDisposeHost& host, Clock clock = {});

    // Reads the sentences of set 136 (from "UIText") unless some were given.
    bool Init() override;
    void SetFont(cIGZFont* font) { mpFont = font; }
    void SetSentences(std::vector<std::string> sentences) { mSentences = std::move(sentences); }

    void SetObject(iDisposeSubject* object, bool priceFlag1, bool priceFlag2, float priceFactor);
    // The control panel starts the rise as it shows the popup.
    void StartRise() { StartSlide(0.0f, 1.0f, kSlideMs); }

    bool OnLButtonUp(int32_t x, int32_t y, uint32_t modifiers) override;

    bool IsActive() const { return mbActive; }
    int32_t GetPrice() const { return mnPrice; }
    // The sentence of the last composing ("" when the set is not whole).
    const std::string& GetSentence() const { return mSentence; }

protected:
    void Compose(cGZBuffer& picture) override;

private:
    void ChooseSentence();

    iDisposeHost& mHost;
    cIGZFont* mpFont = nullptr;
    std::vector<std::string> mSentences;
    iDisposeSubject* mpObject = nullptr;
    bool mbPriceFlag1 = false, mbPriceFlag2 = false;
    float mfPriceFactor = 1.0f;
    int32_t mnPrice = 0;
    std::string mSentence;
    bool mbActive = false;
};

}  // namespace windows
