// webexport --data ROOT --family N --out DIR: the family's web pages from the
// templates of ROOT's neighbourhood into DIR, its content file into
// DIR/Export/; --neighborhood instead of --family the neighbourhood pages.
// Prints "wrote <path>" per file. webexport --pub FILE prints a content
// file's text.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gamedata/GlobalContext.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/UIStrings.h"
#include "neighborhood/FamilyOperations.h"
#include "neighborhood/NeighborhoodStartupServices.h"
#include "neighborhood/WebExport.h"
#include "neighborhood/WebExportGather.h"
#include "neighborhood/WebTokens.h"
#include "neighborhood/cScrapbook.h"
#include "gamedata/Family.h"
#include "platform/FileDoor.h"
#include "platform/FileSystem.h"
#include "platform/ProgramHelp.h"

namespace {

// Runs one of two jobs: decoding a content file to standard output, or loading a data root and
// writing web pages from it. The export sets up the global and family contexts, loads the
// neighbourhood, gathers plain facts from it and hands those to cWebExport, which does the
// writing. The order matters: the person table is built from the loaded neighbourhood, and the
// family context points at both. A usage error exits with 2, any later failure with 1.
constexpr const char* kWebExportUsageText =
    "usage: webexport --data ROOT (--family N | --neighborhood) --out DIR\n"
    "       webexport --pub FILE\n";

int WebExportUsage() {
    std::fputs(kWebExportUsageText, stderr);
    return 2;
}

int PrintPub(const std::string& path) {
    std::string bytes;
    if (!platform::ReadWholeFile(path, bytes)) {
        // The path's kind is looked up only after the read has failed, to choose the clearer
        // message; an empty kind means there is nothing special to say.
        if (const std::string kind = platform::NotAFileKind(path); !kind.empty())
            std::fprintf(stderr, "webexport: %s is not a content file: it is %s, not a file\n", path.c_str(), kind.c_str());
        else
            std::fprintf(stderr, "webexport: cannot read %s\n", path.c_str());
        return 1;
    }
    std::string text;
    if (!UnscrambleContentFile(bytes, text)) {
        std::fprintf(stderr, "webexport: %s is not a content file\n", path.c_str());
        return 1;
    }
    // Written by length, so a zero byte in the text does not cut the output short.
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (platform::AsksForHelp(argc, argv)) return platform::PrintHelp(kWebExportUsageText);
    std::vector<std::string> args(argv + 1, argv + argc);
    // This form takes exactly two arguments. Mixed with other options, "--pub" reaches the loop
    // below, which does not know it and answers with the usage.
    if (args.size() == 2 && args[0] == "--pub") return PrintPub(args[1]);
    std::string root, out;
    int32_t family = -1;
    bool neighborhood = false;
    for (size_t i = 0; i < args.size(); ++i) {
        // An option that needs a value but stands last fails its own test and falls through to the
        // usage answer, so args[++i] stays in range.
        const bool more = i + 1 < args.size();
        if (args[i] == "--data" && more) root = args[++i];
        else if (args[i] == "--out" && more) out = args[++i];
        else if (args[i] == "--neighborhood") neighborhood = true;
        else if (args[i] == "--family" && more) {
            char* end = nullptr;
            const long n = std::strtol(args[++i].c_str(), &end, 10);
            // "12x" stops at the 'x' and is refused, and an empty value parses as 0 and fails n <
            // 1. The upper bound is the largest int32_t, so the cast below keeps the number.
            if (*end != '\0' || n < 1 || n > 2147483647L) return WebExportUsage();
            family = static_cast<int32_t>(n);
        } else {
            return WebExportUsage();
        }
    }
    // The comparison holds when both or neither of --family and --neighborhood were given, so
    // exactly one must be chosen. -1 can stand for "no family" because the parser accepts nothing
    // below 1.
    if (root.empty() || out.empty() || neighborhood == (family != -1)) return WebExportUsage();
    // Paths below are made by plain joining, so both folders must end in a slash: "web" becomes
    // "web/" and later "web/Export/".
    if (root.back() != '/') root += '/';
    if (out.back() != '/') out += '/';

    // Both objects live until main returns, which keeps the pointers stored in the context and in
    // gGlobalContext valid for the whole export.
    cNeighborhoodStartupServices startup;
    tova::GlobalContext context;
    context.dataRoot = root;
    context.startup = &startup;
    tova::gGlobalContext = &context;
    tova::Family::SetAlbumMaker(cScrapbook::Maker());
    tova::SetUIDirectory(root + "GameData");
    // The tests run left to right: Init is called only after a successful load that left a
    // neighbourhood. The message below therefore has to test the pointer again before asking for
    // the load problem.
    if (!context.LoadGameData(0, 0, 0, "", "", "") || !context.neighborhood || context.neighborhood->Init() != 0) {
        std::fprintf(stderr, "webexport: cannot load the neighbourhood of %s\n", root.c_str());
        if (context.neighborhood && !context.neighborhood->GetLoadProblem().empty())
            std::fprintf(stderr, "webexport: %s\n", context.neighborhood->GetLoadProblem().c_str());
        return 1;
    }
    tova::Neighborhood& hood = *context.neighborhood;
    PersonTable& people = startup.People();
    people.Build(hood, startup.Services());
    FamilyContext& families = startup.Families();
    families.neighborhood = &hood;
    families.people = &people;
    SetFamilyContext(&families);

    const std::string folder = NeighborhoodFolder();
    // The starter data is US English.
    const int32_t language = families.language > 0 ? families.language : 1;
    cWebExport web(folder + "Web Templates/", out, out + "Export/", language);
    bool ok = false;
    if (neighborhood) {
        std::array<bool, 10> housed{};
        const std::vector<WebFamilyEntry> entries = GatherWebNeighborhood(hood, housed);
        ok = web.WriteNeighborhood(entries, housed);
    } else {
        WebFamilyFacts facts;
        // The family's lot is loaded for its house's figures; a lot that
        // does not load ends the export, as in the game.
        const tova::Family* found = hood.FindFamily(family);
        // Stays null for a family without a lot, and for an unknown family, which GatherWebFamily
        // is left to report.
        tova::House* house = nullptr;
        if (found && found->lot > 0 && hood.GetHouse()) {
            if (hood.LoadLot(found->lot, 0) != 0) {
                std::fprintf(stderr, "webexport: cannot load lot %d\n", found->lot);
                return 1;
            }
            // Asked for again after the load instead of reusing the pointer tested before it, so
            // the figures come from the lot just loaded.
            house = hood.GetHouse();
        }
        if (!GatherWebFamily(hood, people, family, house, 0, folder, facts)) {
            std::fprintf(stderr, "webexport: no family %d\n", family);
            return 1;
        }
        WebWords words;
        const bool haveWords = LoadWebWords(words);
        // Missing words do not stop the export: WriteFamily gets a null pointer in their place.
        ok = web.WriteFamily(facts, haveWords ? &words : nullptr);
        // The family file the content file names, beside it, as the game
        // writes it with its pages.
        tova::Family* exported = hood.FindFamily(family);
        // The family file is written only after the pages succeeded. It comes from the
        // neighbourhood and not from cWebExport, so it prints its own "wrote" line.
        if (ok && exported) {
            const int status = hood.ExportFamily(out + "Export/", *exported);
            if (status != 0) {
                std::fprintf(stderr, "webexport: cannot write the family file (%d)\n", status);
                return 1;
            }
            std::printf("wrote %sExport/%s.FAM\n", out.c_str(), tova::Neighborhood::FamilyFileStem(*exported).c_str());
        }
    }
    // Printed before the result is tested, so that an export that fails partway still names the
    // files it wrote.
    for (const std::string& path : web.Written()) std::printf("wrote %s\n", path.c_str());
    if (!ok) {
        std::fprintf(stderr, "webexport: %s\n", web.Error().c_str());
        return 1;
    }
    return 0;
}
