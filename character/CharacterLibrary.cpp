/*
 * Keeps skeletons, suits and skills by name in three caches and reads them from character files
 * when needed. An entry starts either loaded, from a scanned file, or as a name and file from an
 * index, which Lookup reads on first use. The library passes itself to ReadCharacterFile as the
 * store, so read objects come back through the Store methods. Meshes and keyframes are separate
 * files, found along a shared folder list. ExpireUnused drops idle skills and suits but leaves
 * their entries, so a later lookup reads them again. GetSkill wraps a skill in a view that
 * outlives it.
 */
#include "character/CharacterLibrary.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "character/BodyMesh.h"
#include "character/CharacterBody.h"
#include "character/CharacterIndexFile.h"
#include "character/CharacterReport.h"
#include "character/KeyframeFile.h"
#include "character/LotDevice3D.h"
#include "character/MeshFile.h"
#include "character/PropertyList.h"
#include "character/Skeleton.h"
#include "character/Skill.h"
#include "character/Suit.h"
#include "framework/SaturatedInt.h"
#include "framework/cDataFileCatalog.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/FileDoor.h"
#include "platform/FileSystem.h"

namespace tova {

namespace {

CharacterLibrary* gCharacterLibrary = nullptr;

// The refusal is filled only when the file cannot be opened; a read that breaks off after that
// just answers false.
bool ReadLibraryFile(const std::string& path, std::string& bytes, std::string* refusal = nullptr) {
    platform::File file;
    if (!file.Open(path, platform::File::kRead, platform::File::Disposition::kOpenExisting)) {
        if (refusal) *refusal = file.Refusal();
        return false;
    }
    return file.ReadToEnd(bytes);
}

// The path of "name.ext" in the first folder of the list that holds it.
std::string FindInFolders(const CharacterFolders& folders, const std::string& fileName) {
    if (folders == nullptr) return {};
    for (const std::string& folder : *folders) {
        // Folder and name are joined as they are, so the listed folders must already end in a
        // slash, as AsFolder makes them.
        const std::string path = folder + fileName;
        // What is no file is found too: reading it tells what it is.
        if (platform::FileExists(path) || !platform::NotAFileKind(path).empty()) return path;
    }
    return {};
}

std::string WithoutExtension(const std::string& file) {
    const size_t dot = file.rfind('.');
    const size_t slash = file.find_last_of("/\\");
    // A dot before the last slash belongs to a folder: "a.b/walk" stays whole, while "walk.cmx"
    // gives "walk" and "a.b.cmx" gives "a.b".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file;
    return file.substr(0, dot);
}

std::string AsFolder(std::string folder) {
    // An empty folder stays empty: a slash added to it would turn a relative path into one from
    // the root.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder;
}

void RegisterCharacterTypes() {
    cDataFileCatalog& catalog = GetDataFileCatalog();
    const struct {
        const char* type;
        const char* subTypes[2];
    } kTypes[] = {{"SKIN", {"SKN", "BMF"}}, {"ANIM", {"CMX", "BCF"}}, {"INDX", {"NDX", nullptr}}};
    for (const auto& t : kTypes) {
        catalog.RegisterType(MakeTypeCode(t.type));
        for (const char* sub : t.subTypes) {
            if (sub != nullptr) catalog.AddSubType(MakeTypeCode(t.type), MakeTypeCode(sub));
        }
    }
}

std::vector<std::string> FoldersOf(const cRZSearchPath& path) {
    std::vector<std::string> folders;
    for (int i = 0; i < path.GetCount(); ++i) folders.push_back(AsFolder(path.GetDirectory(i).c_str()));
    return folders;
}

}  // namespace

// What the people see of a skill: its counts, the time properties of its
// motions at frames, and the root's translations.
class CharacterLibrary::SkillView : public iSkill {
public:
    // Copies what the view shows, so its data stays readable after the skill is released. The
    // totals and motions are reset first because the same view is filled again when its skill was
    // reloaded.
    void Fill(const Skill& skill) {
        name_ = skill.name;
        duration_ = skill.duration;
        frames_ = 0;
        travel_ = 0;
        motions_.clear();
        for (const auto& m : skill.motions) {
            frames_ = std::max(frames_, static_cast<int>(m->frameCount));
            SkillTrack track;
            track.bone = m->boneName;
            if (const TimePropertyList* events = m->Events()) {
                for (int i = 0; i < events->Count(); ++i) {
                    TimeProperty p;
                    // Event times run on the scale of the skill's duration and become frames of
                    // this motion: time 500 in a skill of 1000 with 30 frames gives 500 * 30 /
                    // 1000 = 15. A duration of 0 or less puts the event at frame 0.
                    const float at = skill.duration > 0 ? events->At(i).time * m->frameCount / skill.duration : 0;
                    p.frame = SaturatedRound<int>(at);
                    if (const PropertyList* list = events->At(i).list) {
                        for (int k = 0; k < list->Count(); ++k) p.pairs.push_back({list->Key(k), list->Value(k)});
                    }
                    track.properties.push_back(std::move(p));
                }
            }
            if (m->boneName == "ROOT" && m->hasTranslations != 0 && skill.motionDataLoaded) {
                for (int32_t f = 0; f < m->frameCount; ++f) {
                    // The index relies on two earlier steps: ReadSkill fails a skill in which
                    // CheckMotions finds a fault, and LoadKeyframes makes exactly translationCount
                    // entries.
                    const Vector3& t = skill.translations[m->firstTranslation + f];
                    track.translations.push_back({t.x, t.y, t.z});
                }
                if (!track.translations.empty()) {
                    const auto& a = track.translations.front();
                    const auto& b = track.translations.back();
                    // Straight distance from the first key to the last, not the length of the
                    // path. Keys (0,0,0) and (3,0,4) give 5; a motion that returns to its start
                    // gives 0.
                    travel_ = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                                        (b[2] - a[2]) * (b[2] - a[2]));
                }
            }
            motions_.push_back(std::move(track));
        }
        // A loop is a skill whose name says so ("a2o-walkingloop").
        loops_ = skill.name.find("loop") != std::string::npos;
    }
    const std::string& GetName() const override { return name_; }
    int FrameCount() const override { return frames_; }
    float Duration() const override { return duration_; }
    float Travel() const override { return travel_; }
    bool Loops() const override { return loops_; }
    const std::vector<SkillTrack>& Motions() const override { return motions_; }

