// Every record of the data root's files, damaged in turn every way a copy
// can be (emptied, cut to half, zero-filled, 0xFF-filled, zeroed behind its
// first four bytes, taken out), and every file emptied, cut to its header,
// cut to 10 bytes and removed: either the damage is told, naming its file,
// and nothing of the player's can be lost by it, or what the game reads is
// what the whole file gives. The cases are made from the files themselves,
// so a record or file added to the content joins by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gamedata/AnimTable.h"
#include "gamedata/Behavior.h"
#include "gamedata/Careers.h"
#include "gamedata/DrawGroup.h"
#include "gamedata/Family.h"
#include "gamedata/FileKind.h"
#include "gamedata/FloatConstants.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodServices.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectDefinitionRecord.h"
#include "gamedata/ObjectFolder.h"
#include "gamedata/ResFileSource.h"
#include "gamedata/ShippedUIText.h"
#include "gamedata/TreeTableData.h"
#include "gamedata/UIStrings.h"
#include "houseview/PalWrap.h"
#include "neighborhood/BitmapFile.h"
#include "houseview/PatternCatalogs.h"
#include "houseview/SpriteCache.h"
#include "resfile/SeqResFile.h"
#include "shell/Catalog.h"
#include "ui/graphics/cGZFontSys.h"
#include "ui/graphics/cIGZFont.h"
#include "shell/Product.h"
#include "resfile/IFFResFile2.h"
#include "resfile/ResLanguage.h"
#include "resfile/ResRecordNames.h"
#include "resfile/StringSet.h"
#include "simulation/TreeTableServices.h"
#include "gamedata/NeighborhoodFakes.h"
#include "gamedata/NeighborhoodConstants.h"
#include "neighborhood/FamilyNeighborhoodServices.h"
#include "platform/Path.h"
#include "gamedata/WholeResFile.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"
#include "simulation/people/cXPerson.h"
#include "world/HeadlessLot.h"
#include "support/CopyDataRoot.h"
#include "support/FileChunks.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// One record as the file's own record list names it.
struct Record {
    ResType type = 0;
    ResId id = 0;
    std::string label;
    std::vector<uint8_t> bytes;
};

std::string TypeName(ResType type) {
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8) name += static_cast<char>((type >> shift) & 0xFF);
    return name;
}

// Every record of the file, read by the game's own resource reader.
std::vector<Record> RecordsOf(const fs::path& path) {
    std::vector<Record> records;
    IFFResFile2 file;
    if (file.Open(path.string()) != 0) return records;
    for (int t = 1; t <= file.CountTypes(); ++t) {
        const ResType type = file.GetTypeAt(t);
        for (int i = 1; i <= file.CountResources(type); ++i) {
            MemHandle h = file.GetIndexedResource(type, i, nullptr);
            if (h == nullptr) continue;
            Record r;
            r.type = type;
            file.GetId(h, r.id);
            file.GetLabel(h, r.label);
            r.bytes.assign(GetMemHandleData(h), GetMemHandleData(h) + GetMemHandleSize(h));
            file.ReleaseResource(h);
            records.push_back(std::move(r));
        }
    }
    file.Close();
    return records;
}

// The ways a copy spoils one record, each applied by the game's own writer
// so the rest of the file stays whole.
struct Spoil {
    const char* how;
    std::function<std::vector<uint8_t>(std::vector<uint8_t>)> bytes;  // empty: the record taken out
};
const std::vector<Spoil>& RecordSpoils() {
    static const std::vector<Spoil> spoils = {
        {"emptied", [](std::vector<uint8_t>) { return std::vector<uint8_t>(); }},
        {"cut to half",
         [](std::vector<uint8_t> b) {
             b.resize(b.size() / 2);
             return b;
         }},
        {"zero-filled", [](std::vector<uint8_t> b) { return std::vector<uint8_t>(b.size(), 0); }},
        {"0xFF-filled", [](std::vector<uint8_t> b) { return std::vector<uint8_t>(b.size(), 0xFF); }},
        {"zeroed behind its header",
         [](std::vector<uint8_t> b) {
             for (size_t i = 4; i < b.size(); ++i) b[i] = 0;
             return b;
         }},
        {"taken out", nullptr},
    };
    return spoils;
}

// Each line of a text: its number (from 1), where it starts, where its
// text ends (before a line end) and where the next line starts.
void ForEachLine(const std::string& text, const std::function<void(ResId, size_t, size_t, size_t)>& take) {
    size_t at = 0;
    for (ResId n = 1; at < text.size(); ++n) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        size_t cut = end;
        while (cut > at && (text[cut - 1] == '\n' || text[cut - 1] == '\r')) --cut;
        take(n, at, cut, end);
        at = end;
    }
}

// The lines of a text table are its records: line n (from 1) keeps its
// bytes, without the line end.
std::vector<Record> LinesOf(const fs::path& path) {
    std::vector<Record> lines;
    const std::string text = tova_test::ReadBytes(path);
    ForEachLine(text, [&](ResId n, size_t at, size_t cut, size_t) {
        Record r;
        r.type = TypeCode("line");
        r.id = n;
        r.bytes.assign(text.begin() + static_cast<std::ptrdiff_t>(at), text.begin() + static_cast<std::ptrdiff_t>(cut));
        lines.push_back(std::move(r));
    });
    return lines;
}

bool SpoilLine(const fs::path& path, const Record& r, const Spoil& spoil) {
    const std::string text = tova_test::ReadBytes(path);
    std::string out;
    ForEachLine(text, [&](ResId n, size_t at, size_t cut, size_t end) {
        if (n != r.id) {
            out += text.substr(at, end - at);
        } else if (spoil.bytes) {
            const std::vector<uint8_t> spoiled = spoil.bytes(r.bytes);
            out += std::string(spoiled.begin(), spoiled.end()) + text.substr(cut, end - cut);
        }
    });
    tova_test::WriteBytes(path, out);
    return true;
}

