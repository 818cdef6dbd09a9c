/*
 * Holds a palette of up to 256 colours and turns it into tables of 16-bit display pixels: plain,
 * brightened, two red-tinted greys and one shaded. Colours arrive from resource bytes or a palette
 * file, and BuildTables converts them using the pixel kind and lighting in the shared environment.
 * The environment's stamp tells a palette that its tables are out of date, which GetShadedTable
 * checks. Recently used shades are kept aside, so switching between a few light levels needs no
 * new conversion.
 */
#include "houseview/PalWrap.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "platform/FileDoor.h"
#include "platform/FileSystem.h"
#include "ui/graphics/cGZBuffer.h"

namespace tova {

namespace {

// The buffer format code of a pixel kind (0 for none).
int32_t PalWrapFormatOfKind(int32_t kind) {
  switch (kind) {
    case 1: return cGZBuffer::kFormat555;
    case 2: return cGZBuffer::kFormat565;
    case 3: return cGZBuffer::kFormat556;
    case 4: return cGZBuffer::kFormat655;
    default: return cGZBuffer::kFormatUnknown;
  }
}

uint16_t PalWrapPixel(uint32_t rgb, int32_t format) {
  return static_cast<uint16_t>(cGZBuffer::MakeColorFor(format, static_cast<uint8_t>(rgb >> 16),
                                                       static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)));
}

uint16_t PalWrapScaledPixel(uint32_t rgb, int32_t shade) {
  // The shade is in 255ths and must lie in 0 to 255, as the cast to unsigned would turn a negative
  // one into a huge factor. A channel of 200 at shade 128 becomes 200 * 128 / 255 = 100.
  const auto scale = [shade](uint32_t c) { return static_cast<uint8_t>((c & 0xFF) * static_cast<uint32_t>(shade) / 255); };
  return static_cast<uint16_t>(cGZBuffer::MakeColorFor(
      PalWrapFormatOfKind(GetPaletteEnvironment().pixelKind) == 0 ? cGZBuffer::kFormat565
                                                                   : PalWrapFormatOfKind(GetPaletteEnvironment().pixelKind),
      scale(rgb >> 16), scale(rgb >> 8), scale(rgb)));
}

}  // namespace

PaletteEnvironment& GetPaletteEnvironment() {
  static PaletteEnvironment environment;
  return environment;
}

uint32_t GreyTint(uint32_t colour, float factor) {
  const uint32_t sum = ((colour >> 16) & 0xFF) + ((colour >> 8) & 0xFF) + (colour & 0xFF);
  // The mean of the three channels is scaled and rounded, then red gets 48 more, up to 255. For
  // 0x808080 at 1.1, 128 becomes 141 and red 189, giving 0xBD8D8D.
  const int32_t v = std::clamp(static_cast<int32_t>(static_cast<float>(sum) * 0.33333334f * factor + 0.5f), 0, 255);
  const auto red = static_cast<uint32_t>(std::min(v + 48, 255));
  return red << 16 | static_cast<uint32_t>(v) << 8 | static_cast<uint32_t>(v);
}

PalWrap* LoadDefaultPalette(const std::string& path) {
  auto* palette = new PalWrap();
  // The reference taken here passes to the caller, who gives it back through Release. A failed
  // load drops it the same way and returns null.
  palette->AddRef();
  if (!palette->LoadFromFile(path, true)) {
    PalWrap::Release(palette);
    return nullptr;
  }
  palette->BuildTables();
  return palette;
}

PalWrap::PalWrap() = default;
PalWrap::~PalWrap() = default;

void PalWrap::Release(PalWrap* palette) {
  if (palette != nullptr && --palette->mRefCount <= 0) delete palette;
}

bool PalWrap::ReadsWhole(const uint8_t* data, int32_t size) {
  if (data == nullptr || size < 16) return false;
  const uint32_t stated = static_cast<uint32_t>(data[4]) | static_cast<uint32_t>(data[5]) << 8 |
                          static_cast<uint32_t>(data[6]) << 16 | static_cast<uint32_t>(data[7]) << 24;
  // The colours follow a 16-byte header, three bytes each, so 256 of them need 784 bytes. Dividing
  // the size, rather than multiplying the stated count, keeps a huge count from overflowing.
  return stated <= 256 && stated <= static_cast<uint32_t>(size - 16) / 3;
}

