// The commands of the sound event layer, the positional levels and the mode
// and ambience rules. Everything here runs under the engine lock.
#include <algorithm>
#include <cstdio>

#include "sound/cBoxX.h"
#include "sound/cFreshPlayer.h"
#include "sound/cHitControlGroup.h"
#include "sound/cHitEngine.h"
#include "sound/cIGZSndSys.h"
#include "sound/cSampleChannel.h"
#include "sound/cSoundGameProvider.h"
#include "sound/cTrack.h"

namespace {

constexpr uint32_t kBoxXModeMusic = 515;
constexpr uint32_t kBoxXModeSwitch = 519;
constexpr uint32_t kBoxXModeList = 516;
constexpr uint32_t kBoxXNhoodMusic = 517;
constexpr uint32_t kBoxXNhoodAmbience = 2957;
constexpr uint32_t kBoxXNhoodExtra = 1551;
constexpr uint32_t kBoxXNightAmbience = 2985;
constexpr uint32_t kBoxXPersonVoice = 1906;
constexpr uint32_t kBoxXPersonExtra = 1907;
// The order matters: the kStopRadio loop ends at the first id without a track player, so the ids
// after it are not reached.
constexpr uint32_t kBoxXRadios[] = {260, 269, 270, 280};
constexpr uint32_t kBoxXKeepPlaying[] = {515, 1541, 2727, 2733, 2739};
constexpr int32_t kBoxXVoiceGroup = 3;

// The track a voice-limit decision reads its control group from.
uint32_t BoxXControlGroupOf(cISoundObject* track) {
    // A track player is judged by the track it points to, another object by itself. If that is not
    // a cTrack the answer is 0, which never equals kBoxXVoiceGroup.
    auto* player = dynamic_cast<cTrackPlayer*>(track);
    cISoundObject* target = player ? player->GetTarget() : track;
    if (auto* definition = dynamic_cast<cTrack*>(target)) return definition->GetControlGroup();
    return 0;
}

}  // namespace

// --- positional levels -----------------------------------------------------

void cBoxX::SourceLevels(int32_t source, cISoundObject* sound, Levels& levels) {
    // A source of 0 or less has no place in the world: it gets full volume, and 512 is the middle
    // of the pan range 0 to 1024.
    if (source <= 0) {
        levels = {1024, 512};
        return;
    }
    int32_t x = 0, y = 0, level = 0;
    // Without a usable position, a 0 coordinate included, levels keeps the values it came in with.
    if (!cSoundGameProvider::GetObjectPosition(source, x, y, level) || x == 0 || y == 0) return;
    int32_t sx = 0, sy = 0;
    cSoundGameProvider::UnpackScreen(cSoundGameProvider::WorldToScreen(x, y, level), sx, sy);
    int32_t width = 0, height = 0;
    cSoundGameProvider::GetViewSize(width, height);
    const int64_t a = sound ? sound->GetVar(57) : 20;

    int64_t pan = 512;
    // A view of no width has no sides: the sound stays in the middle.
    if (a != 0 && width > 0) {
        pan = (int64_t{sx} - width / 2) * 3072 / (int64_t{width} * 100 / 2) + 512;
        pan = std::clamp<int64_t>(pan, 0, 1024);
        if (pan > 1023) pan = 1024;
    }
    const int64_t zoom = cSoundGameProvider::GetZoom();
    // A zoom step below 3 takes a * 14 off the volume: with the default a of 20 and zoom 1 that is
    // 1024 - 2 * 280 = 464. An a of 10001 would fall to 0 at zoom 2, and the floor of 800 lifts it
    // back.
    int64_t volume = std::max<int64_t>(0, 1024 - (3 - zoom) * a * 14);
    const int64_t floor = a == 10001 ? 800 : 0;
    volume = std::max(volume, floor);

    // gx and gy tell how far the source lies outside the inner part of the view. The side margins
    // are a fifth of the width: at width 800 they are 160, so sx 100 and sx 700 both give 60 and
    // the centre gives -240. gy counts from the bottom edge downwards, but upwards from 30 percent
    // of the height.
    const int64_t margin = int64_t{width} * 20 / 100;
    const int64_t gx = sx < margin ? margin - sx : margin + sx - width;
    int64_t gy = 0;
    if (sy - height > 0)
        gy = sy - height;
    else if (int64_t{height} * 30 / 100 - sy > 0)
        gy = int64_t{height} * 30 / 100 - sy;
    const int64_t g = std::max(gx, gy);
    if (g != 0 && a != 0) {
        // The volume falls in a straight line to the floor over 600 units: from 1024 with floor 0,
        // g = 300 gives 512.
        if (g < 600)
            volume = std::clamp<int64_t>(floor + (volume - floor) * (600 - g) / 600, floor, 1024);
        else
            volume = floor;
    }
    // This comes after the floor, so a source on another level can end below it: 800 becomes 480.
    if (cSoundGameProvider::GetViewLevel() != level && a != 0) volume = volume * 3 / 5;
    levels.volume = static_cast<int32_t>(volume);
    levels.pan = static_cast<int32_t>(pan);
}