    const Skill* source = nullptr;

private:
    std::string name_;
    int frames_ = 0;
    float duration_ = 0;
    float travel_ = 0;
    bool loops_ = false;
    std::vector<SkillTrack> motions_;
};

// An empty clock falls back to the platform's time. searchList_ shares the vector of folders_, so
// whoever holds searchList_ sees later changes to the folders. The library made last becomes the
// one that Instance returns.
CharacterLibrary::CharacterLibrary(iDevice3D* device, Clock clock)
    : device_(device),
      clock_(clock ? std::move(clock) : Clock([] { return platform::TimeMs(); })),
      folders_(std::make_shared<std::vector<std::string>>()),
      searchList_(folders_) {
    RegisterCharacterTypes();
    lastExpiryCheck_ = clock_();
    gCharacterLibrary = this;
}

CharacterLibrary::~CharacterLibrary() {
    Clear();
    // A newer library may have taken the global since, and then it must stay.
    if (gCharacterLibrary == this) gCharacterLibrary = nullptr;
}

CharacterLibrary* CharacterLibrary::Instance() { return gCharacterLibrary; }

uint32_t CharacterLibrary::IdleStamp() const {
    // 0 means "in use": a clock reading of 0 counts as 1.
    const uint32_t now = clock_();
    return now != 0 ? now : 1;
}

