/*
 * Makes and caches the shadow images for one zoom. A neighbour mask is split into four edge codes,
 * each code picks a strength profile, and the four profiles are blended across the tile's diamond
 * into bytes. The table of valid and rotated masks is static and shared by all managers, so a mask
 * ruled out by one is ruled out for the others. It has to be filled before a manager is
 * constructed, because the constructor checks the masks marked valid there.
 */
#include "houseview/FloorShadowMgr.h"

#include <algorithm>
#include <cmath>

#include "gamedata/NeighbourMask.h"
#include "houseview/SpriteCache.h"

namespace tova {

namespace {

constexpr float kShadowPi = 3.14159265f;

float ShadowProfileNone(float) { return 0.0f; }
// Zero at both ends and 1 in the middle. At x = 1 the float sine falls just below zero, and the
// fractional power of a negative number is not a number, so it is raised to 0 first.
float ShadowProfileMiddle(float x) { return std::pow(std::max(std::sin(kShadowPi * x), 0.0f), 0.6f); }
float ShadowProfileRising(float x) { return std::pow(std::max(std::sin(kShadowPi * x / 2), 0.0f), 0.6f); }
float ShadowProfileFalling(float x) { return std::pow(std::max(std::sin(kShadowPi * (1 - x) / 2), 0.0f), 0.6f); }
float ShadowProfileFull(float) { return 1.0f; }

// Which mask bits make each edge's code: its own, then its two corners.
constexpr int kShadowEdgeBits[4][3] = {{0, 7, 4}, {1, 5, 4}, {2, 6, 5}, {3, 6, 7}};

}  // namespace

uint8_t ShadowMaskTable::sRows[4][256];

int ShadowMaskTable::EdgeCode(uint8_t mask, int edge) {
  const int* bits = kShadowEdgeBits[edge & 3];
  return ((mask >> bits[0]) & 1) | ((mask >> bits[1]) & 1) << 1 | ((mask >> bits[2]) & 1) << 2;
}

uint8_t ShadowMaskTable::RotateSides(uint8_t mask, int rotation) { return TurnNeighbourMask(mask, rotation); }

void ShadowMaskTable::Init() {
  for (int mask = 0; mask < 256; ++mask) {
    bool valid = true;
    for (int k = 0; k < 4; ++k) {
      const int code = EdgeCode(static_cast<uint8_t>(mask), k);
      // These codes have a corner bit without the edge's own bit. Mask 17 (edge 0 and corner bit
      // 4) fails because edge 1 gets code 4; mask 19 adds edge 1 and passes.
      valid &= code != 2 && code != 4 && code != 6;
    }
    sRows[0][mask] = valid ? 1 : 0;
    for (int r = 1; r <= 3; ++r) sRows[r][mask] = TurnFloorShadow(static_cast<uint8_t>(mask), r);
  }
}

uint8_t ShadowMaskTable::Get(int row, uint8_t mask) { return sRows[row & 3][mask]; }
void ShadowMaskTable::SetValid(uint8_t mask, bool valid) { sRows[0][mask] = valid ? 1 : 0; }

// Code 3 has the first listed corner, which lies at x = 1, so its profile rises towards that end;
// code 5 has the second, at x = 0, and falls away from it.
FloorShadowMgr::Profile FloorShadowMgr::GetProfile(int code) {
  switch (code) {
    case 0: return ShadowProfileNone;
    case 1: return ShadowProfileMiddle;
    case 3: return ShadowProfileRising;
    case 5: return ShadowProfileFalling;
    case 7: return ShadowProfileFull;
    default: return nullptr;
  }
}

FloorShadowMgr::FloorShadowMgr(SpriteCache* floors, int32_t zoom) : mZoom(zoom), mFloors(floors) {
  for (int code = 0; code < 8; ++code) mProfiles[code] = GetProfile(code);
  CheckCorners();
}

FloorShadowMgr::~FloorShadowMgr() = default;

bool FloorShadowMgr::EdgesMeet(const Profile e[4]) {
  for (int k = 0; k < 4; ++k)
    if (e[k] == nullptr) return false;
  const auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-6f; };
  // Each pair is one corner of the tile seen from its two edges. Unequal strengths there would
  // show as a jump in the shadow.
  return near(e[0](0), e[1](0)) && near(e[1](1), e[2](0)) && near(e[2](1), e[3](1)) && near(e[3](0), e[0](1));
}

void FloorShadowMgr::CheckCorners() {
  for (int mask = 0; mask < 256; ++mask) {
    if (!ShadowMaskTable::Get(0, static_cast<uint8_t>(mask))) continue;
    Profile e[4];
    for (int k = 0; k < 4; ++k) e[k] = mProfiles[ShadowMaskTable::EdgeCode(static_cast<uint8_t>(mask), k)];
    if (!EdgesMeet(e)) ShadowMaskTable::SetValid(static_cast<uint8_t>(mask), false);
  }
}