bool SpoilRecord(const fs::path& path, const Record& r, const Spoil& spoil) {
    IFFResFile2 file;
    if (file.Open(path.string()) != 0) return false;
    bool done = false;
    if (spoil.bytes) {
        tova::ResFileSource source(&file);
        done = source.PutResource(r.type, r.id, r.label, spoil.bytes(r.bytes)) == 0;
    } else if (MemHandle h = file.GetResource(r.type, r.id, nullptr)) {
        done = file.DeleteResource(h) == 0;
    }
    return file.Close() == 0 && done;
}

// The ways a copy spoils a whole file.
struct FileSpoil {
    const char* how;
    std::function<void(const fs::path&, const std::string&)> apply;
};
const std::vector<FileSpoil>& FileSpoils() {
    static const std::vector<FileSpoil> spoils = {
        {"emptied", [](const fs::path& p, const std::string&) { tova_test::WriteBytes(p, ""); }},
        {"cut to its header", [](const fs::path& p, const std::string& b) { tova_test::WriteBytes(p, b.substr(0, 64)); }},
        {"cut to 10 bytes", [](const fs::path& p, const std::string& b) { tova_test::WriteBytes(p, b.substr(0, 10)); }},
        {"removed", [](const fs::path& p, const std::string&) { fs::remove(p); }},
    };
    return spoils;
}

// One case: a file of the root, spoiled one way.
struct Case {
    fs::path file;  // relative to the root
    std::string what;
    std::function<bool(const fs::path& root)> spoil;  // false when it could not be made
};

// The cases of one file: each record spoiled every way, then the file
// itself; `keep` picks the records swept.
void AddCases(const fs::path& root, const fs::path& file, const std::function<bool(const Record&)>& keep,
              std::vector<Case>& cases) {
    for (const Record& r : RecordsOf(root / file)) {
        if (!keep(r)) continue;
        for (const Spoil& s : RecordSpoils()) {
            // A spoil that leaves the bytes as they were spoils nothing.
            if (s.bytes && s.bytes(r.bytes) == r.bytes) continue;
            const std::string what = file.string() + " '" + TypeName(r.type) + "' " + std::to_string(r.id) + " " + s.how;
            cases.push_back({file, what, [file, r, &s](const fs::path& at) { return SpoilRecord(at / file, r, s); }});
        }
    }
}

void AddFileCases(const fs::path& file, std::vector<Case>& cases, bool removed = true) {
    for (const FileSpoil& s : FileSpoils()) {
        if (!removed && std::string(s.how) == "removed") continue;
        cases.push_back({file, file.string() + " " + s.how, [file, &s](const fs::path& at) {
                             s.apply(at / file, tova_test::ReadBytes(at / file));
                             return true;
                         }});
    }
}

// Under the sanitizers every seventh case is played: a sample of every file
// and every way, at a seventh of the cost.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kCaseStride = 7;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr size_t kCaseStride = 7;
#else
constexpr size_t kCaseStride = 1;
#endif
#else
constexpr size_t kCaseStride = 1;
#endif

// Plays each case on `root`, whose files are put back whole after it.
void PlayEach(const fs::path& root, const std::vector<Case>& cases,
              const std::function<void(const Case&)>& judge) {
    for (size_t i = 0; i < cases.size(); i += kCaseStride) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const fs::path path = root / c.file;
        const std::string whole = tova_test::ReadBytes(path);
        if (!c.spoil(root)) {
            ADD_FAILURE() << "the case could not be made";
        } else if (fs::exists(path) && tova_test::ReadBytes(path) == whole) {
            // A file shorter than the cut is left as it was: nothing spoiled.
        } else {
            judge(c);
        }
        tova_test::WriteBytes(path, whole);
    }
}

// The catalogue as the game's start reads it: tree tables, sprites and
// palettes through the readers the game's own services use.
class SweepServices : public tova::TreeTableServices {
public:
    explicit SweepServices(const tova::ObjectFolder* folder) : TreeTableServices(nullptr, folder) {}
    bool RecordReadsWhole(iResFile& file, ResType type, ResId id) override {
        return tova::SpriteCache::RecordReadsWhole(file, type, id) && TreeTableServices::RecordReadsWhole(file, type, id);
    }
};

