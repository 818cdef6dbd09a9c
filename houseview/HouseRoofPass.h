// The roofs of the house view, drawn through the 3D layer into the view's
// static picture: a 3D device of its own over a picture of the view's size,
// whose colour and depth are exchanged with the view's for the rectangle
// drawn. The roof layers place their pieces in view tiles with the x axis
// along the world's x and a storey of 4.5 units; the people device's
// camera reads the lot's x along the world's z and a storey of its own, so
// each piece's placement is carried over before it is drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/cRZRect.h"

class cFixedWorld;
class cGZBuffer;
class iHouseView;

namespace tova {

class cAnimDeviceSub;
class HouseRoofDevice;

class HouseRoofPass {
 public:
  HouseRoofPass();
  ~HouseRoofPass();
  HouseRoofPass(const HouseRoofPass&) = delete;
  HouseRoofPass& operator=(const HouseRoofPass&) = delete;

  // Sets up the device for pictures up to the size and makes it the roofs'
  // device (with the folder the roof textures are found in) unless another
  // is already installed. False when the 3D layer cannot be set up.
  bool Init(int32_t width, int32_t height, const std::string& textureFolder);
  bool IsReady() const { return mReady; }

  // Draws the roofs of levels 1 to `levels` into the rectangle of the
  // picture (colour and depth of width x height, row after row) as the view
  // at that zoom and scroll shows them; a picture larger than the device's
  // makes the device again. False when nothing could be drawn.
  bool Draw(cFixedWorld& world, iHouseView& view, uint16_t* colour, uint16_t* depth, int32_t width, int32_t height,
            const cRZRect& rect, int32_t zoom, int32_t scrollX, int32_t scrollY, int32_t levels);

 private:
  void Release();

  std::string mTextures;
  std::unique_ptr<cGZBuffer> mPicture;
  std::unique_ptr<cAnimDeviceSub> mDevice;
  std::unique_ptr<HouseRoofDevice> mRoofDevice;
  int32_t mWidth = 0, mHeight = 0;
  bool mReady = false, mInstalled = false;
};

}  // namespace tova
