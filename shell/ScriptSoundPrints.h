// What a scripted run of the game heard, for its "print audio" and
// "print events": the level of the sound mixed in the last half second of
// the run's own clock, and the sound events the game asked for since the
// last print with whether the sound bank maps each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class cSoundServiceHost;

namespace tova {

class ScriptSoundPrints {
public:
    static constexpr uint32_t kWindowMs = 500;
    // Where the music's band ends for "audiolow".
    static constexpr double kLowBandHz = 1500.0;

    // Listens to the offline host's mix (null: no sound to measure) and to
    // the sound player's events.
    static void Attach(cSoundServiceHost* host);
    static void Detach();
    // "audio": "PEAK RMS" in dBFS ("-inf" for silence); "events": each
    // event "NAME played" or "NAME unmapped" in the order first asked, "xN"
    // after one asked N times, or "none"; "audiolow": the RMS in dBFS of
    // the same half second below 1.5 kHz; "audioplayed": "FRAMES RATE", the
    // frames the mixer in use has played (a recording of the device lines
    // up with it). "" for other names.
    static std::string Print(const std::string& name);
    // How many frames the mixer in use (offline, or the device's) has played,
    // and at what rate; false without one.
    static bool PlayedFrames(uint64_t& frames, uint32_t& rate);
    // The peak and RMS, in dBFS, of interleaved 16-bit samples.
    static std::string Levels(const int16_t* samples, size_t count);
};

}  // namespace tova
