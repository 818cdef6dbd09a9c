// The console commands that take free words or none: the lot and its
// people, the neighbourhood's files, the catalogue's tuning, the shell's
// windows and the program itself.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "framework/cGZFrameWork.h"
#include "gamedata/Careers.h"
#include "gamedata/CareerFile.h"
#include "gamedata/Family.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/House.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/ObjectFolder.h"
#include "neighborhood/DesignRun.h"
#include "neighborhood/FamilyOperations.h"
#include "neighborhood/FamilyRecords.h"
#include "neighborhood/PersonTable.h"
#include "platform/FileDoor.h"
#include "platform/FileSystem.h"
#include "resfile/FixedString.h"
#include "resfile/iResFile.h"
#include "simulation/cSimulator.h"
#include "shell/CPState.h"
#include "shell/ConsoleCommandIds.h"
#include "shell/ConsoleSwitches.h"
#include "shell/LotRequirements.h"
#include "shell/MemoryReports.h"
#include "shell/ShrinkText.h"
#include "shell/cTovaApp.h"
#include "shell/cTovaConsoleHost.h"
#include "simulation/cSimulator.h"
#include "houseview/HouseViewer.h"
#include "simulation/ObjectModule.h"
#include "world/cFixedWorld.h"
#include "simulation/people/PeopleConsole.h"

namespace {

// prepare_lot leaves the lot as a fresh game starts it.
constexpr int32_t kPreparedSpeed = 760;
constexpr int32_t kPreparedZoom = 2;
constexpr int32_t kPreparedWallMode = 4;
constexpr int16_t kPreparedAutonomy = 50;
constexpr int32_t kWaterTool = 10;
constexpr uint32_t kToolChanged = 0x10;
constexpr int32_t kMoreFundsAmount = 1000;
// The funds changed: the control panel shows the new amount.
constexpr int32_t kFundsChangedCommand = 218;
// The longest part of the report shown in the box; the file gets all of it.
constexpr size_t kSaveTuningShown = 512;

}  // namespace

// The family file into the neighbourhood, then its lot when it names one.
bool cTovaConsoleHost::ImportFamily(const std::string& path) {
    // Read here to learn whether the file names a lot; the move below works from the path, not
    // from this record. An unreadable file fails before the neighbourhood is touched.
    FamilyImport record;
    if (!ReadFamilyFile(path, record, false)) return false;
    int32_t family = -1;
    if (!MoveFamilyIntoLot(path, family)) return false;
    // Both tests must pass, so a file with a house but lot number 0 still counts as imported and
    // the present lot stays open. When a lot is loaded, the result is that of the load.
    if (record.hasHouse != 0 && record.lot.lot > 0) return mApp.LoadLot(record.lot.lot, -1);
    return true;
}

// The required objects are checked first but the report is shown last, so the lot is fully set up
// before the box appears, whatever the check found.
void cTovaConsoleHost::PrepareLot() {
    tova::ObjectModule* module = Module();
    const std::string report = module ? shell::CheckRequiredObjects(*module) : std::string();
    if (shell::CPState* state = mApp.State()) {
        state->SetRotation(0, false);
        state->SetPaused(false);
        state->SetSpeed(kPreparedSpeed);
        state->SetZoom(kPreparedZoom, false);
        state->SetWallMode(kPreparedWallMode, false);
    }
    if (shell::GetConsoleSwitches().mapEdit) {
        // The tool goes back over whatever the mode chose.
        shell::GetConsoleSwitches().mapEdit = false;
        // With the flag just cleared, SetSwitch sees a change from off to on. Had it stayed true,
        // SetOverrideTool would return before installing the tool.
        SetSwitch(kConsoleMapEdit, true);
    }
    if (module) tova::SetAutonomyLevel(*module, kPreparedAutonomy);
    if (!report.empty()) ShowMessageBox(report, "Prepare Lot", 0);
}

