// The ambient colour file on arbitrary bytes: three numbers or anything
// else; nothing may crash or read past the text, and the colour is opaque.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "houseview/AmbientColor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const uint32_t colour = tova::AmbientColor::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if ((colour >> 24) != 0xFF) std::abort();
  return 0;
}