// Gives up the cache's references and forgets the entries, those from an index included, so names
// must be scanned or indexed again before they can be found. An object that someone else holds
// lives on by its own count.
void CharacterLibrary::Clear() {
    for (Cache* cache : {&skeletons_, &suits_, &skills_}) {
        for (auto& [name, entry] : *cache) {
            if (entry.loaded && entry.object != nullptr) entry.object->Release();
        }
        cache->clear();
    }
    // The views stay, because callers may hold them. A null source makes the next GetSkill fill
    // the view again, even if a new skill happens to get the old address.
    for (auto& [name, view] : views_) view->source = nullptr;
}

// Takes over the caller's reference. The first object of a name wins: a later one is released and
// the answer is false, so the caller must not touch it then. An entry that came from an index, or
// whose object expired, is filled in place and keeps its folder, file and search list. A name that
// Lookup tried without success also counts as loaded, so it stays empty until Clear.
bool CharacterLibrary::Store(Cache& cache, CharacterObject* object, const std::string& name,
                             const std::string& folder, const std::string& file, const CharacterFolders& searchList) {
    auto it = cache.find(name);
    if (it == cache.end()) {
        cache.emplace(name, LibraryEntry{name, folder, file, searchList, true, object});
        return true;
    }
    LibraryEntry& entry = it->second;
    if (entry.loaded) {
        object->Release();
        return false;
    }
    if (entry.object != nullptr) entry.object->Release();
    entry.object = object;
    entry.loaded = true;
    return true;
}

bool CharacterLibrary::StoreSkeleton(Skeleton* skeleton, const std::string& folder, const std::string& file) {
    const std::string name = skeleton->name;
    return Store(skeletons_, skeleton, name, folder, file, nullptr);
}

bool CharacterLibrary::StoreSuit(Suit* suit, const std::string& folder, const std::string& file,
                                 const CharacterFolders& searchList) {
    // Stamped before Store, which may release the suit. The suit then counts as idle from this
    // moment until GetSuit sets the stamp to 0.
    suit->idleSince = IdleStamp();
    const std::string name = suit->name;
    return Store(suits_, suit, name, folder, file, searchList);
}

bool CharacterLibrary::StoreSkill(Skill* skill, const std::string& folder, const std::string& file,
                                  const CharacterFolders& searchList) {
    skill->idleSince = IdleStamp();
    const std::string name = skill->name;
    return Store(skills_, skill, name, folder, file, searchList);
}

void CharacterLibrary::AddIndexEntry(Cache& cache, const std::string& name, const std::string& folder,
                                     const std::string& file, const CharacterFolders& searchList) {
    // An entry that is already there wins, loaded or not, so folders and index files read earlier
    // take precedence.
    if (cache.count(name) != 0) return;
    // Index files name the character file without its extension, so "people" is looked for as
    // "people.bcf".
    cache.emplace(name, LibraryEntry{name, folder, file + ".bcf", searchList, false, nullptr});
}

// Returns the cached object without adding a reference, or null for an unknown name or a failed
// read. Reading the file stores its other objects too, not just the one asked for.
CharacterObject* CharacterLibrary::Lookup(Cache& cache, const std::string& name) {
    auto it = cache.find(name);
    if (it == cache.end()) return nullptr;
    if (!it->second.loaded) {
        // Copies: the load may store into this very entry.
        const std::string folder = it->second.folder, file = it->second.file;
        const CharacterFolders searchList = it->second.searchList;
        if (platform::FileExists(folder + file)) {
            loadingOnDemand_ = true;
            LoadCharacterFile(folder, file, searchList);
            loadingOnDemand_ = false;
        }
        // Tried once, whether or not it could be read.
        cache[name].loaded = true;
    }
    return cache[name].object;
}

Skeleton* CharacterLibrary::GetSkeleton(const std::string& name) {
    return static_cast<Skeleton*>(Lookup(skeletons_, name));
}

