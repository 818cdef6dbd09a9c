// The memory view's samples and scale: a ring of one sample per pixel column
// (three series: committed data, committed code, working set), the series
// shown (a 3-bit mask), values or changes, and the texts under the graph.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace windows {

struct MemViewCounters {
    uint64_t pageFaults = 0, peakWorkingSet = 0, workingSet = 0;
};

// Where the samples come from: the game's memory reports, or a fake.
class iMemViewSampler {
public:
    virtual ~iMemViewSampler() = default;
    // Committed bytes outside and inside code.
    virtual bool Sample(uint64_t& data, uint64_t& code) = 0;
    // False when the process counters cannot be read.
    virtual bool Counters(MemViewCounters& counters) = 0;
};

class MemViewGraph {
public:
    static constexpr float kStartScale = 102400.0f;
    // Below a byte per pixel the graph shows nothing more.
    static constexpr float kSmallestScale = 1.0f;
    using Sample = std::array<double, 3>;

    explicit MemViewGraph(int32_t columns = 190);

    // A ring of this many columns (at least 1); the samples go.
    void Resize(int32_t columns);
    // One sample; the first one doubles the scale until `graphHeight`
    // pixels hold its first two values.
    void Add(const Sample& sample, int32_t graphHeight);

    // Bars of column i (ring order): height in pixels of each series, 0 for
    // those not selected; in delta mode the change from the column before.
    std::array<int32_t, 3> Bars(int32_t column) const;
    // "Kb/Tick = ..." and "Total = .. kb, Delta = .. kb".
    std::string ScaleText() const;
    std::string TotalText() const;

    void DoubleScale();
    void HalveScale();
    void RaiseOffset() { ++mnOffset; }
    void LowerOffset() { --mnOffset; }
    void ToggleDelta() { mbDelta = !mbDelta; }
    void SelectionDown() { mnSelection = (mnSelection + 7) % 8; }
    void SelectionUp() { mnSelection = (mnSelection + 1) % 8; }

    float GetScale() const { return mScale; }
    int32_t GetOffset() const { return mnOffset; }
    int32_t GetSelection() const { return mnSelection; }
    bool IsDelta() const { return mbDelta; }
    int32_t GetColumns() const { return static_cast<int32_t>(mSamples.size()); }
    int32_t GetWriteIndex() const { return mnWrite; }
    bool HasSamples() const { return mbHasSample; }
    const Sample& At(int32_t column) const { return mSamples[static_cast<size_t>(column)]; }

private:
    double Selected(const Sample& s) const;
    const Sample& Newest() const;
    const Sample& BeforeNewest() const;

    std::vector<Sample> mSamples;
    int32_t mnWrite = 0;
    float mScale = kStartScale;
    int32_t mnOffset = 0;
    int32_t mnSelection = 4;
    bool mbDelta = false;
    bool mbHasSample = false;
};

}  // namespace windows
