/*
 * Runs each operation on the floor catalogue first, then on the wallpaper one.
 */
#include "houseview/PatternCatalogs.h"

namespace tova {

bool PatternCatalogs::Load(const std::string& dataRoot) {
  // Both loads run before the results are joined, so a failed first one would not skip the second.
  const bool floors = mFloors.Load(dataRoot);
  const bool wallpapers = mWallpapers.Load(dataRoot);
  return floors && wallpapers;
}

int32_t PatternCatalogs::SavePatterns(iResFile& file, cFixedWorld& world) {
  const int32_t status = mFloors.SaveUsage(file, world);
  return status != 0 ? status : mWallpapers.SaveUsage(file, world);
}

int32_t PatternCatalogs::LoadPatterns(iResFile& file, cFixedWorld& world) {
  int32_t status = mFloors.LoadUsage(file, world);
  // A missing floor record still lets the wallpapers be remapped.
  if (status != 0 && status != PatternCatalog::kUsageMissing) return status;
  status = mWallpapers.LoadUsage(file, world);
  return status == PatternCatalog::kUsageMissing ? 0 : status;
}

}  // namespace tova
