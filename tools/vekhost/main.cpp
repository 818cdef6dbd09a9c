// vekhost: runs one update through the update library the way an outside
// host does (loading libvekpatch.so by name and binding its two exports), and
// prints every callback as a line.
//
//   vekhost --name NAME [--registry FILE] [--server HOST:PORT] [--install DIR]
//           [--product-key KEY --product-dir DIR] [--language ID]
//           [--library PATH] [--answer yes|no] [--timeout SECONDS]
//
// Exit 0 when the run ended (code 15) with no error other than the ones the
// library reports and goes on from; 1 after another error or a refused start;
// 2 on bad arguments or a library that cannot be loaded; 3 after --timeout.
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/DynamicLibrary.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "vekpatch/VekPatch.h"
#include "platform/ProgramHelp.h"
#include "tools/ToolPaths.h"

namespace {

// Under the local machine root; main writes the server, install path and language here before the
// update starts.
constexpr const char* kLibraryKey = "Software\\Halvard Works\\Vek Link Service\\VekPatch";

// Shared by Callback and main. The mutex guards sawEnd and failed; answer is set while the
// arguments are read, before any callback can run.
struct HostState {
  std::mutex mutex;
  std::condition_variable ended;
  bool sawEnd = false;
  bool failed = false;
  int32_t answer = 1;
};

HostState gHost;

// Keeps a text on one output line: quotes and backslashes get a backslash, and bytes outside 32 to
// 126 become \xHH, so a newline prints as \x0A. Null prints as an empty pair of quotes.
std::string Quote(const char* text) {
  std::string out = "\"";
  for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
    // Where char is signed, a byte such as 0xC3 would be negative, and %02X would print it as
    // FFFFFFC3.
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || c > 126) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

int32_t Callback(intptr_t, int32_t code, intptr_t data, int32_t value) {
  // Held for the whole call, so lines from different threads do not mix and main sees the flags in
  // step with the output.
  std::lock_guard<std::mutex> lock(gHost.mutex);
  switch (code) {
    // For these codes data is the address of a C string; the default case prints it as a number.
    case 1: case 4: case 7: case 12: case 13: case 14:
      std::printf("callback %d %s %d\n", code, Quote(reinterpret_cast<const char*>(data)).c_str(), value);
      break;
    case 11: {
      const VekErrorInfo* info = reinterpret_cast<const VekErrorInfo*>(data);
      // An error without details still counts as a failure.
      if (info == nullptr) {
        std::printf("callback 11 0x%08x %d\n", 0u, value);
        gHost.failed = true;
        break;
      }
      std::printf("callback 11 0x%08x %d source=%s line=%d message=%s\n", static_cast<uint32_t>(info->code), value,
                  info->source != nullptr ? info->source : "", info->line, Quote(info->message).c_str());
      // A failed key test (value 0) and a message without its key (code 1)
      // are reported while the run goes on.
      if (value != 0 && info->code != 1) gHost.failed = true;
      break;
    }
    default:
      std::printf("callback %d %lld %d\n", code, static_cast<long long>(data), value);
      break;
  }
  std::fflush(stdout);
  // Set under the lock that main waits with, so an end that comes before main starts waiting is
  // not lost.
  if (code == 15) {
    gHost.sawEnd = true;
    gHost.ended.notify_all();
  }
  // The --answer choice is the reply to code 13; other codes get 1.
  return code == 13 ? gHost.answer : 1;
}

constexpr const char* kUsage =
    "usage: vekhost --name NAME [--registry FILE] [--server HOST:PORT] [--install DIR]\n"
    "               [--product-key KEY --product-dir DIR] [--language ID] [--library PATH]\n"
    "               [--answer yes|no] [--timeout SECONDS]\n";

int Usage(const char* why) {
  std::fprintf(stderr, "vekhost: %s\n%s", why, kUsage);
  return 2;
}

bool SetText(const std::string& key, const char* name, const std::string& text) {
  platform::RegKey k;
  return platform::Registry::Default().CreateKey(platform::RegRoot::kLocalMachine, key, k) == 0 &&
         k.SetString(name, text) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (platform::AsksForHelp(argc, argv)) return platform::PrintHelp(kUsage);
  std::string name, registry, server, install, productKey, productDir, language, library;
  double timeout = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Past the help check each argument takes a value, so the loop moves in pairs and a lone last
    // argument is refused before its name is looked at.
    if (i + 1 >= argc) return Usage(("missing value after " + arg).c_str());
    const std::string value = argv[++i];
    if (arg == "--name") name = value;
    else if (arg == "--registry") {
      // The settings store is made when missing, but it must be a file.
      registry = value;
      if (!tova_tools::OutputFileWillDo("vekhost", registry, "settings store")) return 2;
    }
    else if (arg == "--server") server = value;
    else if (arg == "--install") install = value;
    else if (arg == "--product-key") productKey = value;
    else if (arg == "--product-dir") productDir = value;
    else if (arg == "--language") language = value;
    else if (arg == "--library") library = value;
    else if (arg == "--answer") {
      if (value != "yes" && value != "no") return Usage("--answer takes yes or no");
      gHost.answer = value == "yes" ? 1 : 0;
    } else if (arg == "--timeout") {
      char* end = nullptr;
      timeout = std::strtod(value.c_str(), &end);
      // The whole text must be a number: "5s" stops at the s and an empty text converts nothing.
      // Negative values are refused because -1 stands for waiting without a limit.
      if (end == value.c_str() || *end != '\0' || timeout < 0) return Usage("--timeout takes a number of seconds");
    } else {
      return Usage(("unknown argument " + arg).c_str());
    }
  }
  if (name.empty()) return Usage("--name is required");
  if (productKey.empty() != productDir.empty()) return Usage("--product-key and --product-dir go together");

