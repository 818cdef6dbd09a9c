/*
 * Draws an object's thumbnail into plain memory and works out how a picture of another size sits
 * in the same square. Colour and depth arrays take the place of a screen, and the colour array is
 * the result. The centring builds on the fitted size, so both follow the same rounding.
 */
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
    // The target only points into the two arrays, so neither may be resized before the drawing is
    // done.
    context.picture = PixelTarget{colour.data(), depth.data(), kSide, kSide, kSide, true};
    tova::ThumbnailRequest request;
    request.graphic = definition.GetOBJDWord150();
    request.width = kSide;
    request.height = kSide;
    // The largest zoom that keeps the object inside the square.
    request.zoom = 0;
    request.mode = tova::ThumbnailRequest::kWithFloorShadow;
    tova::RenderObjectThumbnail(definition, request, drawer, context);
    return colour;
}

ProductIcon::Size ProductIcon::FitPicture(Size picture) {
    if (picture.width <= 0 || picture.height <= 0) return {};
    // Integer halves: 200 x 100 becomes 100 x 50 here, then 45 x 22 below.
    if (picture.width > kSide) picture = {picture.width / 2, picture.height / 2};
    const int32_t longest = picture.width > picture.height ? picture.width : picture.height;
    if (longest > kSide) {
        // 64-bit products: a damaged file may give sides near the 32-bit limit.
        picture.width = static_cast<int32_t>(int64_t{picture.width} * kSide / longest);
        picture.height = static_cast<int32_t>(int64_t{picture.height} * kSide / longest);
    }
    // Rounding can lose a thin side: 100 x 1 is halved to 50 x 0, scaled to 45 x 0 and ends as 45
    // x 1.
    if (picture.width < 1) picture.width = 1;
    if (picture.height < 1) picture.height = 1;
    return picture;
}

ProductIcon::Size ProductIcon::CentredOrigin(Size picture) {
    const Size fitted = FitPicture(picture);
    return {(kSide - fitted.width) / 2, (kSide - fitted.height) / 2};
}

}  // namespace shell
