// Pictures of the lot beside the frame: the camera's snapshot and its
// frame, the zoom box, and the renders into pictures of their own (the
// thumbnails of the house file, the web picture, the follow camera's view).
// An off-screen render lends the view a picture of its own size, draws one
// frame into it and gives the view its pictures, state and switches back.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include "gamedata/GlobalContext.h"
#include "houseview/HouseRoofPass.h"
#include "houseview/HouseViewer.h"
#include "houseview/ImageFiles.h"
#include "houseview/LightingSettings.h"
#include "houseview/PalWrap.h"
#include "houseview/PictureStamp.h"
#include "houseview/RenderHour.h"
#include "houseview/ScaleBuffer16.h"
#include "houseview/Terrain.h"
#include "houseview/ZBufferLookup.h"
#include "platform/Clock.h"
#include "resfile/MemHandle.h"
#include "resfile/TypeCode.h"
#include "resfile/iResFile.h"
#include "simulation/SoundPlayer.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"
#include "world/WorldTypes.h"
#include "world/cFixedWorld.h"

namespace tova {

namespace {

constexpr uint32_t kZoomBoxMs = 600;
constexpr int32_t kWebWidth = 432, kWebHeight = 288;
constexpr int32_t kWebQuality = 90;
// Around the lot: no alpha, the colour (119, 165, 139) where none is kept.
constexpr uint32_t kWebBackground = 0x0077A58Bu;
constexpr float kThumbnailScale = 0.25f;
constexpr int32_t kWebBackdrop = 5000, kWebBackdropOther = 5308;

bool PicturesEmpty(const cRZRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The view's pictures and what belongs to their size, lent to a render.
struct PicturesLent {
  int32_t width = 0, height = 0;
  cRZRect viewRect;
  std::vector<uint16_t> screen, screenDepth, composition, compositionDepth;
  cGZDirtyRegion dirty;
  int32_t picScrollX = 0, picScrollY = 0;
};

// A 565 buffer holding the picture's pixels, one reference for the caller.
cGZBuffer* PicturesToBuffer(const HouseViewPicture& picture) {
  auto* buffer = new cGZBuffer();
  if (!buffer->Init(picture.width, picture.height, cGZBuffer::kFormat565, 16, nullptr, 0, cGZBuffer::kKindPlain) ||
      !buffer->Lock(64)) {
    buffer->Release();
    return nullptr;
  }
  for (int32_t y = 0; y < picture.height; ++y)
    std::memcpy(reinterpret_cast<uint8_t*>(buffer->GetBits()) + static_cast<size_t>(y) * buffer->GetPitch(),
                picture.pixels.data() + static_cast<size_t>(y) * picture.width, static_cast<size_t>(picture.width) * 2);
  buffer->Unlock(64);
  return buffer;
}

}  // namespace

HouseViewPicture TrimPicture(const HouseViewPicture& picture, int32_t& left, int32_t& top) {
  int32_t l = picture.width, t = picture.height, r = -1, b = -1;
  for (int32_t y = 0; y < picture.height; ++y)
    for (int32_t x = 0; x < picture.width; ++x)
      if (picture.key < 0 || picture.At(x, y) != static_cast<uint16_t>(picture.key)) {
        l = std::min(l, x);
        r = std::max(r, x);
        t = std::min(t, y);
        b = std::max(b, y);
      }
  HouseViewPicture out;
  out.key = picture.key;
  left = top = 0;
  if (r < 0) return out;
  left = l;
  top = t;
  out.width = r - l + 1;
  out.height = b - t + 1;
  out.pixels.reserve(static_cast<size_t>(out.width) * out.height);
  for (int32_t y = t; y <= b; ++y)
    for (int32_t x = l; x <= r; ++x) out.pixels.push_back(picture.At(x, y));
  return out;
}

// ---- snapshot and its frame ----

void HouseViewer::TakeSnapshot(const cRZRect& screenRect, int32_t value, const char* name) {
  mSnapshot.requested = true;
  // Screen to view: the picture follows the lot if the view scrolls before
  // the frame takes it.
  mSnapshot.rect = cRZRect{screenRect.left - mScrollX, screenRect.top - mScrollY, screenRect.right - mScrollX,
                           screenRect.bottom - mScrollY};
  mSnapshot.value = value;
  mSnapshot.name = name != nullptr ? name : "";
  InvalidateScreenRect(screenRect);
  if (iSoundPlayer* player = GetSoundPlayer()) player->Play("ui_camera_photo", kUISoundArgument);
}

cRZRect HouseViewer::GetSnapshotFrame() const {
  const int32_t w = mSnapshotWidth, h = mSnapshotHeight;
  cRZRect r{mPointerX - w / 2 - 1, mPointerY - h - 2, mPointerX + w / 2 - 1, mPointerY};
  const auto shift = [](int32_t& a, int32_t& b, int32_t by) {
    a += by;
    b += by;
  };
  if (r.left < mViewRect.left) shift(r.left, r.right, mViewRect.left - r.left);
  if (r.right > mViewRect.right) shift(r.left, r.right, mViewRect.right - r.right);
  if (r.top < mViewRect.top) shift(r.top, r.bottom, mViewRect.top - r.top);
  if (r.bottom > mViewRect.bottom) shift(r.top, r.bottom, mViewRect.bottom - r.bottom);
  r.left = std::max(r.left, mViewRect.left);
  r.top = std::max(r.top, mViewRect.top);
  r.right = std::min(r.right, mViewRect.right);
  r.bottom = std::min(r.bottom, mViewRect.bottom);
  return r;
}

void HouseViewer::XorOutline(const cRZRect& given) {
  const cRZRect r{std::max(given.left, 0), std::max(given.top, 0), std::min(given.right, mWidth),
                  std::min(given.bottom, mHeight)};
  if (PicturesEmpty(r)) return;
  const auto flip = [&](int32_t x, int32_t y) { mScreen[static_cast<size_t>(y) * mWidth + x] ^= 0xFFFF; };
  for (int32_t x = r.left; x < r.right; ++x) {
    flip(x, r.top);
    if (r.bottom - 1 > r.top) flip(x, r.bottom - 1);
  }
  for (int32_t y = r.top + 1; y < r.bottom - 1; ++y) {
    flip(r.left, y);
    if (r.right - 1 > r.left) flip(r.right - 1, y);
  }
}

void HouseViewer::StartZoomBox(const cRZRect& target, bool inwards) {
  if (mZoomBox.active) return;
  mZoomBox.active = true;
  mZoomBox.inwards = inwards;
  mZoomBox.state = 0;
  mZoomBox.start = platform::TimeMs();
  mZoomBox.target = cRZRect{std::max(target.left, mViewRect.left), std::max(target.top, mViewRect.top),
                            std::min(target.right, mViewRect.right), std::min(target.bottom, mViewRect.bottom)};
  mZoomBox.current = inwards ? mViewRect : mZoomBox.target;
}

void HouseViewer::DrawPictureSteps() {
  // The screen picture is the composition again each frame: what was XORed
  // in the last frame is gone, and the areas are redrawn next frame. The
  // picture is taken before the frame is drawn over it.
  if (TakeRequestedSnapshot()) mSnapshotFlashEnd = platform::TimeMs() + kSnapshotFlashMs;
  if (mSnapshotFrameShown && mControlMode == 4) DrawSnapshotFrame();
  if (mZoomBox.active) StepZoomBox();
  StepSnapshotFlash();
}

bool HouseViewer::PictureStepsDraw() const {
  return mSnapshot.requested || (mSnapshotFrameShown && mControlMode == 4) || mZoomBox.active ||
         !PicturesEmpty(mSnapshotFlash);
}

void HouseViewer::StepSnapshotFlash() {
  const cRZRect r{std::max(mSnapshotFlash.left, 0), std::max(mSnapshotFlash.top, 0),
                  std::min(mSnapshotFlash.right, mWidth), std::min(mSnapshotFlash.bottom, mHeight)};
  if (r.right <= r.left || r.bottom <= r.top || PicturesEmpty(r)) return;
  InvalidateScreenRect(r);
  // The first frame after the shutter always flashes, however long it took.
  if (static_cast<int32_t>(platform::TimeMs() - mSnapshotFlashEnd) >= 0 && !mSnapshotFlashFirst) {
    mSnapshotFlash = cRZRect{};
    return;
  }
  mSnapshotFlashFirst = false;
  const bool layout555 = gGlobalContext != nullptr && gGlobalContext->pixelLayout == kPixelLayout555;
  const uint16_t white = layout555 ? 0x7FFF : 0xFFFF;
  for (int32_t y = r.top; y < r.bottom; ++y)
    std::fill(mScreen.begin() + static_cast<std::ptrdiff_t>(y) * mWidth + r.left,
              mScreen.begin() + static_cast<std::ptrdiff_t>(y) * mWidth + r.right, white);
}

void HouseViewer::DrawSnapshotFrame() {
  const cRZRect frame = GetSnapshotFrame();
  if (PicturesEmpty(frame)) return;
  XorOutline(frame);
  InvalidateScreenRect(frame);
}

void HouseViewer::StepZoomBox() {
  if (mZoomBox.state < 0) {
    // The end rectangle was shown last frame; the box is done.
    mZoomBox.active = false;
    InvalidateScreenRect(mZoomBox.current);
    return;
  }
  const cRZRect from = mZoomBox.inwards ? mViewRect : mZoomBox.target;
  const cRZRect to = mZoomBox.inwards ? mZoomBox.target : mViewRect;
  const uint32_t elapsed = platform::TimeMs() - mZoomBox.start;
  if (elapsed >= kZoomBoxMs) {
    mZoomBox.current = to;
    mZoomBox.state = -1;
  } else {
    const double ramp = static_cast<double>(elapsed) / kZoomBoxMs;
    const auto mix = [&](int32_t a, int32_t b) { return a + static_cast<int32_t>(std::lround(ramp * (b - a))); };
    mZoomBox.current =
        cRZRect{mix(from.left, to.left), mix(from.top, to.top), mix(from.right, to.right), mix(from.bottom, to.bottom)};
    ++mZoomBox.state;
  }
  XorOutline(mZoomBox.current);
  InvalidateScreenRect(mZoomBox.current);
}

bool HouseViewer::TakeRequestedSnapshot() {
  if (!mSnapshot.requested) return false;
  mSnapshot.requested = false;
  // View to screen at the scroll of this frame, then kept inside the picture.
  cRZRect r{mSnapshot.rect.left + mScrollX, mSnapshot.rect.top + mScrollY, mSnapshot.rect.right + mScrollX,
            mSnapshot.rect.bottom + mScrollY};
  const int32_t w = std::min(r.right - r.left, mWidth), h = std::min(r.bottom - r.top, mHeight);
  if (w <= 0 || h <= 0) return false;
  r.left = std::clamp(r.left, 0, mWidth - w);
  r.top = std::clamp(r.top, 0, mHeight - h);
  HouseViewPicture picture;
  picture.width = w;
  picture.height = h;
  picture.pixels.reserve(static_cast<size_t>(w) * h);
  for (int32_t y = r.top; y < r.top + h; ++y)
    picture.pixels.insert(picture.pixels.end(), mScreen.begin() + static_cast<std::ptrdiff_t>(y) * mWidth + r.left,
                          mScreen.begin() + static_cast<std::ptrdiff_t>(y) * mWidth + r.left + w);
  if (mSnapshotSink) mSnapshotSink(picture, mSnapshot.value, mSnapshot.name);
  mSnapshotFlash = cRZRect{r.left, r.top, r.left + w, r.top + h};
  mSnapshotFlashFirst = true;
  return true;
}

void HouseViewer::ResizeView(int32_t height) {
  mViewRect = cRZRect{0, 0, mWidth, std::clamp(height, 0, mHeight)};
  InvalidateAll();
}

// ---- off-screen renders ----

int32_t HouseViewer::NearEdgeLift(int32_t zoom) const {
  if (mParts.world == nullptr) return 0;
  const cFixedWorld& world = *mParts.world;
  const ViewBounds& b = world.GetViewBounds();
  const int32_t n = world.GetSize();
  int32_t lift = 0;
  bool first = true;
  // Along the near corner's two edges, row k of tiles from it: its lowest
  // ground against its distance from the corner.
  for (int32_t k = 1; k <= n - 2; ++k) {
    int32_t low = 255;
    for (const TileLocation t : {TileLocation::At(b.maxX - k, b.maxY, 1), TileLocation::At(b.maxX, b.maxY - k, 1)}) {
      if (t.x < b.minX || t.y < b.minY) continue;
      const uint32_t packed = world.GetAltitudeCorners(t);
      for (int32_t i = 0; i < 4; ++i) low = std::min<int32_t>(low, (packed >> (8 * i)) & 0xFF);
    }
    const int32_t value = k * (4 << zoom) - (low << (zoom + 1));
    lift = first ? value : std::min(lift, value);
    first = false;
  }
  return lift;
}

bool HouseViewer::OffscreenSize(const HouseOffscreenRequest& request, int32_t& width, int32_t& height) {
  // A scale of 0 or less (or not a number) gives no picture size: refused.
  if (!(request.scale > 0) || request.width <= 0 || request.height <= 0) return false;
  const double pw = std::floor(request.width / static_cast<double>(request.scale) + 0.5);
  const double ph = std::floor(request.height / static_cast<double>(request.scale) + 0.5);
  if (pw < 1 || ph < 1 || pw > HouseOffscreenRequest::kMaxSide || ph > HouseOffscreenRequest::kMaxSide) return false;
  width = static_cast<int32_t>(pw);
  height = static_cast<int32_t>(ph);
  return true;
}

std::optional<HouseViewPicture> HouseViewer::RenderOffscreen(const HouseOffscreenRequest& request,
                                                             HouseOffscreenPlacement* placement) {
  int32_t width = 0, height = 0;
  if (!OffscreenSize(request, width, height) || mParts.world == nullptr || mInFrame) return std::nullopt;
  cFixedWorld& world = *mParts.world;

  // 1. Saved.
  const HouseViewSnapshot saved = SaveViewState();
  const bool savedRoofs = mRoofsVisible;
  const ScreenRect savedClip = mClip;
  const HouseViewSwitches savedSwitches = mSwitches;
  const int32_t savedBackground = mBackgroundOverride;
  const bool savedGrid = mParts.terrain != nullptr && mParts.terrain->GetGridVisible();
  const SnapshotRequest savedSnapshot = mSnapshot;
  const ZoomBoxState savedZoomBox = mZoomBox;
  const bool savedFrameShown = mSnapshotFrameShown;
  const bool savedAntialias = gSpriteAntialias != 0;
  const cCutawaySet savedSet = mCutawaySet;
  const CutawayMask savedMask = mCutawayMask;
  // A smooth scroll of the view's own (F7's, a right click's) goes on after
  // the picture: the picture's frame must not take its step.
  const ViewMotion savedMotion = mMotion;
  const bool savedScrollMode = mScrollMode;
  const int32_t savedPendingX = mPendingX, savedPendingY = mPendingY;
  mMotion.Stop();
  mScrollMode = false;
  PicturesLent own;
  own.width = mWidth;
  own.height = mHeight;
  own.viewRect = mViewRect;
  own.screen.swap(mScreen);
  own.screenDepth.swap(mScreenDepth);
  own.composition.swap(mStatic);
  own.compositionDepth.swap(mStaticDepth);
  own.dirty = mDirty;
  own.picScrollX = mPicScrollX;
  own.picScrollY = mPicScrollY;

  // 2-3. The levels and the centre: the average of the tiles that are not
  // hidden (the whole lot when all are).
  const int32_t level = request.level == 0 ? 2 : std::clamp(request.level, 1, 2);
  const bool roofs = request.roofs || request.level == 0;
  std::optional<HouseViewPicture> result;
  try {
    const int32_t n = world.GetSize();
    int64_t sumX = 0, sumY = 0, count = 0, allX = 0, allY = 0, all = 0;
    for (int32_t y = 0; y < n; ++y)
      for (int32_t x = 0; x < n; ++x) {
        allX += x;
        allY += y;
        ++all;
        const TileLocation view = world.WorldToView(TileLocation::At(x, y, 1));
        if ((world.GetTileFlags(view) & 0x20) != 0) continue;
        sumX += x;
        sumY += y;
        ++count;
      }
    if (count == 0) {
      sumX = allX;
      sumY = allY;
      count = std::max<int64_t>(all, 1);
    }

    // 4. The picture, lent to the view with its depth.
    const size_t pixels = static_cast<size_t>(width) * height;
    mScreen.swap(mOffscreen);
    mScreenDepth.swap(mOffscreenDepth);
    mStatic.swap(mOffscreenStatic);
    mStaticDepth.swap(mOffscreenStaticDepth);
    mScreen.assign(pixels, 0);
    mScreenDepth.assign(pixels, kFarDepth);
    mStatic.assign(pixels, 0);
    mStaticDepth.assign(pixels, kFarDepth);
    mWidth = width;
    mHeight = height;
    mDirty.Clear();
    mSnapshot = SnapshotRequest{};
    mZoomBox = ZoomBoxState{};
    mSnapshotFrameShown = false;

    // 5. The render's view state.
    HouseViewSnapshot state = saved;
    state.zoom = request.zoom;
    state.rotation = request.rotation;
    state.level = level;
    state.scrollX = request.scrollX == HouseOffscreenRequest::kCentred ? mScrollX : request.scrollX;
    state.scrollY = request.scrollY == HouseOffscreenRequest::kCentred ? mScrollY : request.scrollY;
    state.left = state.top = 0;
    state.right = width;
    state.bottom = height;
    state.wallsDown = request.wallsDown && !request.roofs && request.level != 0;
    state.cutaway = request.cutaway && !state.wallsDown && !roofs;
    state.cutawayFocus = 0;
    mCutawaySet.Clear();
    mCutawayMask.Clear(nullptr);
    RestoreViewState(state);
    // The centre of the visible tiles (the middle of their mean tile).
    const FinePoint centreWorld{static_cast<int32_t>(sumX * 16 / count) + 8, static_cast<int32_t>(sumY * 16 / count) + 8};
    const TileLocation centreView = world.WorldToView(TileLocation::FromFine(centreWorld, 1));
    if (request.centreOnPoint) {
      CenterOn(FinePoint{request.pointX, request.pointY}, level);
      mPendingX = mPendingY = 0;
      // The point raised by the lift lands at the middle: the picture moves
      // down by as much.
      SetScroll(mScrollX, mScrollY + request.lift, true);
    } else if (request.scrollX == HouseOffscreenRequest::kCentred &&
               request.scrollY == HouseOffscreenRequest::kCentred) {
      CenterOnViewPoint(FinePoint{centreView.x * 16 + 8, centreView.y * 16 + 8}, 1);
      SetLevel(level);
    }
    if (placement != nullptr) {
      int32_t x = 0, y = 0;
      TileToScreen(x, y, centreView);
      placement->x = x >> 2;
      placement->y = y >> 2;
      placement->lift = NearEdgeLift(mZoom) >> 2;
    }

    // The cut follows the point as it follows the pointer over the view:
    // the room there and the tiles in front of it lose their walls.
    if (state.cutaway) {
      const int32_t pointerX = mPointerX, pointerY = mPointerY;
      const bool pointerKnown = mPointerKnown;
      std::function<bool(int32_t&, int32_t&)> pointer;
      pointer.swap(mCutawayPointer);
      OnMouseMove(request.cutX, request.cutY, 0);
      pointer.swap(mCutawayPointer);
      mPointerX = pointerX;
      mPointerY = pointerY;
      mPointerKnown = pointerKnown;
    }

    // 6-7. One frame of the lot on the key colour, roofs when asked.
    if (mParts.terrain != nullptr) mParts.terrain->SetGridVisible(false);
    mBackgroundOverride = request.surroundings ? -1 : request.key;
    // Edges blended with the key colour would keep it where it is no key.
    SetSpriteAntialias(false);
    mRoofsVisible = roofs && SetUpRoofs();
    mCutawayMask.SetLevelsChanged(true);
    mPicScrollX = mScrollX;
    mPicScrollY = mScrollY;
    InvalidateAll();
    mOffscreenPass = true;
    mPeopleApart = request.people;
    Draw();
    // 8. Resampled by the scale.
    result = ResamplePicture(mScreen, width, height, request);
  } catch (const std::exception&) {
    result.reset();
  }

  // 9. Restored, the view's own pictures first; the render's are kept for
  // the next one.
  mOffscreenPass = false;
  mPeopleApart = false;
  mOffscreen.swap(mScreen);
  mOffscreenDepth.swap(mScreenDepth);
  mOffscreenStatic.swap(mStatic);
  mOffscreenStaticDepth.swap(mStaticDepth);
  mScreen.swap(own.screen);
  mScreenDepth.swap(own.screenDepth);
  mStatic.swap(own.composition);
  mStaticDepth.swap(own.compositionDepth);
  mWidth = own.width;
  mHeight = own.height;
  mDirty = own.dirty;
  mClip = savedClip;
  mSwitches = savedSwitches;
  mBackgroundOverride = savedBackground;
  SetSpriteAntialias(savedAntialias);
  mRoofsVisible = savedRoofs;
  mSnapshot = savedSnapshot;
  mZoomBox = savedZoomBox;
  mSnapshotFrameShown = savedFrameShown;
  if (mParts.terrain != nullptr) mParts.terrain->SetGridVisible(savedGrid);
  mCutawaySet.Clear();
  mCutawayMask.Clear(nullptr);
  RestoreViewState(saved);
  mCutawaySet = savedSet;
  mCutawayMask = savedMask;
  mCutawayMask.SetLevelsChanged(true);
  mPicScrollX = own.picScrollX;
  mPicScrollY = own.picScrollY;
  mMotion = savedMotion;
  mScrollMode = savedScrollMode;
  mPendingX = savedPendingX;
  mPendingY = savedPendingY;
  // The walls' modes were the render's: the whole view is drawn again.
  InvalidateAll();
  return result;
}

std::optional<HouseViewPicture> HouseViewer::ResamplePicture(std::vector<uint16_t>& pixels, int32_t width,
                                                             int32_t height, const HouseOffscreenRequest& request) {
  HouseViewPicture out;
  out.key = request.key;
  if (request.scale == 1.0f) {
    out.width = width;
    out.height = height;
    out.pixels = pixels;
    return out;
  }
  PixelView16 source{pixels.data(), width, height, width, request.key};
  std::optional<ScaledBuffer16> scaled = ScaleBufferUniform(request.scale, source, nullptr, false, 2);
  if (!scaled) return std::nullopt;
  out.width = scaled->width;
  out.height = scaled->height;
  out.pixels = std::move(scaled->pixels);
  return out;
}

RenderHour HouseViewer::PictureHour() {
  return RenderHour(mParts.clock, mParts.terrain, mParts.world != nullptr ? mParts.world->Services().rooms : nullptr,
                    kPictureHour);
}

std::optional<HouseViewPicture> HouseViewer::MakeWebPicture(int32_t level, bool thumb) {
  int32_t lotX = 0, lotY = 0;
  const bool summary = mWebLotPosition && mWebLotPosition(lotX, lotY);
  HouseOffscreenRequest request;
  request.width = kWebWidth;
  request.height = kWebHeight;
  request.rotation = 0;
  request.zoom = 1;
  request.scale = (summary ? 0.25f : 0.5f) * (thumb ? 0.5f : 1.0f);
  request.level = level;
  request.key = kKeyPixel;
  std::optional<HouseViewPicture> picture;
  {
    const RenderHour byDay = PictureHour();
    picture = RenderOffscreen(request);
  }
  if (!picture) return std::nullopt;
  int32_t left = 0, top = 0;
  HouseViewPicture trimmed = TrimPicture(*picture, left, top);
  if (trimmed.width == 0 || !summary) return trimmed.width == 0 ? std::nullopt : std::optional(std::move(trimmed));

  // The backdrop's part of the trimmed size centred on the lot, cut to the
  // backdrop, under the lot with its key seen through.
  cGZBuffer* backdrop = nullptr;
  std::vector<uint32_t> colours;
  const bool loaded = LoadImageByResID(CurrentLanguage() == 1 ? kWebBackdrop : kWebBackdropOther, backdrop, 0) &&
                      backdrop != nullptr && ReadBufferColours(*backdrop, colours);
  const int32_t bw = loaded ? backdrop->Width() : 0, bh = loaded ? backdrop->Height() : 0;
  if (backdrop != nullptr) backdrop->Release();
  if (!loaded) return trimmed;
  const int32_t x0 = std::max(lotX - trimmed.width / 2, 0), y0 = std::max(lotY - trimmed.height / 2, 0);
  const int32_t w = std::min(trimmed.width, bw - x0), h = std::min(trimmed.height, bh - y0);
  if (w <= 0 || h <= 0) return trimmed;
  HouseViewPicture out;
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<size_t>(w) * h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint16_t lotPixel = trimmed.At(x, y);
      const uint32_t rgb = colours[static_cast<size_t>(y0 + y) * bw + x0 + x];
      out.pixels[static_cast<size_t>(y) * w + x] =
          lotPixel != kKeyPixel ? lotPixel
                                : static_cast<uint16_t>(cGZBuffer::MakeColorFor(cGZBuffer::kFormat565, rgb >> 16,
                                                                                (rgb >> 8) & 0xFF, rgb & 0xFF));
    }
  return out;
}

bool HouseViewer::RenderWebPicture(const std::string& path, int32_t level, std::string* error, bool thumb) {
  const std::optional<HouseViewPicture> picture = MakeWebPicture(level, thumb);
  if (!picture) {
    if (error != nullptr) *error = "the lot could not be drawn";
    return false;
  }
  std::vector<uint32_t> argb(picture->pixels.size());
  for (size_t i = 0; i < argb.size(); ++i) {
    uint8_t r = 0, g = 0, b = 0;
    cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, picture->pixels[i], r, g, b);
    // The key around the lot stays see-through where the format keeps alpha.
    if (picture->pixels[i] == kKeyPixel) {
      argb[i] = kWebBackground;
      continue;
    }
    argb[i] = 0xFF000000u | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
  }
  return WriteImageFile(path, argb.data(), picture->width, picture->height, kWebQuality, 0, error);
}

