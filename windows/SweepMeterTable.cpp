/*
 * Merges one frame's timing samples by name and keeps a selection that follows a section's name
 * from frame to frame. AddFrame rebuilds the entries, sorts them, finds the selected name again
 * and then applies the move queued by RequestMove. The selected index is -1 exactly when there are
 * no entries, which is what Legend tests.
 */
#include "windows/SweepMeterTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace windows {

void SweepMeterTable::AddFrame(const std::vector<SweepSample>& samples) {
    mEntries.clear();
    for (const SweepSample& s : samples) {
        auto it = std::find_if(mEntries.begin(), mEntries.end(), [&](const SweepEntry& e) { return e.name == s.name; });
        if (it == mEntries.end()) {
            mEntries.push_back({s.name, s.order, s.time, double{s.time} * s.time, 1});
            continue;
        }
        it->sum += s.time;
        it->sumOfSquares += double{s.time} * s.time;
        ++it->count;
        it->order = std::min(it->order, s.order);
    }
    if (mEntries.size() >= 2)
        std::stable_sort(mEntries.begin(), mEntries.end(),
                         [](const SweepEntry& a, const SweepEntry& b) { return a.order < b.order; });
    // Positions can change with each frame, so the index is looked up again from the remembered
    // name.
    mnSelected = -1;
    for (size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i].name == mSelectedName) mnSelected = static_cast<int32_t>(i);
    if (mEntries.empty()) {
        // An empty frame forgets both the name and the queued move, so selection later starts
        // again at the first entry.
        mSelectedName.clear();
        mPendingMove = kStay;
        return;
    }
    if (mnSelected < 0) mnSelected = 0;
    const auto n = static_cast<int32_t>(mEntries.size());
    if (mPendingMove == kNext) mnSelected = (mnSelected + 1) % n;
    // Adding n keeps the remainder from going negative: from entry 0 of 3 the move lands on 2.
    if (mPendingMove == kPrevious) mnSelected = (mnSelected + n - 1) % n;
    mPendingMove = kStay;
    mSelectedName = mEntries[static_cast<size_t>(mnSelected)].name;
}

std::string SweepMeterTable::Legend() const {
    if (mnSelected < 0) return "";
    const SweepEntry& e = mEntries[static_cast<size_t>(mnSelected)];
    char text[512];
    const int rounded = static_cast<int>(std::lround(e.sum));
    if (e.count > 1) {
        // Dividing by count - 1 gives the sample variance: times 2 and 4 have sum 6 and squares
        // 20, so (20 - 2 * 9) / 1 = 2.
        const double average = e.sum / e.count;
        // Rounding can leave the variance a hair below zero.
        const double variance = std::max(0.0, (e.sumOfSquares - e.count * average * average) / (e.count - 1));
        std::snprintf(text, sizeof text, "%s\n%d\nCount = %d\nAvg = %f\nStdDev=%f\n", e.name.c_str(), rounded, e.count,
                      average, std::sqrt(variance));
    } else {
        std::snprintf(text, sizeof text, "%s\n%d\n", e.name.c_str(), rounded);
    }
    return text;
}

std::string SweepMeterTable::ScaleLabel() const {
    const double tick = double{mScale} * 10.0;
    char text[64];
    // The start scale of 500 makes a tick 5000 microseconds, shown as 5.000000 ms.
    if (tick > 1000.0)
        std::snprintf(text, sizeof text, "ms per tick: %f", tick * 0.001);
    else
        std::snprintf(text, sizeof text, "us per tick: %f", tick);
    return text;
}

int32_t SweepMeterTable::Pixels(double time) const {
    // Repeated halving can bring the scale down to zero, and the test then avoids the division.
    return mScale > 0 ? static_cast<int32_t>(std::lround(time / mScale)) : 0;
}

}  // namespace windows
