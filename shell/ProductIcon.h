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
};

}  // namespace shell
