// Score files: the input as a ".fsc" file, loaded into a score player with a
// fixed seed and played for a bounded number of beats on the offline sound
// service with manual clocks (clips that name no file fail to load). The
// service is made once per process; each input leaves it with no sound
// registered and nothing mixed kept.
#include <cstdint>
#include <string>

#include "fuzz/FuzzScratch.h"
#include "sound/cFreshDriver.h"
#include "sound/cFreshPlayer.h"
#include "sound/cGZSndSys.h"
#include "sound/cSoundServiceHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 200000) return 0;
    const std::string path = fuzz::WriteInput("f.fsc", data, size);
    static cSoundServiceHost& host = [] () -> cSoundServiceHost& {
        auto* made = new cSoundServiceHost;
        // Mixed mono at 8 kHz: what an input plays is decided on the
        // service's clocks, not by the output rate, and a fifth as many
        // frames leaves the input's time to the code it exercises.
        made->service->SetPrimaryFormat(16, 8000, 1);
        made->service->Init();
        made->sink.SetCaptureLimit(2205);
        return *made;
    }();
    cGZSndSys& service = *host.service;
    {
        cFreshDriver driver(&service, &host.callbacks);
        auto* player = new cFreshPlayer(1);
        if (player->Load(path, &driver, nullptr)) {
            player->SetRow(700);
            player->SetColumn(300);
            player->Start();
            player->SetLateOverride(size % 2 == 0);
            for (int i = 0; i < 40; ++i) host.Advance(100);
            player->FadeTo(500, 0, 1);
            for (int i = 0; i < 10; ++i) host.Advance(100);
            player->Stop();
        }
        player->Release();
    }
    service.UnregisterAll(true);
    host.sink.ClearCaptured();
    return 0;
}