Suit* CharacterLibrary::GetSuit(const std::string& name) {
    auto* suit = static_cast<Suit*>(Lookup(suits_, name));
    if (suit != nullptr) suit->idleSince = 0;
    return suit;
}

Skill* CharacterLibrary::GetSkillData(const std::string& name) {
    // A lookup keeps the idle stamp: a skill that is never played still
    // expires, counted from when it was read.
    return static_cast<Skill*>(Lookup(skills_, name));
}

// Returns 0 on success and 1 on failure; objects stored before a failure stay in the caches.
// Conversion is for text files alone and works on the objects the store accepted, so one whose
// name was already loaded is left out of the converted file.
int CharacterLibrary::LoadCharacterFile(const std::string& folder, const std::string& file,
                                        const CharacterFolders& searchList, bool convert,
                                        const std::string& targetFolder) {
    std::string bytes;
    if (!ReadLibraryFile(folder + file, bytes)) return 1;
    const bool text = IsTextCharacterFile(file);
    CharacterFileContents kept;
    if (!ReadCharacterFile(bytes, text, folder, file, searchList, *this, &kept)) return 1;
    if (text && convert && !Convert(folder, file, targetFolder, kept)) return 1;
    return 0;
}

bool CharacterLibrary::Convert(const std::string& sourceFolder, const std::string& file,
                               const std::string& targetFolder, const CharacterFileContents& contents) {
    const std::string base = WithoutExtension(file);
    const std::string target = AsFolder(targetFolder);
    platform::CreateDirectories(target);
    bool ok = true;
    // Without extension, since WriteIndex puts this name into the index and AddIndexEntry appends
    // the ending: "walk.cmx" becomes "walk" here and "walk.bcf" when it is looked up.
    for (Skeleton* s : contents.skeletons) s->sourceFile = base;
    for (Suit* suit : contents.suits) {
        suit->sourceFile = base;
        LoadSuitMeshes(*suit);
        for (const auto& skin : suit->skins) {
            if (skin->Mesh() == nullptr) continue;
            // Names inside the file never leave the target folder.
            if (!IsCharacterFileName(skin->meshName)) {
                ReportBadFileName(skin->meshName);
                ok = false;
                continue;
            }
            const std::string path = target + skin->meshName + ".bmf";
            if (platform::SaveFileAtomically(path, WriteBodyMesh(*skin->Mesh(), false))) {
                written_.push_back(path);
            } else {
                ok = false;
            }
        }
    }
    for (Skill* skill : contents.skills) {
        skill->sourceFile = base;
        if (!IsCharacterFileName(skill->motionDataName)) {
            ReportBadFileName(skill->motionDataName);
            ok = false;
            continue;
        }
        const std::string from = AsFolder(sourceFolder) + skill->motionDataName + ".cfp";
        const std::string to = target + skill->motionDataName + ".cfp";
        // Source and target are the same file, so there is nothing to copy. Both paths are
        // resolved first because one file can be spelled in several ways.
        if (platform::ResolvePath(from) == platform::ResolvePath(to)) continue;
        std::string source;
        if (!ReadLibraryFile(from, source)) {
            // The keyframes may lie in another folder of the search list.
            const std::string found = FindInFolders(skill->searchList, skill->motionDataName + ".cfp");
            if (found.empty() || !ReadLibraryFile(found, source)) {
                WriteCharacterDebugText("Missing CFP file: " + from + "\n");
                continue;
            }
        }
        if (platform::FileExists(to)) continue;
        if (platform::SaveFileAtomically(to, source)) {
            written_.push_back(to);
        } else {
            WriteCharacterDebugText("Missing CFP file: " + from + "\n");
        }
    }
    const std::string path = target + base + ".bcf";
    if (!platform::SaveFileAtomically(path, WriteCharacterFile(contents, false))) return false;
    written_.push_back(path);
    return ok;
}

