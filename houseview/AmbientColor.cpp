#include "houseview/AmbientColor.h"


namespace tova {

namespace {

bool AmbientColorSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// One whole number from `at`: an optional sign and digits. False when none
// starts there. Values too large for 32 bits saturate, which still gives 255.
bool AmbientColorNumber(std::string_view text, size_t& at, int64_t& value) {
  while (at < text.size() && AmbientColorSpace(text[at])) ++at;
  size_t i = at;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
  int64_t v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = v > 0xFFFFFFFFLL ? v : v * 10 + (text[i] - '0');
  value = negative ? -v : v;
  at = i;
  return true;
}

}  // namespace

uint32_t AmbientColor::Parse(std::string_view text) {
  uint32_t channels[3] = {0, 0, 0};
  size_t at = 0;
  for (uint32_t& channel : channels) {
    int64_t value = 0;
    if (!AmbientColorNumber(text, at, value)) break;
    // Taken as unsigned, as the file has always been read.
    channel = value < 0 || value > 255 ? 255u : static_cast<uint32_t>(value);
  }
  return 0xFF000000u | channels[0] << 16 | channels[1] << 8 | channels[2];
}

}  // namespace tova
