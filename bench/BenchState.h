// What one benchmark may change in the process that another's figure
// depends on: the 3D layer's default render mode and interfaces, its light
// and mesh folders, the bodies' wiggle seed, the options record, the working folder (the data root
// the game finds there), the manual clock and the outside libraries'
// environment settings. Each benchmark that changes any of it keeps a
// StateKept for its run, which puts everything back; the benchmark program
// takes the state before the first benchmark and after each, and fails when
// a benchmark left it different (main.cpp).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace bench_state {

struct ProcessState {
  // Each setting as "name=value", in a fixed order.
  std::vector<std::string> settings;
};

ProcessState Take();
// The settings of `after` that differ from `before`, one "name: before ->
// after" a line; empty when none does.
std::string Differences(const ProcessState& before, const ProcessState& after);

// Everything Take() reads, put back as it was when made.
class StateKept {
 public:
  StateKept();
  ~StateKept();
  StateKept(const StateKept&) = delete;
  StateKept& operator=(const StateKept&) = delete;

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

// The render mode the game's people are drawn in at the options' default
// character detail (lit and smoothed), as the game applies it.
void UseDefaultCharacterDetail();

}  // namespace bench_state
