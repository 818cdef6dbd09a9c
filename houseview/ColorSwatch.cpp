/*
 * Paints the lawn tile by tile from colour tables made out of the swatch's parameters. BuildTables
 * turns the gradients into dithered entries in the display's pixel format, and BladeSets scatters
 * a shared pool of grass blades over the columns of a tile. BeginTile gathers a tile's colours,
 * seed and blade count, which the following DrawTile reads, so the two go in pairs. Each tile's
 * finished picture is kept with a key of what it was made from and is made again only when the key
 * changes. Ground past the lot's edge goes through BeginBeyond and DrawBeyond, with a small
 * picture list of its own.
 */
#include "houseview/ColorSwatch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "gamedata/SimRandom.h"
#include "houseview/PixelFormats.h"
#include "houseview/PixelPipeline.h"
#include "houseview/SpriteDrawInfo.h"
#include "houseview/SpriteTarget.h"
#include "platform/AtomicFile.h"
#include "world/cFixedWorld.h"

namespace tova {

namespace {

// Puts the generator back whatever happens in between.
struct SwatchSeedScope {
  // Read in the member initialiser, which runs before the constructor's body sets the new seed.
  uint32_t saved;
  explicit SwatchSeedScope(uint32_t seed) : saved(GetRandomSeed()) { SetRandomSeed(seed); }
  ~SwatchSeedScope() { SetRandomSeed(saved); }
};

// Pairs a name in the text with the member it sets, so that ReadText can handle the integers in
// one loop.
struct SwatchParamInt {
  const char* name;
  int32_t ColorSwatchParams::*field;
};

}  // namespace

// Mixes the three channels separately. t may lie outside 0..1, as Gradient's dithering needs: from
// 100 to 200, t = 0.25 gives 125, t = -0.5 gives 50 and t = -1.5 gives -50, which is clamped to 0.
// The top byte of the result is 0.
uint32_t SwatchLerp(uint32_t a, uint32_t b, float t) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const float ca = static_cast<float>((a >> shift) & 255), cb = static_cast<float>((b >> shift) & 255);
    out |= static_cast<uint32_t>(std::clamp(static_cast<int32_t>(ca + t * (cb - ca)), 0, 255)) << shift;
  }
  return out;
}

// Writes one assignment per line under the names ReadText looks for. ReadText takes back the
// integers and the flags; it passes over the colour and light source lines.
std::string ColorSwatchParams::Text() const {
  std::string out;
  char line[160];
  const auto integer = [&](const char* name, int32_t v) {
    std::snprintf(line, sizeof line, "%s = %d;\n", name, v);
    out += line;
  };
  const auto real = [&](const char* name, float v) {
    std::snprintf(line, sizeof line, "%s = %f;\n", name, static_cast<double>(v));
    out += line;
  };
  const auto colour = [&](const char* name, uint32_t c) {
    std::snprintf(line, sizeof line, "%s = RGB_MAKE(%d, %d, %d);\n", name, static_cast<int>(c >> 16 & 255),
                  static_cast<int>(c >> 8 & 255), static_cast<int>(c & 255));
    out += line;
  };
  const auto flag = [&](const char* name, bool v) { out += std::string(name) + " = " + (v ? "true" : "false") + ";\n"; };
  for (int i = 0; i < 4; ++i) integer(("fDitherOffsets[" + std::to_string(i) + "]").c_str(), fDitherOffsets[i]);
  out += "\n";
  integer("fJitterEnvelope", fJitterEnvelope);
  integer("fJitterRandSeed", fJitterRandSeed);
  out += "\n";
  integer("fNumShades", fNumShades);
  integer("fMinColorIndex", fMinColorIndex);
  integer("fMaxColorIndex", fMaxColorIndex);
  out += "\n";
  real("fLightSourceLongitude", fLightSourceLongitude);
  real("fLightSourceLatitude", fLightSourceLatitude);
  out += "\n";
  colour("fLightGreen", fLightGreen);
  colour("fDarkGreen", fDarkGreen);
  colour("fLightBrown", fLightBrown);
  colour("fDarkBrown", fDarkBrown);
  colour("fHiliteLightGreen", fHiliteLightGreen);
  colour("fHiliteDarkGreen", fHiliteDarkGreen);
  colour("fHiliteLightRed", fHiliteLightRed);
  colour("fHiliteDarkRed", fHiliteDarkRed);
  integer("fNumColors", fNumColors);
  out += "\n";
  flag("fEnableBladeGrass", fEnableBladeGrass);
  flag("fEnableSpriteGrass", fEnableSpriteGrass);
  flag("fDrawSmallGrass", fDrawSmallGrass);
  out += "\n";
  integer("fColorRandSeed", fColorRandSeed);
  integer("fGrassRandSeed", fGrassRandSeed);
  out += "\n";
  integer("fShadeDispMin", fShadeDispMin);
  integer("fShadeDispMax", fShadeDispMax);
  flag("fShadeDispInvertible", fShadeDispInvertible);
  out += "\n";
  integer("fGrassLowDensityValue", fGrassLowDensityValue);
  integer("fGrassHighDensityValue", fGrassHighDensityValue);
  integer("fQ0MaxGrassBladesPerTile", fQ0MaxGrassBladesPerTile);
  integer("fQ0MinGrassBladesPerTile", fQ0MinGrassBladesPerTile);
  integer("fQ1MaxGrassBladesPerTile", fQ1MaxGrassBladesPerTile);
  integer("fQ1MinGrassBladesPerTile", fQ1MinGrassBladesPerTile);
  integer("fQ2MaxGrassBladesPerTile", fQ2MaxGrassBladesPerTile);
  integer("fQ2MinGrassBladesPerTile", fQ2MinGrassBladesPerTile);
  return out;
}

