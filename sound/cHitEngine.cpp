/*
 * Keeps a registry of reference-counted sound objects and steps the active ones once per Update.
 * Ids below 4096 sit in an array, larger ones in a map, and the registry owns one reference to
 * each. The active list and the ducking map hold bare pointers, so an object is taken out of both
 * before the registry lets it go. Init has to come before Update, and a bank has to be loaded
 * before track-data slots can point into it. Shutdown undoes this in dependency order and leaves
 * the symbol map in place.
 */
#include "sound/cHitEngine.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "framework/CTGFileManager.h"
#include "framework/cRZLock.h"
#include "platform/Clock.h"
#include "sound/cGZSnd3DListener.h"
#include "sound/cHitControlGroup.h"
#include "sound/cHitList.h"
#include "sound/cIGZSndSys.h"
#include "sound/cISoundObject.h"
#include "sound/cSampleChannel.h"
#include "sound/cSamplePatch.h"

namespace {

// Set by Init; cleared by compare-and-swap, so an engine going away does not wipe out another that
// was published after it.
std::atomic<cHitEngine*> gHitEngine{nullptr};

}  // namespace

// The variable banks are linked here already, so globals can be read and written before Init.
cHitEngine::cHitEngine() : mCursor(mActive.end()) { ResetVariables(); }

// The compare-and-swap writes to its first argument on failure, hence the local copy of this.
cHitEngine::~cHitEngine() {
    if (mbRunning) Shutdown();
    cHitEngine* self = this;
    gHitEngine.compare_exchange_strong(self, nullptr);
}

cHitEngine* cHitEngine::Current() { return gHitEngine; }

// Runs on construction, Init and Shutdown. SetGlobal and GetGlobal address mGlobalHigh alone, so
// the successor link made here is what connects the ids of mGlobalLow to them.
void cHitEngine::ResetVariables() {
    // System defaults of 17..62 (48 and 49 belong to no bank and read 0).
    mDefaults.Fill(0);
    const std::pair<int32_t, int32_t> defaults[] = {{17, 32},   {18, 1024}, {19, 1024}, {20, 512}, {21, 3600},
                                                    {28, 100},  {29, 10000}, {39, 1},   {52, 120}, {57, 20}};
    for (const auto& [id, value] : defaults) mDefaults.Set(id, value);
    mGlobalLow.Fill(0);
    mGlobalHighDefaults.Fill(0);
    mGlobalHighDefaults.Set(124, 1024);
    for (int32_t id = 113; id <= 127; ++id) mGlobalHigh.Set(id, mGlobalHighDefaults.Own(id));
    mGlobalHigh.SetFallback(&mGlobalHighDefaults);
    mGlobalHigh.SetSuccessor(&mGlobalLow);
}

// The seed is the low 32 bits of the clock; pass a seed to the other overload for a repeatable
// random sequence.
bool cHitEngine::Init(cIGZSndSys* soundSystem) {
    return Init(soundSystem, static_cast<uint32_t>(platform::TimeMs()));
}

// Blanks the object tables without releasing anything, so it expects an engine that is new or has
// been shut down. The clock starts at 1, while the tick count starts at 0.
bool cHitEngine::Init(cIGZSndSys* soundSystem, uint32_t seed) {
    mTickCount = 0;
    mSequenceGroups.fill(0);
    mpSoundSystem = soundSystem;
    gHitEngine = this;
    mRandom.Seed(seed);
    mpListener = nullptr;
    if (soundSystem) {
        // GetListener is called only when GetListenerIfAny yields null. The result may still be
        // null, which is why each use below is guarded.
        mpListener = soundSystem->GetListenerIfAny();
        if (!mpListener) mpListener = soundSystem->GetListener();
    }
    if (mpListener) {
        mpListener->SetRolloffFactor(0.0f);
        mpListener->SetPosition(0, 0, 0);
    }
    std::fill(std::begin(mListenerPosition), std::end(mListenerPosition), 0.0f);
    const float front[3] = {0, 0, -1};
    if (!std::equal(std::begin(front), std::end(front), std::begin(mListenerFront))) {
        std::copy(std::begin(front), std::end(front), std::begin(mListenerFront));
        if (mpListener) mpListener->SetOrientation(0, 0, -1, 0, 1, 0);
    }
    ResetVariables();
    mObjects.fill(nullptr);
    mLargeObjects.clear();
    mHighestId = 0;
    mTrackData.fill({});
    mTime = 1;
    mbRunning = true;
    mbEnabled = true;
    return true;
}