bool HouseViewer::RenderCameraView(HouseViewPicture& picture, TileLocation tile, int32_t zoom, int32_t lift) {
  if (picture.width <= 0 || picture.height <= 0 || mParts.world == nullptr) return false;
  zoom = std::clamp(zoom, 1, 3);
  // The scroll that puts the middle of the tile's ground `lift` pixels
  // below the picture's middle at that zoom (the camera looks at the
  // person's body, not their feet), with no scroll: (x - y) * step ...
  const int32_t stepX = 8 << zoom, stepY = 4 << zoom;
  // The ground as the view draws it there (flat beyond the lot's usable
  // rectangle), so the person stands where the picture expects at every turn.
  const uint32_t corners = Corners(tile);
  const int32_t ground = static_cast<int32_t>((corners >> 8) & 0xFF) << (zoom + 1);
  const int32_t storey = std::clamp<int32_t>(tile.level, 1, 2);
  HouseOffscreenRequest request;
  request.width = picture.width;
  request.height = picture.height;
  request.rotation = mRotation;
  request.zoom = zoom;
  // The tile's storey is drawn, whichever the view shows.
  request.level = std::max(mLevel, storey);
  request.scrollX = picture.width / 2 - (tile.x - tile.y) * stepX;
  request.scrollY = picture.height / 2 + lift - (tile.x + tile.y + 1) * stepY + ground +
                    ZBufferLookup::GetStoreyHeight(zoom) * (storey - 1);
  request.key = static_cast<uint16_t>(BackgroundColour());
  // The camera's picture is of the person: the walls in front of their
  // place are cut away, as the view's cutaway cuts them under the pointer.
  request.cutaway = true;
  request.cutX = picture.width / 2;
  request.cutY = picture.height / 2 + lift;
  request.people = true;
  request.surroundings = true;
  std::optional<HouseViewPicture> drawn = RenderOffscreen(request);
  if (!drawn) return false;
  picture.pixels = std::move(drawn->pixels);
  picture.key = -1;
  return true;
}