// Volumes do not add up: the loudest source gives the volume, and the pan is the mean weighted by
// volume. Volume 1000 at pan 1024 with volume 500 at pan 512 gives 512 + 512000 / 1500 = 853. With
// no sources, or only silent ones, the pan stays at 512 and the division by zero is avoided.
cBoxX::Levels cBoxX::CombineLevels(const std::vector<Levels>& sources) {
    Levels out{0, 512};
    int64_t weight = 0, weighted = 0;
    for (const Levels& s : sources) {
        out.volume = std::max(out.volume, s.volume);
        weight += s.volume;
        weighted += int64_t{s.volume} * (s.pan - 512);
    }
    if (weight != 0) out.pan = static_cast<int32_t>(512 + weighted / weight);
    return out;
}

// --- the instance map ------------------------------------------------------

std::vector<int32_t> cBoxX::SourcesOf(uint32_t soundId) const {
    std::vector<int32_t> sources;
    const auto [first, last] = mInstances.equal_range(soundId);
    for (auto it = first; it != last; ++it) sources.push_back(it->second);
    return sources;
}

bool cBoxX::HasInstance(uint32_t soundId, int32_t source) const {
    const auto [first, last] = mInstances.equal_range(soundId);
    return std::any_of(first, last, [source](const auto& entry) { return entry.second == source; });
}

// A sound may have many sources, but each pair is kept once, so a repeated start does not weigh
// twice in the pan.
void cBoxX::RecordInstance(uint32_t soundId, int32_t source) {
    if (!HasInstance(soundId, source)) mInstances.emplace(soundId, source);
}

cBoxX::Levels cBoxX::Combined(uint32_t soundId) const {
    cISoundObject* sound = Object(static_cast<int32_t>(soundId));
    std::vector<Levels> levels;
    for (int32_t source : SourcesOf(soundId)) {
        Levels one;
        SourceLevels(source, sound, one);
        levels.push_back(one);
    }
    return CombineLevels(levels);
}

// Brings a sound in line with mInstances: with no source left it is stopped, otherwise it gets the
// levels of the sources that remain. An id without an object is ignored.
void cBoxX::Reevaluate(uint32_t soundId) {
    cISoundObject* sound = Object(static_cast<int32_t>(soundId));
    if (!sound) return;
    if (mInstances.count(soundId) == 0) {
        sound->Stop();
        return;
    }
    const Levels levels = Combined(soundId);
    sound->SetVar(19, levels.volume, false);
    sound->SetVar(20, levels.pan, false);
}

// All entries of the source go before the first Reevaluate, so a sound is judged by its remaining
// sources and stops only if this was its last one. Source 0 is ignored.
void cBoxX::QuietSource(int32_t source) {
    if (source == 0) return;
    std::vector<uint32_t> lost;
    for (auto it = mInstances.begin(); it != mInstances.end();) {
        if (it->second == source) {
            lost.push_back(it->first);
            it = mInstances.erase(it);
        } else {
            ++it;
        }
    }
    lost.erase(std::unique(lost.begin(), lost.end()), lost.end());
    for (uint32_t soundId : lost) Reevaluate(soundId);
}

// --- starting --------------------------------------------------------------

bool cBoxX::VoiceLimitAllows(cISoundObject* object) {
    // With up to 15 active sounds anything may start. From 16 on only a sound with a nonzero
    // variable 25 may, and from 17 on one track of the voice group is stopped for it; if none
    // qualifies, the start is allowed all the same.
    const size_t active = mpEngine->ActiveCount();
    if (active > 15 && object->GetVar(25) == 0) return false;
    if (active > 16) {
        const auto& tracks = mpEngine->ActiveTracks();
        for (auto it = tracks.rbegin(); it != tracks.rend(); ++it) {
            if (BoxXControlGroupOf(*it) == kBoxXVoiceGroup && (*it)->GetVar(124) < 1024) {
                (*it)->Stop();
                break;
            }
        }
    }
    return true;
}

