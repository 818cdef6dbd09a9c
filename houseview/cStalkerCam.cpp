/*
 * Takes small captioned pictures around an object or a tile. Reset takes the view's zoom and
 * rotation, restores the default settings, lets the settings file override them and refits the
 * buffers. A caller asks IsDue and then calls TakePicture, which renders the target into the
 * camera's own picture and mask, draws the caption and writes the file. Only a written picture
 * moves the count and the time, so after a failure the camera is still due. The cameras share one
 * caption font, kept by a count.
 */
#include "houseview/cStalkerCam.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <exception>
#include <sstream>

#include "gamedata/GlobalContext.h"
#include "houseview/ImageFiles.h"
#include "houseview/iStalkerView.h"
#include "platform/Clock.h"
#include "platform/TextFile.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "ui/graphics/cIGZFontSys.h"

namespace tova {

namespace {

// The caption font every camera shares, made by the first and given back by
// the last.
cIGZFont* gStalkerFont = nullptr;
int32_t gStalkerCount = 0;

constexpr int32_t kStalkerQuality = 90;

void AcquireStalkerFont() {
  // The count rises even when no font can be had, because each destructor lowers it again.
  if (gStalkerCount++ > 0 || gStalkerFont != nullptr) return;
  cIGZFontSys* fonts = GZGetFontSys();
  if (fonts == nullptr) return;
  cIGZFontSys::FontRequest request;
  request.face = 1;
  request.size = 11;
  request.flags = cIGZFont::kFlagShadow;
  gStalkerFont = fonts->GetFont(request);
  if (gStalkerFont != nullptr) gStalkerFont->SetColor(cGZBuffer::MakeColorFor(cGZBuffer::kFormat565, 255, 255, 255));
}

void ReleaseStalkerFont() {
  if (--gStalkerCount > 0 || gStalkerFont == nullptr) return;
  cIGZFontSys* fonts = GZGetFontSys();
  // With no font system to hand it back to, the font is released directly.
  if (fonts != nullptr)
    fonts->ReleaseFont(gStalkerFont);
  else
    gStalkerFont->Release();
  gStalkerFont = nullptr;
}

// A size shifted left for a positive step, right for a negative one.
int32_t StalkerShift(int32_t value, int32_t steps) {
  // The caps keep the shift count below 32; a larger one is undefined for a 32-bit value.
  if (steps >= 0) return value << std::min(steps, 16);
  return value >> std::min(-steps, 31);
}

}  // namespace

bool ParseStalkSettings(const std::string& text, StalkSettings& settings) {
  std::istringstream in(text);
  // Wider than the fields, so 3000000000 is still read and then turned down by its range, without
  // failing the whole text.
  long long width = 0, height = 0, seconds = 0;
  if (!(in >> width >> height >> seconds)) return false;
  // Each value is judged alone: "640 9000 5" sets the width and 5000 ms but keeps the height.
  if (width >= kStalkMinSide && width <= kStalkMaxSide) settings.width = static_cast<int32_t>(width);
  if (height >= kStalkMinSide && height <= kStalkMaxSide) settings.height = static_cast<int32_t>(height);
  if (seconds >= 1 && seconds <= kStalkMaxSeconds) settings.intervalMs = static_cast<int32_t>(seconds * 1000);
  return true;
}

int32_t cStalkerCam::ComputeLift(int32_t zoom, float factor) {
  const float angle = static_cast<float>(std::numbers::pi / 6.0);
  // Zoom 1 with factor 3 gives 19.6, so 20 pixels; factor 2 gives 13.
  const double lift = std::cos(angle) * static_cast<double>(16 << zoom) * factor / (std::sqrt(2.0) * 3.0);
  return static_cast<int32_t>(std::round(lift));
}

cStalkerCam::cStalkerCam(iStalkerView& view, std::string settingsPath)
    : mView(view), mSettingsPath(std::move(settingsPath)) {
  // Reset runs while there is no picture yet, so it only settles the size; the buffers are then
  // made once, at that size.
  Reset();
  mEnabled = MakePictureBuffer();
  mEnabledAtStart = mEnabled;
  AcquireStalkerFont();
}

cStalkerCam::~cStalkerCam() {
  ReleasePictureBuffer();
  ReleaseStalkerFont();
}

void cStalkerCam::Follow(int32_t objectId) {
  // Set before Reset, which picks the lift factor by whether an object is followed.
  mObjectId = objectId;
  mTile = TileLocation{};
  Reset();
}

void cStalkerCam::Watch(const TileLocation& tile) {
  mObjectId = kNoObject;
  mTile = tile;
  Reset();
}

void cStalkerCam::Reset() {
  mRotation = mView.GetRotation();
  mZoom = mView.GetZoom();
  // Back to the defaults first, so a value the file lacks or has out of range does not linger from
  // an earlier read.
  mSettings = StalkSettings{};
  mLimit = 0;
  mLiftFactor = mObjectId != kNoObject ? 3.0f : 2.0f;
  mLift = ComputeLift(mZoom, mLiftFactor);
  // A name given by SetFileName is lost here, so it must be set again after Follow, Watch or
  // Reset.
  mFileName = "TovaWebCam.jpg";
  mLastTime = 0;
  mCount = 0;
  ReadSettings();
  // A reset back to the default size needs the picture of that size again.
  if (mPicture != nullptr && (mPicture->Width() != mSettings.width || mPicture->Height() != mSettings.height))
    mEnabled = MakePictureBuffer();
}

void cStalkerCam::ReadSettings() {
  std::string path = mSettingsPath;
  if (path.empty()) {
    const std::string root = gGlobalContext != nullptr ? gGlobalContext->dataRoot : std::string();
    // No separator is added between the parts; the root and the folder name must bring their own.
    path = root + GetDataDirName(0) + "stalk.ini";
  }
  const std::optional<std::string> text = platform::ReadTextFile(path);
  if (!text) return;
  const int32_t width = mSettings.width, height = mSettings.height;
  ParseStalkSettings(*text, mSettings);
  if (mPicture != nullptr && (width != mSettings.width || height != mSettings.height))
    mEnabled = MakePictureBuffer();
}

bool cStalkerCam::IsDue() const {
  // Unsigned difference: the millisecond clock wraps at 32 bits.
  return mEnabled && platform::TimeMs() - mLastTime >= static_cast<uint32_t>(mSettings.intervalMs);
}

TileLocation cStalkerCam::TargetTile() const {
  TileLocation tile = mTile;
  if (mObjectId != kNoObject) mView.GetObjectTile(mObjectId, tile);
  return tile;
}

cRZRect cStalkerCam::GetPictureRect() const {
  const int32_t zoom = mView.GetZoom();
  int32_t x = 0, y = 0;
  mView.TileToScreen(TargetTile(), mView.GetRotation(), zoom, x, y);
  // mZoom is the zoom of the last reset or picture attempt. If the view has since gone from 1 to
  // 3, a size of 320 by 240 covers 1280 by 960 on screen, and a lift of 20 becomes 80.
  const int32_t steps = zoom - mZoom;
  const int32_t width = StalkerShift(mSettings.width, steps);
  const int32_t height = StalkerShift(mSettings.height, steps);
  const int32_t lift = StalkerShift(mLift, steps);
  cRZRect rect;
  rect.left = x - width / 2;
  rect.top = y - lift - height / 2;
  rect.right = rect.left + width;
  rect.bottom = rect.top + height;
  return rect;
}

bool cStalkerCam::TakePicture() {
  mLastError.clear();
  if (mLimit > 0 && mCount >= mLimit) {
    mLastError = "picture limit reached";
    return false;
  }
  // Taken afresh for each picture, as the view may have turned or zoomed since the last one.
  mRotation = mView.GetRotation();
  mZoom = mView.GetZoom();
  mLift = ComputeLift(mZoom, mLiftFactor);
  const TileLocation tile = TargetTile();
  if (mPicture == nullptr || mMask == nullptr) {
    mLastError = "no picture buffer";
    return false;
  }
  // The buffers are reused, so the last picture must be wiped first.
  mPicture->Clear(0);
  mMask->Clear(0xFFFF);
  bool drawn = false;
  try {
    drawn = mView.RenderOffscreen(*mPicture, *mMask, tile, mZoom, mRotation, mLift);
  } catch (const std::exception& e) {
    // Exceptions end here: the caller sees only false and the text in mLastError.
    mLastError = std::string("render failed: ") + e.what();
    return false;
  } catch (...) {
    mLastError = "render failed";
    return false;
  }
  if (!drawn) {
    mLastError = "render failed";
    return false;
  }
  DrawCaption();
  bool written = false;
  try {
    written = SaveBufferAsImage(mFileName, mPicture, nullptr, kStalkerQuality, true, 0);
  } catch (...) {
    written = false;
  }
  if (!written) {
    mLastError = "cannot write " + mFileName;
    return false;
  }
  ++mCount;
  mLastTime = platform::TimeMs();
  return true;
}

void cStalkerCam::DrawCaption() {
  if (mCaption.empty() || gStalkerFont == nullptr || mPicture == nullptr) return;
  // Leaves one row free below the text: a line height of 14 in a picture of 240 starts at row 225.
  const int32_t y = mPicture->Height() - gStalkerFont->GetLineHeight() - 1;
  gStalkerFont->DrawText(*mPicture, 3, y, mCaption.c_str(), static_cast<int32_t>(mCaption.size()), nullptr, -1, -1);
}

bool cStalkerCam::MakePictureBuffer() {
  // The old buffers go first, so after a failure both pointers are null and mEnabled, set from the
  // result, turns false. A pointer taken from GetPicture earlier loses the camera's reference
  // here.
  ReleasePictureBuffer();
  auto* picture = new cGZBuffer;
  auto* mask = new cGZBuffer;
  if (!picture->Init(mSettings.width, mSettings.height, cGZBuffer::kFormat565, 16, nullptr, 0, cGZBuffer::kKindPlain) ||
      !mask->Init(mSettings.width, mSettings.height, cGZBuffer::kFormat565, 16, nullptr, 0, cGZBuffer::kKindPlain)) {
    // No reference has been taken yet, so the buffers are deleted outright; after AddRef they may
    // only be given back by Release.
    delete picture;
    delete mask;
    return false;
  }
  picture->AddRef();
  mask->AddRef();
  mPicture = picture;
  mMask = mask;
  return true;
}

void cStalkerCam::ReleasePictureBuffer() {
  if (mPicture != nullptr) mPicture->Release();
  if (mMask != nullptr) mMask->Release();
  mPicture = mMask = nullptr;
}

}  // namespace tova