// The first of three dispatchers: an id not handled here goes to RunLotCommand and from there to
// RunDataCommand, which returns true for ids it does not know. The result reports success to the
// caller, and each case checks for itself the words it needs.
bool cTovaConsoleHost::Run(int32_t id, const std::vector<std::string>& words) {
    shell::CPState* state = mApp.State();
    tova::ObjectModule* module = Module();
    switch (id) {
        case kConsoleImport:
            return !words.empty() && ImportFamily(words[0]);
        case kConsoleMoreFunds: {
            tova::cSimulator* sim = Simulator();
            if (sim) {
                sim->SetFunds(tova::cSimulator::SaturatedFunds(sim->GetFunds(), kMoreFundsAmount));
                // Sent after SetFunds, so a listener that reads the funds gets the new amount.
                tova::Broadcast(kFundsChangedCommand, 0);
            }
            return sim != nullptr;
        }
        case kConsoleVuxLog:
            // Only the exact word "begin" passes true; any other word passes false, and having no
            // word at all fails.
            return !words.empty() && tova::VuxLog(words[0] == "begin");
        case kConsoleDumpHappy:
            return module && tova::DumpHappy(*module);
        case kConsoleDumpMc:
            return module && tova::DumpMotiveContributions(*module);
        case kConsolePrepareLot:
            PrepareLot();
            return true;
        case kConsoleWebCamCaption:
            // Giving no word clears the caption.
            shell::GetConsoleSwitches().webCamCaption = words.empty() ? "" : words[0];
            return true;
        case kConsoleRestoreTutorial:
            mApp.RestoreTutorial();
            return true;
        case kConsoleRefreshFaces: {
            // Every person whose file the player may write gets portraits drawn
            // again from its own head; the cached pictures follow.
            FamilyContext* families = GetFamilyContext();
            if (!families || !families->people) return false;
            mnFacesRefreshed = families->people->RegenerateAllPortraits();
            return true;
        }
        case kConsoleShrinkText: {
            // The size, then the words of the text.
            std::string text;
            // Index 0 is the size, so the text starts at 1 and only later words get a space in
            // front: "24", "big", "house" give size 24 and the text "big house".
            for (size_t i = 1; i < words.size(); ++i) text += (i > 1 ? " " : "") + words[i];
            mnShrunkWritten = shell::ShrinkText(std::atoi(words[0].c_str()), text, "");
            // A negative result is failure. It is stored as well, so Describe shows it instead of
            // an older count.
            return mnShrunkWritten >= 0;
        }
        case kConsoleRefreshTextures:
            // The player's people are dressed again from their stored looks
            // (textures matched anew) and their portraits drawn again.
            mnTexturesRefreshed = RefreshUserPersons();
            return true;
        case kConsoleReloadPeople:
            return ReloadPeople();
        case kConsoleEditCharacter:
            EditSelectedPerson();
            return true;
        case kConsoleRebuildPanel:
            mApp.RebuildControlPanel();
            return true;
        case kConsoleWaterTool:
            if (state) {
                state->SelectTool(kWaterTool, 0);
                state->SetChangeFlags(kToolChanged);
            }
            return true;
        case kConsoleMemView:
            mApp.ShowMemView();
            return true;
        case kConsoleCoreDump: {
            // The name is built from local time to the second, so dumps made in the same second
            // share a name. tm_year counts from 1900 and tm_mon from 0: 101 and 2 become 2001 and
            // 03.
            const std::time_t now = std::time(nullptr);
            std::tm t{};
            localtime_r(&now, &t);
            return shell::DumpMemory(shell::FormatText("core_dump_%d%02d%02d_%02d%02d%02d", t.tm_year + 1900,
                                                       t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec));
        }
        case kConsoleSave:
            return mApp.SaveLot();
        case kConsoleCrash:
        case kConsoleQuit:
            // A crash asked for ends the program in order: the lot is not saved.
            mApp.SetQuitting();
            if (cGZFrameWork* framework = RZGetFramework()) framework->Quit(0);
            return true;
        default:
            return RunLotCommand(id, words);
    }
}

// What acts on the neighbourhood's files and the catalogue.
bool cTovaConsoleHost::RunLotCommand(int32_t id, const std::vector<std::string>& words) {
    tova::GlobalContext* context = mApp.Context();
    tova::Neighborhood* hood = context ? context->neighborhood : nullptr;
    switch (id) {
        case kConsoleSwapHouses: {
            if (!hood || words.size() != 2) return false;
            // SwapLots leaves its message here, and an empty one means there is nothing to show.
            // The command counts as done either way, so the outcome is told by the box and not by
            // the return value.
            FixedPath message;
            hood->SwapLots(std::stoi(words[0]), std::stoi(words[1]), message);
            if (message.Length() > 0) ShowMessageBox(message.c_str(), "Swap Houses", 0);
            return true;
        }
        case kConsoleHistAdd: {
            // A row is only added for a family living on the lot.
            tova::House* house = context ? context->house : nullptr;
            if (!hood || !house || !house->GetCurrentFamily()) return false;
            hood->ComputeLotStatistics();
            return true;
        }
        case kConsoleHistory: {
            tova::House* house = context ? context->house : nullptr;
            tova::Family* family = house ? house->GetCurrentFamily() : nullptr;
            // Without a family this fails before any file is written; without a word the default
            // name is used.
            return family && family->GetHistory().WriteReport(words.empty() ? "FamilyHistory.txt" : words[0]);
        }
        case kConsoleLotBorder:
            // The count is tested first, so none of the four words is read unless all are there.
            return words.size() == 4 && MarkLotBorder(std::stoi(words[0]), std::stoi(words[1]), std::stoi(words[2]),
                                                      std::stoi(words[3]));
        case kConsoleNeighborhood: {
            if (!hood || words.empty()) return false;
            const std::string path = words[0];
            // A slash is added unless the path is empty or already ends in a separator: "Town" and
            // "Town/" both give "Town/Neighborhood.iff".
            const std::string file = path + (path.empty() || path.back() == '/' || path.back() == '\\' ? "" : "/") +
                                     "Neighborhood.iff";
            // Tested before the present neighbourhood is left, so a wrong folder changes nothing.
            if (!platform::FileExists(file)) return false;
            // The order counts: the old neighbourhood is left while its own path is still set, and
            // the new path is in place before the screen is requested.
            hood->ReturnToNeighborhood();
            hood->SetPath(file.c_str());
            mApp.RequestNeighborhoodScreen(true);
            return true;
        }
        default:
            return RunDataCommand(id, words);
    }
}