void PalWrap::SetFromPALT(const uint8_t* data, int32_t size) {
  if (data == nullptr || size < 16) {
    // Data too short for the header leaves an empty palette, not the former colours.
    mCount = 0;
    BuildTables();
    return;
  }
  const uint32_t stated = static_cast<uint32_t>(data[4]) | static_cast<uint32_t>(data[5]) << 8 |
                          static_cast<uint32_t>(data[6]) << 16 | static_cast<uint32_t>(data[7]) << 24;
  // Never more colours than the tables hold or the resource carries.
  mCount = static_cast<int32_t>(std::min<uint32_t>({stated, 256u, static_cast<uint32_t>(size - 16) / 3}));
  mHasWindowsPalette = false;
  for (int32_t i = 0; i < mCount; ++i) {
    const uint8_t* t = data + 16 + 3 * i;
    mColourBytes[4 * i] = t[0];
    mColourBytes[4 * i + 1] = t[1];
    mColourBytes[4 * i + 2] = t[2];
    mColourBytes[4 * i + 3] = 0;
    mColours[i] = uint32_t{t[0]} << 16 | uint32_t{t[1]} << 8 | t[2];
  }
  BuildTables();
}

bool PalWrap::ReadPaletteFile(const std::string& path, uint32_t colours[256]) {
  std::string read;
  if (!platform::ReadWholeFile(path, read)) return false;
  const std::vector<uint8_t> bytes(read.begin(), read.end());
  const auto word32 = [&bytes](size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
  };
  // The size test comes first, so the header reads after it stay inside the data. Only a bitmap
  // with a 40-byte info header and 8 bits per pixel is taken here; other files are read as bare
  // colour triples.
  if (bytes.size() >= 54 && bytes[0] == 'B' && bytes[1] == 'M' && word32(14) == 40 && bytes[28] == 8 &&
      bytes[29] == 0) {
    uint32_t count = word32(46);
    // In a bitmap header a colour count of 0 stands for the full 256.
    if (count == 0) count = 256;
    // At most 256 quads, and only those the file holds.
    count = std::min<uint32_t>({count, 256u, static_cast<uint32_t>((bytes.size() - 54) / 4)});
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* q = bytes.data() + 54 + 4 * i;
      // Bitmap entries are stored blue, green, red and a spare byte, so the order is turned round.
      colours[i] = uint32_t{q[2]} << 16 | uint32_t{q[1]} << 8 | q[0];
    }
    return true;
  }
  // A short file fills only the first entries and still succeeds; the rest of the caller's array
  // is left as it was.
  const size_t count = std::min<size_t>(256, bytes.size() / 3);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* t = bytes.data() + 3 * i;
    colours[i] = uint32_t{t[0]} << 16 | uint32_t{t[1]} << 8 | t[2];
  }
  return true;
}

bool PalWrap::LoadFromFile(const std::string& path, bool keepSystemColours) {
  uint32_t colours[256];
  // Starting from the present colours gives entries that a short file does not reach a defined
  // value. The palette itself is untouched if the read fails.
  std::copy(std::begin(mColours), std::end(mColours), colours);
  if (!ReadPaletteFile(path, colours)) return false;
  MakeWindowsPalette(colours, keepSystemColours);
  return true;
}

void PalWrap::MakeWindowsPalette(const uint32_t colours[256], bool keepSystemColours) {
  mHasWindowsPalette = false;
  mKeepSystemColours = keepSystemColours;
  // The kept shades were made from the old colours. The pixel tables are not rebuilt here, so
  // BuildTables has to run before they show the new ones.
  ForgetKeptShades();
  mCount = 256;
  for (int i = 0; i < 256; ++i) {
    mColourBytes[4 * i] = static_cast<uint8_t>(colours[i] >> 16);
    mColourBytes[4 * i + 1] = static_cast<uint8_t>(colours[i] >> 8);
    mColourBytes[4 * i + 2] = static_cast<uint8_t>(colours[i]);
    // The first ten and last ten entries, 0 to 9 and 246 to 255, are the system colours.
    const bool system = i < 10 || i > 245;
    mColourBytes[4 * i + 3] = keepSystemColours ? (system ? 0 : kFlagNoCollapse) : kFlagReserved | kFlagNoCollapse;
    // The 24-bit list too, or shaded draws with this palette come out black.
    mColours[i] = colours[i] & 0xFFFFFF;
  }
  mHasWindowsPalette = true;
}

