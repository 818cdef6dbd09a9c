// spriteview sheet --file FILE.iff [--default-palette PAL] --out OUT.png:
// loads every sprite of a file through one sprite cache, lists each with
// the frames it refused, and draws every colour frame on one sheet.
#include <cstdio>
#include <cstring>
#include <string>

#include "gamedata/GlobalContext.h"
#include "houseview/PalWrap.h"
#include "houseview/SpriteCache.h"
#include "houseview/SpriteSheet.h"
#include "platform/PngFile.h"

namespace spriteview {

int RunSheet(int argc, char** argv) {
  std::string file, palettePath, out;
  for (int i = 0; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--file") == 0) file = argv[i + 1];
    else if (std::strcmp(argv[i], "--default-palette") == 0) palettePath = argv[i + 1];
    else if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
    else return 2;
  }
  // The pair loop skips a lone last argument, so an odd count is refused here.
  if (file.empty() || out.empty() || argc % 2 != 0) return 2;

  tova::GlobalContext context;
  // The old pointer is kept because context is a local object; the global must not point at it
  // after this function returns.
  tova::GlobalContext* previous = tova::gGlobalContext;
  tova::gGlobalContext = &context;
  tova::PalWrap* palette = nullptr;
  if (!palettePath.empty()) {
    // The local palette pointer is kept beside context.palette so that it can still be released
    // after the context's copy is cleared.
    palette = tova::LoadDefaultPalette(palettePath);
    if (palette == nullptr) {
      std::fprintf(stderr, "spriteview: cannot read the palette %s\n", palettePath.c_str());
      tova::gGlobalContext = previous;
      return 1;
    }
    context.palette = palette;
  }
  // The braces below end the cache's life before the palette is released and the old context comes
  // back.
  int result = 0;
  {
    tova::SpriteCache cache(file);
    if (!cache.IsOpen()) {
      std::fprintf(stderr, "spriteview: cannot open %s\n", file.c_str());
      result = 1;
    } else {
      const std::vector<int32_t> ids = tova::ListSpriteIds(cache);
      int32_t frames = 0;
      for (int32_t id : ids) {
        tova::SpriteCacheEntry* entry = cache.Find(id);
        // An id without an entry is skipped here but still counted in the "sprites" total, which
        // is the length of the id list.
        if (entry == nullptr) continue;
        std::printf("%s %d v%d frames %d palette %d\n", entry->IsSprite2() ? "SPR2" : "SPR#", id,
                    entry->GetVersion(), entry->GetFramesPerChannel(), entry->GetPaletteId());
        // Refused frames are only reported; they do not change the exit code, which becomes 1 when
        // the file cannot be opened or the sheet cannot be written.
        for (const auto& [frame, reason] : entry->GetDropped())
          std::printf("dropped %d frame %d: %s\n", id, frame, reason.c_str());
        frames += entry->GetFramesPerChannel();
      }
      std::printf("sprites %zu frames %d\n", ids.size(), frames);
      std::string error;
      if (!platform::WritePngFile(out, tova::DrawSpriteSheet(cache, ids), &error, platform::Whose::kUserNamed)) {
        std::fprintf(stderr, "spriteview: %s\n", error.c_str());
        result = 1;
      }
    }
  }
  // Cleared before the release, so the context never holds a pointer to a released palette.
  context.palette = nullptr;
  tova::PalWrap::Release(palette);
  tova::gGlobalContext = previous;
  return result;
}

}  // namespace spriteview