// Reads assignments line by line and returns how many were accepted. Unknown names and unreadable
// values are skipped without stopping, a repeated name counts again and the last one wins. Only
// the parameters change here: tables and blades already made stay as they are until they are
// rebuilt.
int32_t ColorSwatchParams::ReadText(const std::string& text) {
  static const SwatchParamInt kInts[] = {
      {"fJitterEnvelope", &ColorSwatchParams::fJitterEnvelope},
      {"fJitterRandSeed", &ColorSwatchParams::fJitterRandSeed},
      {"fNumShades", &ColorSwatchParams::fNumShades},
      {"fMinColorIndex", &ColorSwatchParams::fMinColorIndex},
      {"fMaxColorIndex", &ColorSwatchParams::fMaxColorIndex},
      {"fNumColors", &ColorSwatchParams::fNumColors},
      {"fColorRandSeed", &ColorSwatchParams::fColorRandSeed},
      {"fGrassRandSeed", &ColorSwatchParams::fGrassRandSeed},
      {"fShadeDispMin", &ColorSwatchParams::fShadeDispMin},
      {"fShadeDispMax", &ColorSwatchParams::fShadeDispMax},
      {"fGrassLowDensityValue", &ColorSwatchParams::fGrassLowDensityValue},
      {"fGrassHighDensityValue", &ColorSwatchParams::fGrassHighDensityValue},
      {"fQ0MaxGrassBladesPerTile", &ColorSwatchParams::fQ0MaxGrassBladesPerTile},
      {"fQ0MinGrassBladesPerTile", &ColorSwatchParams::fQ0MinGrassBladesPerTile},
      {"fQ1MaxGrassBladesPerTile", &ColorSwatchParams::fQ1MaxGrassBladesPerTile},
      {"fQ1MinGrassBladesPerTile", &ColorSwatchParams::fQ1MinGrassBladesPerTile},
      {"fQ2MaxGrassBladesPerTile", &ColorSwatchParams::fQ2MaxGrassBladesPerTile},
      {"fQ2MinGrassBladesPerTile", &ColorSwatchParams::fQ2MinGrassBladesPerTile},
  };
  int32_t set = 0;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string name = line.substr(0, eq);
    // On a blank name the search returns npos, and npos + 1 wraps to 0, so the whole name is
    // erased.
    name.erase(name.find_last_not_of(" \t") + 1);
    name.erase(0, name.find_first_not_of(" \t"));
    std::string value = line.substr(eq + 1);
    if (const size_t semi = value.find(';'); semi != std::string::npos) value.resize(semi);
    value.erase(0, value.find_first_not_of(" \t"));
    char* end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 10);
    // The end pointer tells a real 0 from a value with no digits. Text after the digits is
    // ignored, so "12abc" reads as 12.
    const bool isNumber = end != value.c_str() && number >= INT32_MIN && number <= INT32_MAX;
    bool done = false;
    for (const SwatchParamInt& p : kInts)
      if (name == p.name && isNumber) {
        this->*p.field = static_cast<int32_t>(number);
        done = true;
      }
    // The prefix is 15 characters long, so in a name of 17 the index digit stands at position 15.
    if (name.rfind("fDitherOffsets[", 0) == 0 && name.size() == 17 && name[15] >= '0' && name[15] <= '3' && isNumber) {
      fDitherOffsets[name[15] - '0'] = static_cast<int32_t>(number);
      done = true;
    }
    if (name == "fEnableBladeGrass" || name == "fDrawSmallGrass" || name == "fShadeDispInvertible" ||
        name == "fEnableSpriteGrass") {
      // A flag that starts with neither word keeps its old value and is not counted.
      if (value.rfind("true", 0) != 0 && value.rfind("false", 0) != 0) continue;
      const bool on = value.rfind("true", 0) == 0;
      (name == "fEnableBladeGrass" ? fEnableBladeGrass : name == "fDrawSmallGrass" ? fDrawSmallGrass
       : name == "fShadeDispInvertible"                  ? fShadeDispInvertible
                                                          : fEnableSpriteGrass) = on;
      done = true;
    }
    if (done) ++set;
  }
  // Keep the tables buildable whatever the text said.
  fNumShades = std::clamp(fNumShades, 2, 256);
  // Two is the least that works, because BuildTables divides by fNumColors - 1. The upper limit of
  // 256 on the shades matters as well: FillColumnRows packs a shade into eight bits.
  fNumColors = std::clamp(fNumColors, 2, 256);
  for (int32_t& o : fDitherOffsets) o = std::clamp(o, -256, 256);
  fShadeDispMin = std::clamp(fShadeDispMin, -1024, 1024);
  // Held at or above the minimum just clamped, so the order of these two lines matters.
  fShadeDispMax = std::clamp(fShadeDispMax, fShadeDispMin, 1024);
  fGrassLowDensityValue = std::clamp(fGrassLowDensityValue, -1024, 1024);
  fGrassHighDensityValue = std::clamp(fGrassHighDensityValue, -1024, 1024);
  // Also bounds the blade pool, which is four times the maximum in use: at most 80000 blades.
  for (int32_t* count : {&fQ0MaxGrassBladesPerTile, &fQ0MinGrassBladesPerTile, &fQ1MaxGrassBladesPerTile,
                         &fQ1MinGrassBladesPerTile, &fQ2MaxGrassBladesPerTile, &fQ2MinGrassBladesPerTile})
    *count = std::clamp(*count, 0, 20000);
  return set;
}

