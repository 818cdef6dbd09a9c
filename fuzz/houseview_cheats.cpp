// The house view's console commands on arbitrary lines: the eleven
// commands registered over a small plain lot and its view, each input run as one
// console line. No line may crash, overflow or leave the lot's altitudes
// outside 0..64.
#include "framework/cGZCheatCodeManager.h"
#include "houseview/HouseViewCheats.h"
#include "houseview/HouseViewer.h"
#include "world/cFixedWorld.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct HouseViewCheatsFuzzLot {
    cFixedWorld world{16};
    tova::HouseViewer viewer;
    tova::HouseViewCheatContext context;
    cGZCheatCodeManager manager{false};
    HouseViewCheatsFuzzLot() {
        tova::HouseViewerParts parts;
        parts.world = &world;
        viewer.Init(parts, 64, 48);
        context.viewer = &viewer;
        context.world = &world;
        context.setFunds = [](int32_t) {};
        context.messageBox = [](const char*, const char*) {};
        context.sweepMeter = [](bool) {};
        tova::RegisterHouseViewCheats(manager, context);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static HouseViewCheatsFuzzLot lot;
    const std::string text(reinterpret_cast<const char*>(data), size);
    lot.manager.ExecuteCheatLine(text.c_str());
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            const uint32_t corners = lot.world.GetAltitudeCorners(TileLocation::At(x, y, 1));
            for (int i = 0; i < 4; ++i)
                if (((corners >> (8 * i)) & 0xFF) > 64) std::abort();
        }
    return 0;
}