// The tiles within each side's width of the lot's edge, in the view's
// turn (the command asks for rotation 0, where the view's sides are the
// lot's): no object may be placed there, as map_edit's tool marks them.
bool cTovaConsoleHost::MarkLotBorder(int32_t topLeft, int32_t topRight, int32_t bottomLeft, int32_t bottomRight) {
    tova::GlobalContext* context = mApp.Context();
    cFixedWorld* world = context && context->houseViewer ? context->houseViewer->GetWorld() : nullptr;
    if (!world) return false;
    const int32_t size = world->GetSize();
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            // A tile is passed over only when it lies inside all four sides. topLeft is measured
            // from low x, topRight from low y, bottomRight from high x and bottomLeft from high y.
            // On a lot of size 10 with widths 1, 2, 3 and 4 that leaves x 1 to 5 and y 2 to 6: 25
            // tiles untouched and 75 marked.
            if (x >= topLeft && y >= topRight && x < size - bottomRight && y < size - bottomLeft) continue;
            const tova::TileLocation tile = tova::TileLocation::At(x, y, 1);
            // The flag is added to those already there, so the tile's other flags survive. Nothing
            // is ever cleared here: a narrower border asked for later does not undo a wider one.
            world->SetTileFlags(tile, static_cast<uint8_t>(world->GetTileFlags(tile) | kTileOutsideArea));
        }
    // The context and viewer need no further test, since the world was reached through them.
    context->houseViewer->InvalidateAll();
    return true;
}

bool cTovaConsoleHost::RunDataCommand(int32_t id, const std::vector<std::string>& /*words*/) {
    tova::GlobalContext* context = mApp.Context();
    tova::ObjectFolder* folder = context ? context->objectFolder : nullptr;
    switch (id) {
        case kConsoleImportTuning: {
            std::string report;
            // Without a folder the report stays empty, so no box appears and the command still
            // counts as done. Export differs and returns false in that case.
            if (folder) folder->ImportTuning(report);
            if (!report.empty()) ShowMessageBox(report, "Import", 0);
            return true;
        }
        case kConsoleExportTuning: {
            std::string report;
            // The report is shown only when the export fails. The return value tells just whether
            // there was a folder, so the box is the sign of a failed export.
            if (folder && !folder->ExportTuning(report)) ShowMessageBox(report, "Export", 0);
            return folder != nullptr;
        }
        case kConsoleSaveTuning: {
            std::string report;
            if (folder) folder->SaveTuning(report);
            // An empty report ends the command here, with no file written and no box.
            if (report.empty()) return true;
            // Mode "w" replaces the report of an earlier run.
            if (std::FILE* out = platform::OpenFileStream("save_tuning.txt", "w")) {
                std::fprintf(out, "%s", report.c_str());
                std::fclose(out);
            }
            // A report of 600 characters shows its first 512 and then a line of dots; one of
            // exactly 512 is shown whole without them.
            std::string shown = "Results (also saved in save_tuning.txt):\n" + report.substr(0, kSaveTuningShown);
            if (report.size() > kSaveTuningShown) shown += "\n...\n";
            ShowMessageBox(shown, "save_tuning", 0);
            return true;
        }
        case kConsoleSaveCareers: {
            iResFile* file = folder ? folder->OpenFile("GameData/Careers") : nullptr;
            if (!file) return false;
            // The result is kept in a variable so that the file is closed whether or not the
            // writing succeeded.
            const bool written = tova::WriteCareersTo(*file, tova::CareerList::Instance());
            folder->CloseFile(file);
            return written;
        }
        default:
            return true;
    }
}
