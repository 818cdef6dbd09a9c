// The benchmark program's start: Google Benchmark's own, with a reporter
// that takes the process's state (BenchState.h) before the first benchmark
// and after each, names every setting a benchmark left different, and makes
// the program fail. A benchmark that leaves the 3D layer, the options or the
// working folder changed would change the figures of those after it.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "BenchState.h"

namespace {

template <typename Reporter>
class StateCheckingReporter : public Reporter {
 public:
  template <typename... Options>
  explicit StateCheckingReporter(Options... options) : Reporter(options...), start_(bench_state::Take()) {}

  void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run>& runs) override {
    Reporter::ReportRuns(runs);
    const std::string differences = bench_state::Differences(start_, bench_state::Take());
    if (differences.empty() || runs.empty()) return;
    std::fprintf(stderr, "%s left the process's state behind:\n%s", runs.front().run_name.str().c_str(),
                 differences.c_str());
    failed_ = true;
    // Each leak named once, by the benchmark that left it.
    start_ = bench_state::Take();
  }

  bool Failed() const { return failed_; }

 private:
  bench_state::ProcessState start_;
  bool failed_ = false;
};

// Runs the benchmarks with `reporter` showing them; the program's status.
template <typename Reporter, typename... Options>
int RunChecked(Options... options) {
  StateCheckingReporter<Reporter> reporter(options...);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (!reporter.Failed()) return 0;
  std::fprintf(stderr, "a benchmark left the process's state behind: the figures after it are not its own\n");
  return 1;
}

// One allocator policy for every benchmark, whatever ran before it: a
// block of up to 32 MiB comes from the heap, and freed memory stays with
// the process. Left to itself the allocator hands a library's large
// per-frame blocks back to the system and takes them again as fresh pages
// (llvmpipe's scene and upload buffers), or not, by how the heap happened to
// lie when its context was made: the baselines' time swung sevenfold between
// repetitions with the page faults, most of all on a loaded machine.
void FixAllocatorPolicy() {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

}  // namespace

int main(int argc, char** argv) {
  FixAllocatorPolicy();
  // The display format asked for, read before Initialize takes the flag.
  std::string format = "console";
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0) format = argv[i] + 19;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (format == "json") return RunChecked<benchmark::JSONReporter>();
  if (format != "console") {
    std::fprintf(stderr, "the benchmarks report as console or json, not %s\n", format.c_str());
    return 1;
  }
  // Colour on a terminal only, as the library's own reporter gives it:
  // scripts read the plain lines.
  return RunChecked<benchmark::ConsoleReporter>(isatty(STDOUT_FILENO) != 0 ? benchmark::ConsoleReporter::OO_Color
                                                                           : benchmark::ConsoleReporter::OO_None);
}