// Does nothing while disabled. The tick count advances on each enabled call, but the clock read
// through Now only while running. The lock is held through all the ticks.
void cHitEngine::Update() {
    if (!mbEnabled) return;
    cRZLock lock(mLock);
    ++mTickCount;
    if (mbRunning) ++mTime;
    // A track leaving the list during its own tick moves the cursor on.
    // The walk ends however a tick ends.
    struct Walk {
        cHitEngine& engine;
        ~Walk() {
            engine.mbWalking = false;
            engine.mCursor = engine.mActive.end();
        }
    } walk{*this};
    mbWalking = true;
    for (mCursor = mActive.begin(); mCursor != mActive.end();) {
        cISoundObject* track = *mCursor;
        // Stepping on before Tick lets the track erase itself without invalidating the cursor.
        // With A, B, C listed, the cursor is at B while A ticks; if A deactivates B, Deactivate
        // moves it to C. A track appended during the walk is still reached, unless the last track
        // is the one ticking, since the cursor is then already at the end.
        ++mCursor;
        track->Tick();
    }
}

// --- objects ---------------------------------------------------------------

bool cHitEngine::RegisterObject(uint32_t id, cISoundObject* object) {
    cISoundObject* old = nullptr;
    // Registering the same object again under its id changes no reference count.
    if (id < kArrayIds) {
        old = mObjects[id];
        mObjects[id] = object;
    } else {
        auto it = mLargeObjects.find(id);
        if (it != mLargeObjects.end()) {
            old = it->second;
            mLargeObjects.erase(it);
        }
        // A null is never stored in the map, so ObjectCount and TakeObjects need no null check for
        // large ids.
        if (object) mLargeObjects[id] = object;
    }
    if (object && object != old) {
        object->SetId(id);
        object->AddRef();
        // Unregistering does not lower this; it stays an upper bound until the next Init.
        mHighestId = std::max(mHighestId, id);
    }
    if (old && old != object) {
        // Out of the walks as well; holders of their own references keep it.
        Deactivate(old);
        mDucking.erase(old);
        old->Release();
    }
    return true;
}

// The pointer is borrowed: no reference is added, so a caller that keeps it must take its own.
cISoundObject* cHitEngine::GetObject(uint32_t id) const {
    if (id < kArrayIds) return mObjects[id];
    auto it = mLargeObjects.find(id);
    return it == mLargeObjects.end() ? nullptr : it->second;
}

size_t cHitEngine::ObjectCount() const {
    return static_cast<size_t>(std::count_if(mObjects.begin(), mObjects.end(), [](auto* o) { return o; })) +
           mLargeObjects.size();
}

// Copies the registry so that a call on one object may unregister others without upsetting the
// caller's loop. Each result must go to ReleaseObjects, or its references leak.
std::vector<cISoundObject*> cHitEngine::TakeObjects() const {
    std::vector<cISoundObject*> objects;
    for (cISoundObject* object : mObjects)
        if (object) objects.push_back(object);
    for (const auto& [id, object] : mLargeObjects) objects.push_back(object);
    for (cISoundObject* object : objects) object->AddRef();
    return objects;
}

void cHitEngine::ReleaseObjects(const std::vector<cISoundObject*>& objects) {
    for (cISoundObject* object : objects) object->Release();
}

void cHitEngine::StopAll() {
    const std::vector<cISoundObject*> objects = TakeObjects();
    for (cISoundObject* object : objects) object->Kill();
    ReleaseObjects(objects);
}

// The flag is set before the walk, so code that asks IsMuted during a Pause already sees true.
// Clearing the ducking last brings variable 123 back to 0.
void cHitEngine::MuteAll() {
    mbMuted = true;
    const std::vector<cISoundObject*> objects = TakeObjects();
    for (cISoundObject* object : objects) object->Pause();
    ReleaseObjects(objects);
    ClearDucking();
}

// Advances the clock by one step outside Update, then clears the flag before the objects resume.
void cHitEngine::ResumeAll() {
    if (mbRunning) ++mTime;
    mbMuted = false;
    const std::vector<cISoundObject*> objects = TakeObjects();
    for (cISoundObject* object : objects) object->Resume();
    ReleaseObjects(objects);
}