// Loads the character files of the folders right away, unlike ReadIndexFiles, which just notes
// names. With convert set, text files are also written as binary into indexFolder, and an index of
// the caches is saved there. The results of LoadCharacterFile are not looked at, so one unreadable
// file does not stop the scan.
void CharacterLibrary::ScanCharacterFiles(const std::vector<std::string>& folders, bool convert,
                                          const std::string& indexName, const std::string& indexFolder) {
    // The objects' meshes and keyframes are looked up in the scanned folders.
    for (const std::string& raw : folders) {
        const std::string folder = AsFolder(raw);
        if (std::find(characterFolders_.begin(), characterFolders_.end(), folder) == characterFolders_.end()) {
            characterFolders_.push_back(folder);
        }
    }
    // Must come before the scan: converting a suit loads its meshes through searchList_ while the
    // files are still being read.
    UpdateSearchList();
    for (const std::string& raw : folders) {
        const std::string folder = AsFolder(raw);
        for (const platform::DirectoryEntry& e : platform::ListDirectory(folder, "*")) {
            // A folder by a character file's name stands in its place: reading it tells so.
            if (e.name.size() < 4) continue;
            std::string lower = e.name.substr(e.name.size() - 4);
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower != ".cmx" && lower != ".bcf") continue;
            LoadCharacterFile(folder, e.name, searchList_, convert && lower == ".cmx", indexFolder);
        }
    }
    if (!convert) return;
    for (Cache* cache : {&skeletons_, &suits_, &skills_}) {
        // The names are copied out first, because Lookup can add entries to the cache being
        // walked. The lookups load entries known only from an index, which WriteIndex would skip
        // for want of an object.
        std::vector<std::string> names;
        for (const auto& [name, entry] : *cache) names.push_back(name);
        for (const std::string& name : names) Lookup(*cache, name);
    }
    WriteIndex(AsFolder(indexFolder) + indexName + ".ndx");
}

bool CharacterLibrary::WriteIndex(const std::string& path) {
    CharacterIndex index;
    auto collect = [](const Cache& cache, CharacterIndex::Entries& out, auto sourceOf) {
        for (const auto& [name, entry] : cache) {
            if (entry.object != nullptr) out.emplace_back(name, WithoutExtension(sourceOf(entry.object)));
        }
    };
    collect(skeletons_, index.skeletons, [](CharacterObject* o) { return static_cast<Skeleton*>(o)->sourceFile; });
    collect(suits_, index.suits, [](CharacterObject* o) { return static_cast<Suit*>(o)->sourceFile; });
    collect(skills_, index.skills, [](CharacterObject* o) { return static_cast<Skill*>(o)->sourceFile; });
    if (!platform::SaveFileAtomically(path, WriteCharacterIndex(index))) return false;
    written_.push_back(path);
    return true;
}

void CharacterLibrary::ReadIndexFiles(const std::vector<std::string>& folders) {
    for (const std::string& raw : folders) {
        const std::string folder = AsFolder(raw);
        for (const platform::DirectoryEntry& e : platform::ListDirectory(folder, "*.ndx")) {
            std::string bytes;
            CharacterIndex index;
            // An index that breaks off part-way is dropped whole, since its entries go into a
            // local index first.
            if (!ReadLibraryFile(folder + e.name, bytes) || !ReadCharacterIndex(bytes, index)) {
                continue;
            }
            // An entry naming a file beyond the index's own folder is refused.
            auto add = [&](Cache& cache, const CharacterIndex::Entries& entries, const CharacterFolders& list) {
                for (const auto& [name, file] : entries) {
                    if (IsCharacterFileName(file)) {
                        AddIndexEntry(cache, name, folder, file, list);
                    } else {
                        ReportBadFileName(file);
                    }
                }
            };
            // Skeletons get no search list, here as in StoreSkeleton. Suits and skills need one to
            // find their meshes and keyframes.
            add(skeletons_, index.skeletons, nullptr);
            add(suits_, index.suits, searchList_);
            add(skills_, index.skills, searchList_);
        }
    }
}

