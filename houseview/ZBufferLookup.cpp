/*
 * Turns screen rows, levels and heights into depths, and runs the view's smooth scroll. Build
 * fills the table set of one zoom; PlaceSprite moves a draw to its ground point and hands it to
 * PlaceAtGround, which takes the row, level and height depths from that set. The set has to be
 * built first: an empty one has no rows, and the draw then gets a depth offset of 0. The table for
 * sprite z bytes is separate from the sets and shared by the whole process. ViewMotion uses none
 * of the tables, only a clock.
 */
#include "houseview/ZBufferLookup.h"

#include <algorithm>
#include <cmath>

#include "character/Viewport3D.h"
#include "houseview/AnimDeviceSub.h"
#include "houseview/SpriteDrawInfo.h"
#include "platform/Clock.h"
#include "simulation/WorldVectors.h"

namespace tova {

namespace {

int16_t gSpriteDepthTable[256];

// Cuts towards zero, so -1.8 becomes -1.
int32_t ZTruncate(double v) { return static_cast<int32_t>(v); }

}  // namespace

int32_t ZTableSetOfZoom(int32_t zoom) { return 3 - std::clamp(zoom, 1, 3); }

bool ZTableSet::HasRow(int32_t row) const {
  return row >= rowFirst && row - rowFirst < static_cast<int32_t>(rowDepths.size());
}

int32_t ZTableSet::RowDepth(int32_t row) const { return HasRow(row) ? rowDepths[static_cast<size_t>(row - rowFirst)] : 0; }

int32_t ZTableSet::HeightDepth(float units) const {
  if (heightDepths.size() < 2) return 0;
  const int32_t last = static_cast<int32_t>(heightDepths.size()) - 2;
  // Held to the last entry, with k at most one below it, so k + 1 can always be read. At zoom 1
  // there are 202 entries: 500 units are held to 201, k is 200, the fraction 1, and the result is
  // entry 201.
  const float held = std::clamp(units, 0.0f, static_cast<float>(last) + 1.0f);
  const int32_t k = std::min(static_cast<int32_t>(held), last);
  const float fraction = held - static_cast<float>(k);
  const float a = heightDepths[static_cast<size_t>(k)], b = heightDepths[static_cast<size_t>(k) + 1];
  // The half takes the sign of the value, so negative depths round to the nearest whole number as
  // positive ones do.
  return static_cast<int32_t>(a + (b - a) * fraction + (a + (b - a) * fraction >= 0 ? 0.5f : -0.5f));
}

int32_t ZTableSet::RiseDepth(int32_t pixels) const {
  if (pixels <= 0 || heightDepths.empty()) return 0;
  // Entry 0 carries the ground draws' bias of 65; a rise is measured from
  // the unbiased ground.
  return HeightDepth(static_cast<float>(pixels)) - (heightDepths[0] - 65);
}

ZBufferLookup::ZBufferLookup() = default;
ZBufferLookup::~ZBufferLookup() = default;

float ZBufferLookup::DepthCentre() {
  return static_cast<float>((std::sqrt(3.0) * std::sqrt(2.0) * 3 * 64) / 2 + (PixelsToAltitude(255) * 3 + 68) / 2);
}

float ZBufferLookup::NearValue() { return DepthCentre() - 12.5f; }

void ZBufferLookup::Build(const cAnimDeviceSub& device, int32_t zoom) {
  const Viewport3D* viewport = device.GetViewport();
  // Without a viewport the size is 0 by 0, which the full Build raises to 1 by 1; the set still
  // counts as built.
  const int32_t width = viewport != nullptr ? viewport->Data().width : 0;
  const int32_t height = viewport != nullptr ? viewport->Data().height : 0;
  Build(zoom, width, height, device.GetDepthCentre(zoom), device.GetNearValue(zoom));
}

void ZBufferLookup::Build(int32_t zoom, int32_t width, int32_t height) {
  Build(zoom, width, height, DepthCentre(), NearValue());
}

void ZBufferLookup::Build(int32_t zoom, int32_t width, int32_t height, float depthCentre, float nearValue) {
  zoom = std::clamp(zoom, 1, 3);
  // A size of 0 would divide by zero in the extents and in q below.
  width = std::max(width, 1);
  height = std::max(height, 1);
  ZTableSet& set = mSets[ZTableSetOfZoom(zoom)];
  const double d = depthCentre, n = nearValue;
  set.zoom = zoom;
  set.extentX = static_cast<float>(3 * std::sqrt(2.0) * width / (16 << zoom));
  set.extentY = set.extentX / (static_cast<float>(width) / static_cast<float>(height));

  const int32_t h = 8 << zoom;
  // extentY grows in step with the height, so dividing by the height leaves q dependent on the
  // zoom and the depth centre alone.
  const double q = set.extentY * (2 / std::sqrt(3.0)) / height * 0.5 * 65535 / d;
  // Entries fall as k grows: positive below h, about zero at k = h, negative (nearer) above it.
  set.heightDepths.assign(static_cast<size_t>(2 * (404 >> (3 - zoom))), 0);
  for (size_t k = 0; k < set.heightDepths.size(); ++k)
    set.heightDepths[k] = static_cast<int16_t>(ZTruncate(-q * (static_cast<double>(k) - h) + 0.5));
  // RiseDepth takes the same 65 off again; the two numbers must change together.
  set.heightDepths[0] = static_cast<int16_t>(set.heightDepths[0] + 65);

  // At zoom 1 and a height of 480 the rows run from -4097 to 5759, which makes 9857 entries.
  set.rowFirst = -((8 << zoom) * 256 + 1);
  const int32_t rowLast = 12 * height - 1;
  set.rowDepths.resize(static_cast<size_t>(rowLast - set.rowFirst + 1));
  // Depth falls by this much per row down the screen. With the default centre and near value at
  // zoom 1 (about 0.23 per row), rows more than 54 above row 0 pass 65535, so the row depths need
  // 32 bits.
  const double perRow = 3 * std::sqrt(2.0) / (8 << zoom) * std::sqrt(3.0) / 2;
  for (int32_t r = set.rowFirst; r <= rowLast; ++r)
    set.rowDepths[static_cast<size_t>(r - set.rowFirst)] = ZTruncate((n - r * perRow) * 65535 / d);

  const double c = std::sqrt(6.0) / d * 65535;
  const int32_t a = 16 << zoom, e = 8 << zoom;
  set.tileProfile.assign(static_cast<size_t>(a * 2 + 2), 0);
  // A triangle: 0 at both ends and c in the middle. At zoom 1 it peaks at entry 16 and is back to
  // 0 at 32.
  for (int32_t j = 0; j <= a; ++j) set.tileProfile[static_cast<size_t>(j)] = static_cast<int16_t>(ZTruncate(c * (e - std::abs(j - e)) / e));
  for (int32_t j = 0; j < a; ++j) set.tileProfile[static_cast<size_t>(a + j)] = set.tileProfile[static_cast<size_t>(j)];
  // The last two entries repeat the one before them. They are copied before the raises below, so
  // they keep the unraised value.
  set.tileProfile[static_cast<size_t>(2 * a)] = set.tileProfile[static_cast<size_t>(2 * a - 1)];
  set.tileProfile[static_cast<size_t>(2 * a + 1)] = set.tileProfile[static_cast<size_t>(2 * a - 1)];
  const auto raise = [&](int32_t j) { ++set.tileProfile[static_cast<size_t>(j)]; };
  if (zoom == 2) {
    raise(a - 1);
    raise(2 * a - 1);
  } else if (zoom == 3) {
    raise(a - 2);
    raise(a - 1);
    raise(2 * a - 2);
    raise(2 * a - 1);
  }
  set.profileDepth = ZTruncate(c + 0.5);

  // Needed before the level step, which RiseDepth reads from the finished height table.
  set.storeyHeight = GetStoreyHeight(zoom);
  set.secondHeight = zoom == 3 ? 23 : zoom == 2 ? 12 : 6;
  // One storey's height in depth, measured from the unraised entry 0, so a
  // floor above is exactly as much nearer as the people device puts it.
  set.levelDepthStep = set.RiseDepth(set.storeyHeight);
  if (mShared.empty()) mShared.assign(512, 0);
  // One value for all three sets: the height of the latest build, whichever zoom it was for.
  mViewportHeight = height;
  set.built = true;
}

void ZBufferLookup::PlaceSprite(SpriteDrawInfo& draw, float height) const {
  const int32_t zoom = std::clamp(draw.zoom, 1, 3);
  const int32_t screenY = draw.screenY;
  // At zoom 1 a top row of 100 is placed as row 108. The ground row stays at the lower point,
  // while screenY and baseRow go back up by 8 afterwards.
  draw.screenY = screenY + (4 << zoom);
  PlaceAtGround(draw, height);
  // The top keeps its own row, raised by the height as the ground point is.
  draw.screenY -= 4 << zoom;
  draw.baseRow = draw.screenY;
}

void ZBufferLookup::PlaceAtGround(SpriteDrawInfo& draw, float height) const {
  const ZTableSet& set = GetSet(draw.zoom);
  const int32_t zoom = std::clamp(draw.zoom, 1, 3);
  const int32_t levels = draw.Level() - 1;
  // Brings an upper-level draw down to the ground level's row: at zoom 3, level 2, row 500 becomes
  // 732. The level's depth is then added as an offset.
  const int32_t row = draw.screenY + levels * set.storeyHeight;
  draw.groundRow = row;
  draw.depthOffset = 0;
  // A row outside the table keeps a depth offset of 0, and its top is not raised.
  if (set.HasRow(row)) {
    draw.depthOffset = levels * set.levelDepthStep;
    if (std::fabs(height) >= 1e-6f) {
      const float v = AltitudeToScreenUnits(height / 3);
      draw.depthOffset += set.HeightDepth(v);
      // At zoom 2 a v of 2.5 raises the top by 8 * 2.5 = 20 pixels.
      draw.screenY -= static_cast<int32_t>(static_cast<float>(1 << (zoom + 1)) * v + 0.5f);
    }
  }
  // ZLookupBase reads the ground row's depth at the draw's own row.
  draw.baseRow = draw.screenY;
}

int32_t ZBufferLookup::GetStoreyHeight(int32_t zoom) { return 58 << (std::clamp(zoom, 1, 3) - 1); }

void ZBufferLookup::SetSpriteDepthScale(float depthCentre) {
  const double r = 1.0 / depthCentre, a = 12 * r;
  const double b = (3 * std::sqrt(2.0) * r * std::sqrt(3.0) + a) * 16383.75;
  // A straight line around byte 127: byte 0 lies b nearer than the middle and byte 254 lies b
  // farther.
  for (int i = 0; i < 255; ++i) gSpriteDepthTable[i] = static_cast<int16_t>(ZTruncate(-16383.75 * a - b + i * b / 127 + 0.5));
  gSpriteDepthTable[255] = 0;
}

const int16_t* ZBufferLookup::GetSpriteDepthTable() {
  // The first call fills the table for the default centre, so another scale must be set after it,
  // or it is overwritten.
  static const bool filled = [] {
    SetSpriteDepthScale(DepthCentre());
    return true;
  }();
  (void)filled;
  return gSpriteDepthTable;
}

ViewMotion::ViewMotion(Clock clock) : mClock(clock != nullptr ? clock : platform::TimeMs) {}

float ViewMotion::Ramp::ValueAt(uint32_t now, bool& over) const {
  // Unsigned subtraction stays right when the clock wraps. The division below is reached only when
  // length is above 0.
  const uint32_t elapsed = now - begin;
  over = elapsed >= length;
  if (over) return target;
  return start + (target - start) * static_cast<float>(elapsed) / static_cast<float>(length);
}

void ViewMotion::Start(float x0, float x1, float y0, float y1, bool smooth) {
  // One clock reading serves both ramps, so x and y start and end together.
  const uint32_t now = mClock();
  const float distance = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
  uint32_t length = 1;
  if (!smooth) {
    // Start equals target, so the first reading already gives the end point.
    x0 = x1;
    y0 = y1;
    mLength = 1;
  } else if (mBySpeed) {
    // Here mLength is the distance per millisecond: 300 in 600 ms gives 0.5.
    mLength = distance / static_cast<float>(mSpeed);
    length = static_cast<uint32_t>(mSpeed);
  } else {
    // Here mLength is a time instead: a distance of 100 with mDuration 1 gives 101 ms.
    mLength = std::round(distance / mDuration + 0.5f);
    length = static_cast<uint32_t>(std::max(mLength, 1.0f));
  }
  mX = Ramp{x0, x1, now, length};
  mY = Ramp{y0, y1, now, length};
  mActive = true;
}

int32_t ViewMotion::Current(const Ramp& ramp) {
  bool over = false;
  const float v = ramp.ValueAt(mClock(), over);
  // Reading a position is what ends a scroll: IsActive stays true past the end until CurrentX or
  // CurrentY is called, or Stop.
  if (over) mActive = false;
  return static_cast<int32_t>(std::round(v));
}

int32_t ViewMotion::CurrentX() { return Current(mX); }
int32_t ViewMotion::CurrentY() { return Current(mY); }
int32_t ViewMotion::TargetX() const { return static_cast<int32_t>(std::round(mX.target)); }
int32_t ViewMotion::TargetY() const { return static_cast<int32_t>(std::round(mY.target)); }

void ViewMotion::SetSpeed(int32_t speed) {
  mSpeed = speed;
  // Zero or less goes back to lengths worked out from mDuration.
  mBySpeed = speed > 0;
}

}  // namespace tova