void cBoxX::StartPositional(cISoundObject* object, int32_t source, const Command& c) {
    const uint32_t id = object->GetId();
    // The source is recorded first so that Combined counts it along with the sources the sound
    // already has.
    RecordInstance(id, source);
    const Levels levels = Combined(id);
    object->Start(source, c.p2, c.p3);
    object->SetVolume(levels.volume);
    object->SetPan(levels.pan);
}

void cBoxX::StartSound(const Command& c) {
    if (!mbSoundOn) return;
    cISoundObject* object = Object(c.id);
    if (!object) return;
    // A sound that is not running may still have sources in the map from an earlier start. They
    // are dropped here, or they would shape the levels of the new one. This comes before the voice
    // limit, so they go even when the start is then refused.
    if (!object->IsRunning()) mInstances.erase(static_cast<uint32_t>(c.id));
    if (!VoiceLimitAllows(object)) return;
    // A person's sounds in a room of at most 15 tiles ring in it: the
    // outdoor score's clips started from now on take the indoor damping, and
    // the sound itself goes to the room whole, so that its tail is heard
    // over the garden's bed and not lost under it.
    const bool roomSound = c.id >= 1911 && c.id <= 1913 && c.p1 > 0;
    const bool smallRoom = roomSound && cSoundGameProvider::GetAttribute(c.p1, 13) <= 15;
    const int32_t damping = smallRoom ? 20 : 0;
    if (roomSound)
        if (auto* track = dynamic_cast<cTrackPlayer*>(object)) track->SetReverbMix(smallRoom ? 127 : 0);
    if (object->GetKind() == cISoundObject::kPositional)
        StartPositional(object, c.p1, c);
    else
        object->Start(c.p1, c.p2, c.p3);
    object->Resume();
    if (roomSound && mpScore) mpScore->SetIndoorDamping(damping);
}

// --- execution -------------------------------------------------------------

void cBoxX::Execute(const Command& c) {
    // The meaning of c.id depends on the code: an object for kStop, a source for kQuiet, a switch
    // for kSoundOn, a mode for kSetMode. So object may be null here, and the cases that use it
    // check for themselves.
    cISoundObject* object = Object(c.id);
    switch (c.code) {
        case kStart: StartSound(c); return;
        case kStop: if (object) object->Stop(); return;
        case kKill: if (object) object->Kill(); return;
        case kThreeArguments: if (object) object->NoOperation(c.p1, c.p2, c.p3); return;
        case kFadeOut:
            if (auto* track = dynamic_cast<cTrackPlayer*>(object)) track->FadeOut(c.p1 ? c.p1 : 100, c.p2 != 0);
            [[fallthrough]];
        case kStopRadio:
            for (uint32_t radio : kBoxXRadios) {
                auto* track = dynamic_cast<cTrackPlayer*>(Object(static_cast<int32_t>(radio)));
                if (!track) break;
                track->StopChannel();
            }
            return;
        case kKillAll: KillAll(); return;
        case kPauseAll: PauseAll(); return;
        case kResumeAll:
            if (!mbSoundOn) return;
            mbPaused = false;
            mpEngine->ResumeAll();
            ResumeModeMusic();
            if (mpScore) mpScore->SetPauseValue(0);
            return;
        case kQuiet: QuietSource(c.id); return;
        case kStopMedia: if (mpSoundSystem) mpSoundSystem->StopFirstMediaSound(); return;
        case kSoundOn: SetSoundOn(c.id != 0); return;
        case kReleaseObject:
            if (mpSoundSystem)
                if (cIGZSnd* sound = mpSoundSystem->FindSound(static_cast<uint32_t>(c.id)))
                    mpSoundSystem->ReleaseObject(sound);
            return;
        case kRestartForSource:
            // The source is first taken from every sound that had it, so afterwards it is recorded
            // for this one alone.
            QuietSource(c.p1);
            // An event naming no object is skipped like the other commands.
            if (!object) return;
            StartPositional(object, c.p1, c);
            if (!mbPaused && mbSoundOn) object->Resume();
            return;
        case kStopSources:
            // Unlike kQuiet this stops a sound even if other sources still use it, and the entries
            // stay in mInstances.
            for (const auto& [soundId, source] : mInstances)
                if (source == c.id)
                    if (cISoundObject* sound = Object(static_cast<int32_t>(soundId))) sound->Stop();
            return;
        case kNotify: Notify(); return;
        case kEnableProcessing:
            mbProcessing = c.id != 0;
            if (!mbProcessing) mpEngine->StopAll();
            return;
        case kMissingQuiet:
            mbMissingQuiet = c.id != 0;
            if (mpSoundSystem) mpSoundSystem->SetUserData(reinterpret_cast<void*>(static_cast<intptr_t>(c.id == 0)));
            return;
        case kSetMode:
            SetMode(c.id);
            UpdateNightAmbience();
            if (!mpScore) return;
            // The score follows mMode, not c.id, because SetMode may have refused the change. It
            // runs in modes 0 and 3: mode 0 respects the pause flag, while mode 3 has a fixed row
            // and column and runs even during a pause.
            if (mMode == 0) {
                mpScore->Start();
                mpScore->SetPauseValue(mbPaused ? 1 : 0);
            } else if (mMode == 3) {
                mpScore->SetRow(1000);
                mpScore->SetColumn(500);
                mpScore->Start();
                mpScore->SetPauseValue(0);
            } else {
                mpScore->Stop();
            }
            return;
        case kSetFxLevel: SetLevel(0, c.id); return;
        case kSetMusicLevel: SetLevel(1, c.id); return;
        case kSetVoiceLevel: SetLevel(2, c.id); return;
        case kPersonVoice: PersonVoice(c.p1); return;
        case kTraceOn: mbTrace = true; return;
        case kTraceOff: mbTrace = false; return;
        case kNoteTraceOn: cSampleChannel::SetNoteTrace(true); return;
        case kNoteTraceOff: cSampleChannel::SetNoteTrace(false); return;
        case kDumpInstances: DumpInstances(); return;
        default: break;
    }
    // Codes 5..17 act on one object: one the lot does not have is skipped.
    if (object) ExecuteObjectCommand(c, object);
}

