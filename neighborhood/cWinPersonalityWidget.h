// One personality bar of create-a-character: a value 0..10 drawn as the
// leftmost value x 6 pixels of the bar picture between two labels. A press
// adds a point (taken from the owner's points left) or gives one back,
// by where the pointer is on the bar.
#pragma once

#include <cstdint>
#include <string>

#include "ui/controls/cGZWinBtn.h"

class cGZBuffer;

// The dialog whose points the bars share.
class iPersonalityPoints {
public:
    virtual ~iPersonalityPoints() = default;
    virtual int32_t PointsLeft() const = 0;
    virtual void AddPointsLeft(int32_t delta) = 0;
    // A bar's value changed through a press.
    virtual void OnPointsChanged() = 0;
};

class cWinPersonalityWidget : public cGZWinBtn {
public:
    static constexpr int32_t kMaxValue = 10;
    static constexpr int32_t kPixelsPerPoint = 6;
    static constexpr int32_t kBarPictureId = 5040;
    static constexpr int32_t kCursorIncrease = 32;
    static constexpr int32_t kCursorDecrease = 36;

    explicit cWinPersonalityWidget(iPersonalityPoints* points) : mpPoints(points) {}

    bool Init() override;
    bool Shutdown() override;
    bool Draw(bool force) override;
    bool OnMouseMove(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnLButtonDown(int32_t x, int32_t y, uint32_t modifiers) override;

    void SetValue(int32_t value);
    int32_t GetValue() const { return mnValue; }
    // The bar's top-left corner in the parent's coordinates.
    void SetBarPosition(int32_t x, int32_t y);
    void SetLeftLabel(const std::string& text);
    void SetRightLabel(const std::string& text);
    void SetBarPicture(cGZBuffer* picture);
    void SetLabelFont(cIGZFont* font);
    bool IsIncreasing() const { return mbIncrease; }
    // The cursor kind the pointer shows (0 while disabled).
    int32_t GetCursorKind() const { return mnCursorKind; }

    // Chooses the mode for a pointer at x in the parent's coordinates.
    void ChooseMode(int32_t parentX);
    // What a press does in the chosen mode; true when the value changed.
    bool ApplyPress();

private:
    void Arrange();
    int32_t BarWidth() const;
    int32_t BarHeight() const;
    int32_t PointWidth() const;

    iPersonalityPoints* mpPoints;
    int32_t mnValue = 0;
    cGZBuffer* mpBar = nullptr;
    std::string mLeft, mRight;
    int32_t mnBarX = 0, mnBarY = 0;
    int32_t mnLeftLabelX = 2, mnRightLabelX = 0;
    cIGZFont* mpLabelFont = nullptr;
    bool mbIncrease = true;
    int32_t mnCursorKind = 0;
};
