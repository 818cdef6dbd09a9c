/*
 * Holds the player's options in one shared object, keeps them as a versioned record inside a
 * resource file, and tells the engines of changes through hooks. Transfer describes the record
 * once for both directions: Load reaches it through FromBytes, Save through ToBytes. The setters
 * defined here store a value, limit it where it has a range, and call a hook if one is set. Hooks
 * therefore have to be in place before Load if the engines are to hear the loaded values.
 */
#include "shell/cOptionsMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "gamedata/RecordIO.h"
#include "gamedata/ResFileSource.h"
#include "platform/AtomicFile.h"
#include "platform/FileDoor.h"
#include "platform/FileSystem.h"
#include "resfile/IFFResFile2.h"
#include "resfile/MemHandle.h"
#include "resfile/ReconStream.h"

namespace tova {

namespace {

int32_t ClampOptionValue(int32_t value, int32_t high) { return std::clamp(value, int32_t{0}, high); }

// One byte of the record: written as 0 or 1, read back as a flag.
bool TransferFlag(ReconStream& s, bool value) {
    // Any byte but 0 reads back as true.
    uint8_t byte = value ? 1 : 0;
    s.SerializeBytes(&byte, 1);
    return byte != 0;
}

// One byte holding a small number (a detail or a volume step).
int32_t TransferStep(ReconStream& s, int32_t value, int32_t high) {
    // The limit comes before the cast: 300 cut straight to a byte would become 44, a believable
    // but wrong step. The byte read back is limited again, since a damaged file can hold anything
    // up to 255.
    uint8_t byte = static_cast<uint8_t>(ClampOptionValue(value, high));
    s.SerializeBytes(&byte, 1);
    return ClampOptionValue(byte, high);
}

}  // namespace

cOptionsMgr& GetOptions() {
    static cOptionsMgr options;
    return options;
}

// The order of the calls is the file format, so a new field belongs at the end, behind a higher
// version number. A version below 1 or above kVersion is refused before any setting changes.
bool cOptionsMgr::Transfer(ReconStream& s) {
    const bool reading = s.IsReading();
    int16_t version = kVersion;
    s.SerializeShorts(&version, 1);
    if (s.Failed() || version < 1 || version > kVersion) return false;

    // The record is read into a copy and taken only when it read whole, so a
    // cut file leaves the settings as they were.
    cOptionsMgr read = *this;
    // When reading, r is the copy; when writing, it is this object, and the transfer helpers hand
    // back the value they were given.
    cOptionsMgr& r = reading ? read : *this;
    // After a factory reset the record goes out with a run count of 0 and the customised flag off,
    // so the next counted start is run 1 again.
    if (!reading && mFactoryReset) mRunCount = 0;
    const bool customised = TransferFlag(s, !mFactoryReset);
    if (reading) r.mCustomised = customised;
    r.mBlended = TransferFlag(s, mBlended);
    r.mShadows = TransferFlag(s, mShadows);
    r.mLighting = TransferFlag(s, mLighting);
    r.mTerrainDetail = TransferStep(s, mTerrainDetail, kMaxDetail);
    r.mCharacterDetail = TransferStep(s, mCharacterDetail, kMaxDetail);
    for (int32_t& volume : r.mVolumes) volume = TransferStep(s, volume, kMaxVolumeStep);
    r.mAutoCenter = TransferFlag(s, mAutoCenter);
    r.mFreeWill = TransferFlag(s, mFreeWill);
    r.mEdgeScroll = TransferFlag(s, mEdgeScroll);
    // The byte holds the opposite sense, running on in the background: pausing is written as 0,
    // and 0 reads back as pausing.
    r.mPauseInBackground = !TransferFlag(s, !mPauseInBackground);
    r.mTransparentUI = TransferFlag(s, mTransparentUI);
    // From here on, fields depend on the version read. A version 3 record supplies the run count
    // and the three flags after it, while the HTML export falls back to on and the new-objects
    // count to 0.
    if (version >= 2) {
        int32_t runs = mRunCount;
        s.SerializeLongs(&runs, 1);
        r.mRunCount = runs;
    } else {
        r.mRunCount = 0;
    }
    if (version >= 3) {
        r.mQuickTips = TransferFlag(s, GetQuickTips());
        r.mSnapshots = TransferFlag(s, mSnapshots);
        r.mLivePip = TransferFlag(s, mLivePip);
    } else {
        r.mQuickTips = r.mSnapshots = r.mLivePip = true;
    }
    r.mExportHtml = version >= 4 ? TransferFlag(s, mExportHtml) : true;
    if (version >= 5) {
        int32_t seen = mNewObjectsSeen;
        s.SerializeLongs(&seen, 1);
        // A count below nothing would name every entry again.
        r.mNewObjectsSeen = seen < 0 ? 0 : seen;
    } else {
        r.mNewObjectsSeen = 0;
    }
    // One check at the end covers all the reads above, because a failed read has only touched the
    // copy.
    if (s.Failed()) return false;
    if (!reading) return true;

    // Through the setters, so the engines hear of every value.
    Hooks hooks = mHooks;
    *this = read;
    mHooks = std::move(hooks);
    PassValuesToEngines();
    return true;
}

// Calls the setters with the values already held, purely for their hooks. The first five each ask
// for a redraw as well.
void cOptionsMgr::PassValuesToEngines() {
    SetBlended(mBlended);
    SetShadows(mShadows);
    SetLighting(mLighting);
    SetTerrainDetail(mTerrainDetail);
    SetCharacterDetail(mCharacterDetail);
    for (int32_t which = 0; which < 3; ++which) SetVolume(which, mVolumes[which]);
    SetFreeWill(mFreeWill);
    SetAutoCenter(mAutoCenter);
    SetEdgeScroll(mEdgeScroll);
    SetQuickTips(mQuickTips);
}

std::vector<uint8_t> cOptionsMgr::ToBytes() {
    // Transfer's result is not passed on; Save takes an empty record as the failure.
    return WritePlain([this](ReconStream& s) { Transfer(s); });
}

bool cOptionsMgr::FromBytes(const std::vector<uint8_t>& bytes) {
    // Stays false if the reader never gets as far as calling Transfer.
    bool ok = false;
    ReadPlain(bytes, [this, &ok](ReconStream& s) { ok = Transfer(s); });
    return ok;
}

// Returns true only if a record was read whole; a missing file, a missing resource and a bad
// record all give false and keep the values held. With countRun false nothing beyond the reading
// happens: no run is counted, and the switches and the speed are ignored.
bool cOptionsMgr::Load(const std::string& path, bool countRun, const std::vector<std::string>& switches,
                       int32_t speed3D) {
    bool read = false;
    if (platform::FileExists(path)) {
        IFFResFile2 file;
        if (file.Open(platform::ResolvePath(path)) == 0) {
            ResFileSource source(&file);
            if (auto bytes = source.GetResource(kType, kId, nullptr))
                read = FromBytes(std::vector<uint8_t>(bytes->begin(), bytes->end()));
            file.Close();
        }
    }
    // Without a file the values held stand, and the engines hear of them as
    // they would of read ones (the first start would run without free will).
    if (!read) PassValuesToEngines();
    if (!countRun) return read;
    ++mRunCount;
    // Cleared before the switches are applied, because a factory word among them sets it again
    // along with a run count of 1.
    mFactoryReset = false;
    ApplyOptionSwitches(switches);
    if (mRunCount == kQuickTipRun && mHooks.requestQuickTip) mHooks.requestQuickTip();
    // This comes after the switches, so on a first run with a speed from 0 to 19 it overrides even
    // an explicit "-shadows on". A negative speed changes nothing.
    if (mRunCount == 1 && speed3D >= 0 && speed3D < 20) ApplyLowDetail();
    return read;
}

// A failure returns false, with the reason on stderr and in error if the caller passed one. The
// old file is not touched until the new one has been built and read back.
bool cOptionsMgr::Save(const std::string& path, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        std::fprintf(stderr, "options: %s\n", why.c_str());
        return false;
    };
    const std::vector<uint8_t> record = ToBytes();
    if (record.empty()) return fail("the options record could not be written");
    // The resource file is made beside the target, read back whole and then
    // renamed over the old file in one step.
    const std::string target = platform::ResolvePath(path);
    const std::string building = target + ".~build";
    // Only a file left by an earlier save is cleared away: a pipe, a folder
    // or a link by the name is no leftover, and is refused below in words.
    auto clear = [&building] {
        if (platform::FileExists(building)) platform::DeleteFile(building);
    };
    clear();
    // The first status other than 0 is kept and skips the steps that depend on it.
    int status = 0;
    {
        IFFResFile2 file;
        status = file.Create(building);
        if (status == 0) status = file.Open(building);
        if (status == 0) {
            MemHandle h = NewMemHandle(static_cast<int32_t>(record.size()));
            if (!h) status = -1;
            else {
                std::copy(record.begin(), record.end(), GetMemHandleData(h));
                status = file.AddResource(h, kType, kId, "", true);
                // A handle the file did not accept is still ours to free.
                if (status != 0) DisposeMemHandle(h);
            }
        }
        // The file is closed before it is read back, and a failing close counts as a failed build.
        const int closed = file.Close();
        if (status == 0) status = closed;
    }
    std::string bytes;
    if (status == 0 && !platform::ReadWholeFile(building, bytes)) status = -1;
    // Clearing before the checks below means no return leaves the built file behind. It also means
    // that anything still found under that name is not an ordinary file, which the next check puts
    // into words.
    clear();
    if (const std::string notAFile = platform::NotAFileSentence(building); status != 0 && !notAFile.empty())
        return fail("cannot save " + path + ": " + notAFile);
    if (status != 0) return fail("cannot build " + building + " (status " + std::to_string(status) + ")");
    std::string why;
    if (!platform::SaveFileAtomically(target, bytes, &why)) return fail(why);
    return true;
}

