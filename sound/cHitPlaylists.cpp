/*
 * Turns folders on disk into two levels of hit lists in the engine: the outer list holds the ids
 * of group lists, and a group list holds the object ids of patches made from its files. BuildAll
 * walks the fixed table and hands each row to Build, which takes list and object ids from the
 * engine as it goes. The lists and patches are given to the engine, while the caller gets back
 * only the plain records.
 */
#include "sound/cHitPlaylists.h"

#include <cctype>

#include "platform/FileDoor.h"
#include "platform/FileSystem.h"
#include "sound/cHitEngine.h"
#include "sound/cHitList.h"
#include "sound/cSamplePatch.h"

namespace {

// The folder comes by value so it can be edited in place: "Music\Modes\Buy" and "a.wav" give
// "Music/Modes/Buy/a.wav". An empty folder adds no separator, so the name stays relative.
std::string JoinFolder(std::string folder, const std::string& name) {
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '/';
    folder += name;
    for (char& c : folder)
        if (c == '\\') c = '/';
    return folder;
}

// A folder named as a sound file stands where one was: it is told as no
// file, never taken for a group of tracks (which would play nothing).
bool FolderNamedAsSound(const std::string& folder, const platform::DirectoryEntry& entry) {
    if (!entry.isDirectory) return false;
    const size_t dot = entry.name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = entry.name.substr(dot + 1);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold for non-ASCII letters.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != "wav" && ext != "mp3" && ext != "lnk") return false;
    const std::string path = JoinFolder(folder, entry.name);
    platform::NoteRefused(platform::NotAFileSentence(path), path);
    return true;
}

}  // namespace

// The inner numbers are object id, kind and hit list id, so the Rock row fills list 233. Any
// language other than kUsEnglish gets the plain Nhood folder.
std::vector<cHitPlaylists::Folder> cHitPlaylists::FolderTable(int32_t languageId) {
    return {
        {"Music\\Stations\\Country", {260, 0, 232}},
        {"Music\\Stations\\Rock", {280, 0, 233}},
        {"Music\\Stations\\Latin", {270, 0, 234}},
        {"Music\\Stations\\Classica", {269, 0, 235}},
        {"Music\\Modes\\Buy", {0, 1, 221}},
        {"Music\\Modes\\Build", {0, 1, 222}},
        {languageId == kUsEnglish ? "Music\\Modes\\NhoodUS" : "Music\\Modes\\Nhood", {0, 1, 223}},
        {"SoundData\\TVStations\\TV_Action", {28, 1, 529}},
        {"SoundData\\TVStations\\TV_Comedy_Cartoon", {29, 1, 530}},
        {"SoundData\\TVStations\\TV_Romance", {26, 1, 528}},
        {"SoundData\\TVStations\\TV_Mystery", {27, 1, 531}},
    };
}

bool cHitPlaylists::Build(cHitEngine& engine, const std::string& soundRoot, const std::string& musicRoot,
                          const std::string& folder, uint32_t listId) {
    if (folder.empty()) return false;
    if (listId == 0) listId = engine.FirstFreeHitListId();
    if (listId == 0) return false;
    // A list already under this id is extended rather than emptied, so its earlier entries stay.
    cHitList* playlist = engine.GetHitList(listId);
    if (!playlist) playlist = engine.NewHitList(listId);
    // This also fixes the keep-out, so the Add calls below do not reset it to half the list's
    // size.
    playlist->SetKeepOut(kKeepOut);

    const std::string base = JoinFolder(soundRoot, folder);
    const std::vector<platform::DirectoryEntry> entries = platform::ListDirectory(base, "*");
    std::vector<std::string> groups;
    if (entries.empty()) {
        groups.push_back(JoinFolder(musicRoot, folder));
    } else {
        for (const platform::DirectoryEntry& entry : entries)
            if (entry.isDirectory && !FolderNamedAsSound(base, entry)) groups.push_back(JoinFolder(base, entry.name));
        // Files and no subfolders: the folder is its own group, rather than
        // a playlist that silently leaves its files out.
        if (groups.empty()) groups.push_back(base);
    }
    for (const std::string& group : groups) {
        const uint32_t groupId = engine.FirstFreeHitListId();
        // Running out of ids here leaves the groups added so far in the playlist, yet the answer
        // is false and BuildAll omits the record.
        if (groupId == 0) return false;
        cHitList* list = engine.NewHitList(groupId);
        for (const platform::DirectoryEntry& entry : platform::ListDirectory(group, "*")) {
            if (entry.isDirectory) {
                // Called for its report alone: no folder inside a group is entered, whatever the
                // answer.
                FolderNamedAsSound(group, entry);
                continue;
            }
            const uint32_t id = engine.FirstFreeObjectId();
            // "RadioStationAutoPatch" + the file name; a shortcut keeps its own path.
            engine.RegisterObject(id, new cSamplePatch(JoinFolder(group, entry.name)));
            list->Add(id);
        }
        // A group without files would be an entry with nothing to pick, so its id is kept out of
        // the playlist, though the empty list stays in the engine.
        if (!list->Available().empty()) playlist->Add(groupId);
    }
    // True even when no group had files, so BuildAll returns a record for an empty playlist too.
    return true;
}

std::vector<cHitPlaylist> cHitPlaylists::BuildAll(cHitEngine& engine, const std::string& soundRoot,
                                                  const std::string& musicRoot, int32_t languageId) {
    std::vector<cHitPlaylist> built;
    for (const Folder& entry : FolderTable(languageId))
        if (Build(engine, soundRoot, musicRoot, entry.folder, entry.playlist.hitListId)) built.push_back(entry.playlist);
    return built;
}
