/*
 * Reads the process-wide settings a benchmark can disturb, in two forms. Take() writes them as
 * lines of text, which Differences() compares to report what changed. StateKept holds them as
 * typed values from its construction and puts them back in its destructor. The two forms have to
 * cover the same settings, or a change could be reported but not undone, or the reverse.
 */
#include "BenchState.h"

#include <cstdlib>
#include <sstream>
#include <utility>

#include "character/AnimDevice.h"
#include "character/LightSet.h"
#include "character/MeshText.h"
#include "character/RenderMesh.h"
#include "character/Skeleton.h"
#include "houseview/CharacterDetail.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "shell/ShellPaths.h"
#include "shell/cOptionsMgr.h"

namespace bench_state {

namespace {

// The outside libraries' settings some benchmarks give through the
// environment.
constexpr const char* kEnvironment[] = {"LP_NUM_THREADS",  "GALLIUM_DRIVER",   "SDL_VIDEODRIVER",
                                        "SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"};

// The flag keeps an unset variable apart from one set to nothing, so Restore() can remove the
// first and rewrite the second. Entry i belongs to kEnvironment[i].
struct Environment {
  std::vector<std::pair<bool, std::string>> values;  // set, and its value
  Environment() {
    for (const char* name : kEnvironment) {
      const char* v = std::getenv(name);
      values.emplace_back(v != nullptr, v != nullptr ? v : "");
    }
  }
  void Restore() const {
    for (size_t i = 0; i < values.size(); ++i) {
      if (values[i].first)
        setenv(kEnvironment[i], values[i].second.c_str(), 1);
      else
        unsetenv(kEnvironment[i]);
    }
  }
};

}  // namespace

ProcessState Take() {
  ProcessState s;
  const auto add = [&s](const std::string& name, const auto& value) {
    std::ostringstream text;
    text << name << '=' << value;
    s.settings.push_back(text.str());
  };
  add("render mode", RenderMesh::GetDefaultMode());
  add("old 3D interfaces", AnimDevice::OldInterfacesForced());
  add("light folders", GetLightSearchPath());
  add("mesh folders", GetMeshSearchPath());
  add("bodies' wiggle seed", tova::WiggleSeed());
  add("working folder", platform::CurrentDirectory());
  add("manual clock", platform::IsManualClock());
  const tova::cOptionsMgr& options = tova::GetOptions();
  for (const std::string& word : tova::cOptionsMgr::Words()) {
    int32_t value = 0;
    // A word the options record gives no value for adds no line.
    if (options.GetWordValue(word, value)) add("option " + word, value);
  }
  add("option run count", options.GetRunCount());
  add("option customised", options.GetCustomised());
  add("option new objects seen", options.GetNewObjectsSeen());
  add("option factory reset", options.GetFactoryReset());
  const Environment environment;
  for (size_t i = 0; i < environment.values.size(); ++i)
    add(std::string("environment ") + kEnvironment[i],
        environment.values[i].first ? environment.values[i].second : std::string("(unset)"));
  return s;
}

// Lines are paired by position, not by name, so it relies on Take() adding the settings in the
// same order each time.
std::string Differences(const ProcessState& before, const ProcessState& after) {
  std::string out;
  for (size_t i = 0; i < before.settings.size() || i < after.settings.size(); ++i) {
    const std::string a = i < before.settings.size() ? before.settings[i] : "(none)";
    const std::string b = i < after.settings.size() ? after.settings[i] : "(none)";
    // "manual clock=0" against "manual clock=1" gives "manual clock=0 -> 1". "(none)" has no
    // equals sign: find() returns npos, adding 1 wraps it to 0, and the whole text is kept.
    if (a != b) out += "  " + a + " -> " + b.substr(b.find('=') + 1) + "\n";
  }
  return out;
}

// The member initialisers take the snapshot, so constructing a Saved is all that StateKept's
// constructor has to do.
struct StateKept::Saved {
  int32_t renderMode = RenderMesh::GetDefaultMode();
  bool oldInterfaces = AnimDevice::OldInterfacesForced();
  std::string lightFolders = GetLightSearchPath();
  std::string meshFolders = GetMeshSearchPath();
  uint32_t wiggleSeed = tova::WiggleSeed();
  std::string folder = platform::CurrentDirectory();
  bool manualClock = platform::IsManualClock();
  tova::cOptionsMgr options = tova::GetOptions();
  Environment environment;
};

StateKept::StateKept() : saved_(std::make_unique<Saved>()) {}

// Defined here because unique_ptr needs the complete Saved type to delete it.
StateKept::~StateKept() {
  RenderMesh::SetDefaultMode(saved_->renderMode);
  AnimDevice::ForceOldInterfaces(saved_->oldInterfaces);
  SetLightSearchPath(saved_->lightFolders);
  SetMeshSearchPath(saved_->meshFolders);
  tova::SeedWiggleRandom(saved_->wiggleSeed);
  platform::SetCurrentDirectory(saved_->folder);
  // The data root the game found is "./" of the folder it played in.
  tova::ResetDataRoot();
  platform::SetManualClock(saved_->manualClock);
  tova::GetOptions() = saved_->options;
  saved_->environment.Restore();
}

// The detail comes from a freshly made options record, so options changed earlier in the process
// have no say.
void UseDefaultCharacterDetail() {
  tova::ApplyCharacterDetail(nullptr, tova::cOptionsMgr().GetCharacterDetail());
}

}  // namespace bench_state
