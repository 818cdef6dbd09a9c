/*
 * Gathers sound event names from source text, object files, skills and the sound bank into one
 * map, plays each and reports which are heard. The collectors share AddEventUse, which keys the
 * map by lower-case name, so a name met in several places stays one entry with a set of origins.
 * HearEvents adds the bank's names to that map and measures each event on an offline sink.
 * ReportCoverage looks the results up again by name, so it needs the same map after HearEvents has
 * filled it.
 */
#include "tools/playsnd/EventCoverage.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>

#include "character/CharacterFile.h"
#include "character/PropertyList.h"
#include "character/Skeleton.h"
#include "character/Skill.h"
#include "character/Suit.h"
#include "resfile/IFFResFile2.h"
#include "resfile/MemHandle.h"
#include "sound/cBoxX.h"
#include "sound/cGZSndSys.h"
#include "sound/cSoundGameProvider.h"
#include "sound/cSoundPlayer.h"
#include "sound/cSoundServiceHost.h"
#include "tools/playsnd/PlaysndGameState.h"
#include "platform/FileDoor.h"

namespace {

constexpr int32_t kSetModeCode = 36;
constexpr const char* kArmingEvent = "bkground_nhood1";

std::string Lower(std::string text) {
    // The cast to unsigned char matters: tolower is undefined for negative values other than EOF,
    // which a plain char can hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Decibels below full scale: a peak of 16384 gives about -6.0. Silence and an empty buffer give
// -200, since the logarithm of 0 has no finite value. Widening to int first lets -32768 be negated
// without overflow.
double PeakDb(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    return peak == 0 ? -200.0 : 20.0 * std::log10(peak / 32768.0);
}

void Advance(cSoundServiceHost& host, double seconds) {
    // Runs in whole 10 ms steps, so 0.5 seconds is 50 steps and any remainder under 10 ms is
    // dropped.
    for (int i = 0; i < int(seconds * 100); ++i) host.Advance(10);
}

// Keeps nothing: notes the sounds each skill's events name as it is read.
class SkillSoundNames : public tova::iCharacterStore {
public:
    explicit SkillSoundNames(EventUses& uses) : uses_(uses) {}

    bool StoreSkeleton(tova::Skeleton* skeleton, const std::string&, const std::string&) override {
        skeleton->Release();
        return false;
    }
    bool StoreSuit(tova::Suit* suit, const std::string&, const std::string&, const tova::CharacterFolders&) override {
        suit->Release();
        return false;
    }
    bool StoreSkill(tova::Skill* skill, const std::string&, const std::string&,
                    const tova::CharacterFolders&) override {
        for (const auto& motion : skill->motions) {
            const tova::TimePropertyList* events = motion->Events();
            // A motion may have no events and an event no list; the null tests in both loop
            // conditions skip these.
            for (int i = 0; events != nullptr && i < events->Count(); ++i) {
                const tova::PropertyList* pairs = events->At(i).list;
                for (int k = 0; pairs != nullptr && k < pairs->Count(); ++k) {
                    const std::string& key = pairs->Key(k);
                    if (key == "sound" || key == "selectedsound" || key == "deselectedsound")
                        AddEventUse(uses_, pairs->Value(k), "skill");
                }
            }
        }
        // Released only after the names are noted, because the lists read above are reached
        // through the skill.
        skill->Release();
        return false;
    }

private:
    EventUses& uses_;
};

}  // namespace

void AddEventUse(EventUses& uses, const std::string& name, const std::string& from) {
    EventUse& use = uses[Lower(name)];
    // The first spelling found is kept for display: "UI_Click" followed by "ui_click" is one entry
    // keyed "ui_click" and named "UI_Click".
    if (use.name.empty()) use.name = name;
    use.from.insert(from);
}

void CollectCodeNames(const std::string& text, EventUses& uses) {
    static const std::regex kNamed("\"((?:UI|Ui|ui)_[A-Za-z0-9_]+|bkground_[A-Za-z0-9_]+|footstep_[A-Za-z0-9_]+)\"");
    // Catches names without a usual prefix: kSoundDoor = "door_open" yields door_open. A literal
    // that fits both patterns does no harm, as its second adding changes nothing.
    static const std::regex kConstant("kSound[A-Za-z0-9_]*\\s*=\\s*\"([A-Za-z0-9_]+)\"");
    for (const std::regex* pattern : {&kNamed, &kConstant})
        for (std::sregex_iterator it(text.begin(), text.end(), *pattern), end; it != end; ++it)
            AddEventUse(uses, (*it)[1].str(), "code");
}

void CollectCodeFolders(const std::vector<std::filesystem::path>& folders, EventUses& uses) {
    for (const auto& folder : folders) {
        std::error_code ec;
        // An error ends the walk of this folder alone and is not reported, unlike in
        // CollectTreeNames.
        for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string extension = it->path().extension().string();
            if (extension != ".cpp" && extension != ".h") continue;
            std::string text;
            platform::ReadWholeFile(it->path().string(), text);
            CollectCodeNames(text, uses);
        }
    }
}

