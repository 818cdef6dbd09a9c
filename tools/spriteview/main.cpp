// spriteview COMMAND ARGS...: draws one piece of the house renderer on its
// own, into PNG pictures, and prints what it drew. Run without arguments (or
// with --help) for the list of commands.
#include <cstdio>
#include <cstring>
#include <string>

#include "SpriteviewCommands.h"
#include "platform/ProgramHelp.h"

namespace {

std::string SpriteviewUsage() {
  std::string text = "usage:\n";
  for (int i = 0; i < spriteview::kCommandCount; ++i)
    text += std::string("  spriteview ") + spriteview::kCommands[i].name + " " + spriteview::kCommands[i].usage + "\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (platform::AsksForHelp(argc, argv)) return platform::PrintHelp(SpriteviewUsage().c_str());
  if (argc >= 2) {
    for (int i = 0; i < spriteview::kCommandCount; ++i) {
      const spriteview::Command& command = spriteview::kCommands[i];
      if (std::strcmp(argv[1], command.name) == 0) {
        // A command's wrong command line is shown the synopsis, as the
        // program's own is.
        const int code = command.run(argc - 2, argv + 2);
        if (code == 2) std::fputs(SpriteviewUsage().c_str(), stderr);
        return code;
      }
    }
    std::fprintf(stderr, "spriteview: unknown command \"%s\"\n", argv[1]);
  }
  std::fputs(SpriteviewUsage().c_str(), stderr);
  return 2;
}
