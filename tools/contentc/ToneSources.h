// Tone descriptions: small text files that make the starter sounds. Each
// line is a keyword and its values; '#' starts a comment.
//
//   file beep22m.wav        output name (".wav" writes PCM, ".xa" the XA form,
//                           ".mp3" MP3 at 64 kbit/s; both always 16-bit)
//   rate 22050              samples per second
//   bits 16                 8 or 16 (XA files are always 16)
//   channels 1              1 or 2
//   seconds 0.25            length
//   tone 880 0.5            a sine: frequency in Hz, amplitude 0..1; a third
//                           value gives the right channel its own frequency
//   noise 0.2 7             white noise: amplitude, seed
//   fade 10                 milliseconds of fade in and out
//   sweep 900 300 0.5       a sine gliding from the first frequency to the
//                           second over the whole length, amplitude 0..1
//   lowpass 800             the noise through a low-pass filter of that
//                           corner frequency (a rush rather than a hiss)
//   decay 60                the whole sound dies away: its level falls to a
//                           third every so many milliseconds (a struck sound)
//   notes 120 0.3 C4/1 E4/1 G4/2 -/1 C5:E5/2
//                           a voice of notes: beats a minute, amplitude, then
//                           NOTE/BEATS words (a note name with its octave,
//                           "s" (sharp) or "b" after the letter; "-" rests; notes
//                           joined by ":" sound together); each note is
//                           struck and dies away, with two overtones; the
//                           voice repeats until the sound ends. Several
//                           `notes` lines play together.
//   chirps whistle 2.5 2600 4200 90 0.3 7
//                           calls at random times, as a garden's creatures
//                           make them: the kind (whistle: a gliding note with
//                           a warble, a bird; trill: a burst of four short
//                           pulses, a cricket; croak: a low buzzing call, a
//                           frog), calls a second on average, the pitch each
//                           starts and ends at (every call strays from both:
//                           a bird's by up to a fifth, a frog's a third, a
//                           cricket's a tone), its length in milliseconds
//                           (every call strays by up to a third), amplitude,
//                           seed. Several `chirps` lines call together.
//   gusts 3 0.6             the noise rises and falls: so many gusts over the
//                           length, depth 0..1 (wind)
//   loop 250                the sound is a loop: so many milliseconds of its
//                           end are cross-faded into its start, so it joins
//                           itself without a click (not with `fade`)
//   folder Music/Modes/Buy  where under the data root the file goes
//                           (SoundData/Tones when not given)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ToneDescription {
    std::string file;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    uint16_t channels = 1;
    double seconds = 1.0;
    struct Sine {
        double hz;
        double amplitude;
        double rightHz;
    };
    std::vector<Sine> sines;
    double noise = 0.0;
    uint32_t seed = 1;
    double fadeMs = 0.0;
    struct Sweep {
        double fromHz;
        double toHz;
        double amplitude;
    };
    std::vector<Sweep> sweeps;
    double decayMs = 0.0;
    double lowpassHz = 0.0;
    struct Note {
        std::vector<double> hz;  // empty: a rest
        double beats;
    };
    struct Voice {
        double bpm;
        double amplitude;
        std::vector<Note> notes;
    };
    std::vector<Voice> voices;
    enum class Call { kWhistle, kTrill, kCroak };
    struct Chirps {
        Call kind;
        double perSecond;
        double fromHz;
        double toHz;
        double ms;
        double amplitude;
        uint32_t seed;
    };
    std::vector<Chirps> chirps;
    double gusts = 0.0;
    double gustDepth = 0.0;
    double loopMs = 0.0;
    std::string folder = "SoundData/Tones";
};

// The frequency of a note name ("A4" = 440 Hz, "Cs3" for C sharp, "Bb5"); 0 when it is
// not one.
double NoteFrequency(const std::string& name);
// False, with "name:line: reason" in error, for a bad description.
bool ParseTone(const std::string& name, const std::string& text, ToneDescription& out, std::string& error);
// Interleaved 16-bit samples of the description.
std::vector<int16_t> SynthesizeTone(const ToneDescription& tone);
// Writes the file under root/SoundData/Tones/.
bool WriteTone(const ToneDescription& tone, const std::string& root, std::string& error);
