/*
 * Checks the disposal popup from its parts upwards: first the two functions that fill numbers,
 * names and money into a text, then cWinDisposePopup itself. SetObject() does the popup's work in
 * one call: it works out the price, picks and fills one of six sentences and draws the object's
 * picture, so the results can be read straight after it. Object and host are fakes whose fields
 * the tests change between calls. A mouse release on the popup asks the host to dispose of the
 * held object.
 */
#include <gtest/gtest.h>

#include <limits>

#include "../ui/WinTestHarness.h"
#include "windows/PopupTexts.h"
#include "windows/cWinDisposePopup.h"

namespace {

using namespace tova_test;
using windows::cWinDisposePopup;
using windows::FillNameAndMoney;
using windows::FillNumberLabel;

TEST(PopupTexts, NumberLabelsFillOnlyTheirFirstNumber) {
    struct Case {
        const char* label;
        int32_t value;
        const char* expected;
    };
    // Flags and width of the first %d are honoured, "%%" becomes a single percent sign, and a
    // second %d stays as written.
    const Case cases[] = {
        {"Comfort: %d", 7, "Comfort: 7"},
        {"%+d Fun", 3, "+3 Fun"},
        {"%3d|", -4, " -4|"},
        {"100%% sure: %d", 2, "100% sure: 2"},
        {"%d and %d", 1, "1 and %d"},
        // Conversions that would read arguments that are not there stay text.
        {"%s %n %x %p: %d", 9, "%s %n %x %p: 9"},
        {"trailing %", 1, "trailing %"},
        {"no number", 5, "no number"},
    };
    for (const Case& c : cases) EXPECT_EQ(FillNumberLabel(c.label, c.value), c.expected) << c.label;
    // The text is longer than the limit before its number is even reached, so the result has to be
    // cut.
    EXPECT_LE(FillNumberLabel(std::string(5000, 'a') + "%d", 1).size(), windows::kPopupTextLimit);
}

TEST(PopupTexts, NameAndMoneyAreFilledInOnePass) {
    // Text already put in is not searched again. Filling the name first and the money in a second
    // pass would hit the name's own dollar sign and give "Cash $12 Box for $."
    EXPECT_EQ(FillNameAndMoney("Sell the % for $.", "Cash $ Box", "$12"), "Sell the Cash $ Box for $12.");
    EXPECT_EQ(FillNameAndMoney("$ back for %", "100% Chair", "$5"), "$5 back for 100% Chair");
    // Only the first of each mark is filled; later ones stay in the text.
    EXPECT_EQ(FillNameAndMoney("% and % for $ $", "A", "B"), "A and % for B $");
    EXPECT_EQ(FillNameAndMoney("nothing to fill", "A", "B"), "nothing to fill");
}

// An object for the popup: a name (or none), a value, and its two tests.
class FakeDisposeSubject : public windows::iDisposeSubject {
public:
    // Returning false leaves out untouched, so the popup has to supply a name of its own.
    bool GetProductName(std::string& out) const override {
        if (!hasProduct) return false;
        out = name;
        return true;
    }
    int16_t GetCurrentValue() const override { return value; }
    bool IsDeletedNotSold() const override { return deleteOnly; }
    bool PassesSaleTest() const override { return sellable; }
    // Counts its calls, so a test can tell how often the popup composed its picture.
    void DrawCatalogPicture(cGZBuffer& target, const cRZRect& area) override {
        ++pictures;
        target.FillRect(target.MakeColor(0, 200, 0), area);
    }

