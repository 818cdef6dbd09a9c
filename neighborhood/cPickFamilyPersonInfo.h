// The personality panel shown as the tool tip of a member's face: a title
// ("Personality for <name>"), the five personality meters and the person's
// description beside them, continued below the meters across the panel when
// it is longer than they are high.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "framework/cRZRect.h"
#include "ui/cGZWin.h"

class cGZBuffer;
class cIGZFont;

class cPickFamilyPersonInfo : public cGZWin {
public:
    static constexpr int32_t kMeterCount = 5;
    static constexpr int32_t kMeterWidth = 100;
    static constexpr int32_t kMeterSpacing = 18;
    static constexpr int32_t kBackgroundId = 5300;
    static constexpr size_t kLongestTitle = 256;

    // The panel's rectangles for a title width, a line height, the number
    // of description lines at the column width, and the meters' size.
    struct Layout {
        int32_t columnWidth = 200;
        cRZRect title, meters, column, continuation;
        int32_t linesBeside = 0;  // description lines in the column
        int32_t width = 0, height = 0;
    };
    // The column width a title needs: 200, or wider for a long title.
    static int32_t ColumnWidth(int32_t titleWidth);
    // `columnLines`: the description's lines wrapped to the column width;
    // `continuationLines`: the lines of what does not fit beside the meters,
    // wrapped to the panel's width; `narrowContinuation`: that rest is one
    // line narrower than the column.
    static Layout ComputeLayout(int32_t titleWidth, int32_t titleHeight, int32_t lineHeight, int32_t columnLines,
                                int32_t continuationLines, bool narrowContinuation);

    bool Init() override;
    bool Shutdown() override;
    bool Draw(bool force) override;

    void SetPerson(int32_t index);
    int32_t GetPerson() const { return mnPerson; }
    const std::string& GetTitle() const { return mTitle; }
    const std::array<int32_t, kMeterCount>& GetMeters() const { return mMeters; }
    const Layout& GetLayout() const { return mLayout; }
    // Where the panel sits for an anchor rectangle: left and bottom on it.
    void PlaceAt(const cRZRect& anchor);

private:
    void LayOut();

    int32_t mnPerson = -1;
    std::array<int32_t, kMeterCount> mMeters{};
    cGZBuffer* mpBackground = nullptr;
    std::string mTitle;
    std::string mDescription;
    size_t mnContinuationOffset = 0;
    Layout mLayout;
};