// A switch is a word followed by its value, as in "-aa off -soundfx 5". A factory word anywhere in
// the list resets everything and the other switches are ignored.
void cOptionsMgr::ApplyOptionSwitches(const std::vector<std::string>& words) {
    auto find = [&words](const char* word) -> const std::string* {
        // The first match decides: a repeated switch has no effect, and one standing last has no
        // value and is skipped.
        for (size_t i = 0; i < words.size(); ++i)
            if (words[i] == word) return i + 1 < words.size() ? &words[i + 1] : nullptr;
        return nullptr;
    };
    if (std::find(words.begin(), words.end(), std::string("factory")) != words.end() ||
        std::find(words.begin(), words.end(), std::string("-factory")) != words.end()) {
        ApplyFactoryDefaults();
        return;
    }
    struct FlagWord {
        const char* word;
        std::function<void(bool)> set;
    };
    const FlagWord flags[] = {
        {"-aa", [this](bool on) { SetBlended(on); }},
        {"-shadows", [this](bool on) { SetShadows(on); }},
        {"-lighting", [this](bool on) { SetLighting(on); }},
        {"-transui", [this](bool on) { SetTransparentUI(on); }},
        {"-autocenter", [this](bool on) { SetAutoCenter(on); }},
        {"-freewill", [this](bool on) { SetFreeWill(on); }},
        {"-edgescroll", [this](bool on) { SetEdgeScroll(on); }},
        {"-simbkg", [this](bool on) { SetPauseInBackground(!on); }},
        {"-quicktips", [this](bool on) { SetQuickTips(on); }},
        {"-snapshots", [this](bool on) { SetSnapshots(on); }},
        {"-livepip", [this](bool on) { SetLivePip(on); }},
        {"-exporthtml", [this](bool on) { SetExportHtml(on); }},
    };
    for (const FlagWord& f : flags) {
        const std::string* next = find(f.word);
        if (!next) continue;
        // Only the exact words on and off count; anything else leaves the option as it is.
        if (*next == "on") f.set(true);
        else if (*next == "off") f.set(false);
    }
    auto detail = [](const std::string& word) {
        if (word == "low") return 0;
        if (word == "med") return 1;
        if (word == "high") return 2;
        return -1;
    };
    if (const std::string* next = find("-terrdtl"); next && detail(*next) >= 0) SetTerrainDetail(detail(*next));
    if (const std::string* next = find("-chardtl"); next && detail(*next) >= 0) SetCharacterDetail(detail(*next));
    const char* volumes[] = {"-soundfx", "-soundmusic", "-soundvox"};
    // A word that is no number counts as 0, and SetVolume limits the rest.
    for (int32_t which = 0; which < 3; ++which)
        if (const std::string* next = find(volumes[which])) SetVolume(which, std::atoi(next->c_str()));
}