cColorSwatch::cColorSwatch(cFixedWorld* world) : cGouraudSwatch(world) {
  mDither[0] = 0;
  mDither[1] = 8;
  mDither[2] = 0;
  mDither[3] = 6;
  // Fills mBladeMin and mBladeMax from the parameters, so blade counts are set before the first
  // tile.
  SetQuality(2);
}

bool cColorSwatch::Init() {
  // Set before the base class initialises, so that its set-up already sees this swatch's shade
  // count.
  mCount = std::clamp(mParams.fNumShades, 2, 256);
  if (!cGouraudSwatch::Init()) return false;
  return true;
}

// Besides freeing the tables this resets the markers that say what is up to date: a seed side of
// -1 matches no lot and a blade zoom of 0 no real zoom, so the next use makes seeds and blades
// afresh.
void cColorSwatch::Shutdown() {
  cGouraudSwatch::Shutdown();
  mColors.clear();
  mBladeColors.clear();
  mHilite.clear();
  mSeeds.clear();
  mSeedSide = -1;
  mBlades.clear();
  mBladeColumns.clear();
  mBladeZoom = 0;
  ForgetPictures(true);
}

// Release is asked for when pictures of this size are no longer wanted, at shutdown or on a change
// of zoom; Clear when only their content is out of date. The pictures past the lot's edge are
// dropped either way.
void cColorSwatch::ForgetPictures(bool release) {
  if (release) mLayer.Release();
  else mLayer.Clear();
  mBeyond.clear();
}

void cColorSwatch::Rebuild() {
  cGouraudSwatch::Rebuild();
  BuildTables();
}

// Writes one entry of eight pixels per shade, starting at index `at`: four for even rows, then
// four for odd rows. Pixels k and 7 - k get the same colour, so the second row mirrors the first
// and the dither does not line up in stripes. The step is shade / n, so the last shade stops just
// short of `to`.
void cColorSwatch::Gradient(std::vector<uint16_t>& table, size_t at, uint32_t from, uint32_t to) const {
  const int32_t n = mParams.fNumShades;
  const auto colourAt = [&](int32_t shade) {
    return ConvertRGBToDisplay(SwatchLerp(from, to, static_cast<float>(shade) / n), mKind);
  };
  // Every shade's plain colour first: a dithered pixel that falls on another
  // shade of the gradient is that shade's plain colour, and only those
  // beyond either end are worked out on their own.
  std::vector<uint16_t> plain(static_cast<size_t>(std::max(n, 0)));
  for (int32_t i = 0; i < n; ++i) plain[static_cast<size_t>(i)] = colourAt(i);
  for (int32_t i = 0; i < n; ++i) {
    uint16_t* entry = &table[at + static_cast<size_t>(8 * i)];
    for (int k = 0; k < 8; ++k) entry[k] = plain[static_cast<size_t>(i)];
    for (int k = 0; k < 4; ++k) {
      const int32_t f = mParams.fDitherOffsets[k];
      if (f == 0) continue;
      // With an offset of 8, entry 20 takes the colour of shade 12 at this pixel, and entry 3 asks
      // for shade -5, which is extrapolated past the start of the gradient.
      const int32_t shade = i - f;
      const uint16_t dithered = shade >= 0 && shade < n ? plain[static_cast<size_t>(shade)] : colourAt(shade);
      entry[k] = dithered;
      entry[7 - k] = dithered;
    }
  }
}

void cColorSwatch::BuildTables() {
  ForgetPictures(false);  // every picture came from the old tables
  const int32_t size = mWorld != nullptr ? mWorld->GetSize() : 0;
  // Each tile keeps its seed until the lot's size changes, so a rebuild does not reshuffle the
  // lawn. A new fGrassRandSeed alone has no effect here; mSeedSide has to be reset first, as
  // Shutdown does.
  if (mSeedSide != size) {
    SwatchSeedScope seed(static_cast<uint32_t>(mParams.fGrassRandSeed));
    mSeeds.assign(static_cast<size_t>(size * size), 0);
    for (uint16_t& s : mSeeds) s = static_cast<uint16_t>(NextRandom() % 0xFFFF);
    mSeedSide = size;
  }
  const int32_t colours = mParams.fNumColors, shades = mParams.fNumShades;
  // Laid out as [colour][shade][8 pixels]. ColorEntry, ColorTableDump and MakePicture each work
  // out this index themselves, so a change of layout has to reach all of them.
  mColors.assign(static_cast<size_t>(colours * shades * 8), 0);
  for (int32_t c = 0; c < colours; ++c) {
    // Runs from 0, all brown, to 1, all green: three colours give 0, 0.5 and 1.
    const float t = static_cast<float>(c) / static_cast<float>(colours - 1);
    Gradient(mColors, static_cast<size_t>(c * shades * 8), SwatchLerp(mParams.fLightBrown, mParams.fLightGreen, t),
             SwatchLerp(mParams.fDarkBrown, mParams.fDarkGreen, t));
  }
  // The blades use only the first pixel of each entry: a table of those
  // alone stays in the nearest cache while a tile's blades pick from it.
  mBladeColors.assign(static_cast<size_t>(colours * shades) + 1, 0);
  // The table has one slot more than there are entries; the loop leaves that last one at 0.
  for (size_t i = 0; i + 1 < mBladeColors.size(); ++i) mBladeColors[i] = mColors[8 * i];
  // Two rows, green then red, in the order that mTileHilite - 1 picks them.
  mHilite.assign(static_cast<size_t>(2 * shades * 8), 0);
  Gradient(mHilite, 0, mParams.fHiliteLightGreen, mParams.fHiliteDarkGreen);
  Gradient(mHilite, static_cast<size_t>(shades * 8), mParams.fHiliteLightRed, mParams.fHiliteDarkRed);
}

