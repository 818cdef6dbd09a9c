// The character description parser on arbitrary text: skeletons, suits with
// box skins or shapes of corners and faces, skills and their key poses are
// either accepted or refused with an error naming the description. Nothing
// is written.
#include "tools/contentc/CharacterSources.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CharacterSource source;
  std::string error;
  if (ParseCharacterSource("fuzz.chr", text, source, error)) {
    // Every face accepted names corners its shape holds.
    for (const CharacterSuitSource& suit : source.suits)
      for (const CharacterSkinSource& skin : suit.skins)
        for (const auto& face : skin.faces)
          for (int corner : face)
            if (corner < 0 || static_cast<std::size_t>(corner) >= skin.corners.size()) std::abort();
  } else if (error.rfind("fuzz.chr", 0) != 0) {
    std::abort();
  }
  return 0;
}