// Objects are killed first, while the registry, banks and groups are all still there for them to
// use.
void cHitEngine::Shutdown() {
    StopAll();
    if (mpSharedChannel) {
        mpSharedChannel->Shutdown();
        mpSharedChannel->Release();
        mpSharedChannel = nullptr;
    }
    ResetVariables();
    mActive.clear();
    mCursor = mActive.end();
    mDucking.clear();
    std::vector<cISoundObject*> objects;
    // Slots are emptied before any object shuts down. A lookup from there finds null, and an
    // attempt to unregister cannot release the same reference twice.
    for (cISoundObject*& object : mObjects) {
        if (object) objects.push_back(object);
        object = nullptr;
    }
    for (auto& [id, object] : mLargeObjects) objects.push_back(object);
    mLargeObjects.clear();
    for (cISoundObject* object : objects) {
        object->Shutdown();
        object->Release();
    }
    mHitLists.clear();
    for (auto& [id, group] : mControlGroups) group->Release();
    mControlGroups.clear();
    // The slots point into the banks, so they are cleared before the banks are freed.
    mTrackData.fill({});
    mpCurrentBank = nullptr;
    mBanks.clear();
    mpListener = nullptr;
    mbRunning = false;
    cHitEngine* self = this;
    gHitEngine.compare_exchange_strong(self, nullptr);
}

// --- banks and symbols -----------------------------------------------------

bool cHitEngine::LoadBank(const char* path) {
    CTGFile* file = CTGFileManager::Global().Open(path, false);
    if (!file) return false;
    // The vector sits behind a unique_ptr so that its address stays put when mBanks grows;
    // mTrackData and mpCurrentBank keep that address. A negative size counts as an empty file.
    auto bank = std::make_unique<std::vector<uint8_t>>(static_cast<size_t>(std::max(file->GetSize(), 0)));
    const bool ok = bank->empty() || file->Read(bank->data(), static_cast<int32_t>(bank->size())) ==
                                         static_cast<int32_t>(bank->size());
    CTGFileManager::Global().Close(file);
    // After a short read the previous bank stays current.
    if (!ok) return false;
    mpCurrentBank = bank.get();
    mBanks.push_back(std::move(bank));
    return true;
}

// The slot is tied to the bank that is current now, and loading another bank later leaves it
// alone. A bank of 100 bytes accepts offset 99 and refuses 100, so a filled slot has at least one
// byte.
bool cHitEngine::SetTrackData(uint32_t index, uint32_t offset) {
    if (index >= kTrackDataSlots || !mpCurrentBank || offset >= mpCurrentBank->size()) return false;
    mTrackData[index] = {mpCurrentBank, offset};
    return true;
}

// For a bank of 100 bytes and an offset of 40, bytesLeft becomes 60.
const uint8_t* cHitEngine::GetTrackData(uint32_t index, size_t* bytesLeft) const {
    if (bytesLeft) *bytesLeft = 0;
    if (index >= kTrackDataSlots || !mTrackData[index].bank) return nullptr;
    const TrackData& slot = mTrackData[index];
    if (bytesLeft) *bytesLeft = slot.bank->size() - slot.offset;
    return slot.bank->data() + slot.offset;
}

const std::vector<uint8_t>* cHitEngine::GetTrackBank(uint32_t index, size_t* offset) const {
    if (offset) *offset = 0;
    if (index >= kTrackDataSlots || !mTrackData[index].bank) return nullptr;
    if (offset) *offset = mTrackData[index].offset;
    return mTrackData[index].bank;
}

bool cHitEngine::LoadSymbols(const char* path) {
    CTGFile* file = CTGFileManager::Global().Open(path, false);
    if (!file) return false;
    std::vector<char> text(static_cast<size_t>(std::max(file->GetSize(), 0)));
    const bool ok = text.empty() || file->Read(text.data(), static_cast<int32_t>(text.size())) ==
                                        static_cast<int32_t>(text.size());
    CTGFileManager::Global().Close(file);
    if (!ok) return false;
    // Lines of at most 255 characters; the rest of a longer line is a line
    // of its own.
    size_t at = 0;
    // Each pass takes up to 255 characters and swallows the newline if one follows, so 600
    // characters without a break become pieces of 255, 255 and 90.
    while (at < text.size()) {
        size_t end = at;
        while (end < text.size() && end - at < 255 && text[end] != '\n') ++end;
        const std::string line(text.data() + at, end - at);
        at = end < text.size() && text[end] == '\n' ? end + 1 : end;
        char name[256] = {};
        long value = 0;
        char open = 0;
        // "HORN 12 (" stores 12 under HORN. The number is decimal: "HORN 0x10 (" reads 0, then
        // meets x instead of the bracket, and is skipped.
        if (std::sscanf(line.c_str(), "%255s %ld %c", name, &value, &open) == 3 && open == '(' && name[0])
            mSymbols[name] = static_cast<uint32_t>(value);
    }
    return true;
}

