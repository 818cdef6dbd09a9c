// The stalker camera: small pictures of the lot around one followed object
// (a person) or one tile, taken at a fixed interval on the program's
// millisecond clock and written to an image file with a caption in the
// bottom-left corner. "stalk.ini" in the game-data folder may give the
// picture's width, height and interval in seconds.
#pragma once

#include <cstdint>
#include <string>

#include "framework/cRZRect.h"
#include "gamedata/TilePosition.h"

class cGZBuffer;
class cIGZFont;

namespace tova {

class iStalkerView;

// What "stalk.ini" may set. Values out of range keep what was there.
struct StalkSettings {
  int32_t width = 320;
  int32_t height = 240;
  int32_t intervalMs = 10000;
};
constexpr int32_t kStalkMinSide = 16;
constexpr int32_t kStalkMaxSide = 2048;
constexpr int32_t kStalkMaxSeconds = 86400;
// Three whitespace-separated integers: width, height, interval in seconds.
// Each value in range replaces its field; false when the text does not hold
// three integers (the settings then stay as they were).
bool ParseStalkSettings(const std::string& text, StalkSettings& settings);

class cStalkerCam {
 public:
  static constexpr int32_t kNoObject = -1;

  // `view` must outlive the camera; `settingsPath` is the "stalk.ini" to read
  // (empty: the game-data folder's).
  explicit cStalkerCam(iStalkerView& view, std::string settingsPath = std::string());
  virtual ~cStalkerCam();
  cStalkerCam(const cStalkerCam&) = delete;
  cStalkerCam& operator=(const cStalkerCam&) = delete;

  // Follows the object (kNoObject: none) and resets.
  void Follow(int32_t objectId);
  // Watches a tile instead of an object and resets.
  void Watch(const TileLocation& tile);
  void Reset();
  void ReadSettings();
  bool IsDue() const;
  // Renders, captions and writes one picture; false (and nothing counted)
  // when no picture was written.
  bool TakePicture();
  cRZRect GetPictureRect() const;

  int32_t GetWidth() const { return mSettings.width; }
  int32_t GetHeight() const { return mSettings.height; }
  int32_t GetInterval() const { return mSettings.intervalMs; }
  int32_t GetLift() const { return mLift; }
  int32_t GetCount() const { return mCount; }
  bool IsEnabled() const { return mEnabled; }
  // The followed object, kNoObject when none is followed.
  int32_t GetObjectId() const { return mObjectId; }
  const std::string& GetFileName() const { return mFileName; }
  void SetFileName(std::string name) { mFileName = std::move(name); }
  const std::string& GetCaption() const { return mCaption; }
  // Why the last picture failed; empty after a success.
  const std::string& GetLastError() const { return mLastError; }
  cGZBuffer* GetPicture() const { return mPicture; }

  // The lift in pixels for a zoom and lift factor.
  static int32_t ComputeLift(int32_t zoom, float factor);

 private:
  bool MakePictureBuffer();
  void ReleasePictureBuffer();
  TileLocation TargetTile() const;
  void DrawCaption();

  iStalkerView& mView;
  std::string mSettingsPath;
  int32_t mObjectId = kNoObject;
  TileLocation mTile{};
  int32_t mRotation = 0;
  int32_t mZoom = 1;
  StalkSettings mSettings;
  int32_t mLimit = 0;
  float mLiftFactor = 2.0f;
  int32_t mLift = 0;
  std::string mFileName = "TovaWebCam.jpg";
  uint32_t mLastTime = 0;
  int32_t mCount = 0;
  cGZBuffer* mPicture = nullptr;
  cGZBuffer* mMask = nullptr;
  bool mEnabled = false;
  bool mEnabledAtStart = false;
  std::string mCaption = "VuxPly VuxSational!";
  std::string mLastError;
};

}  // namespace tova