// Colours and shades out of range give the nearest edge entry. The index uses the present
// parameter counts, so the table must have been built with those same counts.
const uint16_t* cColorSwatch::ColorEntry(int32_t colour, int32_t shade) const {
  colour = std::clamp(colour, 0, mParams.fNumColors - 1);
  shade = std::clamp(shade, 0, mParams.fNumShades - 1);
  return &mColors[static_cast<size_t>((colour * mParams.fNumShades + shade) * 8)];
}

const uint16_t* cColorSwatch::HiliteEntry(int32_t row, int32_t shade) const {
  row = std::clamp(row, 0, 1);
  shade = std::clamp(shade, 0, mParams.fNumShades - 1);
  return &mHilite[static_cast<size_t>((row * mParams.fNumShades + shade) * 8)];
}

// Any level other than 1 or 2 counts as 0, which turns the blades off: BladeCount then returns 0
// whatever the limits say.
void cColorSwatch::SetQuality(int32_t level) {
  const ColorSwatchParams& p = mParams;
  if (level == 1) {
    mParams.fEnableBladeGrass = true;
    mBladeMin = p.fQ1MinGrassBladesPerTile;
    mBladeMax = p.fQ1MaxGrassBladesPerTile;
  } else if (level == 2) {
    mParams.fEnableBladeGrass = true;
    mBladeMin = p.fQ2MinGrassBladesPerTile;
    mBladeMax = p.fQ2MaxGrassBladesPerTile;
  } else {
    level = 0;
    mParams.fEnableBladeGrass = false;
    mBladeMin = p.fQ0MinGrassBladesPerTile;
    mBladeMax = p.fQ0MaxGrassBladesPerTile;
  }
  mQuality = level;
  mBladeZoom = 0;  // the pool depends on the maximum
}

// The size of the tables and the spacing of their colours depend on the count, so everything is
// torn down and set up again.
void cColorSwatch::ChangeColorCount(int32_t delta) {
  mParams.fNumColors = std::max(2, mParams.fNumColors + delta);
  Shutdown();
  Init();
}

void cColorSwatch::ToggleSmallGrass() {
  mParams.fDrawSmallGrass = !mParams.fDrawSmallGrass;
  // At zoom 1 a blade's length depends on this flag, so the pool has to be made again.
  mBladeZoom = 0;
}

// Writes the colour table as an image of red, green, blue bytes: colours run across at four pixels
// each, shades run down at two dither rows each. With 64 shades and 64 colours it is 256 by 128
// pixels, or 98304 bytes. Empty when no table has been built.
std::vector<uint8_t> cColorSwatch::ColorTableDump() const {
  std::vector<uint8_t> out;
  if (mColors.empty()) return out;
  // Sized once and written in place: the table reaches a megabyte and a half,
  // byte by byte appends cost most of a swatch's set-up in checked builds.
  out.resize(static_cast<size_t>(mParams.fNumShades * 2 * mParams.fNumColors * 12));
  uint8_t* at = out.data();
  const int32_t shades = mParams.fNumShades;
  for (int32_t i = 0; i < shades; ++i)
    for (int32_t j = 0; j < 2; ++j)
      for (int32_t c = 0; c < mParams.fNumColors; ++c) {
        // Entry [c][i], both inside the table: ColorEntry's clamps are not needed.
        const uint16_t* entry = &mColors[static_cast<size_t>((c * shades + i) * 8 + 4 * j)];
        for (int k = 0; k < 4; ++k, at += 3) {
          const uint32_t rgb = ConvertDisplayToRGB(entry[k], mKind);
          at[0] = static_cast<uint8_t>(rgb >> 16);
          at[1] = static_cast<uint8_t>(rgb >> 8);
          at[2] = static_cast<uint8_t>(rgb);
        }
      }
  return out;
}

bool cColorSwatch::WriteDumps(const std::string& folder, std::string* error) const {
  // Each step runs only if the one before it succeeded, and the second file is not tried when the
  // first fails. The error text comes from the file that failed.
  const auto save = [&](const std::string& name, const void* data, size_t size) {
    platform::AtomicFile file(std::filesystem::path(folder) / name);
    if (file.Begin() && file.Write(data, size) && file.Commit()) return true;
    if (error != nullptr) *error = file.Error();
    return false;
  };
  const std::vector<uint8_t> table = ColorTableDump();
  const std::string text = mParams.Text();
  return save("AdvSwatchColorTable", table.data(), table.size()) &&
         save("AdvSwatchParams.txt", text.data(), text.size());
}

