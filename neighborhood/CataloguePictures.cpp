/*
 * Catalogue samples are drawn into off-screen buffers and cut down to icons. Each sample maker
 * hands its drawing to CatalogueDrawInto, which empties the depth, points a local context at the
 * buffers with BeginRenderToBuffer, draws, and ends the redirection again. RenderProductImages
 * does this once for each background and passes the touched rectangle to ScaleToThumbnail, which
 * takes its square from ThumbnailRegion; RenderObjectIcon builds on that. The redirection is one
 * shared static state, so two cannot be nested and each successful begin needs its end before the
 * next drawing.
 */
#include "neighborhood/CataloguePictures.h"

#include <algorithm>
#include <vector>

#include "gamedata/ObjectDefinition.h"
#include "simulation/cXObjectDraw.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZWinGraphics.h"

namespace tova {

namespace {

// The pointers are borrowed without a reference, so both buffers and the context must outlive the
// redirection. The saved fields hold what the context had before it was pointed at the buffer.
struct CatalogueRedirectState {
    bool active = false;
    cGZBuffer* colour = nullptr;
    cGZBuffer* depth = nullptr;
    DrawingContext* context = nullptr;
    PixelTarget saved;
    int32_t savedX = 0, savedY = 0;
};

CatalogueRedirectState& CatalogueRedirect() {
    static CatalogueRedirectState redirect;
    return redirect;
}

bool CatalogueRectInside(const cGZBuffer& buffer, const PictureRect& rect) {
    // The right and bottom edges are exclusive, so a rectangle that ends exactly at the buffer's
    // width or height still counts as inside.
    return !rect.Empty() && rect.left >= 0 && rect.top >= 0 && rect.right <= buffer.Width() &&
           rect.bottom <= buffer.Height();
}

// Widens [low, high) to `size` around its centre, the odd pixel to the high side.
void CatalogueGrow(int32_t& low, int32_t& high, int32_t size) {
    const int32_t extra = size - (high - low);
    if (extra <= 0) return;
    // Growing [10, 15) to 10 has 5 extra: low drops by 2 to 8 and high rises by 3 to 18. The
    // result may go below zero or past the buffer; ThumbnailRegion clamps it afterwards.
    low -= extra / 2;
    high += extra - extra / 2;
}

}  // namespace

bool BeginRenderToBuffer(cGZBuffer& colour, cGZBuffer& depth, const PictureRect& rect, DrawingContext& context) {
    CatalogueRedirectState& r = CatalogueRedirect();
    // These tests come before any lock, so a refusal here has nothing to undo. On success both
    // locks stay held until EndRenderToBuffer is called with the same colour buffer.
    if (r.active || !CatalogueRectInside(colour, rect) || !CatalogueRectInside(depth, rect)) return false;
    if (!colour.Lock(cGZBuffer::kLockPixelAccess)) return false;
    if (!depth.Lock(cGZBuffer::kLockPixelAccess)) {
        colour.Unlock(cGZBuffer::kLockPixelAccess);
        return false;
    }
    uint16_t* pixels = colour.GetBits();
    uint16_t* depthBits = depth.GetBits();
    // The pitch is in bytes and the pixels are 16-bit, so half of it is the step in pixels from
    // row to row.
    const int32_t pitch = colour.GetPitch() / 2, depthPitch = depth.GetPitch() / 2;
    // The drawing code walks both buffers with one pitch.
    if (pixels == nullptr || depthBits == nullptr || pitch != depthPitch) {
        depth.Unlock(cGZBuffer::kLockPixelAccess);
        colour.Unlock(cGZBuffer::kLockPixelAccess);
        return false;
    }
    // The context's own target and origin must be saved before the lines below overwrite them.
    r = CatalogueRedirectState{true, &colour, &depth, &context, context.picture, context.originX, context.originY};
    // With a pitch of 200, a rectangle at left 10 and top 5 starts 5 * 200 + 10 = 1010 pixels into
    // the buffer.
    const size_t offset = static_cast<size_t>(rect.top) * static_cast<size_t>(pitch) + static_cast<size_t>(rect.left);
    // The target has the rectangle's size but keeps the whole buffer's pitch, so that a step of
    // one row lands on the next buffer row. Drawing coordinates now start at the rectangle's
    // corner.
    context.picture = PixelTarget{pixels + offset, depthBits + offset, rect.Width(), rect.Height(), pitch,
                                  colour.GetPixelFormat().code == cGZBuffer::kFormat565};
    context.originX = 0;
    context.originY = 0;
    return true;
}

void EndRenderToBuffer(cGZBuffer& colour) {
    CatalogueRedirectState& r = CatalogueRedirect();
    if (!r.active || r.colour != &colour) return;
    // The depth buffer and the context come from the saved state, which is why the caller names
    // just the colour buffer.
    r.depth->Unlock(cGZBuffer::kLockPixelAccess);
    r.colour->Unlock(cGZBuffer::kLockPixelAccess);
    r.context->picture = r.saved;
    r.context->originX = r.savedX;
    r.context->originY = r.savedY;
    // Clearing the state is what lets the next BeginRenderToBuffer succeed.
    r = CatalogueRedirectState{};
}

bool IsRenderingToBuffer() { return CatalogueRedirect().active; }

namespace {

// Runs one drawing inside a redirection into the rectangle: the depth is
// emptied first, and what the drawing reports touching (in rectangle
// coordinates) comes back in buffer coordinates.
template <typename Draw>
bool CatalogueDrawInto(cGZBuffer& colour, cGZBuffer& depth, const PictureRect& rect, PictureRect& drawn, Draw draw) {
    drawn = PictureRect{};
    // Tested here as well as in BeginRenderToBuffer, because the depth is filled before that call
    // and must not be touched during another redirection or outside its bounds.
    if (IsRenderingToBuffer() || !CatalogueRectInside(depth, rect)) return false;
    depth.FillRect(0xFFFF, {rect.left, rect.top, rect.right, rect.bottom});
    DrawingContext context;
    // This zoom holds for object thumbnails; the floor and wall makers set their own inside the
    // drawing.
    context.zoom = 1;
    if (!BeginRenderToBuffer(colour, depth, rect, context)) return false;
    DrawnRect touched = draw(context);
    EndRenderToBuffer(colour);
    // Only what lies inside the rectangle was drawn.
    touched.left = std::max(touched.left, 0);
    touched.top = std::max(touched.top, 0);
    // For a rectangle 200 wide at left 10, a touched span of [-5, 50) is cut to [0, 50) and comes
    // back as [10, 60).
    touched.right = std::min(touched.right, rect.Width());
    touched.bottom = std::min(touched.bottom, rect.Height());
    if (!touched.Empty())
        drawn = PictureRect{rect.left + touched.left, rect.top + touched.top, rect.left + touched.right,
                            rect.top + touched.bottom};
    // True says that the drawing ran, even if it touched nothing and drawn stayed empty;
    // RenderProductImages tests for that itself.
    return true;
}

// Side of the square working buffers. ScaleToThumbnail gets the same number as its clamping limit,
// so the two must change together.
constexpr int32_t kCatalogueWorkSize = 200;
constexpr int32_t kCatalogueSampleZoom = 3;
// A storey's wall is taller than the working buffer at the nearest zoom.
constexpr int32_t kCatalogueWallZoom = 2;
constexpr int32_t kCatalogueFloorShade = 127;

}  // namespace

bool DrawFloorSample(int32_t pattern, iSampleArt& art, cGZBuffer& colour, cGZBuffer& depth, const PictureRect& rect,
                     PictureRect& drawn) {
    return CatalogueDrawInto(colour, depth, rect, drawn, [&](DrawingContext& context) {
        context.zoom = kCatalogueSampleZoom;
        // The tile in the middle of the world is the anchor: its corner
        // goes to the origin, the tile's sprite 45 rows above it.
        const int32_t originX = rect.Width() / 2 - 64;
        // In a 200 x 200 rectangle the origin is x = 100 - 64 = 36 and y = 133 + 19 = 152, which
        // puts the top of the tile's sprite at row 107.
        const int32_t originY = (2 * rect.Height()) / 3 + 19;
        return art.DrawFloorTile(pattern, kCatalogueSampleZoom, originX, originY - 45, kCatalogueFloorShade, context);
    });
}

bool DrawObjectSample(ObjectDefinition& definition, ObjectDrawer& drawer, cGZBuffer& colour, cGZBuffer& depth,
                      const PictureRect& rect, PictureRect& drawn) {
    return CatalogueDrawInto(colour, depth, rect, drawn, [&](DrawingContext& context) {
        ThumbnailRequest request;
        request.graphic = definition.GetOBJDWord150();
        request.width = rect.Width();
        request.height = rect.Height();
        request.mode = ThumbnailRequest::kWithFloorShadow;
        return RenderObjectThumbnail(definition, request, drawer, context);
    });
}

int32_t WallSampleLift(int32_t style) {
    switch (style) {
        case 2:
        case 13:
        case 14: return -16;
        case 12: return -2;
        default: return 14;
    }
}

bool DrawWallSample(int32_t style, int32_t pattern, iSampleArt& art, cGZBuffer& colour, cGZBuffer& depth,
                    const PictureRect& rect, PictureRect& drawn) {
    return CatalogueDrawInto(colour, depth, rect, drawn, [&](DrawingContext& context) {
        context.zoom = kCatalogueWallZoom;
        const int32_t x = rect.Width() / 2;
        // The lift is added, so a positive one moves the wall down: at a height of 200, style 2
        // stands at 150 - 16 = 134 and style 1 at 150 + 14 = 164.
        const int32_t y = rect.Height() * 3 / 4 + WallSampleLift(style);
        return art.DrawSampleWall(style, pattern, kCatalogueWallZoom, x, y, context);
    });
}

namespace {

// Draws the subject over the whole buffer. An unknown kind, or an object without a definition,
// gives false and leaves drawn as the caller set it.
bool CatalogueDrawSubject(const SampleSubject& subject, iSampleArt& art, cGZBuffer& colour, cGZBuffer& depth,
                          PictureRect& drawn) {
    const PictureRect whole{0, 0, colour.Width(), colour.Height()};
    switch (subject.kind) {
        case 1:
            return subject.definition != nullptr &&
                   DrawObjectSample(*subject.definition, art.Drawer(), colour, depth, whole, drawn);
        case 2: return DrawFloorSample(subject.floor, art, colour, depth, whole, drawn);
        case 3:
        case 4: return DrawWallSample(subject.wallStyle, subject.wallpaper, art, colour, depth, whole, drawn);
        default: return false;
    }
}

// Takes the pointer by reference so that the caller's copy is cleared too; a null pointer is
// accepted, which lets the failure paths release without testing.
void CatalogueRelease(cGZBuffer*& buffer) {
    if (buffer != nullptr) buffer->Release();
    buffer = nullptr;
}

}  // namespace

bool RenderProductImages(const SampleSubject& subject, iSampleArt& art, uint16_t background0, uint16_t background1,
                         int32_t iconWidth, int32_t iconHeight, cGZBuffer*& image0, cGZBuffer*& image1) {
    // The old pointers are overwritten without being released, so the caller must pass ones that
    // hold no reference.
    image0 = image1 = nullptr;
    cGZBuffer* colour = GZCreateScreenBuffer(kCatalogueWorkSize, kCatalogueWorkSize);
    cGZBuffer* depth = GZCreateScreenBuffer(kCatalogueWorkSize, kCatalogueWorkSize);
    bool made = colour != nullptr && depth != nullptr;
    const uint16_t backgrounds[2] = {background0, background1};
    cGZBuffer** images[2] = {&image0, &image1};
    for (int i = 0; i < 2 && made; ++i) {
        // Both passes share the working buffers: the colour is reset here and the depth in
        // CatalogueDrawInto, so nothing of the first picture shows in the second.
        colour->Clear(backgrounds[i]);
        PictureRect drawn;
        made = CatalogueDrawSubject(subject, art, *colour, *depth, drawn) && !drawn.Empty();
        if (made) *images[i] = ScaleToThumbnail(*colour, iconWidth, iconHeight, kCatalogueWorkSize, drawn);
        made = made && *images[i] != nullptr;
    }
    // A failure in the second pass also drops the finished first picture, so the caller gets both
    // or neither.
    if (!made) {
        CatalogueRelease(image0);
        CatalogueRelease(image1);
    }
    CatalogueRelease(colour);
    CatalogueRelease(depth);
    return made;
}

bool RenderObjectIcon(ObjectDefinition& definition, iSampleArt& art, cGZBuffer*& image) {
    if (image == nullptr || image->Width() <= 0 || image->Height() <= 0) return false;
    uint16_t ground = 0;
    if (!image->Lock(cGZBuffer::kLockPixelAccess)) return false;
    // The ground colour stays 0 when the buffer gives no pixels.
    if (const uint16_t* bits = image->GetBits()) ground = bits[0];
    image->Unlock(cGZBuffer::kLockPixelAccess);
    SampleSubject subject;
    subject.kind = 1;
    subject.definition = &definition;
    cGZBuffer* drawing = nullptr;
    cGZBuffer* unused = nullptr;
    const int32_t width = image->Width(), height = image->Height();
    // The drawing fits the picture's shorter side, centred on its ground.
    const int32_t side = std::min(width, height);
    // Both backgrounds are the same colour here, so the second picture is a duplicate and is
    // released at once.
    if (!RenderProductImages(subject, art, ground, ground, side, side, drawing, unused)) return false;
    CatalogueRelease(unused);
    cGZBuffer* icon = GZCreateScreenBuffer(width, height);
    if (icon == nullptr) {
        CatalogueRelease(drawing);
        return false;
    }
    icon->Clear(ground);
    // The drawing can be smaller than the side, since scaling never enlarges. A 40 x 40 drawing in
    // a 60 x 40 image lands at left 10, top 0.
    const int32_t w = std::min(drawing->Width(), width), h = std::min(drawing->Height(), height);
    const int32_t left = (width - w) / 2, top = (height - h) / 2;
    icon->Blit(*drawing, {0, 0, w, h}, {left, top, left + w, top + h});
    CatalogueRelease(drawing);
    // The old picture goes only after the last step that can fail, so each false return leaves the
    // caller's image in place.
    image->Release();
    image = icon;
    return true;
}

std::optional<PictureRect> ThumbnailRegion(const PictureRect& used, int32_t width, int32_t height,
                                           int32_t bufferSize) {
    if (used.Empty() || width <= 0 || height <= 0 || bufferSize <= 0) return std::nullopt;
    // For a 64 x 64 icon, {80, 90, 120, 110} is first widened to 68..132, then squared to rows
    // 68..132. A drawing already larger than the icon skips the first step and is just squared.
    PictureRect r = used;
    if (r.Width() > r.Height() && r.Width() < width) {
        CatalogueGrow(r.left, r.right, width);
    } else if (r.Height() > r.Width() && r.Height() < height) {
        CatalogueGrow(r.top, r.bottom, height);
    } else if (r.Width() == r.Height() && r.Width() < width) {
        CatalogueGrow(r.left, r.right, width);
        CatalogueGrow(r.top, r.bottom, width);
    }
    if (r.Width() < r.Height()) CatalogueGrow(r.left, r.right, r.Height());
    else if (r.Height() < r.Width()) CatalogueGrow(r.top, r.bottom, r.Width());
    // Clamping comes last and can undo the square: {0, 0, 100, 20} for a 50 x 50 icon grows to
    // rows -40..60 and is left 100 x 60.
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
    // The width alone sets the scale and the height follows it, which keeps the proportions of a
    // clamped region: 100 x 60 for an icon width of 50 gives 50 x 30.
    const double scale = std::min(1.0, static_cast<double>(width) / region->Width());
    // At least one pixel a side, since a very thin region could otherwise round down to zero.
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

}  // namespace tova
