// launcherpics --out DIR FILE...: runs each picture description and writes
// its pictures as BMP files (and palettes as RIFF files) under DIR (folders made as needed).
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/PictureScript.h"
#include "platform/AtomicFile.h"
#include "platform/FileDoor.h"
#include "platform/ProgramHelp.h"
#include "tools/ToolPaths.h"

constexpr const char* kUsage = "usage: launcherpics --out DIR FILE...\n";

// Handles the inputs in the order given and stops at the first failure with exit code 1. Pictures
// written before that stay on disk.
int main(int argc, char** argv) {
    if (platform::AsksForHelp(argc, argv)) return platform::PrintHelp(kUsage);
    std::filesystem::path out;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (!arg.empty() && arg[0] != '-') {
            inputs.push_back(arg);
        } else {
            // An unknown option, or --out without a folder, empties out so that the check after
            // the loop prints the usage, whatever was given before it.
            out.clear();
            break;
        }
    }
    if (out.empty() || inputs.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    for (const std::string& input : inputs) {
        if (!tova_tools::InputFileWillDo("launcherpics", input, "picture description")) return 1;
        std::string text;
        if (!platform::ReadWholeFile(input, text)) {
            std::fprintf(stderr, "launcherpics: cannot open %s\n", input.c_str());
            return 1;
        }
        // The list is new for each input, so no picture of an earlier description is written
        // again.
        std::vector<ScriptedPicture> pictures;
        std::string error;
        if (!RunPictureScript(text, pictures, error)) {
            std::fprintf(stderr, "launcherpics: %s: %s\n", input.c_str(), error.c_str());
            return 1;
        }
        for (const ScriptedPicture& p : pictures) {
            const std::filesystem::path target = out / p.name;
            std::error_code ec;
            // This is done for each picture because a name may itself contain folders below DIR.
            std::filesystem::create_directories(target.parent_path(), ec);
            // An entry with a picture is encoded as BMP here; one without, such as a palette,
            // already carries its finished bytes.
            const std::vector<uint8_t> bytes = p.picture ? p.picture->ToBmp() : p.bytes;
            platform::AtomicFile file(target);
            // The order matters: Commit is reached only after every byte was written, so a failed
            // write does not put a partial file at the target.
            if (!file.Begin() || !file.Write(bytes.data(), bytes.size()) || !file.Commit()) {
                std::fprintf(stderr, "launcherpics: %s: %s\n", target.string().c_str(), file.Error().c_str());
                return 1;
            }
        }
    }
    return 0;
}
