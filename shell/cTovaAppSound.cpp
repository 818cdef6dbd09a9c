// The sound and music hooks: the loading music, the main window's media
// messages, and the intro movie before loading.
#include "shell/cTovaApp.h"

#include <algorithm>
#include <utility>

#include "framework/cGZFrameWork.h"
#include "gamedata/GlobalContext.h"
#include "neighborhood/FamilyScreens.h"
#include "platform/File.h"
#include "platform/HostWindow.h"
#include "shell/cOptionsMgr.h"
#include "shell/iShellSound.h"
#include "sound/cGZSnd.h"
#include "sound/cGZSndDShow.h"
#include "sound/cGZSndSys.h"
#include "sound/cSoundPlayer.h"
#include "ui/controls/cGZWinSplashScreen.h"
#include "ui/graphics/cGZGraphicSystemW95.h"

namespace {
// Runs the looping music of the loading time and the intro movie that can come before it.
// PlayIntro hides the splash and raises two flags; the movie's end reaches OnIntroEnded, and
// IntroFinished then shows the splash again and starts the loading and its music. PlayLoadMusic,
// FadeLoadMusic and ReleaseLoadMusic share one sound, mpLoadMusic, made on first use and kept
// until released. OnMediaEvent passes queued media events on to the context's sound player.
constexpr int32_t kTovaLoadingMusicVolumes[11] = {0, 300, 390, 490, 590, 690, 790, 840, 895, 960, 1024};
std::function<void(const std::string&, int32_t, int32_t)> gTovaIntroHook;
constexpr uint32_t kMovieSizeOffset = 48;
constexpr int32_t kDefaultMovieWidth = 640, kDefaultMovieHeight = 480;
constexpr int32_t kLargestMovieWidth = 1024, kLargestMovieHeight = 768;
}  // namespace

// Steps outside the table are clamped to its ends: -1 gives 0 and 12 gives 1024.
int32_t cTovaApp::LoadingMusicVolume(int32_t step) {
    return kTovaLoadingMusicVolumes[std::clamp(step, int32_t{0}, int32_t{10})];
}

void cTovaApp::PlayLoadMusic() {
    cGZSndSys* system = cGZSndSys::Current();
    if (!system || !RZGetFramework()->IsSoundEnabled()) return;
    // Music already playing is left alone, so a second call does not restart it.
    if (mpLoadMusic && mpLoadMusic->IsPlaying()) return;
    if (!mpLoadMusic) {
        mpLoadMusic = new cGZSnd();
        // This reference is the application's own; ReleaseLoadMusic gives it back.
        mpLoadMusic->AddRef();
        mpLoadMusic->Init();
    }
    const std::string path = mSound.musicRoot + "Music/modes/load/loadloop.wav";
    mpLoadMusic->SetFileName(path.c_str(), kLoadMusicStreamed);
    if (!system->IsRegistered(mpLoadMusic)) system->RegisterSound(mpLoadMusic);
    // A sound whose volume stands at 0, as after a completed fade, would start silent, so it
    // starts at 1024 instead.
    mpLoadMusic->Play(mpLoadMusic->GetVolume() > 0 ? mpLoadMusic->GetVolume() : 1024, true, 0);
    const int32_t step = tova::GetOptions().GetVolume(tova::iShellSound::kMusic);
    if (step > 0 && step <= 10) mpLoadMusic->SetVolume(kLoadingMusicVolumeTable[step]);
}

bool cTovaApp::IsLoadMusicPlaying() const { return mpLoadMusic && mpLoadMusic->IsPlaying(); }

void cTovaApp::FadeLoadMusic() {
    if (mpLoadMusic) mpLoadMusic->Fade(mpLoadMusic->GetVolume(), 0, kLoadMusicFadeMs, true, true);
}

void cTovaApp::ReleaseLoadMusic() {
    if (!mpLoadMusic) return;
    // A fade still under way holds the sound: it ends now.
    mpLoadMusic->EndFade();
    mpLoadMusic->Stop();
    // The sound system must let go of the sound before it is shut down and released, or it would
    // keep a pointer to a freed object.
    if (cGZSndSys* system = cGZSndSys::Current(); system && system->IsRegistered(mpLoadMusic))
        system->UnregisterSound(mpLoadMusic, false);
    mpLoadMusic->Shutdown();
    mpLoadMusic->Release();
    // With the pointer null a second release does nothing, and a later PlayLoadMusic makes a new
    // sound.
    mpLoadMusic = nullptr;
}

