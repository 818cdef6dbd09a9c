// vekinfo: what the update library would use on this machine: its patch
// server, installation and download folders, its language texts, and the MD5
// digests it would compute for files.
//
//   vekinfo [--registry FILE] [FILE...]
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "vekpatch/Common/InstallOps.h"
#include "vekpatch/Common/LanguageResources.h"
#include "vekpatch/Common/VekException.h"
#include "platform/ProgramHelp.h"
#include "tools/ToolPaths.h"

namespace {

// Reads the whole command line first, then prints one fact per line to standard output in a fixed
// order: server, install, download, language and one md5 line per file. A missing server is an
// ordinary result, printed as "none". A missing install path, missing texts or an unreadable file
// ends the run with 1, and the lines printed before it stand.
constexpr const char* kUsage =
    "usage: vekinfo [--registry FILE] [FILE...]\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (platform::AsksForHelp(argc, argv)) return platform::PrintHelp(kUsage);
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--registry") == 0) {
      if (i + 1 >= argc) return Usage();
      if (!tova_tools::NamedNotFolder("vekinfo", argv[i + 1], "settings store")) return 2;
      // The pre-increment takes the option's value, so the loop does not see the store's path
      // again and list it as a file to digest.
      platform::Registry::SetDefaultFile(argv[++i]);
    } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
      // A lone "-" does not come here: its second character is the terminator, so it is kept as a
      // file name.
      return Usage();
    } else {
      files.push_back(argv[i]);
    }
  }
  // Loaded first so that errors below carry their texts.
  const bool language = vek::LoadLanguageResources();
  try {
    std::string host;
    uint16_t port = 0;
    if (vek::GetPatchServer(host, port)) std::printf("server %s %u\n", host.c_str(), port);
    else std::printf("server none\n");

    const std::optional<std::string> install = vek::GetInstallPath(vek::kVekPatchKey);
    if (!install) {
      std::fprintf(stderr, "vekinfo: no InstallPath under HKEY_LOCAL_MACHINE\\%s\n", vek::kVekPatchKey);
      return 1;
    }
    std::printf("install %s\n", install->c_str());
    std::printf("download %s\n", vek::GetDownloadDir().c_str());
    // The result of the early load is judged only here, so the server, install and download lines
    // come out even when the texts are missing.
    if (!language) {
      std::fprintf(stderr, "vekinfo: no usable language texts (vekp*.txt) in %s\n", install->c_str());
      return 1;
    }
    std::printf("language %s %s\n", vek::LoadedLanguageId().c_str(), vek::LoadedLanguagePath().c_str());
    for (const std::string& file : files) {
      std::string digest;
      // The first unreadable file stops the run; files named after it get no digest.
      if (!vek::Md5Digest(file, digest)) {
        std::fprintf(stderr, "vekinfo: cannot read %s\n", file.c_str());
        return 1;
      }
      std::printf("md5 %s %s\n", digest.c_str(), file.c_str());
    }
    vek::FreeLanguageResources();
  } catch (const vek::VekException& e) {
    std::fprintf(stderr, "vekinfo: error 0x%08x: %s (%s line %d)\n", e.Code(), e.Message().c_str(),
                 e.Source().c_str(), e.Line());
    return 1;
  }
  return 0;
}