float FloorShadowMgr::PatchValue(float u, float v, const Profile e[4]) {
  // Each profile counts fully on its own edge and fades to nothing at the opposite one. Four full
  // edges add up to 2, which the half turns into 0, fully shaded. With edge 0 alone (mask 1) the
  // centre gets 1 - 0.5 * 0.5 = 0.75, stored as byte 191.
  const float s = 1.0f - 0.5f * (e[1](v) * (1 - u) + e[0](u) * (1 - v) + e[3](v) * u + e[2](u) * v);
  return std::clamp(s, 0.0f, 1.0f);
}

bool FloorShadowMgr::EnsureBase() {
  if (mBase.width > 0) return true;
  // The sprite is tried once only; after a failure, requests that need the diamond get an empty
  // image.
  if (mBaseTried || mFloors == nullptr) return false;
  mBaseTried = true;
  return DecodeFloorBase(*mFloors, mZoom, mBase);
}

void FloorShadowMgr::SetBase(MaskImage base) {
  mBase = std::move(base);
  mBaseTried = true;
}

void FloorShadowMgr::Insert(uint8_t mask, MaskImage image) {
  EnsureBase();
  mCache[mask] = std::move(image);
}

MaskImage FloorShadowMgr::MakeImage(uint8_t mask) {
  MaskImage image;
  if (!EnsureBase()) return image;
  Profile e[4];
  for (int k = 0; k < 4; ++k) {
    e[k] = mProfiles[ShadowMaskTable::EdgeCode(mask, k)];
    if (e[k] == nullptr) return image;
  }
  const int32_t w = mBase.width, h = mBase.height;
  const int32_t evenWidth = w + (w & 1);
  const float scale = 2.0f / static_cast<float>(evenWidth);
  image.width = w;
  image.height = h;
  image.pixels.assign(mBase.pixels.size(), 255);
  for (int32_t i = 0; i < h; ++i)
    for (int32_t j = 0; j < w; ++j) {
      const size_t at = static_cast<size_t>(i) * w + j;
      if (mBase.pixels[at] == 255) continue;
      const float f = static_cast<float>(j - evenWidth / 2) / 2.0f;
      const float g = static_cast<float>(i) - static_cast<float>(h) / 2.0f;
      // Turns screen offsets into tile axes, u growing down to the right and v down to the left.
      // For a base of 127 by 64 the scale is 1/64: row 0, column 64 gives u = v = 0, the top
      // corner, and row 32 in that column gives 0.5 for both.
      const float u = std::clamp((g + f) * scale + 0.5f, 0.0f, 1.0f);
      const float v = std::clamp((g - f) * scale + 0.5f, 0.0f, 1.0f);
      image.pixels[at] = static_cast<uint8_t>(PatchValue(u, v, e) * 255.0f + 0.5f);
    }
  return image;
}

const MaskImage* FloorShadowMgr::Get(uint8_t mask, int rotation) {
  if (rotation >= 1 && rotation <= 3) mask = ShadowMaskTable::Get(rotation, mask);
  // Looked up before the validity test, because the stored image of mask 16 must be found although
  // its corner has no edges and row 0 rejects it.
  if (auto it = mCache.find(mask); it != mCache.end()) return &it->second;
  if (!ShadowMaskTable::Get(0, mask)) return nullptr;
  MaskImage image = MakeImage(mask);
  if (image.width == 0) return nullptr;
  // Map entries stay where they are when others are added, so pointers handed out earlier remain
  // usable.
  return &(mCache[mask] = std::move(image));
}

bool DecodeFloorBase(SpriteCache& floors, int32_t zoom, MaskImage& out) {
  SpriteCacheEntry* entry = floors.Find((zoom - 1) * 256);
  int32_t size = 0;
  uint8_t* frame = entry != nullptr ? entry->GetFrameForEdit(0, 0, &size) : nullptr;
  int32_t width = 0, height = 0;
  if (frame == nullptr || !GetSpriteMaskSize(frame, size, width, height)) return false;
  // The diamond's own transparent index becomes 255 in the cached frame
  // itself: every later reader of this frame sees 255 as "outside", which
  // the shadow images rely on.
  frame[10] = 255;
  out.width = width;
  out.height = height;
  out.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 255);
  DecodeSpriteMask(frame, size, out.pixels.data(), width, height);
  return true;
}

void SpriteCache::BuildFloorShadows(std::unique_ptr<FloorShadowMgr> managers[3]) {
  ShadowMaskTable::Init();
  for (int32_t n = 1; n <= 3; ++n) {
    auto manager = std::make_unique<FloorShadowMgr>(this, n);
    MaskImage base;
    if (DecodeFloorBase(*this, n, base)) manager->SetBase(std::move(base));
    const int32_t shades[2][2] = {{768 + 32 * (n - 1), 0}, {784 + 32 * (n - 1), 16}};
    for (const auto& [id, mask] : shades) {
      SpriteCacheEntry* entry = Find(id);
      int32_t size = 0;
      const uint8_t* frame = entry != nullptr ? entry->GetFrame(0, 0, &size) : nullptr;
      // Without its frame, mask 0 can still be made from the diamond on request, while mask 16
      // then has no image.
      if (frame == nullptr) continue;
      MaskImage image = DecodeTrimmedSpriteMask(frame, size);
      if (image.width > 0) manager->Insert(static_cast<uint8_t>(mask), std::move(image));
    }
    managers[3 - n] = std::move(manager);
  }
}

}  // namespace tova