    std::string name = "Cash $ Box";
    bool hasProduct = true;
    int16_t value = 80;
    bool deleteOnly = false;
    bool sellable = true;
    int pictures = 0;
};

class FakeDisposeHost : public windows::iDisposeHost {
public:
    bool IsMoveToolCurrent() const override { return moveTool; }
    // Only counts. The popup keeps its object, so a test can click again.
    void DisposeHeldObject() override { ++disposals; }
    bool moveTool = true;
    int disposals = 0;
};

class DisposePopup : public WinTest {
protected:
    // Sets no sentences; a test that reads the text must call SetSentences() before SetObject().
    cWinDisposePopup* Make() {
        auto* popup = Add<cWinDisposePopup>(root, 20, 300, 20 + cWinDisposePopup::kWidth, 400, host);
        popup->SetFont(&font);
        return popup;
    }
    // The leading digit shows in the result which of the six was picked.
    const std::vector<std::string> sentences = {"1 % for $", "2 % for $", "3 % for $",
                                                "4 % for $", "5 % for $", "6 % for $"};
    FakeFont font;
    FakeDisposeHost host;
    FakeDisposeSubject object;
};

TEST_F(DisposePopup, EachOfTheSixSentencesKeepsNamesHoldingPercentAndDollar) {
    struct Case {
        bool deleteOnly, sellable;
        int16_t value;
        bool flags;
        const char* name;
        const char* expected;
    };
    // The first three sentences are for selling and the last three for deleting. Within each
    // three, a price of 0 takes the first, an object that passes the sale test the second, and one
    // that fails it the third. The price is 80 x 0.75 = 60.
    const Case cases[] = {
        {false, true, 0, true, "Cash $ Box", "1 Cash $ Box for $0"},
        {false, true, 80, true, "100% Chair", "2 100% Chair for $60"},
        {false, false, 80, true, "$ % both", "3 $ % both for $60"},
        {true, true, 0, true, "Cash $ Box", "4 Cash $ Box for $0"},
        {true, true, 80, true, "%$", "5 %$ for $60"},
        {true, false, 80, true, "Cash $ Box", "6 Cash $ Box for $60"},
        // Without both price flags there is no price: the first of the three.
        {false, true, 80, false, "Cash $ Box", "1 Cash $ Box for $0"},
        {true, true, 80, false, "Cash $ Box", "4 Cash $ Box for $0"},
    };
    auto* popup = Make();
    popup->SetSentences(sentences);
    for (const Case& c : cases) {
        object.deleteOnly = c.deleteOnly;
        object.sellable = c.sellable;
        object.value = c.value;
        object.name = c.name;
        popup->SetObject(&object, true, c.flags, 0.75f);
        EXPECT_EQ(popup->GetSentence(), c.expected) << c.name;
    }
    EXPECT_TRUE(popup->IsActive());
    EXPECT_EQ(object.pictures, 8) << "each composing draws the object's picture";
}

TEST_F(DisposePopup, PriceIsTheRoundedValueTimesTheFactor) {
    auto* popup = Make();
    popup->SetSentences(sentences);
    object.value = 33;
    popup->SetObject(&object, true, true, 0.5f);
    // 33 x 0.5 is 16.5, which rounds up to 17; rounding halves to the even number would give 16.
    EXPECT_EQ(popup->GetPrice(), 17);
    object.value = -10;
    popup->SetObject(&object, true, true, 1.0f);
    // A negative value stays a negative price and is not raised to 0.
    EXPECT_EQ(popup->GetPrice(), -10);
}

// An object's value and the price factor come from files: a price past
// either end of the popup's money stops at that end, and a factor that is no
// number gives no price, so the sentence always says what the sale gives.
TEST_F(DisposePopup, APricePastEitherEndIsShownAtThatEnd) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case {
        int16_t value;
        float factor;
        int32_t price;
        const char* expected;
    };
    // Converting a float outside the integer's range, or one that is no number, is undefined in
    // C++, so the limits must apply before the conversion. The lowest price has no positive
    // counterpart in 32 bits, so its text cannot come from simply negating it. The last case has
    // price 0 and therefore takes the first sentence.
    const Case cases[] = {
        {80, 0.75f, 60, "2 Cash $ Box for $60"},
        {32767, 1e30f, std::numeric_limits<int32_t>::max(), "2 Cash $ Box for $2,147,483,647"},
        {32767, -1e30f, std::numeric_limits<int32_t>::min(), "2 Cash $ Box for -$2,147,483,648"},
        {-32768, 1e30f, std::numeric_limits<int32_t>::min(), "2 Cash $ Box for -$2,147,483,648"},
        {1, std::numeric_limits<float>::max(), std::numeric_limits<int32_t>::max(), "2 Cash $ Box for $2,147,483,647"},
        {80, kInfinity, std::numeric_limits<int32_t>::max(), "2 Cash $ Box for $2,147,483,647"},
        {80, -kInfinity, std::numeric_limits<int32_t>::min(), "2 Cash $ Box for -$2,147,483,648"},
        {80, kNaN, 0, "1 Cash $ Box for $0"},
    };
    auto* popup = Make();
    popup->SetSentences(sentences);
    for (const Case& c : cases) {
        object.value = c.value;
        popup->SetObject(&object, true, true, c.factor);
        EXPECT_EQ(popup->GetPrice(), c.price) << c.value << " x " << c.factor;
        EXPECT_EQ(popup->GetSentence(), c.expected) << c.value << " x " << c.factor;
    }
}

TEST_F(DisposePopup, AnObjectOutsideTheCatalogueIsUnknown) {
    auto* popup = Make();
    popup->SetSentences(sentences);
    object.hasProduct = false;
    popup->SetObject(&object, true, true, 1.0f);
    EXPECT_EQ(popup->GetSentence(), "2 <Unknown> for $80");
}

TEST_F(DisposePopup, ASetOfOtherThanSixSentencesSaysNothing) {
    auto* popup = Make();
    // This object would take the second sentence, which is among the five, yet the whole set is
    // turned down.
    popup->SetSentences({"1 %", "2 %", "3 %", "4 %", "5 %"});
    popup->SetObject(&object, true, true, 1.0f);
    EXPECT_EQ(popup->GetSentence(), "");
    EXPECT_EQ(object.pictures, 1) << "the picture still shows";
}

TEST_F(DisposePopup, AClickDisposesOnlyWhileTheMoveToolIsCurrent) {
    auto* popup = Make();
    popup->SetObject(&object, true, true, 1.0f);
    // The tool is looked up at the time of the click, so changing it after SetObject() is enough
    // to block or allow the disposal.
    host.moveTool = false;
    popup->OnLButtonUp(5, 5, 0);
    EXPECT_EQ(host.disposals, 0);
    host.moveTool = true;
    popup->OnLButtonUp(5, 5, 0);
    EXPECT_EQ(host.disposals, 1);
}

}  // namespace