bool HouseViewer::RenderPictureInPicture(HouseViewPicture& picture, FinePoint point, int32_t lift, int32_t level,
                                         int32_t zoom) {
  if (picture.width <= 0 || picture.height <= 0 || mParts.world == nullptr) return false;
  // A point whose tile lies off the world's grid draws nothing.
  if (!mParts.world->IsInsideGrid(point.x >> 4, point.y >> 4)) return false;
  HouseOffscreenRequest request;
  request.width = picture.width;
  request.height = picture.height;
  request.rotation = mRotation;
  request.zoom = std::clamp(zoom, 1, 3);
  request.level = std::clamp(level, 1, 2);
  request.key = static_cast<uint16_t>(BackgroundColour());
  request.centreOnPoint = true;
  request.pointX = point.x;
  request.pointY = point.y;
  request.lift = lift;
  request.surroundings = true;
  // The inset shows what happens at the point: the walls in front of it are
  // cut away, as the view cuts them in front of the pointer.
  request.cutaway = true;
  request.cutX = picture.width / 2;
  request.cutY = picture.height / 2;
  request.people = true;
  std::optional<HouseViewPicture> drawn = RenderOffscreen(request);
  if (!drawn) return false;
  picture.pixels = std::move(drawn->pixels);
  picture.key = -1;
  return true;
}

