// The catalogue's pictures of object entries for the windows: each object
// drawn off-screen from its sprites into a 45 x 45 picture buffer on the
// catalogue's ground. The art the pictures need (floor shadows, icon
// sprites, the object drawer) is read once from a data root.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class cGZBuffer;
class ObjectDrawer;

namespace tova {
class FloorShadowMgr;
class ObjectArt;
class ObjectDefinition;
class SpriteCache;
}  // namespace tova

namespace shell {

class ProductPictures {
public:
    // `root` is the data root ("" for the working folder).
    explicit ProductPictures(const std::string& root);
    ~ProductPictures();
    ProductPictures(const ProductPictures&) = delete;
    ProductPictures& operator=(const ProductPictures&) = delete;

    // A new 45 x 45 buffer (the caller's reference); null when no buffer
    // can be made. A definition that draws nothing gives the bare ground.
    cGZBuffer* MakePicture(tova::ObjectDefinition& definition);
    // The ground alone, for entries that are not objects.
    cGZBuffer* MakeGround();
    static uint16_t Ground();
    // What draws the objects (for drawing them elsewhere).
    ObjectDrawer& Drawer() { return *mDrawer; }

private:
    std::unique_ptr<tova::SpriteCache> mFloors, mIcons;
    std::unique_ptr<tova::FloorShadowMgr> mShadows[3];
    std::unique_ptr<tova::ObjectArt> mArt;
    std::unique_ptr<ObjectDrawer> mDrawer;
};

}  // namespace shell