// Makes the pool of blades for a zoom and sorts it into one set per four-pixel column of a tile.
// The pool is shared by all tiles, each showing a window of it. It is kept until the zoom changes
// or mBladeZoom is set to 0. Making it drops every picture, so callers must do this before they
// take hold of one.
const std::vector<std::vector<GrassBlade>>& cColorSwatch::BladeSets(int32_t zoom) {
  zoom = std::clamp(zoom, 1, 3);
  if (mBladeZoom == zoom) return mBlades;
  // The pictures hold the old sets' blades; another zoom's pictures are
  // another size, and the nearest's are large.
  ForgetPictures(zoom != mLayerZoom);
  mBladeZoom = mLayerZoom = zoom;
  // A seed of 0 means the generator's present state is used, so the blades then differ from one
  // making to the next.
  const uint32_t seed = mParams.fGrassRandSeed != 0 ? static_cast<uint32_t>(mParams.fGrassRandSeed) : GetRandomSeed();
  SwatchSeedScope scope(seed);
  // Columns in half a tile: 4, 8 or 16 at zooms 1 to 3.
  const int32_t d = (8 << zoom) / 4;
  mBlades.assign(static_cast<size_t>(std::min(2 * d, 32)), {});
  const int32_t most = 4 * mBladeMax;
  // At least 500 blades, so that windows can start at many places: a maximum of 100 gives 500, one
  // of 200 gives 800.
  mBladePool = most <= 496 ? 500 : most;
  // The sum of the weights 8, 24, 40 and so on over the d columns of one half.
  const uint32_t f = static_cast<uint32_t>(8 * d * d);
  const int32_t spread = std::max(0, mParams.fShadeDispMax - mParams.fShadeDispMin) + 1;
  // Blades are added in rising k, so each set is ordered by k and a tile's window is one unbroken
  // run in it. The random draws are taken in a fixed order; adding, removing or swapping one
  // changes every blade after it.
  for (int32_t k = 0; k < mBladePool; ++k) {
    const uint32_t g = NextRandom() % (2 * f);
    // Picks a column with a chance that grows towards the tile's middle, where columns are taller.
    // At zoom 1, d is 4 and f is 128: g = 50 goes past the weights 8 and 24 and stops in column 2
    // with 18 left. g = 178 leaves the same 50 but lies in the upper half, so it is mirrored to
    // column 5.
    uint32_t h = g % f;
    int32_t l = 0;
    while (l < d - 1 && h >= static_cast<uint32_t>(16 * l + 8)) h -= static_cast<uint32_t>(16 * l + 8), ++l;
    if (g >= f) l = 2 * d - l - 1;
    GrassBlade blade;
    blade.column = l;
    blade.k = k;
    // The pixel within the four-pixel column.
    blade.xOffset = static_cast<int32_t>(NextRandom() & 3);
    // At most 4000 / 4001, so it stays below 1.
    blade.fraction = static_cast<float>(NextRandom() % 4001) / 4001.0f;
    // With limits 4 and 10, c is 0 to 6 and the displacement 4 to 10, or 4 down to -2 when
    // inverted.
    const int32_t c = static_cast<int32_t>(NextRandom() % static_cast<uint32_t>(spread));
    blade.displacement =
        mParams.fShadeDispInvertible && (NextRandom() & 1) != 0 ? mParams.fShadeDispMin - c : mParams.fShadeDispMin + c;
    // Only zoom 3 draws a number here, for a length of 3 or 4.
    blade.length = zoom == 1 ? (mParams.fDrawSmallGrass ? 1 : 0) : zoom == 2 ? 1 : 4 - static_cast<int32_t>(NextRandom() & 1);
    if (l >= 0 && l < static_cast<int32_t>(mBlades.size())) mBlades[static_cast<size_t>(l)].push_back(blade);
  }
  mBladeColumns.resize(mBlades.size());
  size_t longest = 0;
  for (size_t i = 0; i < mBlades.size(); ++i) {
    mBladeColumns[i].Assign(mBlades[i]);
    longest = std::max(longest, mBlades[i].size());
  }
  // Room for the wide step's last whole group.
  mBladePlaces.resize(longest + 8);
  mBladeColours.resize(longest + 8);
  return mBlades;
}

// Places off the lot, or before any seeds are made, give 0.
uint16_t cColorSwatch::GetSeed(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= mSeedSide || y >= mSeedSide) return 0;
  return mSeeds[static_cast<size_t>(y * mSeedSide + x)];
}

int32_t cColorSwatch::Grass(int32_t x, int32_t y) const {
  if (mWorld == nullptr) return 0;
  c2DArray<int8_t>& grass = mWorld->Grass();
  return grass.Contains(x, y) ? grass.At(x, y) : 0;
}