// A failed lookup is not remembered, so a patch registered later under 251 is still picked up.
// Shutdown releases the channel.
cSampleChannel* cHitEngine::SharedChannel() {
    if (!mpSharedChannel)
        if (auto* patch = dynamic_cast<cPatch*>(GetObject(251))) mpSharedChannel = patch->NewChannel();
    return mpSharedChannel;
}

// 0 stands for an unknown name, so a symbol whose value is 0 looks the same as a missing one.
uint32_t cHitEngine::LookupSymbol(const std::string& name) const {
    auto it = mSymbols.find(name);
    return it == mSymbols.end() ? 0 : it->second;
}

// --- hit lists and control groups ------------------------------------------

cHitList* cHitEngine::GetHitList(uint32_t id) const {
    auto it = mHitLists.find(id);
    return it == mHitLists.end() ? nullptr : it->second.get();
}

// Replacing a list destroys the old one, so pointers obtained for that id earlier must not be used
// again.
cHitList* cHitEngine::NewHitList(uint32_t id) {
    auto& slot = mHitLists[id];
    slot = std::make_unique<cHitList>();
    return slot.get();
}

uint32_t cHitEngine::FirstFreeHitListId() const {
    for (uint32_t id = 1; id < kTrackDataSlots; ++id)
        if (!mHitLists.count(id)) return id;
    return 0;
}

// With 1, 2, 4 and 5 registered the result is 3. Nothing is reserved: until an object is
// registered there, a second call gives the same id.
uint32_t cHitEngine::FirstFreeObjectId() const {
    uint32_t id = 1;
    while (id <= mHighestId && GetObject(id)) ++id;
    return id;
}

// The reference taken here is the engine's own, given back in Shutdown.
cHitControlGroup* cHitEngine::GetControlGroup(uint32_t id) {
    cHitControlGroup*& group = mControlGroups[id];
    if (!group) {
        group = new cHitControlGroup(id);
        group->AddRef();
    }
    return group;
}

// --- active tracks and ducking ---------------------------------------------

void cHitEngine::Activate(cISoundObject* track) {
    // Removing it first keeps a track in the list at most once; activating it again moves it to
    // the end.
    Deactivate(track);
    mActive.push_back(track);
}

void cHitEngine::Deactivate(cISoundObject* track) {
    for (auto it = mActive.begin(); it != mActive.end(); ++it) {
        if (*it != track) continue;
        // The cursor already names the next track to tick, so it has to leave this node before the
        // erase invalidates it.
        if (mbWalking && mCursor == it) ++mCursor;
        mActive.erase(it);
        return;
    }
}

bool cHitEngine::IsActive(const cISoundObject* track) const {
    return std::find(mActive.begin(), mActive.end(), track) != mActive.end();
}

// The variable is set before the tracks refresh, so they can read the new level. With levels 300
// and 700 it is 700, and drops to 300 once the louder entry goes. The list is copied because a
// refresh may activate or deactivate tracks.
void cHitEngine::RefreshActive() {
    int32_t loudest = 0;
    for (const auto& [track, level] : mDucking) loudest = std::max(loudest, level);
    SetGlobal(kDuckingVar, loudest);
    const std::vector<cISoundObject*> active(mActive.begin(), mActive.end());
    for (cISoundObject* track : active) track->RefreshOutput();
}

void cHitEngine::SetDucking(cISoundObject* track, int32_t level) {
    if (level == 0)
        mDucking.erase(track);
    else
        mDucking[track] = level;
    RefreshActive();
}

void cHitEngine::ClearDucking() {
    mDucking.clear();
    RefreshActive();
}

// The message goes out before the kill. With a null object only the message is reported.
void cHitEngine::ReportError(cISoundObject* object, const char* message) {
    if (mErrorSink)
        mErrorSink(object, message ? message : "");
    else
        std::fprintf(stderr, "%s\n", message ? message : "");
    if (object) object->Kill();
}

// --- sequence groups -------------------------------------------------------

uint32_t cHitEngine::GetSequenceGroup(int32_t group) const {
    // Element 0 of the array is never handed out, as 0 is not a valid group.
    return group >= 1 && group <= kSequenceGroups ? mSequenceGroups[static_cast<size_t>(group)] : 0;
}

bool cHitEngine::SetSequenceGroup(int32_t group, uint32_t trackId) {
    if (group < 1 || group > kSequenceGroups) return false;
    mSequenceGroups[static_cast<size_t>(group)] = trackId;
    return true;
}