struct Catalogue {
    std::unique_ptr<tova::ObjectFolder> folder = std::make_unique<tova::ObjectFolder>();
    std::unique_ptr<SweepServices> services;
    tova::PatternCatalogs patterns;
    StdResFile build;
    shell::Catalog shop;
    explicit Catalogue(const fs::path& root) : services(std::make_unique<SweepServices>(folder.get())) {
        folder->SetServices(services.get());
        folder->Init(root.string() + "/");
        // The neighbourhood's characters, as its load names their folder.
        folder->SetCharacterFolder((root / "UserData" / "Characters").string() + "/");
        // The buy and build catalogue as the game's start builds it.
        patterns.Load(root.string());
        const bool buildOpen = build.Open((root / "GameData" / "build").string()) == 0;
        shell::CatalogSources sources;
        sources.objects = folder.get();
        sources.floors = &patterns.Floors();
        sources.wallpapers = &patterns.Wallpapers();
        sources.buildFile = buildOpen ? &build : nullptr;
        shop.Build(sources);
    }
    ~Catalogue() {
        folder.reset();  // lets go of its tables through the services
    }
    // What a player meets of each type: its name, catalogue name and price,
    // the pictures its drawing groups draw, the choices its pie offers with
    // their names, trees and advertisements, and its constants as tuned.
    std::map<uint32_t, std::string> Types() const {
        std::map<uint32_t, std::string> types;
        std::map<iResFile*, std::string> animations;
        for (int i = 0; i < folder->GetDefinitionCount(); ++i) {
            tova::ObjectDefinition* d = folder->GetDefinition(i);
            const auto& r = d->GetRecord();
            std::string seen = d->GetName() + "|" + d->GetCatalogName() + "|" +
                               std::to_string(r.Word(tova::ObjectDefinitionRecord::kPrice));
            const int groups = r.Word(tova::ObjectDefinitionRecord::kDrawGroupCount);
            for (int g = 0; g < groups && g < 64; ++g) {
                const tova::DrawGroup* group = d->GetDrawGroup(g);
                seen += "|pictures";
                for (const auto& image : group ? group->images : std::vector<tova::DrawGroupImage>())
                    seen += " " + std::to_string(image.sprites.size());
            }
            if (const tova::TreeTableData* table = d->GetTreeTable()) {
                seen += "|choices " + std::to_string(table->entries.size());
                for (const tova::TreeTableEntry& e : table->entries) {
                    seen += "|" + e.name + " " + std::to_string(e.actionTree) + " " + std::to_string(e.checkTree);
                    for (const tova::MotiveEntry& m : e.motives)
                        seen += " " + std::to_string(m.base) + "/" + std::to_string(m.range);
                }
            }
            if (const tova::Behavior* behavior = d->GetBehavior(); behavior && d->GetOwnFile()) {
                iResFile& own = *d->GetOwnFile();
                for (int n = 1; n <= own.CountResources(TypeCode("BCON")); ++n) {
                    MemHandle h = own.GetIndexedResource(TypeCode("BCON"), n, nullptr);
                    if (!h) continue;
                    ResId id = 0;
                    own.GetId(h, id);
                    own.ReleaseResource(h);
                    const tova::ConstantsView constants = behavior->GetConstants(id, true);
                    seen += "|constants " + std::to_string(id) + ":";
                    for (int c = 0; c < constants.Count(); ++c) seen += " " + std::to_string(constants.At(c));
                }
            }
            if (const tova::Behavior* behavior = d->GetBehavior()) {
                seen += TreesRunByName(*behavior, d->GetOwnFile());
                seen += SoundsNamed(*behavior, d->GetOwnFile());
            }
            if (d->GetRecord().ObjectType() == 2) seen += PersonTables(*d);
            seen += Animations(*d, animations);
            types[d->GetGUID()] = seen;
        }
        return types;
    }
    // The animations a person plays with the object, by their numbers, as
    // the game reads each of its four tables (grown-up, child, grown-up to
    // child, child to grown-up): a table taken out or blanked plays nothing.
    // The tables are its file's, read once for all the file's objects
    // (`read` keeps them by file), as the game shares them.
    static std::string Animations(tova::ObjectDefinition& d, std::map<iResFile*, std::string>& read) {
        const auto known = read.find(d.GetOwnFile());
        if (known != read.end()) return known->second;
        std::string& text = read[d.GetOwnFile()];
        text = "|animations";
        for (const auto kind : {tova::ObjectDefinition::kAdultAnims, tova::ObjectDefinition::kChildAnims,
                                tova::ObjectDefinition::kAdultToChildAnims, tova::ObjectDefinition::kChildToAdultAnims}) {
            const tova::AnimTable* table = d.GetAnimTable(kind);
            text += table != nullptr ? " " + std::to_string(table->GetCount()) + ":" : " none";
            for (int n = 1; table != nullptr && n <= table->GetCount(); ++n) {
                const char* name = table->GetString(n);
                text += std::string(" ") + (name != nullptr ? name : "(none)");
            }
        }
        return text;
    }
    // The trees the object runs by their names, as the game finds them: each
    // label of its own file's trees and of the global file's, with the tree
    // it finds (a tree taken out is one the game no longer runs).
    std::string TreesRunByName(const tova::Behavior& behavior, iResFile* own) const {
        std::string text = "|trees run by name";
        for (iResFile* file : {own, folder->GetGlobalFile()}) {
            if (file == nullptr) continue;
            for (int n = 1; n <= file->CountResources(TypeCode("BHAV")); ++n) {
                MemHandle h = file->GetIndexedResource(TypeCode("BHAV"), n, nullptr);
                if (!h) continue;
                std::string label;
                file->GetLabel(h, label);
                file->ReleaseResource(h);
                text += " " + label + "=" + std::to_string(behavior.LocateTree(label));
            }
        }
        return text;
    }
    // The sounds the object's trees play, by the names the game finds for
    // the numbers its file's sound records hold.
    static std::string SoundsNamed(const tova::Behavior& behavior, iResFile* own) {
        std::string text = "|sounds";
        for (int n = 1; own != nullptr && n <= own->CountResources(TypeCode("FWAV")); ++n) {
            MemHandle h = own->GetIndexedResource(TypeCode("FWAV"), n, nullptr);
            if (!h) continue;
            ResId id = 0;
            own->GetId(h, id);
            own->ReleaseResource(h);
            text += " " + std::to_string(id) + "=" + behavior.SoundName(id);
        }
        return text;
    }
    // Each portrait a person's file keeps ('BMP_' 2002-2007, made from her
    // head and kept as a cache): its pixels, or "" when it does not decode,
    // which the game meets as a portrait not made and makes anew.
    std::map<std::string, std::string> Portraits() const {
        std::map<std::string, std::string> portraits;
        for (int i = 0; i < folder->GetDefinitionCount(); ++i) {
            tova::ObjectDefinition* d = folder->GetDefinition(i);
            if (d->GetRecord().ObjectType() != 2 || d->GetOwnFile() == nullptr) continue;
            iResFile& own = *d->GetOwnFile();
            for (ResId id = 2002; id <= 2007; ++id) {
                std::string seen;
                if (MemHandle h = own.GetResource(TypeCode("BMP_"), id, nullptr)) {
                    const std::string bytes(reinterpret_cast<const char*>(GetMemHandleData(h)),
                                            static_cast<size_t>(std::max<int32_t>(GetMemHandleSize(h), 0)));
                    own.ReleaseResource(h);
                    DecodedBitmap bitmap;
                    if (DecodeBitmap(bytes, bitmap)) {
                        seen = std::to_string(bitmap.width) + "x" + std::to_string(bitmap.height);
                        for (const uint32_t c : bitmap.colours) seen += " " + std::to_string(c);
                        seen += std::string(bitmap.indices.begin(), bitmap.indices.end());
                        for (const uint32_t c : bitmap.rgb) seen += " " + std::to_string(c);
                    }
                }
                portraits[std::to_string(d->GetGUID()) + " " + std::to_string(id)] = seen;
            }
        }
        return portraits;
    }
    // A person's string tables, which the game reads from her own file by
    // their ids to draw, dress and name her: each with its texts.
    static std::string PersonTables(tova::ObjectDefinition& person) {
        std::string text = "|person's tables";
        iResFile* own = person.GetOwnFile();
        for (int n = 1; own != nullptr && n <= own->CountResources(TypeCode("STR#")); ++n) {
            MemHandle h = own->GetIndexedResource(TypeCode("STR#"), n, nullptr);
            if (!h) continue;
            ResId id = 0;
            own->GetId(h, id);
            own->ReleaseResource(h);
            StringSet set;
            set.SetSource(own, id, TypeCode("STR#"), false, kLanguageCurrent);
            text += " " + std::to_string(id) + (set.Load(false, true) == 0 ? ":" : " unread");
            for (int i = 1; i <= set.GetCount(); ++i) {
                const char* line = set.GetString(i);
                text += std::string(" ") + (line != nullptr ? line : "(none)");
            }
        }
        return text;
    }
    // The colours each sprite of one object file's drawing groups is drawn
    // in: the palette its file gives it, or the default one in its place.
    std::string Colours(const std::string& stem) const {
        std::string text;
        for (int i = 0; i < folder->GetDefinitionCount(); ++i) {
            tova::ObjectDefinition* d = folder->GetDefinition(i);
            std::string path;
            if (d->GetOwnFile() == nullptr) continue;
            d->GetOwnFile()->GetPath(path);
            if (fs::path(path).filename().replace_extension().string() != stem) continue;
            tova::SpriteCache sprites(d->GetOwnFile());
            const int groups = d->GetRecord().Word(tova::ObjectDefinitionRecord::kDrawGroupCount);
            for (int g = 0; g < groups && g < 64; ++g) {
                const tova::DrawGroup* group = d->GetDrawGroup(g);
                for (const auto& image : group ? group->images : std::vector<tova::DrawGroupImage>())
                    for (const tova::DrawGroupSprite& sprite : image.sprites) {
                        const tova::SpriteCacheEntry* entry = sprites.Find(sprite.spriteId);
                        // The table's look-up holds the palette for its caller.
                        tova::PalWrap* own = entry ? sprites.GetPalettes().Find(entry->GetPaletteId()) : nullptr;
                        text += std::to_string(sprite.spriteId) +
                                (entry == nullptr                                             ? " none "
                                 : own != nullptr && own == entry->GetPalette() ? " own "
                                                                                : " default ");
                        tova::PalWrap::Release(own);
                    }
            }
        }
        return text;
    }
    // What the catalogue offers (names, prices, descriptions) and its tools'
    // prices, and the careers with their levels, titles, hours and pay.
    std::string Offered() const {
        std::string text;
        for (int32_t i = 0; i < shop.GetCount(); ++i) text += shop.GetProduct(i)->CatalogReportLine() + "\n";
        text += "terrain " + std::to_string(shop.GetTerrainPrice()) + " pool " + std::to_string(shop.GetPoolTilePrice()) +
                " roof " + std::to_string(shop.GetSet133Price()) + " tools";
        for (int32_t p = 0; p < shell::Catalog::kToolPrices; ++p) text += " " + std::to_string(shop.GetToolPrice(p));
        text += "\n";
        // The global file's tuning tables, each constant as the game reads it.
        if (iResFile* global = folder->GetGlobalFile()) {
            tova::ResFileSource source(global);
            for (int n = 1; n <= global->CountResources(TypeCode("FCNS")); ++n) {
                ResId id = 0;
                std::string label;
                if (!GetIndexedName(*global, TypeCode("FCNS"), n, id, label)) continue;
                tova::FloatConstants table;
                text += "tuning " + std::to_string(id) + " read " + std::to_string(table.Load(source, id)) + ":";
                for (const tova::FloatConstants::Entry& e : table.Entries())
                    text += " " + e.name + "=" + std::to_string(e.value);
                text += "\n";
            }
        }
        for (const tova::cCareer& c : tova::CareerList::Instance().Careers()) {
            text += std::to_string(c.id) + " " + c.name + ": " + c.text;
            for (const tova::CareerLevel& l : c.levels)
                text += " | " + l.title + "/" + l.secondTitle + " " + std::to_string(l.pay) + " " +
                        std::to_string(l.startHour) + "-" + std::to_string(l.endHour);
            text += "\n";
        }
        return text;
    }
};