// These are the names GetWordValue answers to, without the switches' dash. A name added here needs
// its entry there too.
const std::vector<std::string>& cOptionsMgr::Words() {
    static const std::vector<std::string> words = {
        "aa",        "shadows",  "lighting",   "transui", "terrdtl",   "chardtl",   "soundfx",  "soundmusic", "soundvox",
        "autocenter", "freewill", "edgescroll", "simbkg",  "quicktips", "snapshots", "livepip", "exporthtml",
    };
    return words;
}

// Flags come out as 0 or 1, and value is left alone for an unknown word. The simbkg entry is the
// reverse of pausing, matching its switch, and quicktips reads 0 while tips are suppressed.
bool cOptionsMgr::GetWordValue(const std::string& word, int32_t& value) const {
    const std::pair<const char*, int32_t> values[] = {
        {"aa", mBlended},
        {"shadows", mShadows},
        {"lighting", mLighting},
        {"transui", mTransparentUI},
        {"terrdtl", mTerrainDetail},
        {"chardtl", mCharacterDetail},
        {"soundfx", GetVolume(0)},
        {"soundmusic", GetVolume(1)},
        {"soundvox", GetVolume(2)},
        {"autocenter", mAutoCenter},
        {"freewill", mFreeWill},
        {"edgescroll", mEdgeScroll},
        {"simbkg", !mPauseInBackground},
        {"quicktips", GetQuickTips()},
        {"snapshots", mSnapshots},
        {"livepip", mLivePip},
        {"exporthtml", mExportHtml},
    };
    for (const auto& [name, v] : values)
        if (word == name) {
            value = v;
            return true;
        }
    return false;
}

