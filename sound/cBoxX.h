// The sound event layer: between the game-facing sound player and the HIT
// engine. It owns the event table that turns a lower-case event name into
// one numeric command, executes commands on the engine's sound objects
// under the engine lock, keeps which game object each positional sound was
// started for and turns those objects' screen positions into volume and
// pan, sets up the playlists and the outdoor ambience score, and runs the
// engine every 20 ms on a callback timer. Until Init succeeds every command
// is refused.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sound/cHitPlaylists.h"
#include "sound/iSoundEventMappings.h"

class cFreshDriver;
class cFreshPlayer;
class cHitEngine;
class cIGZSndSys;
class cISoundObject;
class cRZCallbackThread;
class cRZCallbackTimer;

class cBoxX {
public:
    static constexpr uint32_t kUpdateMs = 20;
    static constexpr uint32_t kFirstTimingValue = 5;
    static constexpr uint32_t kRestartUpdates = 5000;
    static constexpr uint32_t kRestartCommands = 10;
    static constexpr int32_t kSpeedGlobal = 100;
    static constexpr int32_t kInitialMode = 4;
    static constexpr const char* kAmbienceScore = "vux_amb.fsc";
    static constexpr std::array<int32_t, 11> kVolumeLevels = {0, 300, 390, 490, 590, 690, 790, 840, 895, 960, 1024};
    static constexpr std::array<int32_t, 24> kHourValues = {12, 12, 12, 12, 12, 1, 2, 3, 4, 4, 5, 6,
                                                            6,  7,  8,  9,  10, 11, 11, 11, 12, 12, 12, 12};

    // The command codes.
    enum Code : int32_t {
        kStart = 1, kStop = 2, kKill = 3, kThreeArguments = 4, kSetVolume = 5, kSetPitch = 6, kSetPan = 7,
        kSetPosition = 8, kSet23 = 9, kSet24 = 10, kPause = 11, kResume = 12, kAddUse = 13, kReleaseUse = 14,
        kAddUser = 15, kReleaseUser = 16, kSetVar = 17, kFadeOut = 18, kStopRadio = 19, kKillAll = 20,
        kPauseAll = 21, kResumeAll = 22, kQuiet = 23, kStopMedia = 24, kSoundOn = 25, kReleaseObject = 26,
        kRestartForSource = 30, kStopSources = 32, kNotify = 33, kEnableProcessing = 34, kMissingQuiet = 35,
        kSetMode = 36, kSetFxLevel = 37, kSetMusicLevel = 38, kSetVoiceLevel = 39, kGetFxLevel = 40,
        kGetMusicLevel = 41, kGetVoiceLevel = 42, kPersonVoice = 43, kTraceOn = 44, kTraceOff = 45,
        kNoteTraceOn = 46, kNoteTraceOff = 47, kDumpInstances = 101, kReinitialise = 104,
    };

    struct Command {
        int32_t code = 0;
        int32_t id = 0;  // codes 40..42 answer the level here
        int32_t p1 = 0, p2 = 0, p3 = 0;
    };
    using Mapping = std::array<int32_t, 6>;  // code, id, p1, p2, p3, sixth
    struct Levels {
        int32_t volume = 0;
        int32_t pan = 512;
    };

    // The sound system (null: the one the service made current) and the
    // timer thread (null: the program's).
    explicit cBoxX(cIGZSndSys* soundSystem = nullptr, cRZCallbackThread* timerThread = nullptr);
    virtual ~cBoxX();
    cBoxX(const cBoxX&) = delete;
    cBoxX& operator=(const cBoxX&) = delete;

    bool Init(const std::string& soundRoot, const std::string& secondRoot, const std::string& musicRoot);
    bool Shutdown();
    // Every bank of the folder with its symbols and definitions; false when a
    // definition file cannot be read.
    bool LoadBanks(const std::string& folder);
    // Now when initialised, else queued for Init.
    void AddBankFolder(const std::string& folder);
    // The first mapping of a name wins; whether this one was inserted.
    bool AddMapping(const std::string& name, const Mapping& values);
    bool DispatchMappedEvent(const std::string& name, int32_t p1, int32_t p2, int32_t p3);
    // 0 when executed, 1 when refused.
    int32_t ProcessCommand(Command& record);
    // The timer's update.
    virtual void Update();

    // The positional levels of one source for a sound; s <= 0 is heard
    // everywhere at full volume, a source with no position leaves the
    // levels as they are.
    static void SourceLevels(int32_t source, cISoundObject* sound, Levels& levels);
    // The loudest source's volume and the pan weighted by volume.
    static Levels CombineLevels(const std::vector<Levels>& sources);