// The types each object file of the whole catalogue makes.
std::map<std::string, std::set<uint32_t>> TypesByFile(const tova::ObjectFolder& folder) {
    std::map<std::string, std::set<uint32_t>> byFile;
    for (int i = 0; i < folder.GetDefinitionCount(); ++i) {
        tova::ObjectDefinition* d = folder.GetDefinition(i);
        std::string path;
        if (d->GetOwnFile()) d->GetOwnFile()->GetPath(path);
        byFile[fs::path(path).filename().replace_extension().string()].insert(d->GetGUID());
    }
    return byFile;
}

std::string Stem(const fs::path& file) { return fs::path(file).filename().replace_extension().string(); }

class RecordSweep : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.Ok());
        root = scratch.Path() / "root";
        fs::create_directories(root);
        // Only what the loads read is copied: the game data folder.
        ASSERT_FALSE(tova_test::CopyDataRoot(tova_test::StarterDataRoot() / "GameData", root / "GameData"));
        fs::create_directories(root / "UserData");
    }
    tova_test::ScratchDir scratch;
    fs::path root;
};

// The catalogue's files: one object file of each object kind with every
// record, every object file's definitions, the global and shared tree
// files with every record; each file spoiled whole too.
TEST_F(RecordSweep, EveryCatalogueRecordDamagedIsToldByItsFileAndRefusesItsTypesOrReadsAsWhole) {
    const auto started = std::chrono::steady_clock::now();
    ASSERT_FALSE(tova_test::CopyDataRoot(tova_test::StarterDataRoot() / "UserData" / "Characters",
                                         root / "UserData" / "Characters"));
    const Catalogue whole(root);
    ASSERT_FALSE(whole.folder->HasLoadProblems()) << whole.folder->GetLoadProblems();
    const std::map<uint32_t, std::string> wholeTypes = whole.Types();
    const std::string wholeOffered = whole.Offered();
    const std::map<std::string, std::string> wholePortraits = whole.Portraits();
    const std::map<std::string, std::set<uint32_t>> typesByFile = TypesByFile(*whole.folder);

    std::vector<Case> cases;
    std::set<int> kindsSwept;
    std::vector<fs::path> objectFiles;
    for (const auto& entry : fs::directory_iterator(root / "GameData" / "Objects"))
        if (entry.path().extension() == ".iff") objectFiles.push_back(fs::relative(entry.path(), root));
    std::sort(objectFiles.begin(), objectFiles.end());
    for (const fs::path& file : objectFiles) {
        // The kind of object the file makes: its first definition's type.
        int kind = -1;
        for (const Record& r : RecordsOf(root / file))
            if (r.type == tova::kTypeOBJD && kind < 0)
                kind = tova::ObjectDefinitionRecord(r.bytes.data(), static_cast<int32_t>(r.bytes.size())).ObjectType();
        const bool representative = kindsSwept.insert(kind).second;
        AddCases(root, file, [&](const Record& r) { return representative || r.type == tova::kTypeOBJD; }, cases);
        // An object file taken away whole is an object the catalogue no
        // longer has, which a lot meets as the stand-in: nothing says it was
        // ever there.
        AddFileCases(file, cases, false);
    }
    for (const auto& entry : fs::directory_iterator(root / "GameData" / "Global")) {
        const fs::path file = fs::relative(entry.path(), root);
        AddCases(root, file, [](const Record&) { return true; }, cases);
        AddFileCases(file, cases);
    }
    // The careers and the build catalogue's tables: the
    // files the start reads beside the objects, named by the catalogue.
    for (const char* name : {"Careers.iff", "build.iff"}) {
        const fs::path file = fs::path("GameData") / name;
        AddCases(root, file, [](const Record&) { return true; }, cases);
        AddFileCases(file, cases);
    }
    // The tuning table, its lines its records. A line emptied or taken out
    // leaves a table that reads whole with one change fewer, as a designer
    // writes it; every other spoil is told. The table is the designers' own
    // and may be left out: the objects keep their constants then.
    const fs::path tuning = fs::path("GameData") / "Tuning.txt";
    for (const Record& r : LinesOf(root / tuning))
        for (const Spoil& s : RecordSpoils()) {
            if (!s.bytes || s.bytes(r.bytes).empty() || s.bytes(r.bytes) == r.bytes) continue;
            cases.push_back({tuning, tuning.string() + " line " + std::to_string(r.id) + " " + s.how,
                             [tuning, r, &s](const fs::path& at) { return SpoilLine(at / tuning, r, s); }});
        }
    AddFileCases(tuning, cases, false);
    // The player's characters: every record of the first, and each file
    // spoiled whole. (One taken away is a person the catalogue no longer
    // has, which the family naming her meets, as a lot meets an object file
    // taken away.)
    std::vector<fs::path> characterFiles;
    for (const auto& entry : fs::directory_iterator(root / "UserData" / "Characters"))
        characterFiles.push_back(fs::relative(entry.path(), root));
    std::sort(characterFiles.begin(), characterFiles.end());
    for (const fs::path& file : characterFiles) {
        if (file == characterFiles.front()) AddCases(root, file, [](const Record&) { return true; }, cases);
        AddFileCases(file, cases, false);
    }

    std::map<std::string, std::string> wholeColours;
    for (const fs::path& file : objectFiles) wholeColours[Stem(file)] = whole.Colours(Stem(file));
    size_t told = 0;
    PlayEach(root, cases, [&](const Case& c) {
        const std::string spoiledBytes = fs::exists(root / c.file) ? tova_test::ReadBytes(root / c.file) : "";
        const Catalogue spoiled(root);
        const std::string& problems = spoiled.folder->GetLoadProblems();
        const std::string name = c.file.filename().string();
        // A tree or table of the global or a shared tree file is missed by
        // the objects that run it, which say which file lacks it.
        const bool shared = c.file.parent_path().filename() == "Global" &&
                            (problems.find("the global tree file") != std::string::npos ||
                             problems.find("shared tree file") != std::string::npos);
        bool characterTold = false;
        for (const auto& damaged : spoiled.folder->GetDamagedCharacterFiles())
            characterTold = characterTold || fs::path(damaged.path).filename() == name;
        if (characterTold) {
            // A player's character file is the neighbourhood's to tell, kept
            // aside whole: the person is not made, and her file stays as it is.
            ++told;
            EXPECT_EQ(tova_test::ReadBytes(root / c.file), spoiledBytes);
            return;
        }
        if (problems.find(name) != std::string::npos || shared) {
            ++told;
            // Nothing of the player's is lost by it: every type the whole
            // file made is refused to the lots that hold one, and so is any
            // type the catalogue lacks.
            const auto made = typesByFile.find(Stem(c.file));
            if (made != typesByFile.end())
                for (const uint32_t guid : made->second)
                    EXPECT_TRUE(spoiled.folder->IsDamagedType(guid)) << std::hex << guid << "\n" << problems;
            if (c.file.parent_path().filename() == "Objects")
                EXPECT_TRUE(spoiled.folder->IsDamagedType(0x7E57AB1E)) << problems;
            return;
        }
        // Untold, it must read as the whole file does. Records only the
        // developer's tools read stay untold: a tree constant's labels
        // ('TRCN') and the motive names ('STR#' 134 of the global file) name
        // things in the trees' text and the curve dump; 'STR#' 300 of the
        // global file is read by no one.
        std::printf("untold: %s\n", c.what.c_str());
        EXPECT_EQ(problems, "") << "told, but not by its file";
        EXPECT_EQ(spoiled.Types(), wholeTypes) << "read otherwise than whole, and not told";
        EXPECT_EQ(spoiled.Offered(), wholeOffered) << "offered otherwise than whole, and not told";
        if (c.file.parent_path().filename() == "Objects")
            EXPECT_EQ(spoiled.Colours(Stem(c.file)), wholeColours[Stem(c.file)]) << "coloured otherwise than whole";
        // A portrait is the whole file's, or one the game makes anew as if
        // it were missing: never one drawn from spoiled bytes.
        for (const auto& [which, picture] : spoiled.Portraits()) {
            const auto was = wholePortraits.find(which);
            if (!picture.empty()) EXPECT_TRUE(was != wholePortraits.end() && was->second == picture) << "portrait " << which;
        }
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("catalogue sweep: %zu cases (%zu told) in %.1f s\n", cases.size(), told, seconds);
    EXPECT_GT(cases.size(), 0u);
}

// Everyone the neighbourhood names is a person of the catalogue: what is
// read is the file's own doing.
class EveryoneKnown : public tova::NeighborhoodServices {
public:
    std::optional<tova::PersonDefinitionInfo> FindPersonDefinition(int32_t guid) override {
        return tova::PersonDefinitionInfo{guid, "", false, ""};
    }
};

// What the player meets of the neighbourhood: each family with its name,
// lot, money and members.
std::string Families(const tova::Neighborhood& hood) {
    std::string text;
    for (const auto& f : hood.Families()) {
        text += std::to_string(f->number) + " \"" + f->GetName() + "\" lot " + std::to_string(f->lot) + " funds " +
                std::to_string(f->funds) + " members";
        for (const int32_t guid : f->Members()) text += " " + std::to_string(guid);
        text += "\n";
    }
    return text;
}

// Every record of the player's neighbourhood file damaged in turn, and the
// file itself: refused in words with nothing written over it, or mended in
// words with the file kept as it was before anything is saved, or read as
// the whole file reads. No family loses a member without a word.
TEST_F(RecordSweep, EveryNeighbourhoodRecordDamagedIsRefusedOrMendedWithACopyOrReadsAsWhole) {
    const auto started = std::chrono::steady_clock::now();
    const fs::path file = fs::path("UserData") / "Neighborhood.iff";
    ASSERT_FALSE(tova_test::CopyDataRoot(tova_test::StarterDataRoot() / "UserData", root / "UserData"));
    EveryoneKnown services;
    std::string wholeFamilies;
    {
        tova::Neighborhood hood(services);
        hood.SetPath((root / file).string().c_str());
        ASSERT_EQ(hood.Init(), 0) << hood.GetLoadProblem();
        ASSERT_TRUE(hood.GetMends().empty());
        wholeFamilies = Families(hood);
    }
    std::vector<Case> cases;
    AddCases(root, file, [](const Record&) { return true; }, cases);
    // A neighbourhood that is not there at all is a new game's: the game
    // begins one from the starter's.
    AddFileCases(file, cases, false);
    size_t refused = 0, mended = 0;
    PlayEach(root, cases, [&](const Case& c) {
        const std::string spoiled = tova_test::ReadBytes(root / file);
        tova::Neighborhood hood(services);
        hood.SetPath((root / file).string().c_str());
        if (hood.Init() != 0) {
            ++refused;
            EXPECT_FALSE(hood.GetLoadProblem().empty());
            EXPECT_NE(hood.Save(hood.GetSaveVersion()), 0) << "a refused file is never saved over";
            EXPECT_EQ(tova_test::ReadBytes(root / file), spoiled);
            return;
        }
        if (!hood.GetMends().empty()) {
            ++mended;
            // Saved only once the file as it was is kept beside it.
            ASSERT_EQ(hood.Save(hood.GetSaveVersion()), 0);
            const fs::path kept = root / "UserData" / "Neighborhood-damaged.iff";
            EXPECT_EQ(tova_test::ReadBytes(kept), spoiled) << hood.GetMends().front();
            fs::remove(kept);
            return;
        }
        EXPECT_EQ(Families(hood), wholeFamilies) << "read otherwise than whole, and not told";
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("neighbourhood sweep: %zu cases (%zu refused, %zu mended) in %.1f s\n", cases.size(), refused, mended,
                seconds);
}

// What the player meets of a lot: every object with its name, tile, level,
// direction and container, then the house's own words.
std::string LotSeen(tova::HeadlessLot& lot) {
    std::string text;
    for (tova::cXObject* o = lot.Module().FirstObject(); o != nullptr; o = o->GetNext()) {
        const tova::TileLocation t = o->GetTile();
        const bool on = o->IsOnLot();
        text += (o->GetDefinition() ? o->GetDefinition()->GetName() : std::string("?")) + " (" +
                std::to_string(on ? t.x : -1) + "," + std::to_string(on ? t.y : -1) + ") L" +
                std::to_string(o->GetLevel()) + " dir " + std::to_string(o->GetData(tova::kDataDirection)) + " in " +
                std::to_string(o->GetData(tova::kDataContainer)) + "/" + std::to_string(o->GetData(tova::kDataSlotIndex)) +
                "\n";
    }
    return text;
}

// Every record of a family's house file, and every house file spoiled whole:
// the lot is refused as the game's lot load refuses it (the file cut or its
// records over each other, a type the damaged catalogue cannot make, records
// that do not read whole) and the file is left as it was, or it is played as
// the whole file is.
TEST_F(RecordSweep, EveryHouseFileRecordDamagedIsRefusedOrPlaysAsWhole) {
    const auto started = std::chrono::steady_clock::now();
    ASSERT_FALSE(tova_test::CopyDataRoot(tova_test::StarterDataRoot() / "UserData", root / "UserData"));
    std::vector<fs::path> houses;
    for (const auto& entry : fs::directory_iterator(root / "UserData" / "Houses"))
        if (entry.path().extension() == ".iff") houses.push_back(fs::relative(entry.path(), root));
    std::sort(houses.begin(), houses.end());
    ASSERT_FALSE(houses.empty());
    tova::HeadlessLot lot(root.string() + "/");
    if (!lot.UseHeadlessGait()) tova::cXPerson::Register();
    // The lot as the game loads it, or why it refuses it.
    const auto play = [&](const fs::path& file, std::string& why) {
        const std::string path = (root / file).string();
        {
            tova::WholeResFile whole;
            if (whole.Open(path) != 0) {
                why = "no lot file";
                return std::string();
            }
            why = whole.FindDamage();
            if (why.empty() && lot.Catalogue().LotNeedsDamagedTypes(whole)) why = "objects the catalogue cannot make";
            whole.Close();
        }
        if (!why.empty()) return std::string();
        std::string error;
        if (!lot.Load(path, error)) {
            why = error;
            return std::string();
        }
        return LotSeen(lot);
    };
    std::vector<Case> cases;
    for (const fs::path& file : houses) {
        // The first house with every record: a family's own.
        if (file == houses[1]) AddCases(root, file, [](const Record&) { return true; }, cases);
        // An empty lot has no file: one taken away is a lot for sale.
        AddFileCases(file, cases, false);
    }
    std::map<fs::path, std::string> whole;
    for (const fs::path& file : houses) {
        std::string why;
        whole[file] = play(file, why);
        ASSERT_EQ(why, "") << file;
    }
    ASSERT_NE(whole[houses[1]], "") << "the family's house holds objects";
    std::printf("%s", whole[houses[1]].c_str());
    size_t refused = 0;
    PlayEach(root, cases, [&](const Case& c) {
        const std::string spoiled = tova_test::ReadBytes(root / c.file);
        std::string why;
        const std::string seen = play(c.file, why);
        EXPECT_EQ(tova_test::ReadBytes(root / c.file), spoiled) << "the player's file changed";
        if (!why.empty()) {
            ++refused;
            return;
        }
        EXPECT_EQ(seen, whole[c.file]) << "played otherwise than whole, and not told";
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("house file sweep: %zu cases (%zu refused) in %.1f s\n", cases.size(), refused, seconds);
}

// The family import over a neighbourhood of its own, with the game's own
// check of what a family file carries of each member.
class ImportServices : public tova_test::FakeNeighborhoodServices {
public:
    std::string MemberResourcesProblem(iResFile& in, ResId id, const std::string& who) override {
        return cFamilyNeighborhoodServices::MemberProblem(in, id, who);
    }
};

// What a family file brings when taken into a new neighbourhood: the family
// with its name, money and lot, each member with her name, relationships and
// person data; or the words it is refused in, with nothing taken in.
struct Imported {
    int status = 0;
    std::string said;
    std::string brought;
};
Imported ImportInto(const fs::path& familyFile) {
    tova_test::ScratchDir dir;
    ImportServices services;
    services.AddPerson(tova::Neighborhood::kTemplateCharacterGuid, "Template");
    fs::create_directories(dir.Path() / "Houses");
    const std::string hoodPath = (dir.Path() / "Neighborhood.iff").string();
    tova::Neighborhood hood(services);
    hood.SetPath(hoodPath.c_str());
    Imported out;
    if (hood.Init() != 0) return {-99, "no neighbourhood", ""};
    const size_t before = hood.Families().size();
    const fs::path copy = dir.Path() / familyFile.filename();
    if (fs::exists(familyFile)) fs::copy_file(familyFile, copy);
    tova::Family* made = nullptr;
    out.status = hood.ImportFamily(copy.string(), &made, nullptr);
    out.said = hood.GetLoadProblem();
    if (out.status != 0) {
        if (hood.Families().size() != before) out.brought = "a family taken in all the same";
        return out;
    }
    out.brought = std::string(made->GetName()) + " funds " + std::to_string(made->funds) + " lot " +
                  std::to_string(made->lot);
    for (int m = 0; m < made->GetMemberCount(); ++m) {
        const tova::Neighbor* n = hood.FindNeighborByGUID(*made->GetMember(m));
        if (n == nullptr) {
            out.brought += " | a member who is nobody";
            continue;
        }
        out.brought += std::string(" | ") + n->name.c_str() + " knows " + std::to_string(n->relationships.GetCount());
        for (int i = 0; i < tova::kPersonDataCount; ++i) out.brought += " " + std::to_string(n->personData[i]);
    }
    return out;
}

// Every record of every family file the data root holds damaged in turn,
// and each file itself: the import refuses it in words before anything is
// taken in, or it takes in what the whole file brings.
TEST_F(RecordSweep, EveryFamilyFileRecordDamagedIsRefusedBeforeAnythingIsTakenInOrImportsAsWhole) {
    const auto started = std::chrono::steady_clock::now();
    ASSERT_FALSE(tova_test::CopyDataRoot(tova_test::StarterDataRoot() / "UserData", root / "UserData"));
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / "UserData"))
        if (platform::EqualsNoCase(entry.path().extension().string(), ".fam")) files.push_back(fs::relative(entry.path(), root));
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    size_t count = 0, refused = 0;
    for (const fs::path& file : files) {
        const Imported whole = ImportInto(root / file);
        ASSERT_EQ(whole.status, 0) << file << ": " << whole.said;
        std::vector<Case> cases;
        AddCases(root, file, [](const Record&) { return true; }, cases);
        // A family file taken away is one the bin no longer offers.
        AddFileCases(file, cases, false);
        count += cases.size();
        PlayEach(root, cases, [&](const Case& c) {
            const std::string spoiled = tova_test::ReadBytes(root / c.file);
            const Imported got = ImportInto(root / c.file);
            EXPECT_EQ(tova_test::ReadBytes(root / c.file), spoiled) << "the player's file changed";
            if (got.status != 0) {
                ++refused;
                EXPECT_FALSE(got.said.empty()) << "refused without a word";
                EXPECT_EQ(got.brought, "") << "refused after taking something in";
                return;
            }
            EXPECT_EQ(got.brought, whole.brought) << "imported otherwise than whole, and not told";
        });
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("family file sweep: %zu cases (%zu refused) in %.1f s\n", count, refused, seconds);
}

// Every table of every interface file the game ships damaged in turn, and
// each file itself: every table still gives its words (the shipped English
// where the file's do not read), and the damaged file is told once by name.
TEST_F(RecordSweep, EveryInterfaceTableDamagedGivesItsWordsAndTellsItsFile) {
    const auto started = std::chrono::steady_clock::now();
    const std::string previous = tova::GetUIDirectory();
    tova::SetUIDirectory((root / "GameData").string());
    // The interface files: those whose tables the content ships in English.
    std::vector<std::pair<fs::path, std::vector<ResId>>> files;
    for (const auto& entry : fs::directory_iterator(root / "GameData")) {
        if (entry.path().extension() != ".iff") continue;
        std::vector<ResId> tables;
        for (const Record& r : RecordsOf(entry.path())) {
            StringSet shipped;
            if (r.type == TypeCode("STR#") && tova::LoadShippedUIText(r.id, entry.path().filename().string(), shipped))
                tables.push_back(r.id);
        }
        if (!tables.empty()) files.emplace_back(fs::relative(entry.path(), root), tables);
    }
    ASSERT_FALSE(files.empty());
    // What each table gives, in the language played.
    const auto words = [](const std::string& name, ResId id) {
        StringSet set;
        if (!tova::LoadUIStringSet(id, name, set, false)) return std::string("(none)");
        std::string text;
        for (int n = 1; n <= set.GetCount(); ++n) text += std::string(set.GetString(n) ? set.GetString(n) : "") + "|";
        return text;
    };
    size_t count = 0, told = 0;
    for (const auto& entry : files) {
        const fs::path& file = entry.first;
        const std::vector<ResId>& tables = entry.second;
        const std::string name = file.filename().string();
        tova::ForgetUIFileStates();
        std::map<ResId, std::string> whole;
        for (const ResId id : tables) whole[id] = words(name, id);
        ASSERT_EQ(tova::TakeUIFileDamage(), "");
        std::vector<Case> cases;
        AddCases(root, file, [](const Record&) { return true; }, cases);
        AddFileCases(file, cases);
        count += cases.size();
        PlayEach(root, cases, [&](const Case& c) {
            tova::ForgetUIFileStates();
            for (const ResId id : tables) EXPECT_EQ(words(name, id), whole[id]) << "table " << id;
            const std::string said = tova::TakeUIFileDamage();
            // The file spoiled whole, or one of its tables: the player is told.
            bool mustTell = c.what.find('\'') == std::string::npos;
            for (const ResId id : tables)
                mustTell = mustTell || c.what.find("'STR#' " + std::to_string(id) + " ") != std::string::npos;
            if (mustTell) EXPECT_FALSE(said.empty()) << "not told";
            if (!said.empty()) {
                ++told;
                EXPECT_NE(said.find(name), std::string::npos) << said;
                EXPECT_EQ(tova::TakeUIFileDamage(), "") << "told once";
            }
        });
    }
    tova::ForgetUIFileStates();
    tova::SetUIDirectory(previous);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("interface sweep: %zu cases (%zu told) in %.1f s\n", count, told, seconds);
}

// Every font file the data root ships, spoiled every way a file can be:
// the words it draws are still drawn (in the English font of its size or
// the program's own letters), and the file is told once by name.
TEST_F(RecordSweep, EveryFontFileDamagedStillDrawsItsWordsAndIsToldOnce) {
    const auto started = std::chrono::steady_clock::now();
    const fs::path fonts = fs::path("UIGraphics") / "Fonts";
    ASSERT_FALSE(tova_test::CopyDataRoot(tova_test::StarterDataRoot() / fonts, root / fonts));
    std::vector<Case> cases;
    for (const auto& entry : fs::recursive_directory_iterator(root / fonts)) {
        if (entry.path().extension() != ".ffn") continue;
        const fs::path file = fs::relative(entry.path(), root);
        AddFileCases(file, cases);
        cases.push_back({file, file.string() + " cut to half", [file](const fs::path& at) {
                             const std::string whole = tova_test::ReadBytes(at / file);
                             tova_test::WriteBytes(at / file, whole.substr(0, whole.size() / 2));
                             return true;
                         }});
    }
    ASSERT_FALSE(cases.empty());
    // The font a file serves: its size and weight from its name, its
    // language from its folder.
    const auto draw = [&](const fs::path& file, int32_t& width) {
        const std::string name = file.filename().string();
        const int32_t size = std::atoi(name.substr(name.find('_') + 1, 2).c_str());
        const uint32_t flags = name.find("_B.") != std::string::npos ? cGZFontSys::kFlagBold : 0;
        const std::string folder = file.parent_path().filename().string();
        const uint32_t language = folder == "Russian" ? 13 : folder == "Polish" ? 16 : 1;
        cGZFontSys system{[language] { return language; }};
        system.Init();
        system.SetFontFolder(((root / fonts).string() + "/").c_str());
        cIGZFont* font = system.GetFont({0, size, flags, 0});
        width = font ? font->GetTextWidth("Quit", 4) : 0;
        if (font) system.ReleaseFont(font);
        return font != nullptr;
    };
    size_t told = 0;
    PlayEach(root, cases, [&](const Case& c) {
        tova::ForgetUIFileStates();
        int32_t width = 0;
        EXPECT_TRUE(draw(c.file, width)) << "no font";
        EXPECT_GT(width, 0) << "no words";
        const std::string said = tova::TakeUIFileDamage();
        EXPECT_NE(said.find(c.file.filename().string()), std::string::npos) << "not told: " << said;
        told += said.empty() ? 0 : 1;
        EXPECT_EQ(tova::TakeUIFileDamage(), "") << "told once";
    });
    tova::ForgetUIFileStates();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("font sweep: %zu cases (%zu told) in %.1f s\n", cases.size(), told, seconds);
}

}  // namespace