void cOptionsMgr::ApplyFactoryDefaults() {
    SetBlended(true);
    SetShadows(true);
    SetLighting(true);
    SetTransparentUI(true);
    SetTerrainDetail(2);
    SetCharacterDetail(2);
    for (int32_t which = 0; which < 3; ++which) SetVolume(which, 8);
    SetAutoCenter(true);
    SetFreeWill(true);
    SetEdgeScroll(true);
    SetPauseInBackground(true);
    SetQuickTips(true);
    SetSnapshots(true);
    SetLivePip(true);
    SetExportHtml(true);
    mRunCount = 1;
    // Stays set until the next counted Load, so every save before then writes the record as
    // uncustomised.
    mFactoryReset = true;
}

// Sound, free will, scrolling and the run count keep their values.
void cOptionsMgr::ApplyLowDetail() {
    SetBlended(false);
    SetShadows(false);
    SetLighting(false);
    SetTransparentUI(false);
    SetTerrainDetail(0);
    SetCharacterDetail(0);
    SetLivePip(false);
}

// Suppression hides the choice without changing mQuickTips.
bool cOptionsMgr::GetQuickTips() const {
    if (mHooks.quickTipsSuppressed && mHooks.quickTipsSuppressed()) return false;
    return mQuickTips;
}

void cOptionsMgr::SetQuickTips(bool on) {
    mQuickTips = on;
    if (mHooks.tooltipTiming) mHooks.tooltipTiming(on ? 0 : 750, on ? 250 : 333);
}

void cOptionsMgr::SetEdgeScroll(bool on) {
    mEdgeScroll = on;
    if (mHooks.edgeScroll) mHooks.edgeScroll(on);
}

// An unknown channel reads as 0, and SetVolume ignores it.
int32_t cOptionsMgr::GetVolume(int32_t which) const {
    return which >= 0 && which < 3 ? mVolumes[which] : 0;
}

void cOptionsMgr::SetVolume(int32_t which, int32_t step) {
    if (which < 0 || which >= 3) return;
    mVolumes[which] = ClampOptionValue(step, kMaxVolumeStep);
    if (mHooks.volume) mHooks.volume(which, mVolumes[which]);
}

void cOptionsMgr::SetBlended(bool on) {
    mBlended = on;
    if (mHooks.redrawView) mHooks.redrawView();
}

void cOptionsMgr::SetShadows(bool on) {
    mShadows = on;
    // The engine gets the new value before the redraw is asked for, so the view is not redrawn
    // with the old one.
    if (mHooks.shadows) mHooks.shadows(on);
    if (mHooks.redrawView) mHooks.redrawView();
}

void cOptionsMgr::SetLighting(bool on) {
    mLighting = on;
    if (mHooks.redrawView) mHooks.redrawView();
}

void cOptionsMgr::SetTerrainDetail(int32_t detail) {
    mTerrainDetail = ClampOptionValue(detail, kMaxDetail);
    // The hook receives the limited value, not the one asked for.
    if (mHooks.terrainDetail) mHooks.terrainDetail(mTerrainDetail);
    if (mHooks.redrawView) mHooks.redrawView();
}

void cOptionsMgr::SetCharacterDetail(int32_t detail) {
    mCharacterDetail = ClampOptionValue(detail, kMaxDetail);
    if (mHooks.characterDetail) mHooks.characterDetail(mCharacterDetail);
    if (mHooks.redrawView) mHooks.redrawView();
}

void cOptionsMgr::SetAutoCenter(bool on) {
    mAutoCenter = on;
    if (mHooks.autoCenter) mHooks.autoCenter(on);
}

void cOptionsMgr::SetFreeWill(bool on) {
    mFreeWill = on;
    // Without a hook the value is only stored; PassValuesToEngines can deliver it later.
    if (mHooks.freeWill) mHooks.freeWill(on);
}

}  // namespace tova
