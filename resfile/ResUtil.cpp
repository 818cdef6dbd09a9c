/*
 * Collects independent helpers for byte blocks, 16-bit rectangles, length-prefixed text, time and
 * the check for hollow records. They share no state. The block helpers treat a count of zero or
 * less as nothing to do, so EqualBytes then reports equality.
 */
#include "resfile/ResUtil.h"

#include <algorithm>
#include <chrono>
#include <cstring>

// The source comes first, the reverse of memmove. The two blocks may overlap.
void MoveBytes(const void* source, void* destination, int32_t n) {
  if (n > 0) std::memmove(destination, source, static_cast<size_t>(n));
}

void FillBytes(void* block, int value, int32_t n) {
  if (n > 0) std::memset(block, value, static_cast<size_t>(n));
}

bool EqualBytes(const void* a, const void* b, int32_t n) {
  return n <= 0 || std::memcmp(a, b, static_cast<size_t>(n)) == 0;
}

void ShortRect::Set(ShortRect& r, int left, int top, int right, int bottom) {
  r.left = static_cast<int16_t>(left);
  r.top = static_cast<int16_t>(top);
  r.right = static_cast<int16_t>(right);
  r.bottom = static_cast<int16_t>(bottom);
}

void ShortRect::Offset(ShortRect& r, int dx, int dy) {
  r.left = static_cast<int16_t>(r.left + dx);
  r.right = static_cast<int16_t>(r.right + dx);
  r.top = static_cast<int16_t>(r.top + dy);
  r.bottom = static_cast<int16_t>(r.bottom + dy);
}

bool ShortRect::IsEmpty(const ShortRect& r) { return !(r.top < r.bottom && r.left < r.right); }

bool ShortRect::Intersect(const ShortRect& a, const ShortRect& b, ShortRect& out) {
  // Built in a local, so out may be the same object as a or b.
  ShortRect r;
  r.top = std::max(a.top, b.top);
  r.left = std::max(a.left, b.left);
  r.bottom = std::min(a.bottom, b.bottom);
  r.right = std::min(a.right, b.right);
  // Rectangles that do not meet would leave crossed edges, such as left 10 and right 5; these are
  // replaced by zeros.
  if (IsEmpty(r)) r = ShortRect{0, 0, 0, 0};
  out = r;
  return !IsEmpty(out);
}

WideRect ShortRectToRect(const ShortRect& r) { return WideRect{r.left, r.top, r.right, r.bottom}; }

void CopyPascalString(const unsigned char* source, std::string& out) {
  out.clear();
  if (!source) return;
  // The length byte can claim up to 255 characters; only the first 63 are taken.
  size_t n = std::min<size_t>(source[0], 63);
  out.assign(reinterpret_cast<const char*>(source + 1), n);
}

uint32_t TicksNow() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now().time_since_epoch())
                .count();
  // The product is formed in 64 bits because milliseconds times 60 would pass 32 bits in under 20
  // hours.
  return static_cast<uint32_t>(static_cast<int64_t>(ms) * 60 / 1000);
}

// The tests run from the most specific finding to the loosest, since an all-zero record would also
// pass the last one.
std::string HollowRecord(const uint8_t* data, int32_t size) {
  if (data == nullptr || size <= 0) return "is empty";
  const auto all = [&](int32_t from, uint8_t value) {
    for (int32_t i = from; i < size; ++i)
      if (data[i] != value) return false;
    return true;
  };
  if (all(0, 0)) return "holds only zero bytes";
  if (all(0, 0xFF)) return "holds only 0xFF bytes";
  // A short name padded with zero bytes is text, not a header.
  const auto text = [&] {
    for (int32_t i = 0; i < 4; ++i)
      if (data[i] < 0x20 || data[i] >= 0x7F) return false;
    return true;
  };
  // The size test matters twice: a four-byte record has nothing behind it to judge, and text reads
  // four bytes. A record 01 00 00 00 followed by zeros is reported, but "Bob1" followed by zeros
  // is not.
  if (size > 4 && all(4, 0) && !text()) return "holds nothing behind its first four bytes";
  return {};
}