int32_t cTovaApp::OnMediaEvent(int32_t eventId, int32_t value, intptr_t source) {
    if (value != 0) return 0;
    if (static_cast<uint32_t>(eventId) == cGZSndDShow::kEventMessage) {
        tova::cSoundPlayer* player = mpContext ? mpContext->soundPlayer : nullptr;
        cGZSndDShow::Event event;
        // The queue is emptied even when there is no player. Codes 1 to 3 are passed on; an event
        // with code 4, say, is taken and dropped.
        while (cGZSndDShow::TakeEvent(source, event))
            if (event.code >= 1 && event.code <= 3 && player) player->MediaEvent(event.param1, event.param2);
    } else if (static_cast<uint32_t>(eventId) == cGZSndDShow::kReleaseMessage) {
        cGZSndDShow::ReleaseEventSource(source);
    }
    return 1;
}

void cTovaApp::SetIntroHook(std::function<void(const std::string&, int32_t, int32_t)> hook) {
    gTovaIntroHook = std::move(hook);
}

void cTovaApp::ReadMovieSize(const std::string& path, int32_t& width, int32_t& height) {
    // The defaults go in first, so each early return below, for a missing file, a short read or an
    // odd size, leaves 640 by 480.
    width = kDefaultMovieWidth;
    height = kDefaultMovieHeight;
    platform::File file;
    uint8_t bytes[4] = {};
    if (!file.Open(path, platform::File::kRead, platform::File::Disposition::kOpenExisting) ||
        file.ReadAt(bytes, sizeof bytes, kMovieSizeOffset) != int64_t(sizeof bytes))
        return;
    // Two little-endian 16-bit values, width then height: bytes 128, 2, 224, 1 give 128 + 2 * 256
    // = 640 and 224 + 256 = 480.
    const int32_t w = bytes[0] | bytes[1] << 8, h = bytes[2] | bytes[3] << 8;
    // A size no screen of the game has is not a movie's: the default stands.
    if (w < 1 || h < 1 || w > kLargestMovieWidth || h > kLargestMovieHeight) return;
    width = w;
    height = h;
}

// False means no movie was tried and the caller must start the loading itself, as Init does. True
// means IntroFinished starts it, even if the movie failed.
bool cTovaApp::PlayIntro(bool shownBefore) {
    if (!mpGraphics || shownBefore || Switch("skip_intro")) return false;
    // Only a full screen with a display and a movie player can show it.
    platform::HostWindow* host = mpGraphics->GetHostWindow();
    if (!mpGraphics->IsFullScreen() || !host || host->IsHeadless() || !mpMoviePlayer) return false;
    cRZString movie;
    const std::string path = Switch("movie", &movie) && movie.length() > 0 ? std::string(movie.c_str())
                                                                         : tova::GetDataRoot() + "Music/tova.wve";
    cGZMovieParams params;
    ReadMovieSize(path, params.width, params.height);
    // Each side is doubled on its own: 320 by 240 fills 640 by 480, while 320 by 480 is doubled in
    // width only.
    params.doubleWidth = params.width == 320;
    params.doubleHeight = params.height == 240;
    params.sound = RZGetFramework()->IsSoundEnabled();
    params.softwareDecoding = Switch("software_intro");
    if (mpSplash) mpSplash->SetFlag(kGZWinVisible, false);
    // Both flags are set before PlayMovie, because the movie may end inside that call and
    // OnIntroEnded ignores an end while mbIntroPlaying is false.
    mbWaitingForIntro = true;
    mbIntroPlaying = true;
    if (gTovaIntroHook) gTovaIntroHook(path, params.width, params.height);
    // A movie that cannot start ends at once (OnIntroEnded has run).
    if (!mpGraphics->PlayMovie(path.c_str(), params) && mbIntroPlaying) OnIntroEnded();
    return true;
}

void cTovaApp::OnIntroEnded() {
    if (!mbIntroPlaying) return;
    mbIntroPlaying = false;
    IntroFinished();
}

void cTovaApp::IntroFinished() {
    // The splash is handled before StartLoading, since loading without a thread runs on into
    // FinishStartup, which destroys it.
    if (mpSplash) {
        mpSplash->SetFlag(kGZWinVisible, true);
        mpSplash->Invalidate();
    }
    if (!mbWaitingForIntro) return;
    // Cleared before the loading starts, so another call cannot start it twice.
    mbWaitingForIntro = false;
    StartLoading();
    PlayLoadMusic();
}
