/*
 * Lets the object drawing code paint into ordinary picture buffers and turns the result into a
 * small icon. A sample drawing opens a redirection, renders, closes it and reports the rectangle
 * it touched, which the region and scaling functions take as input. The redirection is one record
 * shared by the whole process, so begin and end must be paired and cannot nest. Both buffers stay
 * locked between the two calls.
 */
#include "shell/OffscreenPictures.h"

#include <algorithm>
#include <vector>

#include "simulation/ObjectDrawing.h"
#include "simulation/cXObjectDraw.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZWinGraphics.h"

namespace shell {

namespace {

// What End needs to undo a Begin: the two locked buffers, the changed context, and its earlier
// target and origin. The pointers are borrowed, so buffers and context must stay alive until End.
struct OffscreenRedirect {
    bool active = false;
    cGZBuffer* colour = nullptr;
    cGZBuffer* depth = nullptr;
    DrawingContext* context = nullptr;
    PixelTarget saved;
    int32_t savedX = 0, savedY = 0;
};

OffscreenRedirect& Redirect() {
    static OffscreenRedirect redirect;
    return redirect;
}

// Right and bottom are exclusive, so they may equal the buffer's size: 0 to 64 fits a buffer 64
// wide.
bool OffscreenRectInside(const cGZBuffer& buffer, const PictureRect& rect) {
    return !rect.Empty() && rect.left >= 0 && rect.top >= 0 && rect.right <= buffer.Width() &&
           rect.bottom <= buffer.Height();
}

// Widens [low, high) to `size` around its centre, the odd pixel to the high side.
void OffscreenGrow(int32_t& low, int32_t& high, int32_t size) {
    // Growing [10, 15) to 10 gives extra 5: low drops by 2 to 8 and high rises by 3 to 18. The
    // result may go below zero; ThumbnailRegion clamps it afterwards.
    const int32_t extra = size - (high - low);
    if (extra <= 0) return;
    low -= extra / 2;
    high += extra - extra / 2;
}

}  // namespace

bool RenderToBuffer::Begin(cGZBuffer& colour, cGZBuffer& depth, const PictureRect& rect, DrawingContext& context) {
    OffscreenRedirect& r = Redirect();
    if (r.active || !OffscreenRectInside(colour, rect) || !OffscreenRectInside(depth, rect)) return false;
    if (!colour.Lock(cGZBuffer::kLockPixelAccess)) return false;
    if (!depth.Lock(cGZBuffer::kLockPixelAccess)) {
        colour.Unlock(cGZBuffer::kLockPixelAccess);
        return false;
    }
    uint16_t* pixels = colour.GetBits();
    uint16_t* depthBits = depth.GetBits();
    // The pitch is halved because the pixel pointers step in 16-bit units.
    const int32_t pitch = colour.GetPitch() / 2, depthPitch = depth.GetPitch() / 2;
    // The drawing code walks both buffers with one pitch.
    if (pixels == nullptr || depthBits == nullptr || pitch != depthPitch) {
        depth.Unlock(cGZBuffer::kLockPixelAccess);
        colour.Unlock(cGZBuffer::kLockPixelAccess);
        return false;
    }
    // The context's own target must be copied here, before the lines below overwrite it.
    r = OffscreenRedirect{true, &colour, &depth, &context, context.picture, context.originX, context.originY};
    // With a pitch of 100, top 2 and left 3 give offset 203. One offset serves both buffers
    // because their pitches were found equal.
    const size_t offset = static_cast<size_t>(rect.top) * static_cast<size_t>(pitch) + static_cast<size_t>(rect.left);
    context.picture = PixelTarget{pixels + offset, depthBits + offset, rect.Width(), rect.Height(), pitch,
                                  colour.GetPixelFormat().code == cGZBuffer::kFormat565};
    context.originX = 0;
    context.originY = 0;
    return true;
}

void RenderToBuffer::End(cGZBuffer& colour) {
    OffscreenRedirect& r = Redirect();
    if (!r.active || r.colour != &colour) return;
    r.depth->Unlock(cGZBuffer::kLockPixelAccess);
    r.colour->Unlock(cGZBuffer::kLockPixelAccess);
    r.context->picture = r.saved;
    r.context->originX = r.savedX;
    r.context->originY = r.savedY;
    // Clearing the record comes last, since the lines above still read it; it also lets the next
    // Begin through.
    r = OffscreenRedirect{};
}

bool RenderToBuffer::IsActive() { return Redirect().active; }

bool DrawObjectSample(tova::ObjectDefinition& definition, ObjectDrawer& drawer, cGZBuffer& colour, cGZBuffer& depth,
                      const PictureRect& rect, PictureRect& drawn) {
    // Runs before Begin takes the locks, so the depth rectangle is overwritten even when the
    // redirection is then refused. In that case `drawn` keeps its old value.
    depth.FillRect(0xFFFF, {rect.left, rect.top, rect.right, rect.bottom});
    DrawingContext context;
    context.zoom = 1;
    if (!RenderToBuffer::Begin(colour, depth, rect, context)) return false;
    tova::ThumbnailRequest request;
    request.width = rect.Width();
    request.height = rect.Height();
    request.mode = tova::ThumbnailRequest::kWithFloorShadow;
    const DrawnRect touched = tova::RenderObjectThumbnail(definition, request, drawer, context);
    RenderToBuffer::End(colour);
    // The renderer reports pixels relative to the rectangle's corner, because Begin moved the
    // origin there: touched.left 5 in a rectangle starting at 100 becomes 105.
    drawn = touched.Empty() ? PictureRect{}
                            : PictureRect{rect.left + touched.left, rect.top + touched.top,
                                          rect.left + touched.right, rect.top + touched.bottom};
    return true;
}

std::optional<PictureRect> ThumbnailRegion(const PictureRect& used, int32_t width, int32_t height,
                                           int32_t bufferSize) {
    if (used.Empty() || width <= 0 || height <= 0 || bufferSize <= 0) return std::nullopt;
    // For a 100 x 100 icon, a drawing at 40..60 across and 10..90 down first grows to 0..100 down,
    // then the squaring step widens it to 0..100 across.
    PictureRect r = used;
    if (r.Width() > r.Height() && r.Width() < width) {
        OffscreenGrow(r.left, r.right, width);
    } else if (r.Height() > r.Width() && r.Height() < height) {
        OffscreenGrow(r.top, r.bottom, height);
    } else if (r.Width() == r.Height() && r.Width() < width) {
        OffscreenGrow(r.left, r.right, width);
        OffscreenGrow(r.top, r.bottom, width);
    }
    if (r.Width() < r.Height()) OffscreenGrow(r.left, r.right, r.Height());
    else if (r.Height() < r.Width()) OffscreenGrow(r.top, r.bottom, r.Width());
    // Clamping comes after squaring, so a region near an edge can end up with unequal sides.
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, bufferSize);
    r.bottom = std::min(r.bottom, bufferSize);
    if (r.Empty()) return std::nullopt;
    return r;
}