// Sets the state that Fill and MakePicture read for this tile: corner colours, highlight, seed and
// blade count. It draws nothing.
void cColorSwatch::BeginTile(const SpriteDrawInfo& info, int32_t x, int32_t y, const TileCorners& corners) {
  cGouraudSwatch::BeginTile(info, x, y, corners);
  mTileX = x;
  mTileY = y;
  const int32_t size = mWorld != nullptr ? mWorld->GetSize() : 0;
  // Leaves out the outermost ring of tiles. Those keep colour 0 at their corners and get neither
  // highlight nor blades.
  const bool inside = x >= 1 && y >= 1 && x <= size - 2 && y <= size - 2;
  // Highlight kind: 1 green (bit 1), 2 red (bit 2), shown inside the lot only.
  mTileHilite = 0;
  if (inside) {
    c2DArray<uint8_t>& marks = mWorld->Highlights();
    const uint8_t mark = marks.Contains(x, y) ? marks.At(x, y) : 0;
    mTileHilite = (mark & 1) != 0 ? 1 : (mark & 2) != 0 ? 2 : 0;
  }
  // Corners in world order: (x, y+1), (x, y), (x+1, y), (x+1, y+1).
  const int32_t vx[4] = {x, x, x + 1, x + 1}, vy[4] = {y + 1, y, y, y + 1};
  // A highlighted tile's corners all index its row of the highlight table.
  int32_t world[4] = {};
  if (mTileHilite != 0) std::fill_n(world, 4, mTileHilite - 1);
  for (int i = 0; i < 4; ++i) {
    if (!inside || mTileHilite != 0) break;
    const int32_t sum = Grass(vx[i] - 1, vy[i] - 1) + Grass(vx[i], vy[i] - 1) + Grass(vx[i] - 1, vy[i]) +
                        Grass(vx[i], vy[i]);
    // The mean grass of the four tiles that meet at the corner, moved from -128..127 to a colour
    // index. Neighbouring tiles work out the same value for a shared corner, so colours run on
    // without a seam. With 64 colours a mean of 0 gives 32.
    world[i] = std::clamp(mParams.fNumColors * (sum / 4 + 128) / 256, 0, mParams.fNumColors - 1);
  }
  // The second remainder brings a negative rotation back into 0..3. Turning the view shifts which
  // world corner lands at each screen corner: at rotation 1, screen corner 0 takes world corner 3.
  const int32_t rotation = mWorld != nullptr ? ((mWorld->GetRotation() % 4) + 4) % 4 : 0;
  for (int i = 0; i < 4; ++i) mTileColours[i] = world[(i + 4 - rotation) % 4];
  mTileGrass = Grass(x, y);
  mTileSeed = GetSeed(x, y);
  c2DArray<uint8_t>* floors = mWorld != nullptr ? mWorld->Floors(1) : nullptr;
  c2DArray<uint16_t>* objects = mWorld != nullptr ? mWorld->Objects(1) : nullptr;
  const bool floored = floors != nullptr && floors->Contains(x, y) && floors->At(x, y) != 0;
  const bool occupied = objects != nullptr && objects->Contains(x, y) && objects->At(x, y) != 0;
  const int32_t v = mTileGrass;
  // Class 0 means none. Otherwise grass from -97 to -50 gives 1, -49 to 14 gives 2, 15 to 46 gives
  // 3 and anything higher 4.
  mTileClass = 0;
  if (mParams.fEnableSpriteGrass && !(v < -97 || floored || occupied || corners.p[1] < corners.p[3] - 4))
    mTileClass = v < -49 ? 1 : v <= 14 ? 2 : v <= 46 ? 3 : 4;
  mTileBlades = 0;
  mTileLowDensity = false;
  // A floor suppresses the blades, but an object standing on the tile does not.
  if (inside && !floored) mTileBlades = BladeCount(v, info.zoom, mTileLowDensity);
}

// Scales the count with the grass value between the two density limits. With limits -50 and 50 and
// counts 10 and 110, a value of 0 gives 10 + 100 * 50 / 100 = 60. At or below the low limit
// lowDensity is set as well, which makes DrawColumnBlades use the other set of lengths.
int32_t cColorSwatch::BladeCount(int32_t v, int32_t zoom, bool& lowDensity) const {
  lowDensity = false;
  if (!mParams.fEnableBladeGrass) return 0;
  const int32_t low = mParams.fGrassLowDensityValue, high = mParams.fGrassHighDensityValue;
  int32_t blades = 0;
  if (v >= high) blades = mBladeMax;
  else if (v <= low) blades = mBladeMin, lowDensity = true;
  else blades = high - low < 1 ? 0 : mBladeMin + (mBladeMax - mBladeMin) * (v - low) / (high - low);
  // The farthest zoom shows a quarter of the blades, or none when small grass is off.
  if (zoom <= 1) blades = mParams.fDrawSmallGrass ? blades / 4 : 0;
  return blades;
}

void cColorSwatch::BeginBeyond() {
  // The lot's own lawn carries on past its edge: the mean grass of its
  // inner tiles, so the two meet without a seam of colour.
  const int32_t size = mWorld != nullptr ? mWorld->GetSize() : 0;
  // DrawBeyond reads the mean worked out here, so this has to run first, and again after the grass
  // changes. The outermost ring is left out, and a lot under three tiles across gives 0.
  int64_t sum = 0, count = 0;
  for (int32_t y = 1; y < size - 1; ++y)
    for (int32_t x = 1; x < size - 1; ++x, ++count) sum += Grass(x, y);
  mBeyondGrass = count > 0 ? static_cast<int32_t>(sum / count) : 0;
}

// Does for a place off the lot what BeginTile and Fill do for a tile: it sets the tile state
// itself, with one colour at all four corners, then draws from a picture. There is no tile to keep
// the picture under, so it is looked up by key among the few in mBeyond.
void cColorSwatch::DrawBeyond(int32_t nearX, int32_t nearY, uint16_t seed, int32_t centreX, int32_t y,
                              const TileCorners& corners, int32_t zoom) {
  const SpriteTarget& target = GetSpriteTarget();
  if (target.colour == nullptr || target.depth == nullptr || mColors.empty()) return;
  BladeSets(zoom);  // first: new sets forget the pictures
  TakeCorners(nearX, nearY);
  mDepth = kBeyondDepth;
  mTileHilite = 0;
  const int32_t colour = std::clamp(mParams.fNumColors * (mBeyondGrass + 128) / 256, 0, mParams.fNumColors - 1);
  std::fill_n(mTileColours, 4, colour);
  mTileGrass = mBeyondGrass;
  mTileSeed = seed;
  mTileBlades = BladeCount(mBeyondGrass, zoom, mTileLowDensity);
  const int32_t n = std::min(mTileBlades, mBladePool);
  mTileWindow = mBladePool > n ? mTileSeed % (mBladePool - n) : 0;
  const GrassTileKey key = TileKey(corners, zoom, y);
  auto found = std::find_if(mBeyond.begin(), mBeyond.end(), [&](const GrassTilePicture& p) { return p.key == key; });
  if (found == mBeyond.end()) {
    // A handful of looks and heights at most; a lot of uneven edges makes
    // more, and then the oldest go.
    if (mBeyond.size() >= kBeyondPictures) mBeyond.erase(mBeyond.begin());
    found = mBeyond.insert(mBeyond.end(), GrassTilePicture{});
    MakePicture(*found, key, corners, zoom);
  }
  GrassLayer::Draw(*found, centreX, y, corners, zoom, target.clip, mDepth, target);
}

