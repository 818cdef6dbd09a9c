/*
 * Keeps a fixed ring of three-value samples and turns it into bar heights and label texts at the
 * current scale. Add writes at mnWrite and then steps it on, so the newest sample sits one slot
 * behind the write index. Bars and TotalText read the ring through the same selection mask, in
 * which bit i stands for series i.
 */
#include "windows/MemViewGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace windows {

MemViewGraph::MemViewGraph(int32_t columns) { Resize(columns); }

void MemViewGraph::Resize(int32_t columns) {
    mSamples.assign(static_cast<size_t>(std::max(1, columns)), Sample{});
    mnWrite = 0;
}

void MemViewGraph::Add(const Sample& sample, int32_t graphHeight) {
    mSamples[static_cast<size_t>(mnWrite)] = sample;
    mnWrite = (mnWrite + 1) % GetColumns();
    // Only the first sample fits the scale. With a height of 100 and scale 102400 the graph holds
    // 10,240,000, so a first sum of 30,000,000 doubles the scale twice, to 409600.
    if (!mbHasSample && graphHeight > 0)
        while (static_cast<double>(graphHeight) * mScale < sample[0] + sample[1] && mScale < 1e30f) mScale *= 2.0f;
    mbHasSample = true;
}

double MemViewGraph::Selected(const Sample& s) const {
    double sum = 0;
    for (int32_t i = 0; i < 3; ++i)
        if (mnSelection & (1 << i)) sum += s[static_cast<size_t>(i)];
    return sum;
}

const MemViewGraph::Sample& MemViewGraph::Newest() const {
    // Adding the column count first keeps the index from going negative when mnWrite is 0.
    return mSamples[static_cast<size_t>((mnWrite + GetColumns() - 1) % GetColumns())];
}

const MemViewGraph::Sample& MemViewGraph::BeforeNewest() const {
    return mSamples[static_cast<size_t>((mnWrite + GetColumns() - 2) % GetColumns())];
}

std::array<int32_t, 3> MemViewGraph::Bars(int32_t column) const {
    std::array<int32_t, 3> bars{};
    if (column < 0 || column >= GetColumns()) return bars;
    const Sample& s = mSamples[static_cast<size_t>(column)];
    const Sample& before = mSamples[static_cast<size_t>((column + GetColumns() - 1) % GetColumns())];
    for (size_t i = 0; i < 3; ++i) {
        if (!(mnSelection & (1 << i))) continue;
        const double value = mbDelta ? s[i] - before[i] : s[i];
        // The offset lowers bars by ten pixels a step after scaling: 2,048,000 at scale 102400 is
        // 20 pixels, and offset 1 leaves 10. The clamp to 0 also means a falling value draws no
        // bar in delta mode unless a negative offset lifts it.
        bars[i] = std::max(0, static_cast<int32_t>(value / mScale) - mnOffset * 10);
    }
    return bars;
}

std::string MemViewGraph::ScaleText() const {
    char text[64];
    // A tick is ten pixels, so scale 102400 reads as 1000.00.
    std::snprintf(text, sizeof text, "Kb/Tick = %3.2f", double{mScale} * 10.0 / 1024.0);
    return text;
}

std::string MemViewGraph::TotalText() const {
    const double total = Selected(Newest()), delta = total - Selected(BeforeNewest());
    char text[96];
    std::snprintf(text, sizeof text, "Total = %3.2f kb, Delta = %3.2f kb", total / 1024.0, delta / 1024.0);
    return text;
}

void MemViewGraph::DoubleScale() {
    if (mScale < 1e30f) mScale *= 2.0f;
    mnOffset = 0;
}

void MemViewGraph::HalveScale() {
    mScale = std::max(kSmallestScale, mScale / 2.0f);
    mnOffset = 0;
}

}  // namespace windows
