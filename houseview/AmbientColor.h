// The lot's ambient light colour, "GameData/Lights/ambient.txt" of the data
// root: three whole numbers, red, green and blue, separated by white space.
// A value above 255 taken as unsigned (so every negative one too) becomes
// 255; a missing number leaves its channel at 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tova {

class AmbientColor {
 public:
  // The colour when the file cannot be opened: 180 grey.
  static constexpr uint32_t kFallback = 0xFFB4B4B4u;
  // Told when the file cannot be opened (a development error box).
  static constexpr const char* kMissingTitle = "Development Error";
  static constexpr const char* kMissingText = "Could not open ZDVScen/Lights/ambient.txt";

  // 0xFF000000 | red << 16 | green << 8 | blue.
  static uint32_t Parse(std::string_view text);
};

}  // namespace tova