    // Where debug text goes (standard error by default).
    using DebugSink = std::function<void(const std::string& text)>;
    void SetDebugSink(DebugSink sink) { mDebugSink = std::move(sink); }
    // The engine's random sequence is seeded with this (0: the clock).
    void SetSeed(uint32_t seed) { mSeed = seed; }

    bool IsInitialised() const { return mbInitialised; }
    bool IsPaused() const { return mbPaused; }
    bool IsSoundOn() const { return mbSoundOn; }
    int32_t GetMode() const { return mMode; }
    uint32_t TickCount() const { return mTickCount; }
    uint32_t UpdateCount() const { return mUpdateCount; }
    uint32_t TimerRestarts() const { return mTimerRestarts; }
    uint32_t KillMark() const { return mKillMark; }
    bool IsTimerRunning() const;
    size_t MappingCount() const { return mEvents.size(); }
    const Mapping* FindMapping(const std::string& name) const;
    // Every mapped event name, in order.
    std::vector<std::string> MappedNames() const;
    // The sources recorded for a sound.
    std::vector<int32_t> SourcesOf(uint32_t soundId) const;
    size_t InstanceCount() const { return mInstances.size(); }
    const std::vector<cHitPlaylist>& Playlists() const { return mPlaylists; }
    cHitEngine* Engine() const { return mpEngine; }
    cFreshPlayer* ScorePlayer() const { return mpScore; }
    cIGZSndSys* SoundSystem() const { return mpSoundSystem; }

    // Process-wide: whether a mode 3 has armed mode changes.
    static void ResetModes();

private:
    class MappingSink : public iSoundEventMappings {
    public:
        explicit MappingSink(cBoxX& owner) : mOwner(owner) {}
        void AddMapping(const std::string& name, const std::array<int32_t, 6>& values) override {
            mOwner.AddMapping(name, values);
        }

    private:
        cBoxX& mOwner;
    };

    void Execute(const Command& c);
    void ExecuteObjectCommand(const Command& c, cISoundObject* object);
    void Debug(const std::string& text) const;
    void RestartTimer();
    static void FirstUpdateThunk(void* self);
    static void UpdateThunk(void* self);
    void StopTimer();
    cISoundObject* Object(int32_t id) const;
    void ReadSpeed();
    void StartSound(const Command& c);
    bool VoiceLimitAllows(cISoundObject* object);
    void StartPositional(cISoundObject* object, int32_t source, const Command& c);
    void RecordInstance(uint32_t soundId, int32_t source);
    bool HasInstance(uint32_t soundId, int32_t source) const;
    Levels Combined(uint32_t soundId) const;
    void Reevaluate(uint32_t soundId);
    void QuietSource(int32_t source);
    void KillAll();
    void PauseAll();
    void ResumeModeMusic();
    void SetSoundOn(bool on);
    void Notify();
    void UpdateNightAmbience();
    void SetMode(int32_t mode);
    void SetLevel(int32_t which, int32_t level);
    void PersonVoice(int32_t source);
    void DumpInstances() const;

    cIGZSndSys* mpSoundSystem;
    cRZCallbackThread* mpTimerThread;
    DebugSink mDebugSink;
    MappingSink mMappingSink{*this};
    uint32_t mSeed = 0;

    std::atomic<uint32_t> mUpdateCount{0};
    uint32_t mCommandsSinceUpdate = 0;
    std::atomic<uint32_t> mTimerRestarts{0};
    bool mbSoundOn = true;
    bool mbPaused = false;
    bool mbProcessing = true;
    bool mbMissingQuiet = true;
    bool mbInitialised = false;
    bool mbTrace = false;
    std::atomic<uint32_t> mTickCount{0};
    bool mbCounting = false;
    uint32_t mKillMark = 0;
    cRZCallbackTimer* mpTimer = nullptr;
    std::map<std::string, Mapping> mEvents;
    std::vector<cHitPlaylist> mPlaylists;
    std::vector<std::string> mQueuedFolders;
    std::multimap<uint32_t, int32_t> mInstances;
    int32_t mMode = kInitialMode;
    int32_t mModeMusic = 0;
    std::array<int32_t, 3> mLevels = {10, 10, 10};
    int32_t mLastSpeed = -1;
    cHitEngine* mpEngine = nullptr;
    cFreshDriver* mpDriver = nullptr;
    cFreshPlayer* mpScore = nullptr;
    std::string mSoundRoot, mSecondRoot, mMusicRoot;
};