void cBoxX::ExecuteObjectCommand(const Command& c, cISoundObject* object) {
    auto* track = dynamic_cast<cTrackPlayer*>(object);
    // The use and user counts are kept on the track behind a player, so those commands go to the
    // target and not to the player.
    cISoundObject* user = track ? track->GetTarget() : object;
    switch (c.code) {
        case kSetVolume: object->SetVolume(c.p1); break;
        case kSetPitch: object->SetPitch(c.p1); break;
        case kSetPan: object->SetPan(c.p1); break;
        case kSetPosition: object->SetPosition(c.p1, c.p2, c.p3); break;
        case kSet23: object->SetSetting23(c.p1); break;
        case kSet24: object->SetSetting24(c.p1); break;
        case kPause: object->Pause(); break;
        case kResume: object->Resume(); break;
        case kAddUse: user->AddUse(); break;
        case kReleaseUse: user->ReleaseUse(); break;
        case kAddUser: user->AddUser(); break;
        case kReleaseUser: user->ReleaseUser(); break;
        case kSetVar: object->SetVar(c.p1, c.p2, false); break;
        default: break;  // 48, 49, 102, 103 and unknown codes: accepted, nothing to do
    }
}

void cBoxX::KillAll() {
    Debug("\ncBoxX::kKillAll\n");
    mpEngine->StopAll();
    mInstances.clear();
    if (mpScore) mpScore->Stop();
    mKillMark = mTickCount;
    if (mpTimer) mpTimer->Stop();
}

void cBoxX::PauseAll() {
    mbPaused = true;
    const std::list<cISoundObject*> tracks = mpEngine->ActiveTracks();
    for (cISoundObject* track : tracks) {
        const uint32_t id = track->GetId();
        if (std::find(std::begin(kBoxXKeepPlaying), std::end(kBoxXKeepPlaying), id) == std::end(kBoxXKeepPlaying))
            track->Pause();
    }
    if (mMode == 0 && mpScore) mpScore->SetPauseValue(1);
}

void cBoxX::ResumeModeMusic() {
    mModeMusic = 0;
    if (cISoundObject* music = Object(kBoxXModeMusic)) music->Resume();
}

// Switching on does not end a pause: with mbPaused set the engine and the score stay as they are,
// except in mode 3, where the engine resumes anyway. The mode music resumes in either case, being
// one of the sounds PauseAll leaves running. Switching off does not touch mbPaused.
void cBoxX::SetSoundOn(bool on) {
    mbSoundOn = on;
    if (on) {
        if (!mbPaused) {
            mpEngine->ResumeAll();
            ResumeModeMusic();
            if (mpScore) mpScore->SetPauseValue(0);
        }
        if (mMode == 3) {
            mpEngine->ResumeAll();
            ResumeModeMusic();
        }
        ResumeModeMusic();
    } else {
        mpEngine->MuteAll();
        if (mMode == 0 && mpScore) mpScore->SetPauseValue(1);
    }
}