// Tries the .bmf first and falls back to the .skn, also when the .bmf exists but cannot be read. A
// refused open of the .skn does not replace a reason already noted for the .bmf. With no reason at
// all the report says that there is no such file.
std::unique_ptr<BodyMesh> CharacterLibrary::LoadMesh(const CharacterFolders& searchList,
                                                     const std::string& meshName) const {
    if (!IsCharacterFileName(meshName)) {
        ReportBadFileName(meshName);
        return nullptr;
    }
    std::string bytes, error;
    std::string path = FindInFolders(searchList, meshName + ".bmf");
    if (!path.empty() && ReadLibraryFile(path, bytes, &error)) {
        if (auto mesh = ReadBodyMesh(bytes, false, &error)) return mesh;
    }
    path = FindInFolders(searchList, meshName + ".skn");
    if (!path.empty() && ReadLibraryFile(path, bytes, error.empty() ? &error : nullptr)) {
        if (auto mesh = ReadBodyMesh(bytes, true, &error)) return mesh;
    }
    ReportRefusedMesh(meshName, error.empty() ? "no such file" : error);
    return nullptr;
}

void CharacterLibrary::LoadSuitMeshes(Suit& suit) const {
    for (const auto& skin : suit.skins) {
        if (skin->Mesh() == nullptr) skin->SetMesh(LoadMesh(suit.searchList, skin->meshName));
    }
}

namespace {

// Values a short compressed keyframe file may still be given room for.
constexpr uint64_t kMostShortKeyframeValues = 1u << 22;

bool KeyframesAreNumbers(const std::vector<Vector3>& translations, const std::vector<Quaternion>& rotations) {
    for (const Vector3& t : translations)
        if (!IsFinitePose(t)) return false;
    for (const Quaternion& q : rotations)
        if (!IsFinitePose(q)) return false;
    return true;
}

}  // namespace

// Fills the skill's keyframe arrays from its file, .cfp before .bin, and answers true at once if
// that was done before. The data goes into local arrays and is moved into the skill after the
// checks have passed, so a failure leaves the skill as it was and a later call tries again.
bool CharacterLibrary::LoadKeyframes(Skill& skill) const {
    if (skill.motionDataLoaded) return true;
    if (skill.searchList == nullptr) return false;
    if (!IsCharacterFileName(skill.motionDataName)) {
        ReportBadFileName(skill.motionDataName);
        return false;
    }
    std::string path = FindInFolders(skill.searchList, skill.motionDataName + ".cfp");
    const bool compressed = !path.empty();
    if (!compressed) path = FindInFolders(skill.searchList, skill.motionDataName + ".bin");
    std::string bytes;
    if (path.empty() || !ReadLibraryFile(path, bytes)) {
        ReportMissingKeyframes(skill.name, skill.motionDataName);
        return false;
    }
    // Counts the file could never fill are refused before anything is made
    // for them: a compressed byte stands for at most 65536 values. A short
    // compressed file still loads (the rest zero or unturned), as long as
    // its counts stay within what a skill may hold.
    const uint64_t values = 3ull * static_cast<uint32_t>(skill.translationCount) +
                            4ull * static_cast<uint32_t>(skill.rotationCount);
    // The floor of 1 << 22 = 4194304 values equals 64 * 65536. So up to 64 compressed bytes the
    // floor decides, and beyond that the size of the file does.
    const uint64_t most = compressed ? std::max<uint64_t>(bytes.size() * 65536ull, kMostShortKeyframeValues)
                                     : bytes.size() / 4;
    if (skill.translationCount < 0 || skill.rotationCount < 0 || values > most) {
        ReportBadKeyframes(skill.name, skill.motionDataName);
        return false;
    }
    std::vector<Vector3> translations(static_cast<size_t>(skill.translationCount));
    std::vector<Quaternion> rotations(static_cast<size_t>(skill.rotationCount));
    KeyframeCounters& counters = GetKeyframeCounters();
    bool complete = true;
    if (compressed) {
        const int64_t read = DecodeCompressedKeyframes(bytes, translations, rotations, &complete);
        if (!KeyframesAreNumbers(translations, rotations)) {
            ReportBadKeyframes(skill.name, skill.motionDataName);
            return false;
        }
        counters.compressedBytes += read;
        counters.decodedBytes += 12 * static_cast<int64_t>(translations.size()) + 16 * static_cast<int64_t>(rotations.size());
    } else if (!ReadRawKeyframes(bytes, translations, rotations)) {
        return false;
    } else if (!KeyframesAreNumbers(translations, rotations)) {
        ReportBadKeyframes(skill.name, skill.motionDataName);
        return false;
    }
    if (!complete) ReportShortKeyframes(skill.name, skill.motionDataName);
    skill.translations = std::move(translations);
    skill.rotations = std::move(rotations);
    skill.motionDataLoaded = true;
    ++counters.filesLoaded;
    return true;
}

