// The view's state as the house file keeps it ('HOUS' id 0, beside the
// house's own 'HOUS' id 1): wall mode, zoom, scroll, rotation, level and the
// roof settings, each field present from the version that added it. The
// record is read into this plain form first; the view takes it over only
// when the whole record was read.
#pragma once

#include <cstdint>
#include <string>

class ReconStream;

namespace tova {

struct HouseViewRecord {
  static constexpr int32_t kRotationSince = 9;   // present when version > 8
  static constexpr int32_t kLevelSince = 29;
  static constexpr int32_t kRoofsSince = 42;     // version > 41
  static constexpr int32_t kRoofStyleSince = 49; // version > 48
  // A texture name longer than this, or one naming a folder, is not taken.
  static constexpr size_t kMaxTextureName = 63;

  int32_t wallMode = 0;  // (walls down << 8) | cutaway
  int32_t zoom = 1;
  int32_t scrollX = 0, scrollY = 0;
  int16_t rotation = 0;
  int16_t level = 1;
  int16_t roofsVisible = 0;
  float roofSlope = 0;
  std::string roofTexture;

  void Reconstitute(ReconStream& stream, int32_t version);
  static bool HasRotation(int32_t version) { return version >= kRotationSince; }
  static bool HasLevel(int32_t version) { return version >= kLevelSince; }
  static bool HasRoofs(int32_t version) { return version >= kRoofsSince; }
  static bool HasRoofStyle(int32_t version) { return version >= kRoofStyleSince; }
  // A texture name the roofs may look up: short, no folder in it.
  static bool IsTextureNameUsable(const std::string& name);
};

// The view state the off-screen renders save, change and put back.
struct HouseViewSnapshot {
  int32_t zoom = 1, rotation = 0, level = 1;
  int32_t scrollX = 0, scrollY = 0;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool wallsDown = false, cutaway = false;
  uint8_t cutawayFocus = 0;
};

}  // namespace tova
