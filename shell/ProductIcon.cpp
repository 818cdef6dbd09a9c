#include "shell/ProductIcon.h"

#include "simulation/ObjectDrawing.h"
#include "simulation/cXObjectDraw.h"

namespace shell {

std::vector<uint16_t> ProductIcon::RenderObjectIcon(tova::ObjectDefinition& definition, ObjectDrawer& drawer,
                                                    uint16_t ground) {
    std::vector<uint16_t> colour(static_cast<size_t>(kSide * kSide), ground);
    std::vector<uint16_t> depth(colour.size(), 0xFFFF);
    DrawingContext context;
    context.zoom = 1;
    context.picture = PixelTarget{colour.data(), depth.data(), kSide, kSide, kSide, true};
    tova::ThumbnailRequest request;
    request.width = kSide;
    request.height = kSide;
    // The largest zoom that keeps the object inside the square.
    request.zoom = 0;
    request.mode = tova::ThumbnailRequest::kWithFloorShadow;
    tova::RenderObjectThumbnail(definition, request, drawer, context);
    return colour;
}

}  // namespace shell
