// Sound event layer commands: the input as records of five little-endian
// 32-bit words {code, id, p1, p2, p3}, each handed to the event layer set up
// on the starter data's banks, with the engine run between them on a manual
// clock. Every object stands somewhere in a fixed view. The sound service is
// made once per process, and so is a copy of the starter sound data in which
// every sample is a short tone (the banks, hit lists and playlists are the
// starter's own), so an input spends its time in the layer rather than in
// loading minutes of music; each input's layer is shut down and the service
// left with no sound registered and nothing mixed kept.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/FuzzScratch.h"
#include "platform/WavFile.h"

#include "sound/cBoxX.h"
#include "sound/cSoundGameProvider.h"
#include "sound/cSoundServiceHost.h"
#include "sound/iSoundGameState.h"
#include "tests/support/BuildFolders.h"

namespace {

class SoundCommandsGame : public iSoundGameState {
public:
    int32_t Zoom() const override { return 2; }
    int32_t ZoomShift() const override { return 1; }
    int32_t ViewLevel() const override { return 1; }
    void ViewRect(int32_t& left, int32_t& top, int32_t& width, int32_t& height) const override {
        left = top = 0;
        width = 640;
        height = 480;
    }
    int32_t SimulationSpeed() const override { return speed; }
    int32_t Hour() const override { return hour; }
    bool ObjectPosition(int32_t id, int32_t& x, int32_t& y, int32_t& level) const override {
        if (id % 3 == 0) return false;
        x = int32_t(uint32_t(id) * 37u % 1024u);
        y = int32_t(uint32_t(id) * 91u % 1024u);
        level = 1 + int32_t(uint32_t(id) % 2u);
        return true;
    }
    void Project(int32_t x, int32_t y, int32_t, int32_t& sx, int32_t& sy) const override {
        sx = x - y + 320;
        sy = (x + y) / 2;
    }
    void TileAt(int32_t sx, int32_t sy, int32_t, int32_t& tx, int32_t& ty) const override {
        tx = sx / 32;
        ty = sy / 16;
    }
    void LotBounds(int32_t& minX, int32_t& maxX, int32_t& minY, int32_t& maxY) const override {
        minX = minY = 0;
        maxX = maxY = 63;
    }
    uint8_t TileFlags(int32_t tx, int32_t ty, int32_t) const override { return uint8_t(tx ^ ty); }
    bool PersonData(int32_t id, int32_t index, int32_t& value) const override {
        value = int32_t(uint32_t(id) + uint32_t(index));
        return id % 2 == 0;
    }
    bool Motive(int32_t id, int32_t, float& value) const override {
        value = float(id % 100);
        return true;
    }
    bool RoomTileCount(int32_t id, int32_t& tiles) const override {
        tiles = id % 30;
        return true;
    }

    int32_t speed = 0;
    int32_t hour = 0;
};

int32_t SoundCommandsWord(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// The starter data's SoundData and Music folders, every ".wav" a 50 ms tone.
std::string SoundCommandsLightRoot(const std::string& starter) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(fuzz::ScratchFolder::Path()) / "sound-root";
    std::vector<uint8_t> tone;
    for (int i = 0; i < 1102; ++i) {
        const int16_t v = int16_t((i % 50 < 25) ? 3000 : -3000);
        tone.push_back(uint8_t(v));
        tone.push_back(uint8_t(uint16_t(v) >> 8));
    }
    const std::vector<uint8_t> wav = platform::EncodeWav(platform::PcmFormat::Make(1, 22050, 16), tone.data(), tone.size());
    for (const char* folder : {"SoundData", "Music"}) {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(fs::path(starter) / folder, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path target = root / fs::relative(it->path(), starter);
            if (it->is_directory()) {
                fs::create_directories(target);
                continue;
            }
            std::string extension = it->path().extension().string();
            std::transform(extension.begin(), extension.end(), extension.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            fs::create_directories(target.parent_path());
            if (extension == ".wav")
                std::ofstream(target, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()),
                                                              std::streamsize(wav.size()));
            else
                fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing);
        }
    }
    return root.string() + "/";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kRecord = 20;
    if (size > 64 * kRecord) return 0;
    static const std::string root = SoundCommandsLightRoot(std::string(tova_test::BinDir()) + "/../data/");
    SoundCommandsGame game;
    cSoundGameProvider::SetGameState(&game);
    static cSoundServiceHost& host = []() -> cSoundServiceHost& {
        auto* made = new cSoundServiceHost;
        // Mixed mono at 8 kHz: what an input plays is decided on the
        // service's clocks, not by the output rate, and a fifth as many
        // frames leaves the input's time to the code it exercises.
        made->service->SetPrimaryFormat(16, 8000, 1);
        made->service->Init();
        made->sink.SetCaptureLimit(2205);
        return *made;
    }();
    {
        cBoxX::ResetModes();
        cBoxX box(host.service.get(), &host.callbacks);
        box.SetSeed(1);
        box.SetDebugSink([](const std::string&) {});
        if (box.Init(root, root, root)) {
            for (size_t at = 0; at + kRecord <= size; at += kRecord) {
                cBoxX::Command command;
                command.code = SoundCommandsWord(data + at);
                command.id = SoundCommandsWord(data + at + 4);
                command.p1 = SoundCommandsWord(data + at + 8);
                command.p2 = SoundCommandsWord(data + at + 12);
                command.p3 = SoundCommandsWord(data + at + 16);
                game.speed = command.p3 & 1023;
                game.hour = (command.p2 & 0xFF) % 24;
                box.ProcessCommand(command);
                host.callbacks.Advance(cBoxX::kUpdateMs);
            }
            for (int i = 0; i < 10; ++i) host.Advance(20);
        }
        box.Shutdown();
    }
    host.service->UnregisterAll(true);
    host.sink.ClearCaptured();
    cSoundGameProvider::SetGameState(nullptr);
    return 0;
}