  // Set before main's first registry write. The library is loaded into this same process, so it
  // shares this environment.
  if (!registry.empty()) setenv("TOVA_REGISTRY", registry.c_str(), 1);
  bool stored = true;
  if (!server.empty()) stored = stored && SetText(kLibraryKey, "PatchServer", server);
  // The library's path gets a closing slash when it lacks one: "/opt/game" is stored as
  // "/opt/game/". The product's own InstallPath further down is stored as typed. After one failed
  // write the && skips the rest.
  if (!install.empty()) stored = stored && SetText(kLibraryKey, "InstallPath", install.back() == '/' ? install : install + "/");
  if (!language.empty()) {
    char* end = nullptr;
    // Decimal, or hexadecimal after "0x"; a leading zero is not octal.
    const bool hex = language.size() > 2 && language[0] == '0' && (language[1] == 'x' || language[1] == 'X');
    // "0x1F" is read from "1F" as 31, and "010" is ten. A bare "0x" is too short to count as
    // hexadecimal; it is read as decimal, stops at the x and is refused.
    const char* digits = language.c_str() + (hex ? 2 : 0);
    const unsigned long id = std::strtoul(digits, &end, hex ? 16 : 10);
    // strtoul would accept leading spaces or a sign, so the first character must be a digit
    // itself. The upper bound keeps the value within the 32 bits that SetDword stores.
    if (!std::isxdigit(static_cast<unsigned char>(*digits)) || end == digits || *end != '\0' || id > 0xffffffffUL) {
      return Usage("--language takes a decimal number or 0x and hexadecimal digits");
    }
    platform::RegKey k;
    stored = stored && platform::Registry::Default().CreateKey(platform::RegRoot::kLocalMachine, kLibraryKey, k) == 0 &&
             k.SetDword("Language", static_cast<uint32_t>(id)) == 0;
  }
  if (!productKey.empty()) stored = stored && SetText(productKey, "InstallPath", productDir);
  if (!stored) {
    std::fprintf(stderr, "vekhost: cannot write the settings store %s: %s\n",
                 platform::Registry::Default().File().c_str(), platform::Registry::Default().LastError().c_str());
    return 2;
  }

  if (library.empty()) {
    const std::string self = platform::ExecutablePath();
    // "/a/bin/vekhost" leads to "/a/bin/../lib/libvekpatch.so". Without a slash, rfind gives npos,
    // which plus 1 wraps to 0, and the path starts at "../lib".
    library = self.substr(0, self.rfind('/') + 1) + "../lib/libvekpatch.so";
  }
  // Lives until main returns, as the two function pointers below lead into the loaded library.
  platform::DynamicLibrary lib;
  if (!lib.Open(library)) {
    std::fprintf(stderr, "vekhost: cannot load %s: %s\n", library.c_str(), lib.LastError().c_str());
    return 2;
  }
  using DoUpdateFn = int32_t (*)(const char*, intptr_t, VekCallback);
  using AbortFn = void (*)();
  const auto doUpdate = lib.Function<DoUpdateFn>("VekDoUpdate");
  const auto abort = lib.Function<AbortFn>("VekAbortUpdate");
  if (doUpdate == nullptr || abort == nullptr) {
    std::fprintf(stderr, "vekhost: %s lacks its exports: %s\n", library.c_str(), lib.LastError().c_str());
    return 2;
  }

  // Called without holding the mutex, so Callback can take it even if it runs before this returns.
  // A nonzero result means the run did not start.
  if (doUpdate(name.c_str(), 0, &Callback) != 0) {
    std::printf("result failed\n");
    return 1;
  }
  bool timedOut = false;
  {
    std::unique_lock<std::mutex> lock(gHost.mutex);
    if (timeout >= 0) {
      // wait_for returns the condition's last value, so timedOut means that code 15 had still not
      // come. A timeout of 0 checks just once.
      timedOut = !gHost.ended.wait_for(lock, std::chrono::duration<double>(timeout), [] { return gHost.sawEnd; });
    } else {
      gHost.ended.wait(lock, [] { return gHost.sawEnd; });
    }
  }
  if (timedOut) {
    // The lock was released with the block above, so callbacks that arrive during the abort can
    // still take it.
    abort();
    std::printf("result aborted\n");
    std::fflush(stdout);
    return 3;
  }
  // Callback writes failed under this mutex, so it is read under it too.
  std::lock_guard<std::mutex> lock(gHost.mutex);
  std::printf("result %s\n", gHost.failed ? "failed" : "finished");
  std::fflush(stdout);
  return gHost.failed ? 1 : 0;
}