// ---- thumbnails ----

bool HouseViewer::ThumbnailRequest(HouseOffscreenRequest& request) const {
  if (mParts.world == nullptr) return false;
  // The lot's box on screen at zoom 1: its four corners' ground points.
  const ViewBounds& b = mParts.world->GetViewBounds();
  const int32_t z = 1, stepX = 8 << z, stepY = 4 << z;
  const int32_t lotWidth = (b.maxX - b.minX + b.maxY - b.minY + 2) * stepX;
  const int32_t lotHeight = (b.maxX - b.minX + b.maxY - b.minY + 2) * stepY + ZBufferLookup::GetStoreyHeight(z) * 2 +
                            (255 << (z + 1)) / 4;
  request.width = std::max(1, static_cast<int32_t>(lotWidth * kThumbnailScale + 0.5f));
  request.height = std::max(1, static_cast<int32_t>(lotHeight * kThumbnailScale + 0.5f));
  request.rotation = 0;
  request.zoom = 1;
  request.level = 2;
  request.scale = kThumbnailScale;
  request.roofs = false;
  request.key = kKeyPixel;
  return true;
}

void HouseViewer::PrepareThumbnailPictures() {
  HouseOffscreenRequest request;
  int32_t width = 0, height = 0;
  if (!ThumbnailRequest(request) || !OffscreenSize(request, width, height)) return;
  // Written once, so that the memory is the process's before it is needed.
  const size_t pixels = static_cast<size_t>(width) * height;
  mOffscreen.assign(pixels, 0);
  mOffscreenDepth.assign(pixels, kFarDepth);
  mOffscreenStatic.assign(pixels, 0);
  mOffscreenStaticDepth.assign(pixels, kFarDepth);
}

