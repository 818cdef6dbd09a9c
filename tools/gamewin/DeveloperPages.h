// The developer windows on their own: `memview` (the memory view over canned
// samples that grow by a quarter megabyte a sample), `sweepmeter` (the sweep meter
// fed three timed sections a frame) and `tileinfo` (the tile-info window over
// a small made-up lot: floors, flags, water and a pool).
#pragma once

#include <memory>

#include "GameWinPage.h"
#include "windows/MemViewGraph.h"

class cFixedWorld;
namespace windows {
class cWinMemView;
class cWinSweepMeter;
class cWinTileInfo;
}  // namespace windows

class CannedMemViewSampler : public windows::iMemViewSampler {
public:
    bool Sample(uint64_t& data, uint64_t& code) override;
    bool Counters(windows::MemViewCounters& counters) override;

private:
    int32_t mnSamples = 0;
};

class MemViewPage : public GameWinPage {
public:
    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    cGZWin* Focus() const override;
    std::string State(const std::string& name) const override;

private:
    CannedMemViewSampler mSampler;
    windows::cWinMemView* mpView = nullptr;
};

class SweepMeterPage : public GameWinPage {
public:
    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    cGZWin* Focus() const override;
    std::string State(const std::string& name) const override;
    void Step() override;

private:
    windows::cWinSweepMeter* mpMeter = nullptr;
    int32_t mnFrame = 0;
};

class TileInfoPage : public GameWinPage {
public:
    TileInfoPage();
    ~TileInfoPage() override;
    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    cGZWin* Focus() const override;
    std::string State(const std::string& name) const override;

private:
    std::unique_ptr<cFixedWorld> mWorld;
    windows::cWinTileInfo* mpInfo = nullptr;
};