void cBoxX::Notify() {
    std::vector<uint32_t> sounds;
    for (const auto& entry : mInstances)
        if (sounds.empty() || sounds.back() != entry.first) sounds.push_back(entry.first);
    for (uint32_t soundId : sounds) Reevaluate(soundId);
    UpdateNightAmbience();
    int32_t share = cSoundGameProvider::GetFlaggedTileShare();
    // Shares below 30 count as none: 29 gives row 0, while 30 gives row 300.
    if (mpEngine->IsMuted() || share < 30) share = 0;
    if (mpScore) {
        mpScore->SetRow(share * 10);
        // The clamp keeps the table index valid. An hour value of 7 gives column 500.
        const int32_t hour = std::clamp(cSoundGameProvider::GetHour(), 0, 23);
        mpScore->SetColumn(kHourValues[static_cast<size_t>(hour)] * 1000 / 14);
    }
}

void cBoxX::UpdateNightAmbience() {
    cISoundObject* night = Object(kBoxXNightAmbience);
    if (!night) return;
    const int32_t hour = cSoundGameProvider::GetHour();
    // Night runs from hour 19 to hour 5; at 18 and at 6 the sound is killed. The last branch is
    // reached only in mode 0 at night with mbPaused set, so there the ambience is held and not
    // ended.
    if (!mbPaused && mbSoundOn && mMode == 0 && (hour > 18 || hour < 6)) {
        night->StartAndActivate(0, 0, 0);
    } else if (!mbPaused && !mbSoundOn && mMode == 0) {
        night->Kill();
    } else if ((hour >= 6 && hour <= 18) || mMode != 0) {
        night->Kill();
    } else {
        night->Pause();
    }
}

void cBoxX::SetMode(int32_t mode) {
    if (mode == mMode) return;
    // The neighbourhood arms the modes, and so does leaving it for a lot: a
    // lot opened at once (never through the neighbourhood) still has them.
    if (mode == 3 || mode == 8) gBoxXModesArmed = true;
    if (!gBoxXModesArmed) return;
    const int32_t old = mMode;
    mMode = mode;
    if (mode != 3)
        if (cISoundObject* ambience = Object(kBoxXNhoodAmbience)) ambience->Kill();
    auto start = [this](uint32_t id, int32_t argument) {
        if (cISoundObject* object = Object(static_cast<int32_t>(id))) object->StartAndActivate(argument, 0, 0);
    };
    switch (mode) {
        case 0: case 4: case 9:
            if (old == 1 || old == 2) {
                if (cISoundObject* music = Object(kBoxXModeMusic)) music->Kill();
            } else {
                start(kBoxXModeSwitch, static_cast<int32_t>(kBoxXModeMusic));
            }
            break;
        case 1: start(kBoxXModeList, 221); break;
        case 2: start(kBoxXModeList, 222); break;
        case 3:
            // Mode 8 leaves the neighbourhood music alone, so coming back from it does not start
            // the music again.
            if (old != 8) start(kBoxXNhoodMusic, 223);
            start(kBoxXNhoodAmbience, 0);
            break;
        case 6: start(kBoxXNhoodMusic, 223); break;
        case 8:
            if (cISoundObject* ambience = Object(kBoxXNhoodAmbience)) ambience->Stop();
            if (cISoundObject* extra = Object(kBoxXNhoodExtra)) extra->Stop();
            break;
        default: break;
    }
}

// The clamp makes level a valid index: 12 becomes 10. The values 0, 1 and 2 of which go to control
// groups 1, 2 and 3, the last being kBoxXVoiceGroup, and the score follows the first alone.
void cBoxX::SetLevel(int32_t which, int32_t level) {
    level = std::clamp(level, 0, 10);
    mLevels[static_cast<size_t>(which)] = level;
    const int32_t volume = kVolumeLevels[static_cast<size_t>(level)];
    if (cHitControlGroup* group = mpEngine->GetControlGroup(static_cast<uint32_t>(which + 1))) group->SetVolume(volume);
    if (which == 0 && mpScore) mpScore->SetVolume(volume);
}

void cBoxX::PersonVoice(int32_t source) {
    if (cISoundObject* voice = Object(kBoxXPersonVoice)) {
        // The voice starts with the levels of this source alone. Once it is recorded, the next
        // Notify combines it with the other sources of the same sound.
        Levels levels;
        SourceLevels(source, voice, levels);
        voice->Start(source, levels.volume, levels.pan);
        RecordInstance(kBoxXPersonVoice, source);
    }
    if (cISoundObject* extra = Object(kBoxXPersonExtra))
        extra->Start(cSoundGameProvider::GetAttribute(source, 5), 0, 0);
}

void cBoxX::DumpInstances() const {
    std::string text = "\nInstance Map Contents:";
    for (const auto& entry : mInstances) text += std::to_string(entry.second) + " ";
    text += "\nEnd of Instance Map Contents\n";
    Debug(text);
}