std::vector<HouseViewPicture> HouseViewer::MakeThumbnails(HouseThumbnailValues& values) {
  std::vector<HouseViewPicture> pictures;
  HouseOffscreenRequest request;
  if (!ThumbnailRequest(request)) return pictures;
  const int32_t count = mRoofDeviceUsable && SetUpRoofs() ? 2 : 1;
  int32_t firstLeft = 0, firstTop = 0;
  // The neighbourhood shows every lot's ground at the highest detail,
  // whatever the player's option; the option's detail comes back after.
  cTerrain* terrain = mParts.terrain;
  const int32_t detail = terrain != nullptr ? terrain->GetQuality() : 0;
  if (terrain != nullptr) terrain->SetQuality(2);
  for (int32_t i = 0; i < count; ++i) {
    request.roofs = i == 1;
    HouseOffscreenPlacement placement;
    std::optional<HouseViewPicture> picture;
    {
      const RenderHour byDay = PictureHour();
      picture = RenderOffscreen(request, &placement);
    }
    if (!picture) break;
    int32_t left = 0, top = 0;
    HouseViewPicture trimmed = TrimPicture(*picture, left, top);
    if (trimmed.width == 0) break;
    if (i == 0) {
      firstLeft = left;
      firstTop = top;
      values.values[0] = placement.x - left;
      values.values[1] = placement.y - top;
      values.values[2] = placement.lift;
    } else {
      values.values[3] = left - firstLeft;
      values.values[4] = top - firstTop;
    }
    pictures.push_back(std::move(trimmed));
  }
  if (terrain != nullptr) terrain->SetQuality(detail);
  return pictures;
}

