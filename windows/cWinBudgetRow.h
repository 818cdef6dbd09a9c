// One line of the budget dialog: a label (indented by level), and either
// two money columns, one whole-line text centred, or a format filled with
// one text and centred. Negative amounts are drawn in the warning colour.
#pragma once

#include <cstdint>
#include <string>

#include "ui/cGZWin.h"

class cIGZFont;

namespace windows {

class cWinBudgetRow : public cGZWin {
public:
    static constexpr int32_t kLabelLeft = 30;
    static constexpr int32_t kIndentStep = 12;
    static constexpr int32_t kLeftGap = 60;
    static constexpr int32_t kRightGap = 90;

    void SetFont(cIGZFont* font) { mpFont = font; }
    cIGZFont* GetFont() const { return mpFont; }
    void SetIndent(int32_t level) { mnIndent = level; }
    void SetWholeLine(bool on) { mbWholeLine = on; }
    bool IsWholeLine() const { return mbWholeLine; }
    void SetLabel(const std::string& label);
    // The two shown values (already negated) with their money texts.
    void SetValues(int64_t left, int64_t right, const std::string& leftText, const std::string& rightText);
    void SetColumnTexts(const std::string& left, const std::string& right);
    // The line becomes the format with its argument filled in safely.
    void SetFormat(const std::string& format, const std::string& argument);
    // Every row gets the widest label, left and right texts.
    void SetColumnWidths(int32_t label, int32_t left, int32_t right);

    const std::string& GetLabel() const { return mLabel; }
    const std::string& GetLeftText() const { return mLeftText; }
    const std::string& GetRightText() const { return mRightText; }
    int64_t GetLeftValue() const { return mnLeft; }
    int64_t GetRightValue() const { return mnRight; }
    // The format with its argument, or "" for a row without a format.
    std::string GetFormattedText() const;
    int32_t GetLeftColumn() const { return mnLabelWidth + kLeftGap; }
    int32_t GetRightColumn() const { return mnLabelWidth + kRightGap + mnLeftWidth; }
    bool NeedsRedraw() const { return mbNeedsRedraw; }

    bool Draw(bool force) override;

private:
    void Text(cGZBuffer& buffer, int32_t x, const std::string& text, bool warning);

    cIGZFont* mpFont = nullptr;
    int32_t mnIndent = 0;
    bool mbWholeLine = false;
    int64_t mnLeft = 0, mnRight = 0;
    std::string mLabel, mLeftText, mRightText, mFormat, mArgument;
    int32_t mnLabelWidth = 0, mnLeftWidth = 0, mnRightWidth = 0;
    bool mbNeedsRedraw = true;
};

}  // namespace windows