// Releases a skill or suit when the cache holds the sole reference, its practices or dressings are
// at 0, its stamp is not 0 and it has been idle longer than kIdleBeforeExpiry. The times are
// unsigned, so differences stay right when the clock wraps: now = 5 with a stamp of 0xFFFFFFFB
// gives 10.
void CharacterLibrary::ExpireUnused(uint32_t now) {
    if (now - lastExpiryCheck_ <= kExpiryCheckInterval) return;
    lastExpiryCheck_ = now;
    auto expire = [&](Cache& cache, auto inUse, auto stampOf) {
        for (auto& [name, entry] : cache) {
            if (!entry.loaded || entry.searchList == nullptr || entry.object == nullptr) continue;
            const uint32_t stamp = stampOf(entry.object);
            if (entry.object->RefCount() != 1 || inUse(entry.object) || stamp == 0) continue;
            if (now - stamp <= kIdleBeforeExpiry) continue;
            entry.object->Release();
            entry.object = nullptr;
            // Back to unloaded, so the next Lookup reads the file again from the entry's folder.
            // The entry itself stays, which also keeps the loop over the cache valid.
            entry.loaded = false;
            if (auto view = views_.find(name); view != views_.end()) view->second->source = nullptr;
        }
    };
    expire(skills_, [](CharacterObject* o) { return static_cast<Skill*>(o)->practices > 0; },
           [](CharacterObject* o) { return static_cast<Skill*>(o)->idleSince; });
    expire(suits_, [](CharacterObject* o) { return static_cast<Suit*>(o)->dressings > 0; },
           [](CharacterObject* o) { return static_cast<Suit*>(o)->idleSince; });
}

std::vector<std::pair<std::string, int32_t>> CharacterLibrary::UsageReport() const {
    std::vector<std::pair<std::string, int32_t>> out = ActiveSkills();
    for (auto& s : ActiveSuits()) out.push_back(std::move(s));
    return out;
}

const iSkill* CharacterLibrary::GetSkill(const std::string& name) {
    Skill* skill = GetSkillData(name);
    if (skill == nullptr) return nullptr;
    // Comes before Fill, which copies the root's translations only if the keyframes are loaded. A
    // failure still gives a view, one without translations and with a travel of 0.
    LoadKeyframes(*skill);
    // A view lives as long as the library, so the people may keep it across
    // expiry and reloads; it is refilled when its skill was read again.
    std::unique_ptr<SkillView>& view = views_[name];
    if (view == nullptr) view = std::make_unique<SkillView>();
    if (view->source != skill) {
        view->Fill(*skill);
        view->source = skill;
    }
    return view.get();
}

