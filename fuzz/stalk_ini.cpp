// "stalk.ini" text: whatever it holds, the settings stay in their ranges.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "houseview/cStalkerCam.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Text that sets nothing is checked too, so whatever values remain here must also lie within the
  // limits.
  tova::StalkSettings settings;
  tova::ParseStalkSettings(std::string(reinterpret_cast<const char*>(data), size), settings);
  if (settings.width < tova::kStalkMinSide || settings.width > tova::kStalkMaxSide) std::abort();
  if (settings.height < tova::kStalkMinSide || settings.height > tova::kStalkMaxSide) std::abort();
  // The limit is in seconds and the field in milliseconds, hence the factor; exactly 1000, one
  // second, still passes.
  if (settings.intervalMs < 1000 || settings.intervalMs > tova::kStalkMaxSeconds * 1000) std::abort();
  return 0;
}
