/*
 * Finds the game's files and builds their paths, with one process-wide state holding the found
 * root and the fatal texts. Data paths go through GetDataRoot, which remembers the root once found
 * and ends the process when there is none, so the texts and the box handler must be set before
 * that call to count in the failure. JoinShellPath does the length check for the other path
 * builders, and FindSoundAndMusicData combines it with registry values and file checks.
 */
#include "shell/ShellPaths.h"

#include <cstdio>
#include <cstdlib>

#include "gamedata/GlobalContext.h"
#include "gamedata/Neighborhood.h"
#include "platform/FileDoor.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Path.h"
#include "platform/Registry.h"
#include "resfile/FixedString.h"

namespace tova {

namespace {

struct ShellPathState {
    std::string dataRoot;
    std::string failureText = "Could not find Ziv Tova data directory.";
    std::string failureCaption = "Fatal Error";
    std::function<void(const std::string&, const std::string&)> fatalBox;
};

ShellPathState& PathState() {
    // Built at the first call, so it is ready even when another file's static initialiser asks for
    // a path.
    static ShellPathState state;
    return state;
}

constexpr const char* kShellRegistryKey = "Software\\Orvel\\Ziv Tova";

bool EndsInSeparator(const std::string& text) { return !text.empty() && platform::IsSeparator(text.back()); }

// The folder without its last component ("a/b/Music/" -> "a/b/").
std::string ParentFolder(const std::string& folder) {
    std::string f = folder;
    while (EndsInSeparator(f)) f.pop_back();
    // Both separators count; a name without either has no parent and gives an empty text.
    const size_t cut = f.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : f.substr(0, cut + 1);
}

std::string WithSeparator(std::string folder) {
    // An empty text becomes "/", so a caller for whom empty means no folder must test first, as
    // MakeNeighborhoodPath does.
    if (!EndsInSeparator(folder)) folder += '/';
    return folder;
}

}  // namespace

bool FindDataRoot(std::string& root) {
    const std::string candidate = "./";
    // Opening the file shows that it can be read, not just that it is there.
    FILE* file = platform::OpenFileStream(candidate + "GameData/Scenario.zdv", "rb");
    if (!file) return false;
    std::fclose(file);
    root = candidate;
    return true;
}

const std::string& GetDataRoot() {
    ShellPathState& state = PathState();
    // An empty root means none has been found yet. Callers get a reference to the state's own
    // string, which ResetDataRoot empties under them.
    if (!state.dataRoot.empty()) return state.dataRoot;
    if (!FindDataRoot(state.dataRoot)) {
        // The marker file there, but no file, is named.
        std::string text = state.failureText;
        if (const std::string notAFile = platform::NotAFileSentence("./GameData/Scenario.zdv"); !notAFile.empty())
            text += " " + notAFile + ".";
        if (state.fatalBox) state.fatalBox(text, state.failureCaption);
        else platform::ShowWarningBox(state.failureCaption, text);
        std::fflush(nullptr);
        std::exit(-1);
    }
    return state.dataRoot;
}

void SetDataRootFailureTexts(const std::string& text, const std::string& caption) {
    PathState().failureText = text;
    PathState().failureCaption = caption;
}

void SetFatalBoxHandler(std::function<void(const std::string&, const std::string&)> handler) {
    PathState().fatalBox = std::move(handler);
}

void ResetDataRoot() { PathState().dataRoot.clear(); }

bool JoinShellPath(const std::string& root, const char* subfolder, const char* file, std::string& out) {
    // Root and subfolder meet with nothing between, so the root must bring its own separator:
    // "./", "Houses" and "a.iff" give "./Houses/a.iff". The result is built apart, so out changes
    // only on success.
    std::string path = root;
    if (subfolder) path += subfolder;
    if (!EndsInSeparator(path)) path += '/';
    if (file) path += file;
    // The limit counts the terminating zero, as the fixed path strings do.
    if (path.size() + 1 > kShellMaxPath) return false;
    out = std::move(path);
    return true;
}

bool MakeDataPath(const char* subfolder, const char* file, std::string& out) {
    return JoinShellPath(GetDataRoot(), subfolder, file, out);
}

bool MakeNeighborhoodPath(const char* subfolder, const char* file, std::string& out) {
    // Stays empty without a neighbourhood, so a given subfolder is then taken relative to the
    // working folder.
    std::string folder;
    if (gGlobalContext && gGlobalContext->neighborhood) {
        FixedString directory;
        gGlobalContext->neighborhood->GetDirectory(directory);
        folder = directory.c_str();
        if (!folder.empty()) folder = WithSeparator(folder);
    }
    return JoinShellPath(folder, subfolder, file, out);
}

bool ReadRegistryString(const char* name, std::string& out) {
    platform::RegKey key;
    if (platform::Registry::Default().OpenKey(platform::RegRoot::kLocalMachine, kShellRegistryKey,
                                              platform::RegAccess::kRead, key) != platform::kRegSuccess)
        return false;
    std::string text;
    const platform::RegStatus status = key.QueryString(name, text, kShellMaxPath);
    // Closed before the status is tested, so a failed query leaves no open key behind.
    key.Close();
    if (status != platform::kRegSuccess) return false;
    // A text with a zero inside was never terminated where the writer meant.
    if (text.find('\0') != std::string::npos) return false;
    out = std::move(text);
    return true;
}

bool DataFileExists(const std::string& folder, const char* name) {
    std::string path;
    if (!JoinShellPath(folder, nullptr, name, path)) return false;
    // A pipe or a folder by the name leaves the game without it: told.
    if (const std::string sentence = platform::NotAFileSentence(path); !sentence.empty())
        platform::NoteRefused(sentence, path);
    return platform::FileExists(path);
}

int32_t ClearReadOnlyFlags(const std::string& neighborhoodFolder) {
    const std::pair<const char*, const char*> places[] = {
        {nullptr, "*.IFF"}, {"Houses/", "*.IFF"}, {"Characters/", "*.IFF"}, {"Export/", "*.FAM"}};
    int32_t cleared = 0;
    for (const auto& [sub, pattern] : places) {
        std::string folder;
        // A folder whose path is too long is skipped and the others are still done.
        if (!JoinShellPath(WithSeparator(neighborhoodFolder), sub, nullptr, folder)) continue;
        // Counts a file only when it was marked and the mark came off.
        for (const platform::DirectoryEntry& entry : platform::ListDirectory(folder, pattern))
            if (!entry.isDirectory && entry.readOnly && platform::SetReadOnly(folder + entry.name, false)) ++cleared;
    }
    return cleared;
}

std::vector<std::string> MusicMountPoints() {
    std::vector<std::string> points;
    std::string value;
    if (!ReadRegistryString("TOVA_MOUNTS", value)) return points;
    size_t start = 0;
    // For "a;;b" the pieces are "a", an empty one that is dropped, and "b", after which no further
    // ';' is found and the loop ends.
    while (start <= value.size()) {
        const size_t end = value.find(';', start);
        const std::string point = value.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!point.empty()) points.push_back(point);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return points;
}

SoundAndMusicData FindSoundAndMusicData(const std::string& dataRoot) {
    SoundAndMusicData data;
    std::string folder, value;
    if (JoinShellPath(dataRoot, "SoundData/", nullptr, folder) && DataFileExists(folder, "TovaSound.hit"))
        data.soundFolder = folder;
    else if (ReadRegistryString("TOVA_SOUND", value) && JoinShellPath(WithSeparator(value), nullptr, nullptr, folder) &&
             DataFileExists(folder, "TovaSound.hit"))
        data.soundFolder = folder;

    // The first hit wins: once musicFolder is set, later calls do nothing, so the order of the
    // calls below is the order of preference.
    auto tryMusic = [&data](const std::string& base) {
        std::string music;
        if (data.musicFolder.empty() && JoinShellPath(WithSeparator(base), "Music/", nullptr, music) &&
            DataFileExists(music, "Tova.wve"))
            data.musicFolder = music;
    };
    // A network path is never searched.
    if (ReadRegistryString("TOVA_MUSIC", value) && value.rfind("\\\\", 0) != 0 && value.rfind("//", 0) != 0)
        tryMusic(value);
    for (const std::string& point : MusicMountPoints()) tryMusic(point);
    tryMusic(dataRoot);

    // Sound needs both folders; with one alone both are cleared, so a caller never sees half a
    // result.
    if (data.soundFolder.empty() || data.musicFolder.empty()) {
        data.soundFolder.clear();
        data.musicFolder.clear();
        return data;
    }
    data.soundRoot = ParentFolder(data.soundFolder);
    data.musicRoot = ParentFolder(data.musicFolder);
    data.found = true;
    return data;
}

bool CopyTutorialFamily(const std::string& neighborhoodFolder) {
    std::string folder = neighborhoodFolder, from, to;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    if (!JoinShellPath(folder, nullptr, "Tutorial.FAM", from) ||
        !JoinShellPath(folder, "Import", "Tutorial.FAM", to))
        return false;
    // A failed copy returns before the read-only mark is touched, so a file already in the import
    // folder keeps its own.
    if (!platform::CopyFile(from, to, true)) return false;
    return platform::SetReadOnly(to, false);
}

int32_t NeighborhoodResultCode(uint32_t result) {
    // 999 stays 999 and 1000 gives 0. The subtraction runs in 64 bits because 1000 - 1001 in
    // uint32_t would wrap to a huge number.
    return result > 999 ? static_cast<int32_t>(1000 - static_cast<int64_t>(result)) : static_cast<int32_t>(result);
}

}  // namespace tova
