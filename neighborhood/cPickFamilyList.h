// The family bin's list: one row per family without a lot, six rows to a
// page, a scroll bar from seven families on, and a smooth scroll between
// pages. It tells its parent when the selection changes (code 21 with the
// row, -1 for none) and when the list itself is pressed (code 33).
#pragma once

#include <cstdint>
#include <vector>

#include "gamedata/FloatRamp.h"
#include "ui/cGZWin.h"

class cGZBuffer;
class cGZWinScrollbar;
class cPickFamilyItem;
struct FamilyInfo;

class cPickFamilyList : public cGZWin {
public:
    static constexpr int32_t kRowsPerPage = 6;
    static constexpr intptr_t kCodeSelection = 21;
    static constexpr intptr_t kCodeListPressed = 33;
    static constexpr int32_t kScrollPictureId = 5018;

    // The scroll's speed in rows per millisecond for a distance in rows:
    // (5.090909 d - 1.0909091) / 1000, clamped to 4..60 thousandths.
    static float ScrollStep(float distance);

    bool Init() override;
    bool Shutdown() override;
    bool Draw(bool force) override;
    bool OnCommand(intptr_t code, intptr_t source) override;
    bool OnLButtonDown(int32_t x, int32_t y, uint32_t modifiers) override;

    // The bin's background drawn behind the list where rows are missing.
    void SetBackground(cGZBuffer* picture, int32_t x, int32_t y);
    void AddFamily(int32_t family);
    void SelectFamily(int32_t family);
    void SelectRow(int32_t row);
    void DeleteSelected();
    void ScrollTo(int32_t row);
    // Steps a running scroll to the frame clock; true while it runs.
    bool StepScroll(uint32_t now);

    int32_t GetSelectedFamily() const;
    const FamilyInfo* GetSelectedFamilyInfo() const;
    int32_t GetSelectedRow() const { return mnSelected; }
    int32_t GetFirstRow() const { return mnFirstRow; }
    int32_t GetCount() const { return static_cast<int32_t>(mItems.size()); }
    cPickFamilyItem* GetItem(int32_t row) const;
    cGZWinScrollbar* GetScrollbar() const { return mpScrollbar; }
    bool IsScrolling() const { return mbScrolling; }
    int32_t GetRowHeight() const { return mnRowHeight; }

private:
    void InsertItem(cPickFamilyItem* item);
    void UpdateScrollbar();
    void Arrange();
    void TellSelection();
    void ReleaseRow(int32_t row);

    std::vector<cPickFamilyItem*> mItems;
    cGZWinScrollbar* mpScrollbar = nullptr;
    cGZBuffer* mpBackground = nullptr;
    int32_t mnBackgroundX = 0, mnBackgroundY = 0;
    int32_t mnSelected = -1;
    int32_t mnFirstRow = 0;
    int32_t mnRowWidth = 700;
    int32_t mnRowHeight = 75;
    int32_t mnSubRow = 0;
    FloatRamp mRamp;
    bool mbScrolling = false;
};
