// A developer window that plots, one pixel column per frame, how long each
// timed section of the game loop took: the column sweeps left to right and
// wraps, one coloured run per section stacked from the bottom, with the
// statistics of the selected section in a legend on the right.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/cGZWin.h"
#include "windows/SweepMeterTable.h"

class cIGZFont;

namespace windows {

class cWinSweepMeter : public cGZWin {
public:
    static constexpr int32_t kLegendWidth = 100;

    cWinSweepMeter() = default;
    ~cWinSweepMeter() override;

    void SetFont(cIGZFont* font);
    // This frame's samples; read at the next draw. Without any, the draw
    // takes the game profiler's intervals of the last tick.
    void SetFrameSamples(std::vector<SweepSample> samples);

    bool Init() override;
    bool SetArea(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    bool Draw(bool force) override;
    bool OnKeyDown(uint32_t key, uint32_t modifiers) override;

    const SweepMeterTable& GetTable() const { return mTable; }
    int32_t GetSweepX() const { return mnSweepX; }
    bool IsSolo() const { return mbSolo; }
    const cRZRect& GetChartRect() const { return mChart; }
    // The colour of entry i: one of six in turn.
    static void EntryColour(int32_t index, uint8_t& red, uint8_t& green, uint8_t& blue);

private:
    void Layout();

    SweepMeterTable mTable;
    std::vector<SweepSample> mFrame;
    bool mbHaveFrame = false;
    cIGZFont* mpFont = nullptr;
    cRZRect mChart{};
    cRZRect mLegend{};
    int32_t mnSweepX = 0;
    bool mbSolo = false;
    bool mbLegendDirty = true;
};

}  // namespace windows
