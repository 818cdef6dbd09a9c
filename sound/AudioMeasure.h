// Measures of what is heard, shared by the game's script prints, the tools
// and the tests that listen: the level of a band (a fourth-order low-pass)
// and how noise-like a sound is (spectral flatness: 1 for white noise, near
// 0 for a pure tone).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace audio_measure {

// The mono mix (channels averaged) of interleaved 16-bit samples, scaled to
// -1..1.
std::vector<double> MonoOf(const int16_t* interleaved, size_t frames, uint32_t channels);
// The samples below `cornerHz` (a fourth-order Butterworth low-pass); empty
// for a corner the rate cannot hold.
std::vector<double> LowPassed(const std::vector<double>& mono, uint32_t rate, double cornerHz);
// RMS of the samples below `cornerHz` (the same low-pass), in dBFS; -1000
// for silence.
double LowBandRmsDb(const std::vector<double>& mono, uint32_t rate, double cornerHz);
// How a room rings after each step: for every step heard alone (a leap of
// the level, in 5 ms blocks, 10 dB over the 20 ms before it and 15 dB over
// the recording's median, with no other step starting before `toSec` after
// it), the level from `fromSec` to `toSec` after its start (their mean
// power) below the step's own loudest 5 ms within 100 ms, in dB (negative:
// -10 is a tail 10 dB under the step). A dry step falls to the bed at once;
// a step in a ringing room leaves a tail.
std::vector<double> StepTailsDb(const std::vector<double>& mono, uint32_t rate, double fromSec, double toSec);
// RMS and peak in dBFS; -1000 for silence.
double RmsDb(const std::vector<double>& mono);
double PeakDb(const std::vector<double>& mono);
// The geometric over the arithmetic mean of the averaged power spectrum
// (1024-point Hann windows, half overlapping) between loHz and hiHz.
// 0 when the samples are shorter than one window or silent.
double SpectralFlatness(const std::vector<double>& mono, uint32_t rate, double loHz, double hiHz);
// The averaged power spectrum's strongest bin over its median within the
// band, in dB: a steady tone stands tens of dB over its neighbours.
double TonePeakOverMedianDb(const std::vector<double>& mono, uint32_t rate, double loHz, double hiHz);
// How much of a recording is the reference sound itself, wherever in it
// the recording began: the highest normalised correlation (0..1) of the
// recording with any stretch of the reference, taken as a loop, at the same
// rate and pitch. A recording of the reference under other sounds scores
// high; another sound, near 0. 0 when either is silent or the recording is
// longer than the reference.
double PeakLoopCorrelation(const std::vector<double>& recording, const std::vector<double>& reference);
// The gliding whistles between loHz and hiHz (a bird's call): runs of at
// least four 512-point frames (46 ms) whose strongest bin lies in the band,
// stronger than any from 100 Hz up to it (an overtone of a lower call is
// not a whistle), stands 15 dB over the band's median and moves by at most
// 300 Hz a frame, gliding by at least `minGlideHz` from the run's first
// frame to its last. A steady tone (a cricket's trill, a note) or noise
// glides by nothing.
size_t CountToneGlides(const std::vector<double>& mono, uint32_t rate, double loHz, double hiHz, double minGlideHz);
// The RMS in dBFS of each consecutive block of `blockFrames` (the last,
// partial block left out).
std::vector<double> BlockRmsDb(const std::vector<double>& mono, size_t blockFrames);

}  // namespace audio_measure