cGZBuffer* ScaleToThumbnail(cGZBuffer& source, int32_t width, int32_t height, int32_t bufferSize,
                            const PictureRect& used) {
    std::optional<PictureRect> region = ThumbnailRegion(used, width, height, bufferSize);
    if (!region) return nullptr;
    // The region may not reach past the pixels the source has.
    region->right = std::min(region->right, source.Width());
    region->bottom = std::min(region->bottom, source.Height());
    if (region->Empty()) return nullptr;
    // Only the width sets the scale: a 90 x 90 region for a 45 wide icon gives 0.5 and a 45 x 45
    // buffer, while a 30 x 30 region stays 30 x 30. The lower limit of 1 below keeps a very thin
    // side from being cut to zero.
    const double scale = std::min(1.0, static_cast<double>(width) / region->Width());
    const int32_t w = std::max(1, static_cast<int32_t>(region->Width() * scale));
    const int32_t h = std::max(1, static_cast<int32_t>(region->Height() * scale));
    cGZBuffer* out = GZCreateScreenBuffer(w, h);
    if (out == nullptr) return nullptr;
    if (scale >= 1.0) {
        out->Blit(source, {region->left, region->top, region->right, region->bottom}, {0, 0, w, h});
    } else {
        out->StretchBlit(source, {region->left, region->top, region->right, region->bottom}, {0, 0, w, h});
    }
    return out;
}

}  // namespace shell
