#include "tools/artgen/CharacterTextures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "character/TextureImage.h"
#include "platform/AtomicFile.h"
#include "tools/artgen/ArtPicture.h"

namespace artgen {

namespace {

struct CharacterTone {
  const char* key;  // the looks editor's skin key
  uint32_t skin, hair, lips;
};
constexpr CharacterTone kCharacterTones[] = {
    {"lgt", 0xEBC3A0, 0x7A4A24, 0xC0605A},
    {"med", 0xC58E62, 0x3E2616, 0x9C4A40},
    {"drk", 0x7E5034, 0x1E140E, 0x5E2A24},
};

// A build: the figure's id in the character sources, and its clothes.
struct CharacterBuild {
  const char* id;  // fa, ma, fc, mc
  bool female, child;
  uint32_t top, bottom, hairShift;  // everyday shirt and trousers or skirt
  uint32_t formal, swim;
};
constexpr CharacterBuild kBuilds[] = {
    {"fa", true, false, 0xB04A5A, 0x3A4A6A, 0, 0x2E3442, 0x1E8A8A},
    {"ma", false, false, 0x4A78B4, 0x4A4036, 1, 0x30343C, 0x2A5AA8},
    {"fc", true, true, 0xE0A040, 0x8A3A7A, 2, 0x6A2A3A, 0xD04A8A},
    {"mc", false, true, 0x4AA05A, 0x3A5A8A, 3, 0x2A3A5A, 0xE07A2A},
};

// The outfits, as the suits number them.
enum class Outfit { Everyday = 1, Swim = 2, Bare = 3, Formal = 4 };
struct OutfitName {
  Outfit outfit;
  const char* suit;  // the suit's word after the build ("fit", ...)
};
constexpr OutfitName kOutfits[] = {
    {Outfit::Everyday, "fit"}, {Outfit::Swim, "swim"}, {Outfit::Bare, "bare"}, {Outfit::Formal, "uniform"}};

constexpr int32_t kAtlasSize = 64, kHeadSize = 64, kHandSize = 16;

// The body parts' regions of the atlas (as CharacterFigures lays them out):
// s goes round the part (0.5 its front), t down it.
enum class Part { Torso, Pelvis, UpperArm, Forearm, Thigh, Calf, Foot, None };
Part PartAt(float u, float v, float& s, float& t) {
  struct Region {
    Part part;
    float u0, v0, u1, v1;
  };
  constexpr Region kRegions[] = {{Part::Torso, 0, 0, 0.5f, 0.25f},        {Part::Pelvis, 0.5f, 0, 1, 0.25f},
                                 {Part::UpperArm, 0, 0.25f, 0.25f, 0.5f}, {Part::Forearm, 0.25f, 0.25f, 0.5f, 0.5f},
                                 {Part::Thigh, 0.5f, 0.25f, 0.75f, 0.5f}, {Part::Calf, 0.75f, 0.25f, 1, 0.5f},
                                 {Part::Foot, 0, 0.5f, 0.25f, 0.75f}};
  for (const Region& r : kRegions)
    if (u >= r.u0 && u < r.u1 && v >= r.v0 && v < r.v1) {
      s = (u - r.u0) / (r.u1 - r.u0);
      t = (v - r.v0) / (r.v1 - r.v0);
      return r.part;
    }
  return Part::None;
}

// What covers a point of a part: nothing (skin) or a cloth with its colour.
struct Cover {
  bool cloth = false;
  uint32_t colour = 0;
  bool hem = false;  // the garment's edge runs here
};

// Where the torso's t stands: shoulders near 0.1, the bust at 0.4, the
// waist at 1. The pelvis runs from the waist (0) to the crotch (1); limbs
// from the upper joint (0) down.
Cover Dress(const CharacterBuild& b, Outfit outfit, Part part, float s, float t) {
  const float front = std::fabs(s - 0.5f);  // 0 at the front, 0.5 at the back
  auto cloth = [](uint32_t c, bool hem = false) { return Cover{true, c, hem}; };
  auto edge = [](float t, float at) { return std::fabs(t - at) < 0.07f; };
  switch (outfit) {
    case Outfit::Everyday:
      if (part == Part::Torso) return cloth(b.top, front < 0.08f && t < 0.12f);
      if (part == Part::UpperArm && t < 0.55f) return cloth(b.top, edge(t, 0.5f));
      if (part == Part::Pelvis) return cloth(b.bottom, t < 0.1f);
      if (b.female && !b.child) {  // a skirt to the knee
        if (part == Part::Thigh) return cloth(b.bottom, edge(t, 0.85f));
        if (part == Part::Calf) return {};
      } else {
        if (part == Part::Thigh || part == Part::Calf) return cloth(b.bottom, part == Part::Calf && t > 0.9f);
      }
      if (part == Part::Foot) return cloth(b.child ? 0xE8E8E8 : 0x5A3A2A, t < 0.2f);
      return {};
    case Outfit::Swim:
      if (part == Part::Pelvis && t < 0.95f) return cloth(b.swim, edge(t, 0.1f));
      if (part == Part::Torso && b.female) {
        if (t > 0.28f && t < 0.85f) return cloth(b.swim, edge(t, 0.3f));
        if (t <= 0.28f && std::fabs(front - 0.12f) < 0.03f) return cloth(b.swim);  // straps
      }
      if (part == Part::Thigh && !b.female && t < 0.2f) return cloth(b.swim, edge(t, 0.18f));
      return {};
    case Outfit::Bare:
      if (part == Part::Pelvis && t > 0.25f) return cloth(0xF0ECE4, edge(t, 0.28f));
      if (part == Part::Torso && b.female && !b.child && t > 0.32f && t < 0.55f) return cloth(0xF0ECE4);
      return {};
    case Outfit::Formal: {
      const uint32_t suit = b.formal;
      if (part == Part::Torso) {
        // An open collar down the front over a shirt, a tie or a brooch.
        if (front < 0.1f && t < 0.2f + front * 3.0f) {
          if (!b.female && front < 0.025f && t > 0.06f) return cloth(0x8A1A2A);  // the tie
          return cloth(0xF4F2EC, false);
        }
        const bool button = front < 0.02f && (static_cast<int>(t * 20) % 5 == 0) && t > 0.5f;
        return cloth(button ? 0xC8B060 : suit, front < 0.11f && front > 0.09f);
      }
      if (part == Part::UpperArm) return cloth(suit);
      if (part == Part::Forearm) return cloth(t > 0.88f ? 0xF4F2EC : suit, edge(t, 0.88f));
      if (part == Part::Pelvis) return cloth(suit, t < 0.1f);
      if (b.female && !b.child) {
        if (part == Part::Thigh) return cloth(suit, edge(t, 0.95f));
        if (part == Part::Calf) return cloth(0x3A3030);  // dark stockings
      } else if (part == Part::Thigh || part == Part::Calf) {
        return cloth(suit, part == Part::Calf && t > 0.92f);
      }
      if (part == Part::Foot) return cloth(0x1A1614, t < 0.2f);
      return {};
    }
  }
  return {};
}

// Cloth: a weave, a seam down the back and the sides, folds where the limb
// bends, a darker hem; skin: a soft light from above, knees and elbows a
// shade darker.
uint32_t PaintBody(const CharacterBuild& b, const CharacterTone& tone, Outfit outfit, int32_t x, int32_t y) {
  const float u = (static_cast<float>(x) + 0.5f) / kAtlasSize, v = (static_cast<float>(y) + 0.5f) / kAtlasSize;
  float s = 0, t = 0;
  const Part part = PartAt(u, v, s, t);
  if (part == Part::None) return 0x808080;
  const Cover cover = Dress(b, outfit, part, s, t);
  const float light = 1.06f - 0.1f * t;
  const bool limb = part != Part::Torso && part != Part::Pelvis && part != Part::Foot;
  if (!cover.cloth) {
    uint32_t c = Shade(tone.skin, light);
    if (limb && t > 0.9f) c = Shade(c, 0.94f);
    if (part == Part::Foot && t > 0.8f) c = Shade(c, 0.85f);
    return c;
  }
  const float weave = ((x + y) % 2 == 0 ? 1.03f : 0.97f) * (0.96f + 0.08f * HashUnit(x, y, 77));
  uint32_t c = Shade(cover.colour, light * weave);
  const int32_t column = static_cast<int32_t>(s * 12.0f);
  if (column == 0 || column == 11) c = Shade(cover.colour, 0.78f);                    // the back seam
  if (limb && (column == 3 || column == 9) && (x + y) % 3 != 0) c = Shade(c, 0.86f);  // side seams
  if (limb && t > 0.75f && static_cast<int32_t>(t * 24) % 2 == 0) c = Shade(c, 0.88f);  // folds at the bend
  if (cover.hem) c = Shade(cover.colour, 0.7f);
  return c;
}

// How hair lies on a head: round the crown always, then by the style.
enum class Hair { Long, Wavy, Bob, Bun, Short, Cropped, Receding, Curly };

// A head: its number and word in the suit's name (c002fa_ginger), the
// hair's colour (0: the skin tone's own, shaded by the build, as the first
// head has it), the styles a woman's and a man's build wear, and the eyes.
struct HeadLook {
  int32_t number;
  const char* word;
  uint32_t hair;
  Hair female, male;
  uint32_t eyes;
};
constexpr HeadLook kHeads[] = {
    {1, "round", 0, Hair::Long, Hair::Short, 0x3A5A30},
    {2, "ginger", 0xB4561E, Hair::Wavy, Hair::Short, 0x4A6A3A},
    {3, "dark", 0x17110D, Hair::Long, Hair::Cropped, 0x3A2616},
    {4, "blond", 0xD8B060, Hair::Bob, Hair::Short, 0x3A6AA8},
    {5, "grey", 0xA6A49F, Hair::Bun, Hair::Receding, 0x4A5A6A},
    {6, "curly", 0x5C321A, Hair::Curly, Hair::Curly, 0x4A3020},
};

// Whether hair covers a point of the head: s round it (0.5 the front), t
// down from the crown; `front` is how far round from the front (0 to 0.5).
// The face's features lie within 0.2 of the front between t 0.27 and 0.55,
// the ears at 0.25.
bool IsHair(Hair style, bool child, float front, float t, int32_t x, int32_t y) {
  const bool fringe = front < 0.16f && (x % 5) < 3;
  switch (style) {
    case Hair::Long:
      return t < 0.22f || (fringe && t < 0.25f) || (front > 0.17f && t < (child ? 0.55f : 0.72f)) ||
             (front > 0.14f && t < 0.44f);
    case Hair::Wavy: {
      // Waves down the sides: the edge by the face swings in and out.
      const float edge = 0.17f + 0.025f * std::sin(t * 38.0f);
      return t < 0.22f || (front < 0.16f && t < 0.24f + 0.02f * std::sin(static_cast<float>(x) * 1.3f)) ||
             (front > edge && t < (child ? 0.58f : 0.76f)) || (front > 0.14f && t < 0.4f);
    }
    case Hair::Bob:
      // Straight across the brow, down to the jaw all round.
      return t < 0.22f || (front < 0.2f && t < 0.262f) || (front > 0.165f && t < 0.52f);
    case Hair::Bun:
      // Drawn back from the brow, tight over the ears, gathered at the back.
      return t < 0.18f || (front > 0.21f && t < 0.33f) || (front > 0.3f && t < 0.42f);
    case Hair::Short:
      return t < 0.2f || (fringe && t < 0.23f) || (front > 0.28f && t < 0.44f) || (front > 0.2f && t < 0.28f);
    case Hair::Cropped:
      return t < 0.17f || (front > 0.3f && t < 0.4f) || (front > 0.22f && t < 0.24f);
    case Hair::Receding:
      // High at the temples, thinner on top.
      return (t < 0.2f && (front > 0.1f || t < 0.11f)) || (front > 0.27f && t < 0.42f) ||
             (front > 0.2f && t < 0.26f);
    case Hair::Curly:
      return t < 0.24f || (front < 0.18f && t < 0.27f && (x + y) % 3 != 0) || (front > 0.19f && t < (child ? 0.46f : 0.5f));
  }
  return false;
}

// The hair's own light and texture: strands for straight hair, rings for
// curls, a knot for the bun.
uint32_t PaintHair(Hair style, uint32_t hair, float front, float t, int32_t x, int32_t y) {
  if (style == Hair::Curly) {
    const float cx = std::fmod(static_cast<float>(x) + (y / 3 % 2) * 1.5f, 3.0f) - 1.5f;
    const float cy = std::fmod(static_cast<float>(y), 3.0f) - 1.5f;
    const float ring = std::sqrt(cx * cx + cy * cy);
    return Shade(hair, 0.8f + 0.3f * (1.0f - std::min(1.0f, ring / 1.6f)) + 0.1f * HashUnit(x, y, 303));
  }
  if (style == Hair::Bun && front > 0.38f && t > 0.06f && t < 0.2f) {
    const float d = std::hypot((front - 0.5f) * 2.6f, (t - 0.13f) * 7.0f);
    if (d < 0.4f) return Shade(hair, 0.72f + 0.4f * std::fabs(std::sin(d * 16.0f + front * 20.0f)));
  }
  float light = 0.86f + 0.24f * HashUnit(x / 2, y, 301) + (x % 4 == 0 ? -0.08f : 0.0f);
  if (style == Hair::Cropped) light = 0.9f + 0.2f * HashUnit(x, y, 305);
  if (style == Hair::Wavy) light += 0.1f * std::sin(t * 38.0f + static_cast<float>(x) * 0.4f);
  return Shade(hair, light);
}

// The head's picture runs from the crown (row 0) down the neck; the face is
// in the middle columns (the front). Rows by height on the head: eyes at t
// 0.32, the nose to 0.45, the mouth at 0.52, the chin at 0.59.
platform::Image PaintHead(const CharacterBuild& b, const CharacterTone& tone, const HeadLook& look) {
  constexpr uint32_t kHairShades[] = {0, 0x101010, 0x402010, 0x504010};
  const uint32_t own = b.hairShift == 0 ? tone.hair : Mix(tone.hair, kHairShades[b.hairShift], 0.35f);
  const uint32_t hair = look.hair != 0 ? look.hair : own;
  const Hair style = b.female ? look.female : look.male;
  platform::Image image = MakePicture(kHeadSize, kHeadSize);
  for (int32_t y = 0; y < kHeadSize; ++y)
    for (int32_t x = 0; x < kHeadSize; ++x) {
      const float s = (static_cast<float>(x) + 0.5f) / kHeadSize, t = (static_cast<float>(y) + 0.5f) / kHeadSize;
      const float front = std::fabs(s - 0.5f);
      uint32_t c = Shade(tone.skin, 1.04f - 0.1f * t);
      if (t > 0.59f && t < 0.64f && front < 0.2f) c = Shade(tone.skin, 0.86f);  // under the chin
      // The face: brows, eyes (white, iris, a glint), nose, cheeks, mouth.
      for (const float eye : {0.435f, 0.565f}) {
        const float dx = std::fabs(s - eye);
        if (dx < 0.03f && t > 0.275f && t < 0.295f) c = Shade(hair, 0.8f);
        if (dx < 0.026f && t > 0.31f && t < 0.345f) c = dx < 0.012f ? look.eyes : 0xF4F0EA;
      }
      if (front < 0.012f && t > 0.36f && t < 0.45f) c = Shade(tone.skin, 0.84f);
      if (front < 0.03f && t > 0.44f && t < 0.46f) c = Shade(tone.skin, 0.8f);
      if (std::fabs(front - 0.09f) < 0.02f && t > 0.42f && t < 0.48f) c = Mix(c, tone.lips, 0.25f);
      if (front < 0.05f && t > 0.5f && t < 0.54f) c = b.female && !b.child ? Shade(tone.lips, 1.05f) : tone.lips;
      // Ears beside the eyes.
      if (std::fabs(front - 0.25f) < 0.025f && t > 0.3f && t < 0.46f) c = Shade(tone.skin, 0.9f);
      if (IsHair(style, b.child, front, t, x, y)) c = PaintHair(style, hair, front, t, x, y);
      PutPixel(image, x, y, c);
    }
  return image;
}

// A hand: skin with the knuckles' crease and pale nails at the finger ends.
platform::Image PaintHand(uint32_t skin, bool glove) {
  platform::Image image = MakePicture(kHandSize, kHandSize);
  for (int32_t y = 0; y < kHandSize; ++y)
    for (int32_t x = 0; x < kHandSize; ++x) {
      uint32_t c = Shade(skin, 1.04f - 0.1f * static_cast<float>(y) / kHandSize);
      if (y == 6 && x % 3 != 0) c = Shade(c, glove ? 0.9f : 0.88f);
      if (!glove && y >= 14 && x % 3 == 1) c = Mix(c, 0xF8E8E0, 0.5f);
      if (glove && (x + y) % 2 == 0) c = Shade(c, 0.97f);
      PutPixel(image, x, y, c);
    }
  return image;
}

platform::Image PaintAtlas(const CharacterBuild& b, const CharacterTone& tone, Outfit outfit) {
  platform::Image image = MakePicture(kAtlasSize, kAtlasSize);
  for (int32_t y = 0; y < kAtlasSize; ++y)
    for (int32_t x = 0; x < kAtlasSize; ++x) PutPixel(image, x, y, PaintBody(b, tone, outfit, x, y));
  return image;
}

// The looks editor's names of the outfits a person wears for what they are
// for: a letter for the outfit (N the swimwear, U the underwear, F the
// uniform), the sex letter, the three letters after the first six of the
// everyday suit's name ("_fi" a grown-up's, "_ki" a child's) and the skin
// key. The swimwear and underwear share the "n" suit, the uniform has its
// own "f" suit.
std::string OutfitEditorName(Outfit outfit, const CharacterBuild& b, const char* key) {
  const char lead = outfit == Outfit::Swim ? 'n' : outfit == Outfit::Bare ? 'u' : 'f';
  return std::string(1, lead) + (b.female ? "f" : "m") + (b.child ? "_ki" : "_fi") + key;
}

}  // namespace

std::vector<CharacterTexture> CharacterTextures() {
  std::vector<CharacterTexture> textures;
  for (const CharacterTone& tone : kCharacterTones) {
    for (const CharacterBuild& b : kBuilds) {
      // The game's names (c001fa_lgt) and the looks editor's (the suit's
      // first nine letters, the skin key, "_plain") name the same pictures;
      // the editor's name is the offer of a head or everyday clothes.
      const std::string head = std::string("c001") + b.id;
      const platform::Image face = PaintHead(b, tone, kHeads[0]);
      textures.push_back({head + "_ro" + tone.key + "_plain", face, true});
      textures.push_back({head + "_" + tone.key, face});
      for (const OutfitName& o : kOutfits) {
        const std::string body = "b00" + std::to_string(static_cast<int>(o.outfit)) + b.id;
        const platform::Image atlas = PaintAtlas(b, tone, o.outfit);
        // Only everyday clothes carry the offered name (a child's is
        // "b001fc_kid", so that what the editor derives from it is a
        // child's): swimwear, underwear and the uniform are worn for what
        // they are for, never chosen as a person's clothes, and carry the
        // names the editor derives from the everyday suit.
        if (o.outfit == Outfit::Everyday)
          textures.push_back({body + (b.child ? "_ki" : "_fi") + tone.key + "_plain", atlas, true});
        else
          textures.push_back({OutfitEditorName(o.outfit, b, tone.key), atlas, true});
        textures.push_back({body + "_" + tone.key, atlas});
      }
    }
    const platform::Image hand = PaintHand(tone.skin, false);
    textures.push_back({std::string("hu_") + tone.key, hand});
    // The editor's names of a hand for either side and any person: the
    // shape's letter (O open, P pointing, C closed) and the skin key.
    for (const char* shape : {"huao", "huap", "huac"}) textures.push_back({shape + std::string(tone.key), hand, true});
  }
  const platform::Image glove = PaintHand(0xF0F0F0, true);
  textures.push_back({"hu_glove", glove});
  // The uniform's hands: "g", then as a hand, in every skin tone.
  textures.push_back({"guao", glove, true});
  // The other heads, after the first one's pictures: each build in each
  // skin tone, named as the first head's are.
  for (const HeadLook& look : kHeads) {
    if (look.number == 1) continue;
    for (const CharacterBuild& b : kBuilds)
      for (const CharacterTone& tone : kCharacterTones) {
        const std::string head = "c00" + std::to_string(look.number) + b.id;
        const platform::Image face = PaintHead(b, tone, look);
        textures.push_back({head + "_" + std::string(look.word).substr(0, 2) + tone.key + "_plain", face, true});
        textures.push_back({head + "_" + tone.key, face});
      }
  }
  return textures;
}

bool WriteCharacterTextures(const std::string& folder, std::string& error) {
  std::filesystem::create_directories(folder);
  for (const CharacterTexture& t : CharacterTextures()) {
    std::vector<uint8_t> rgb;
    for (int32_t y = 0; y < t.image.height; ++y)
      for (int32_t x = 0; x < t.image.width; ++x) {
        const uint32_t c = PixelAt(t.image, x, y);
        rgb.insert(rgb.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
      }
    const std::string bytes = WriteBmp24(t.image.width, t.image.height, rgb.data());
    if (!platform::SaveFileAtomically(std::filesystem::path(folder) / (t.name + ".bmp"), bytes, &error)) return false;
  }
  return true;
}

platform::Image CharacterTextureSheet() {
  // One of each picture (the editor's names repeat the game's), twice size,
  // in rows of eight.
  constexpr int32_t kGap = 4, kScale = 2, kPerRow = 8;
  std::vector<const CharacterTexture*> shown;
  const std::vector<CharacterTexture> textures = CharacterTextures();
  for (const CharacterTexture& t : textures)
    if (!t.alias) shown.push_back(&t);
  const int32_t cell = kAtlasSize * kScale + kGap;
  const auto rows = static_cast<int32_t>((shown.size() + kPerRow - 1) / kPerRow);
  platform::Image sheet = MakePicture(kGap + kPerRow * cell, kGap + rows * cell);
  for (int32_t y = 0; y < sheet.height; ++y)
    for (int32_t x = 0; x < sheet.width; ++x) PutPixel(sheet, x, y, 0x303030);
  for (size_t i = 0; i < shown.size(); ++i) {
    const platform::Image& image = shown[i]->image;
    const int32_t left = kGap + static_cast<int32_t>(i % kPerRow) * cell;
    const int32_t top = kGap + static_cast<int32_t>(i / kPerRow) * cell;
    for (int32_t y = 0; y < image.height * kScale; ++y)
      for (int32_t x = 0; x < image.width * kScale; ++x)
        PutPixel(sheet, left + x, top + y, PixelAt(image, x / kScale, y / kScale));
  }
  return sheet;
}

}  // namespace artgen
