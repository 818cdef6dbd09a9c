// A game start as a player waits on it: `tova --headless` from its process
// start to the neighbourhood ready, and to lot 1 ready, on a copy of the
// starter data root, beside the process start of a program that only opens
// its window and exits (platcheck). Each iteration's time is the started
// program's processor time (user and system, its threads' included); its
// wall time is the counter wall_ms. Run through scripts/bench-pairs.sh,
// which prints each start against the baseline.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/CopyDataRoot.h"
#include "tests/support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

struct Started {
  bool ok = false;
  double cpu = 0, wall = 0;
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// Runs `args` in `folder` with its output thrown away and the game's
// registry under `config`; its processor and wall seconds.
Started Start(const std::vector<std::string>& args, const fs::path& folder, const fs::path& config) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto began = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 1);
    ::dup2(quiet, 2);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  Started started;
  if (child < 0) return started;
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child) return started;
  started.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  started.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  started.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return started;
}

void Measure(benchmark::State& state, const std::vector<std::string>& args, const fs::path& folder,
             const fs::path& config) {
  double wall = 0;
  for (auto _ : state) {
    const Started started = Start(args, folder, config);
    if (!started.ok) {
      state.SkipWithError("the program did not end with exit code 0");
      return;
    }
    state.SetIterationTime(started.cpu);
    wall += started.wall;
  }
  state.counters["wall_ms"] = benchmark::Counter(wall * 1e3 / static_cast<double>(state.iterations()));
}

// The game to the end of its start: the neighbourhood (lot 0), or a lot's
// live mode, ready for the script's first line, which ends it.
void BM_GameStart(benchmark::State& state) {
  tova_test::ScratchDir scratch;
  const fs::path root = scratch / "root", config = scratch / "config";
  fs::create_directories(config);
  if (tova_test::MakeOwnDataRoot(tova_test::StarterDataRoot(), root)) {
    state.SkipWithError("no copy of the starter data root");
    return;
  }
  const fs::path script = scratch / "end.txt";
  std::ofstream(script) << "ticks 1\n";
  std::vector<std::string> args = {std::string(TOVA_BIN_DIR) + "/tova"};
  if (state.range(0) > 0) args.push_back("-house:" + std::to_string(state.range(0)));
  args.insert(args.end(), {"--headless", "--script", script.string()});
  Measure(state, args, root, config);
}
BENCHMARK(BM_GameStart)->ArgName("lot")->Arg(0)->Arg(1)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);

// The baseline: a program that opens its (headless) window, shows one frame
// and exits.
void BM_WindowOnlyStartBaseline(benchmark::State& state) {
  tova_test::ScratchDir scratch;
  Measure(state, {std::string(TOVA_BIN_DIR) + "/platcheck", "--headless", "--frames", "1"}, scratch.Path(),
          scratch.Path());
}
BENCHMARK(BM_WindowOnlyStartBaseline)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