// The key has to hold everything a picture depends on, or a stale one is drawn. The blade window
// is left out because it follows from the seed, the count and the pool; tables and pool are left
// out because a change to them drops every picture. Anything new that MakePicture reads must be
// added here or drop the pictures in the same way.
GrassTileKey cColorSwatch::TileKey(const TileCorners& corners, int32_t zoom, int32_t parity) const {
  GrassTileKey key;
  for (int i = 0; i < 4; ++i) {
    key.corners[i] = corners.p[i];
    key.shades[i] = mCorner[i];
    key.colours[i] = static_cast<uint16_t>(mTileColours[i]);  // below fNumColors
  }
  key.seed = mTileSeed;
  key.blades = mTileBlades;
  key.hilite = static_cast<uint8_t>(mTileHilite);
  key.lowDensity = mTileLowDensity ? 1 : 0;
  key.zoom = static_cast<uint8_t>(zoom);
  // The dither alternates by row, so a picture suits screen rows of one parity only.
  key.parity = static_cast<uint8_t>(parity & 1);
  return key;
}

void cColorSwatch::Fill(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom,
                        const ShortRect& clip) {
  const SpriteTarget& target = GetSpriteTarget();
  if (target.colour == nullptr || target.depth == nullptr || mColors.empty()) return;
  BladeSets(zoom);  // first: new sets empty the layer
  // The window of blades this tile shows; none when the tile wants the
  // whole pool or more.
  const int32_t n = std::min(mTileBlades, mBladePool);
  // The seed picks where the window starts: with a pool of 500, 100 blades and a seed of 1234 it
  // is 1234 % 400 = 34, so blades 34 to 133 show.
  mTileWindow = mBladePool > n ? mTileSeed % (mBladePool - n) : 0;
  const GrassTileKey key = TileKey(corners, zoom, screenY);
  GrassTilePicture& picture = mLayer.At(mTileX, mTileY, mWorld != nullptr ? mWorld->GetSize() : 0);
  // Moving the view by an even number of rows reuses the picture; an odd number changes the parity
  // and makes it again.
  if (!picture.made || !(picture.key == key)) MakePicture(picture, key, corners, zoom);
  GrassLayer::Draw(picture, screenX, screenY, corners, zoom, clip, mDepth, target);
}

void cColorSwatch::MakePicture(GrassTilePicture& picture, const GrassTileKey& key, const TileCorners& corners,
                               int32_t zoom) {
  picture.key = key;
  picture.made = true;
  int32_t starts[GrassLayer::kMaxColumns];
  // ColumnStarts fills in where each column begins and returns the rows of all columns together;
  // each row is four pixels.
  picture.pixels.resize(4 * static_cast<size_t>(GrassLayer::ColumnStarts(corners, zoom, starts)));
  picture.overhang.clear();
  // Returns at once, because Fill and DrawBeyond have already asked for this zoom. Making new sets
  // here would drop the very picture being filled.
  const size_t sets = BladeSets(zoom).size();
  const int32_t n = std::min(mTileBlades, mBladePool);
  const int32_t windowEnd = n > 0 ? mTileWindow + n : mTileWindow;
  const int32_t halfWidth = 8 << zoom;
  const int32_t shades = mParams.fNumShades;
  // Made whole, away from the screen: only the parity of the first row
  // (the dither's phase) carries over.
  const ShortRect open{INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX};
  WalkTileColumns(0, key.parity, corners, zoom, open, [&](const TileColumn& col, int32_t top, int32_t count) {
    // How far the column's centre lies from the outer corner to the middle, in 256ths. At zoom 2 a
    // half is 32 pixels wide: column 0 gives 16 and column 7 gives 240.
    const int32_t across = (col.index * 4 + 2) * 256 / halfWidth;
    const int32_t outerShade = col.half == 0 ? mCorner[0] : mCorner[2];
    const int32_t outerColour = col.half == 0 ? mTileColours[0] : mTileColours[2];
    // Shades and colours are carried with eight fraction bits from here on; FillColumnRows drops
    // them again.
    const int32_t topShade = (outerShade << 8) + (mCorner[1] - outerShade) * across;
    const int32_t bottomShade = (outerShade << 8) + (mCorner[3] - outerShade) * across;
    const int32_t topColour = (outerColour << 8) + (mTileColours[1] - outerColour) * across;
    const int32_t bottomColour = (outerColour << 8) + (mTileColours[3] - outerColour) * across;
    // Each row's shade and colour row of the table, stepped without a
    // division: (delta x r) / rows truncated, kept as quotient and remainder.
    const int32_t rows = std::max(1, count - 1);
    FillColumnRows(topShade, bottomShade - topShade, topColour, bottomColour - topColour, rows, count);
    uint16_t* const local = picture.pixels.data() + 4 * static_cast<size_t>(starts[col.ordinal]);
    for (int32_t row = 0; row < count; ++row) {
      // The low byte is the shade; the rest is the colour already multiplied by the number of
      // shades, so adding the two gives the table entry.
      const int32_t packed = mRowPacked[static_cast<size_t>(row)], shade = packed & 255;
      const uint16_t* entry =
          mTileHilite != 0 ? HiliteEntry(mTileHilite - 1, shade)
                           : &mColors[8 * (static_cast<size_t>(packed >> 8) + static_cast<size_t>(std::clamp(shade, 0, shades - 1)))];
      // The first four pixels of an entry serve even rows, the last four odd ones.
      std::copy_n(entry + 4 * ((top + row) & 1), 4, local + 4 * row);
    }
    // Comes after the ground, which the blades overwrite, and needs mRowPacked to still hold this
    // column's rows.
    DrawColumnBlades(col, sets, windowEnd, local, picture.overhang);
  });
}