// Goes through GetSuit, so asking may read a character file and sets the suit's idle stamp to 0.
bool CharacterLibrary::HasSuit(const std::string& name) { return GetSuit(name) != nullptr; }

// Rebuilds the list in place, character folders first, then the animation folders not yet listed.
// The vector itself is not replaced, because suits and skills already read share it and must see
// the new folders. The order matters: FindInFolders takes the first folder that holds the file.
void CharacterLibrary::UpdateSearchList() {
    folders_->clear();
    folders_->insert(folders_->end(), characterFolders_.begin(), characterFolders_.end());
    for (const std::string& f : animationFolders_) {
        if (std::find(folders_->begin(), folders_->end(), f) == folders_->end()) folders_->push_back(f);
    }
}

void CharacterLibrary::DataRootFolders(const std::string& root, cRZSearchPath& characters, cRZSearchPath& animations) {
    std::vector<std::string> objectFolders;
    characters = cRZSearchPath(
        BuildCharacterSearchPath(root, objectFolders, [](const std::string&) { return false; }).c_str());
    animations = cRZSearchPath(BuildAnimationSearchPath(root, objectFolders).c_str());
}

void CharacterLibrary::LoadDataRoot(const std::string& root) {
    cRZSearchPath characters, animations;
    DataRootFolders(root, characters, animations);
    // Animation folders come first, so they are in the search list and their index entries are
    // known when the character files are scanned.
    SetAnimationFolders(animations);
    SetCharacterFolders(characters);
}

void CharacterLibrary::SetCharacterFolders(const cRZSearchPath& folders) {
    characterFolders_.clear();
    const std::vector<std::string> list = FoldersOf(folders);
    // The scan puts the cleared folders back and updates the search list. It runs before the
    // indexes are read, so an object from a scanned file takes precedence over an entry of the
    // same name in these folders' indexes.
    ScanCharacterFiles(list);
    ReadIndexFiles(list);
}

void CharacterLibrary::SetAnimationFolders(const cRZSearchPath& folders) {
    animationFolders_ = FoldersOf(folders);
    UpdateSearchList();
    ReadIndexFiles(animationFolders_);
}

void CharacterLibrary::EmptyCaches() { Clear(); }

std::vector<std::pair<std::string, int32_t>> CharacterLibrary::ActiveSkills() const {
    std::vector<std::pair<std::string, int32_t>> out;
    for (const auto& [name, entry] : skills_) {
        const auto* s = static_cast<const Skill*>(entry.object);
        if (s != nullptr && s->practices > 0) out.emplace_back(name, s->practices);
    }
    return out;
}

std::vector<std::pair<std::string, int32_t>> CharacterLibrary::ActiveSuits() const {
    std::vector<std::pair<std::string, int32_t>> out;
    for (const auto& [name, entry] : suits_) {
        const auto* s = static_cast<const Suit*>(entry.object);
        if (s != nullptr && s->dressings > 0) out.emplace_back(name, s->dressings);
    }
    return out;
}

std::unique_ptr<iCharacterBody> CharacterLibrary::CreateBody(const std::string& skeleton, PersonAnimator* animator) {
    chr::CharacterBody::InstallEventHook();
    auto body = std::make_unique<chr::CharacterBody>(*this, renderDevice_, animator);
    // Init answers 0 on success; after any other value the body is destroyed here and the caller
    // gets null.
    if (body->Init(nullptr, skeleton, {}, {}, static_cast<int32_t>(clock_())) != 0) return nullptr;
    return body;
}

std::unique_ptr<iLoadableCharacterLibrary> MakeCharacterLibrary(iDevice3D* device) {
    auto library = std::make_unique<CharacterLibrary>(device);
    // Bodies made on a lot device draw through its 3D layer.
    library->SetRenderDevice(chr::RenderDeviceOf(device));
    return library;
}

}  // namespace tova
