// The catalogue's 45 by 45 picture of an object entry, drawn off-screen:
// the object's thumbnail, with its floor shadow, centred on a plain ground.
#pragma once

#include <cstdint>
#include <vector>

class ObjectDrawer;

namespace tova {
class ObjectDefinition;
}

namespace shell {

class ProductIcon {
public:
    static constexpr int32_t kSide = 45;

    // kSide x kSide pixels in 5-6-5 layout, row by row; the ground alone
    // when the definition draws nothing (a part of a group).
    static std::vector<uint16_t> RenderObjectIcon(tova::ObjectDefinition& definition, ObjectDrawer& drawer,
                                                  uint16_t ground);

    // The size a stored picture takes in the square: a picture wider than
    // kSide is halved, and one that still does not fit is scaled down,
    // keeping its proportions, until both sides do.
    struct Size {
        int32_t width = 0, height = 0;
        bool operator==(const Size&) const = default;
    };
    static Size FitPicture(Size picture);
    // Where a picture of the size starts so that it stands centred.
    static Size CentredOrigin(Size picture);
};

}  // namespace shell
