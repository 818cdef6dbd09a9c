// The sweep meter's view of one frame: one entry per timed section of the
// frame (its samples summed, sorted by the order the section first ran in),
// and what it keeps between frames: the selected section, the scale of the
// chart, the texts of its legend and scale label.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace windows {

struct SweepSample {
    int64_t order = 0;  // when the section began
    float time = 0;     // microseconds
    std::string name;
};

struct SweepEntry {
    std::string name;
    int64_t order = 0;
    double sum = 0, sumOfSquares = 0;
    int32_t count = 0;
};

class SweepMeterTable {
public:
    static constexpr float kStartScale = 500.0f;
    enum Move { kStay = 0, kNext = 1, kPrevious = 2 };

    // Rebuilds the entries from this frame's samples, then resolves the selection (a missing one
    // falls back to the first entry) and applies a pending move.
    void AddFrame(const std::vector<SweepSample>& samples);
    void RequestMove(Move move) { mPendingMove = move; }

    const std::vector<SweepEntry>& Entries() const { return mEntries; }
    int32_t GetSelected() const { return mnSelected; }
    const std::string& GetSelectedName() const { return mSelectedName; }
    // "name\nsum\nCount = ..\nAvg = ..\nStdDev=..\n", or the short form for
    // a single sample.
    std::string Legend() const;
    // "ms per tick: .." or "us per tick: .." for ten pixels of the chart.
    std::string ScaleLabel() const;
    // Pixels of a time at the scale.
    int32_t Pixels(double time) const;

    float GetScale() const { return mScale; }
    void HalveScale() { mScale /= 2.0f; }
    void DoubleScale() { mScale *= 2.0f; }

private:
    std::vector<SweepEntry> mEntries;
    int32_t mnSelected = -1;
    std::string mSelectedName;
    Move mPendingMove = kStay;
    float mScale = kStartScale;
};

}  // namespace windows