void PalWrap::BuildTables() {
  const PaletteEnvironment& env = GetPaletteEnvironment();
  const int32_t format = PalWrapFormatOfKind(env.pixelKind);
  for (int32_t i = 0; i < mCount; ++i) {
    const uint32_t c = mColours[i];
    if (format != cGZBuffer::kFormatUnknown) mTables[kPlain][i] = PalWrapPixel(c, format);
    // With no known pixel kind the plain table is left alone, while the other tables fall back to
    // 565.
    const int32_t f = format == cGZBuffer::kFormatUnknown ? cGZBuffer::kFormat565 : format;
    mTables[kBrightened][i] = PalWrapPixel(AdjustLuma(c, 1.0f, env.brightenOffset), f);
    mTables[kGreyLight][i] = PalWrapPixel(GreyTint(c, 1.1f), f);
    mTables[kGreyDark][i] = PalWrapPixel(GreyTint(c, 0.9f), f);
  }
  // Every colour or the lighting may have changed: no kept shade holds.
  ForgetKeptShades();
  BuildShadedTable();
  mStamp = env.paletteStamp;
}

void PalWrap::BuildShadedTable() {
  const PaletteEnvironment& env = GetPaletteEnvironment();
  ++mShadeUses;
  KeptShade* slot = &mKeptShades[0];
  for (KeptShade& kept : mKeptShades) {
    // A kept table counts only if both the factor and the shading function match, since either one
    // changes the pixels.
    if (kept.valid && kept.factor == mShadeFactor && kept.shadePixel == env.shadePixel) {
      kept.lastUse = mShadeUses;
      std::copy(std::begin(kept.table), std::end(kept.table), mTables[kShaded]);
      return;
    }
    // Picks the slot to overwrite in case nothing matches: an empty one if there is one, otherwise
    // the one used longest ago.
    if (!kept.valid || (slot->valid && kept.lastUse < slot->lastUse)) slot = &kept;
  }
  // The factor becomes 255ths, so 0.5 gives 128. The environment's shading function gets the value
  // as it is; the fallback needs it held to 0 to 255.
  const auto shade = static_cast<int32_t>(mShadeFactor * 255.0f + 0.5f);
  for (int32_t i = 0; i < mCount; ++i)
    mTables[kShaded][i] = env.shadePixel ? env.shadePixel(mColours[i], shade)
                                         : PalWrapScaledPixel(mColours[i], std::clamp(shade, 0, 255));
  ++mShadeBuilds;
  slot->factor = mShadeFactor;
  slot->shadePixel = env.shadePixel;
  slot->lastUse = mShadeUses;
  slot->valid = true;
  // The whole table is copied, so a later match restores it without converting any colour.
  std::copy(std::begin(mTables[kShaded]), std::end(mTables[kShaded]), slot->table);
}

void PalWrap::ForgetKeptShades() {
  for (KeptShade& kept : mKeptShades) kept.valid = false;
}

// The shaded result points at the palette's one shaded table, so a later call with another factor
// overwrites what an earlier caller still holds. A factor within a millionth of 1 gets the plain
// table.
const uint16_t* PalWrap::GetShadedTable(float factor) {
  if (std::fabs(factor - 1.0f) <= 1e-6f) return mTables[kPlain];
  if (mStamp < GetPaletteEnvironment().paletteStamp) {
    // The factor is set before the rebuild because BuildTables also makes the shaded table. The
    // test below then finds nothing left to do.
    mShadeFactor = factor;
    BuildTables();
  }
  if (std::fabs(factor - mShadeFactor) > 1e-6f) {
    mShadeFactor = factor;
    BuildShadedTable();
  }
  return mTables[kShaded];
}

}  // namespace tova
