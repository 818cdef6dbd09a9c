#include "sound/SoundReport.h"

#include <mutex>
#include <set>
#include <utility>

namespace tova {

namespace {
// The sound player loads on its own thread as well as the game's.
std::mutex gSoundReportMutex;
std::set<std::string> gToldFiles;
std::string gSoundReport;
}  // namespace

void ReportDamagedSoundFile(const std::string& path, const std::string& what) {
    // The path as the player knows it, from the game's folder.
    const std::string shown = path.starts_with("./") ? path.substr(2) : path;
    std::lock_guard<std::mutex> lock(gSoundReportMutex);
    if (!gToldFiles.insert(shown).second) return;
    gSoundReport += "The sound file \"" + shown + "\" is damaged: " + what + ". ";
}

std::string TakeSoundReport() {
    std::lock_guard<std::mutex> lock(gSoundReportMutex);
    return std::exchange(gSoundReport, {});
}

}  // namespace tova
