/*
 * Loads sound banks from a folder and reads each bank's definitions, adding event mappings to what
 * the base reader handles. LoadBanks takes each ".hit" file in turn, loads its symbols and byte
 * code, then runs Read on the matching ".hot" file.
 */
#include "sound/cTovaBoxxIniFile.h"

#include <array>
#include <set>

#include "platform/FileSystem.h"
#include "sound/cHitEngine.h"
#include "sound/iSoundEventMappings.h"

cTovaBoxxIniFile::cTovaBoxxIniFile(cHitEngine& engine, std::string soundRoot, const std::string& path,
                                   iSoundEventMappings* mappings)
    : cHitIniFile(engine, std::move(soundRoot), path), mpMappings(mappings) {}

bool cTovaBoxxIniFile::Read() {
    AddHandler("EventMapping", [this](cHitIniFile& file, const std::string& key, const std::string& value) {
        std::array<int32_t, 6> values{};
        size_t at = 0;
        // Missing fields stay 0 and those past the sixth are ignored: "5,12" gives 5, 12, 0, 0, 0,
        // 0. After a trailing comma, at equals the size, where substr still gives an empty text.
        for (size_t i = 0; i < values.size() && at <= value.size(); ++i) {
            const size_t comma = value.find(',', at);
            values[i] = static_cast<int32_t>(file.Resolve(value.substr(at, comma == std::string::npos ? std::string::npos : comma - at)));
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        if (mpMappings) mpMappings->AddMapping(key, values);
    });
    // Handlers have to be in place before Parse runs, as it delivers the entries to them.
    RegisterBankHandlers();
    return Parse();
}

bool cTovaBoxxIniFile::LoadBanks(cHitEngine& engine, const std::string& folder, const std::string& soundRoot,
                                 iSoundEventMappings* mappings) {
    std::string base = folder;
    if (!base.empty() && base.back() != '/' && base.back() != '\\') base += '/';
    // A bank is its byte code: one without its definitions is reported.
    for (const platform::DirectoryEntry& entry : platform::ListDirectory(folder, "*.hit")) {
        if (entry.isDirectory) continue;
        // Drops the four characters of ".hit", so "main.hit" leads to "main.hsm" and "main.hot"
        // beside it.
        const std::string stem = base + entry.name.substr(0, entry.name.size() - 4);
        engine.LoadSymbols((stem + ".hsm").c_str());
        engine.LoadBank((stem + ".hit").c_str());
        cTovaBoxxIniFile definitions(engine, soundRoot, stem + ".hot", mappings);
        // The first failure ends the scan: banks loaded so far stay, later ones are not tried. A
        // folder without banks succeeds.
        if (!definitions.Read()) return false;
    }
    return true;
}