int32_t HouseViewer::WriteThumbnails(iResFile& file, int32_t base) {
  HouseThumbnailValues values;
  const std::vector<HouseViewPicture> pictures = MakeThumbnails(values);
  if (pictures.empty()) return -1;
  // The game's default palette; without it no thumbnail is written.
  uint32_t palette[256] = {};
  if (mThumbnailPalette.empty() || !PalWrap::ReadPaletteFile(mThumbnailPalette, palette)) return -1;
  const auto add = [&](ResType type, ResId id, const std::string& label, const uint8_t* data, size_t size) {
    MemHandle h = NewMemHandle(static_cast<int32_t>(size));
    if (h == nullptr) return -1;
    std::memcpy(GetMemHandleData(h), data, size);
    if (file.AddResource(h, type, id, label, true) != 0) {
      DisposeMemHandle(h);
      return -1;
    }
    const int status = file.WriteResource(h);
    file.DetachResource(h);
    DisposeMemHandle(h);
    return status;
  };
  for (size_t i = 0; i < pictures.size(); ++i) {
    cGZBuffer* buffer = PicturesToBuffer(pictures[i]);
    if (buffer == nullptr) return -1;
    const std::vector<uint8_t> bitmap = BufferToPalettedBitmap(buffer, palette, 256);
    buffer->Release();
    if (bitmap.empty()) return -1;
    const int status =
        add(TypeCode("BMP_"), static_cast<ResId>(base + static_cast<int32_t>(i)), "Thumbnail", bitmap.data(), bitmap.size());
    if (status != 0) return status;
  }
  uint8_t record[20];
  for (int32_t i = 0; i < 5; ++i)
    for (int32_t k = 0; k < 4; ++k) record[i * 4 + k] = static_cast<uint8_t>(static_cast<uint32_t>(values.values[i]) >> (8 * k));
  const int status = add(TypeCode("THMB"), static_cast<ResId>(base), std::string(), record, sizeof record);
  if (status != 0) return status;
  return file.Flush();
}

}  // namespace tova
