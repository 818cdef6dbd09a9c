#include "neighborhood/WebExportGame.h"

#include <array>
#include <vector>

#include "gamedata/Family.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/Neighborhood.h"
#include "neighborhood/FamilyOperations.h"
#include "neighborhood/PersonTable.h"
#include "neighborhood/WebExport.h"
#include "neighborhood/WebExportGather.h"
#include "simulation/cSimulator.h"

namespace {

// Bits 3 and 4 of a family's flags: its pages are current.
constexpr int32_t kWebPagesCurrentBits = 8 | 16;
constexpr uint32_t kWebMemberBackground = 0xFFFFFF;
constexpr int32_t kWebMemberPictureSize = 128;
constexpr int32_t kWebMemberPicturePercent = 50;
const char* const kWebMemberPose = "a2o-idle-transition-handships-armscrossed";

WebHousePainter& WebExportGamePainter() {
    static WebHousePainter painter;
    return painter;
}

WebPatternNames& WebExportGamePatternNames() {
    static WebPatternNames names;
    return names;
}

std::string& WebExportGameContentFolder() {
    static std::string folder;
    return folder;
}

// The content files lie beside the family files: in the neighbourhood's
// export folder unless a folder was set.
std::string WebExportGameContentPath() {
    const std::string& content = WebExportGameContentFolder();
    if (!content.empty()) return content;
    const FamilyContext* context = GetFamilyContext();
    return context && context->neighborhood ? context->neighborhood->GetExportFolder() : "UserData/Export/";
}

cWebExport WebExportGameWriter() {
    const std::string folder = NeighborhoodFolder();
    const int32_t language = CurrentFamilyLanguage();
    return cWebExport(folder + "Web Templates/", folder + "Web Pages/", WebExportGameContentPath(),
                      language > 0 ? language : 1);
}

// The lot an export loaded for a family's pages and still holds (0: none).
// A run over many families keeps it until the next family's lot takes its
// place, so each lot is loaded once and the neighbourhood (whose loading
// starts its own tutorial) once at the end.
std::string& WebExportGameProblem() {
    static std::string problem;
    return problem;
}

int32_t& WebExportGameHeldLot() {
    static int32_t lot = 0;
    return lot;
}

void WebExportGameGiveBack(tova::Neighborhood& hood) {
    int32_t& held = WebExportGameHeldLot();
    if (held != 0 && hood.GetCurrentHouseNumber() == held) hood.ReturnToNeighborhood();
    held = 0;
}

}  // namespace

void SetWebHousePainter(WebHousePainter painter) { WebExportGamePainter() = std::move(painter); }

void SetWebPatternNames(WebPatternNames names) { WebExportGamePatternNames() = std::move(names); }

void SetWebContentFolder(const std::string& folder) { WebExportGameContentFolder() = folder; }

int ExportFamilyWebPages(int32_t number, bool keepLot) {
    FamilyContext* context = GetFamilyContext();
    if (!context || !context->neighborhood || !context->people) return -1;
    tova::Neighborhood& hood = *context->neighborhood;
    tova::Family* family = hood.FindFamily(number);
    if (!family) return -1;
    // The house's figures come from the loaded lot. From the neighbourhood
    // (nothing unsaved), or from a lot an earlier export loaded, the
    // family's lot is loaded for them; another lot is never given up.
    int32_t& held = WebExportGameHeldLot();
    const int32_t current = hood.GetCurrentHouseNumber();
    if (held != current) held = 0;
    tova::House* house = nullptr;
    if (family->lot > 0) {
        if (current != family->lot) {
            if (current != held || !hood.GetHouse()) return -1;
            held = family->lot;
            if (hood.LoadLot(family->lot, 0) != 0) {
                // Half loaded is no state to stay in: back to the neighbourhood.
                held = 0;
                hood.ReturnToNeighborhood();
                return -1;
            }
            family = hood.FindFamily(number);
            if (!family) {
                WebExportGameGiveBack(hood);
                return -1;
            }
        }
        house = hood.GetHouse();
    }
    // A family without a lot needs no lot loaded: a lot held for the run
    // stays held, so a lotless family between housed ones does not bring
    // the neighbourhood (and its tutorial) back in the middle of the run.
    WebFamilyFacts facts;
    WebWords words;
    const bool haveWords = LoadWebWords(words);
    const tova::cSimulator* sim = tova::gGlobalContext ? tova::gGlobalContext->simulator : nullptr;
    const int32_t days = sim ? sim->GetDayCount() : 0;
    const bool gathered = GatherWebFamily(hood, *context->people, number, house, days, NeighborhoodFolder(), facts);
    if (gathered && WebExportGamePatternNames()) WebExportGamePatternNames()(facts.floors, facts.walls);
    cWebExport web = WebExportGameWriter();
    if (house) web.drawHouse = WebExportGamePainter();
    PersonTable& people = *context->people;
    std::vector<int32_t> indices;
    for (const WebMemberFacts& m : facts.members) indices.push_back(people.IndexOfGuid(m.guid));
    web.drawMember = [&people, &indices](const std::string& face, const std::string& body, size_t i) {
        return people.WritePersonWebImages(face, body, indices[i], kWebMemberBackground, kWebMemberPictureSize,
                                           kWebMemberPose, kWebMemberPicturePercent);
    };
    bool written = gathered && web.WriteFamily(facts, haveWords ? &words : nullptr);
    WebExportGameProblem() = written ? std::string() : web.Error();
    // The content file describes a package whose family file lies beside
    // it: written here too, so the file it names is there and current.
    if (written) {
        const std::string& content = WebExportGameContentFolder();
        tova::Family* exported = hood.FindFamily(number);
        written = exported &&
                  (content.empty() ? hood.ExportFamilyFile(*exported) : hood.ExportFamily(content, *exported)) == 0;
    }
    if (!keepLot) WebExportGameGiveBack(hood);
    if (!written) return -1;
    if (tova::Family* done = hood.FindFamily(number)) {
        done->flags |= kWebPagesCurrentBits;
        SaveNeighborhoodNow();
    }
    return 0;
}

int ExportNeighborhoodWebPages() {
    FamilyContext* context = GetFamilyContext();
    if (!context || !context->neighborhood) return -1;
    WebExportGameGiveBack(*context->neighborhood);
    std::array<bool, 10> housed{};
    const std::vector<WebFamilyEntry> families = GatherWebNeighborhood(*context->neighborhood, housed);
    cWebExport web = WebExportGameWriter();
    const bool written = web.WriteNeighborhood(families, housed);
    WebExportGameProblem() = written ? std::string() : web.Error();
    return written ? 0 : -1;
}

const std::string& LastWebExportProblem() { return WebExportGameProblem(); }

int ExportOutdatedWebPages() {
    std::vector<int32_t> outdated;
    CollectFamilies(outdated);
    int exported = 0;
    for (const int32_t family : outdated)
        if (ExportFamilyWebPages(family, true) == 0) ++exported;
    return ExportNeighborhoodWebPages() == 0 ? exported : -1;
}
