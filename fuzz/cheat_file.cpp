// Command files on arbitrary bytes: the lines are split and every one is run
// through the console's command table on a host that does nothing. Lines
// must stay within the file and their limits; nothing may crash.
#include "framework/cGZCheatCodeManager.h"
#include "shell/ConsoleCommands.h"
#include "shell/iConsoleHost.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

class CheatFileFuzzHost : public iConsoleHost {
public:
    int32_t ShowMessageBox(const std::string&, const std::string&, int32_t) override { return 4; }
    void SetSwitch(int32_t, bool) override {}
    void SetNumber(int32_t, int32_t) override {}
    bool Run(int32_t id, const std::vector<std::string>&) override { return id % 2 == 0; }
    bool SelectedPersonInterests(int32_t (&values)[10]) override {
        for (int32_t& v : values) v = 1;
        return true;
    }
    bool HasSelectedPerson() override { return true; }
    bool LoadLot(int32_t lot) override { return lot > 0; }
    bool IsActivityLogRunning() override { return false; }
    void PlaySoundEvent(const std::string&, int32_t) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    cGZCheatCodeManager manager(false);
    CheatFileFuzzHost host;
    BuildConsoleCommandTable(manager, host);
    int32_t previous = 0;
    for (const CheatFileLine& line : SplitCheatFileLines(bytes)) {
        if (line.number <= previous || line.text.size() > 1023 || line.text.size() > size) std::abort();
        if (line.text.find_first_of("\r\n") != std::string::npos || line.text[0] == '#') std::abort();
        previous = line.number;
        // Command files are left alone: the fuzzer must not read the disk.
        std::string lower = line.text;
        for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (lower.find("cht") == std::string::npos) manager.ExecuteCheatLine(line.text.c_str());
    }
    ReleaseConsoleCommands();
    return 0;
}