void cColorSwatch::DrawColumnBlades(const TileColumn& col, size_t sets, int32_t windowEnd, uint16_t* rows,
                                    std::vector<GrassOverhang>& overhang) {
  if (mTileHilite != 0 || windowEnd <= mTileWindow) return;
  const int32_t d = col.columns;
  // Columns count inwards from the outer edge in both halves, so the right half is mirrored to
  // match the sets: with d = 4, index 2 is set 2 on the left and set 5 on the right.
  const int32_t across2d = col.half == 0 ? col.index : 2 * d - 1 - col.index;
  if (across2d < 0 || across2d >= static_cast<int32_t>(sets)) return;
  const GrassBladeColumn& blades = mBladeColumns[static_cast<size_t>(across2d)];
  size_t first = 0, end = 0;
  blades.Window(mTileWindow, windowEnd, first, end);
  if (first == end) return;
  GrassColumnRows rowsOf;
  rowsOf.rows = mRowPacked.data();
  rowsOf.colours = mBladeColors.data();
  rowsOf.count = col.count;  // the whole column: pictures are made unclipped
  rowsOf.shades = mParams.fNumShades;
  GrassBladeRowsWide(blades, first, end, rowsOf, mBladePlaces.data(), mBladeColours.data());
  // Locals throughout: the stores cannot then change what the loop reads.
  const int32_t* lengths = mTileLowDensity ? blades.lowLength.data() : blades.length.data();
  // Shifted back by first, so that one index j serves these arrays and the blade lengths alike.
  const int32_t* places = mBladePlaces.data() - first;
  const uint16_t* bladeColours = mBladeColours.data() - first;
  // One pixel a blade (every zoom but the nearest): all inside the column.
  if (mTileLowDensity ? blades.allLowOne : blades.allOne) {
    for (size_t j = first; j < end; ++j) rows[places[j]] = bladeColours[j];
    return;
  }
  const auto column = static_cast<uint8_t>(col.ordinal);
  for (size_t j = first; j < end; ++j) {
    // A place is 4 * row + offset: 14 means row 3, pixel 2.
    const int32_t row = places[j] >> 2, length = lengths[j], offset = places[j] & 3;
    const uint16_t colour = bladeColours[j];
    // Blades grow upwards from their root row. One of length 4 rooted in row 1 colours rows 1 and
    // 0 here, and its other two pixels go to the overhang at -1 and -2.
    const int32_t within = std::min(length, row + 1);
    for (int32_t i = 0; i < within; ++i) rows[4 * (row - i) + offset] = colour;
    // The rest of the blade stands above the column's top row.
    for (int32_t dy = -1; dy > row - length; --dy)
      overhang.push_back(GrassOverhang{column, static_cast<uint8_t>(offset), static_cast<int16_t>(dy), colour});
  }
}

// Steps shade and colour down a column and leaves both packed in mRowPacked, one value per row.
// rows is the divisor and must be at least 1, which the caller sees to for a column of a single
// row.
void cColorSwatch::FillColumnRows(int32_t shadeTop, int32_t shadeDelta, int32_t colourTop, int32_t colourDelta,
                                  int32_t rows, int32_t count) {
  if (static_cast<int32_t>(mRowPacked.size()) < count) mRowPacked.resize(static_cast<size_t>(count));
  // C++ division truncates toward zero: delta x r / rows is the signed
  // quotient of |delta| x r / rows, stepped here as whole part and rest.
  const int32_t shadeSign = shadeDelta < 0 ? -1 : 1, colourSign = colourDelta < 0 ? -1 : 1;
  const int32_t shadeStep = std::abs(shadeDelta), colourStep = std::abs(colourDelta);
  // With a delta of -10 over 4 rows the whole part is -2 and the rest 2. The rest fills up every
  // second row and takes one more off, giving 0, -2, -5, -7, -10, the same as the truncated
  // divisions.
  const int32_t shadeWhole = shadeSign * (shadeStep / rows), shadePart = shadeStep % rows;
  const int32_t colourWhole = colourSign * (colourStep / rows), colourPart = colourStep % rows;
  int32_t shade = shadeTop, colour = colourTop, shadeRest = 0, colourRest = 0;
  // Locals: the stores below cannot change them.
  const int32_t lastColour = mParams.fNumColors - 1, shades = mParams.fNumShades;
  int32_t* const packed = mRowPacked.data();
  for (int32_t r = 0; r < count; ++r) {
    // Colour 5 of 64 shades with shade 10 packs as 320 * 256 + 10 = 81930. The shade is not
    // clamped here; the readers do that.
    packed[r] = std::clamp(colour >> 8, 0, lastColour) * shades << 8 | shade >> 8;
    shade += shadeWhole;
    shadeRest += shadePart;
    if (shadeRest >= rows) shadeRest -= rows, shade += shadeSign;
    colour += colourWhole;
    colourRest += colourPart;
    if (colourRest >= rows) colourRest -= rows, colour += colourSign;
  }
}

// Draws the tile last given to BeginTile.
void cColorSwatch::DrawTile(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom) {
  Fill(screenX, screenY, corners, zoom, GetSpriteTarget().clip);
}

// The target's clip applies in either case, so this does the same as DrawTile.
void cColorSwatch::DrawTileClipped(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom) {
  Fill(screenX, screenY, corners, zoom, GetSpriteTarget().clip);
}

}  // namespace tova