bool CollectTreeNames(const std::filesystem::path& root, EventUses& uses, std::string& error) {
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(root / "GameData", ec), end; !ec && it != end;
         it.increment(ec)) {
        if (Lower(it->path().extension().string()) != ".iff") continue;
        IFFResFile2 file;
        file.SetOpenReadOnly(true);
        if (file.Open(it->path().string()) != 0) {
            error = it->path().string();
            return false;
        }
        const ResType type = TypeCode("FWAV");
        // Resource indexes run from 1 up to and including the count.
        for (int i = 1; i <= file.CountResources(type); ++i) {
            MemHandle h = file.GetIndexedResource(type, i, nullptr);
            if (!h) continue;
            const uint8_t* data = GetMemHandleData(h);
            std::string name;
            // The name ends at the first zero byte or at the end of the resource, whichever comes
            // first. It is copied out before the handle is released.
            for (int32_t k = 0; k < GetMemHandleSize(h) && data[k] != 0; ++k) name += char(data[k]);
            file.ReleaseResource(h);
            if (!name.empty()) AddEventUse(uses, name, "tree");
        }
    }
    // A failed walk leaves the loop just as a finished one does, so the two are told apart here; a
    // missing GameData folder ends up here as well.
    if (ec) {
        error = (root / "GameData").string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool CollectSkillNames(const std::filesystem::path& root, EventUses& uses, std::string& error) {
    SkillSoundNames store(uses);
    std::error_code ec;
    // Looks at cmx itself and not at folders below it. When a file fails, the names from earlier
    // files stay in uses.
    for (std::filesystem::directory_iterator it(root / "cmx", ec), end; !ec && it != end; it.increment(ec)) {
        if (Lower(it->path().extension().string()) != ".bcf") continue;
        std::string bytes;
        if (!platform::ReadWholeFile(it->path().string(), bytes) || !tova::ReadCharacterFile(bytes, false, (root / "cmx").string(), it->path().filename().string(),
                                            nullptr, store)) {
            error = it->path().string();
            return false;
        }
    }
    if (ec) {
        error = (root / "cmx").string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::vector<EventHearing> HearEvents(const std::string& root, EventUses& uses, double seconds) {
    PlaysndGameState state;
    cSoundGameProvider::SetGameState(&state);
    std::vector<EventHearing> heard;
    bool bankRead = false;
    // Each event on a player of its own, so none is heard through another.
    for (size_t index = 0; !bankRead || index < uses.size(); ++index) {
        cSoundServiceHost host(true);
        if (!host.service->Init()) break;
        {
            tova::cSoundPlayer player(host.service.get(), host.TimerThread());
            player.Init(1, root, root);
            cBoxX* layer = player.Layer();
            if (!player.IsInitialised() || !layer || !layer->IsInitialised()) {
                player.Shutdown();
                host.service->Shutdown();
                // A failed start ends the run with the results so far; on the first pass that is
                // an empty list, which callers can take as a player that could not start.
                break;
            }
            if (!bankRead) {
                for (const std::string& name : layer->MappedNames()) AddEventUse(uses, name, "bank");
                bankRead = true;
            }
            if (index < uses.size()) {
                auto it = uses.begin();
                std::advance(it, static_cast<std::ptrdiff_t>(index));
                EventHearing hearing;
                hearing.name = it->second.name;
                const cBoxX::Mapping* mapping = layer->FindMapping(it->first);
                hearing.mapped = mapping != nullptr;
                hearing.code = mapping ? (*mapping)[0] : 0;
                if (mapping) {
                    if (hearing.code == kSetModeCode) {
                        player.TryPlay(kArmingEvent, -1);
                        Advance(host, 0.5);
                    }
                    // Drops the samples captured so far, so sound put out during the arming half
                    // second is not measured.
                    host.sink.ClearCaptured();
                    // Interface sounds and music are asked with their own
                    // arguments; the rest are started for object 1.
                    const bool ui = it->first.rfind("ui_", 0) == 0;
                    player.TryPlay(it->second.name, ui ? -4 : hearing.code == kSetModeCode ? -1 : 1);
                    Advance(host, seconds);
                    hearing.peakDb = PeakDb(host.sink.Captured());
                }
                // An unmapped event is listed too, with its peak left at -200, so the report
                // counts it as not heard.
                heard.push_back(hearing);
            }
            // The player was built on this service, so it is shut down and destroyed before the
            // service stops.
            player.Shutdown();
        }
        host.service->Shutdown();
    }
    // The state is a local object, so the provider must let go of it before this function returns.
    cSoundGameProvider::SetGameState(nullptr);
    return heard;
}

int ReportCoverage(const EventUses& uses, const std::vector<EventHearing>& heard, double floorDb) {
    int failures = 0;
    std::printf("%-32s %-15s %-9s %s\n", "event", "named in", "command", "peak dBFS");
    for (const EventHearing& hearing : heard) {
        std::string from;
        // The lookup throws if a heard name is not in uses.
        for (const std::string& where : uses.at(Lower(hearing.name)).from) from += (from.empty() ? "" : ",") + where;
        const bool audible = hearing.mapped && hearing.peakDb > floorDb;
        if (!audible) ++failures;
        char peak[32];
        // Only silence or an unplayed event reaches -200: the smallest nonzero peak, 1, is about
        // -90.3.
        if (hearing.peakDb <= -200) std::snprintf(peak, sizeof peak, "-inf");
        else std::snprintf(peak, sizeof peak, "%.1f", hearing.peakDb);
        std::printf("%-32s %-15s %-9s %s%s\n", hearing.name.c_str(), from.c_str(),
                    hearing.mapped ? std::to_string(hearing.code).c_str() : "unmapped", peak,
                    audible ? "" : "  SILENT");
    }
    std::printf("%zu events, %d not heard\n", heard.size(), failures);
    // An empty list is a failure too, so a run that heard nothing cannot pass.
    return failures == 0 && !heard.empty() ? 0 : 1;
}
