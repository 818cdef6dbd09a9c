// The catalogue's pictures drawn off-screen: the renderer's drawing target
// pointed for a while at a rectangle of a picture buffer and its depth
// buffer (one redirection at a time), a floor tile, a sample wall or an
// object's thumbnail drawn there, and the region a drawing touched cut
// square and scaled to the icon size.
#pragma once

#include <cstdint>
#include <optional>

#include "simulation/ObjectDrawing.h"

class cGZBuffer;

namespace tova {

class ObjectDefinition;

struct PictureRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool operator==(const PictureRect&) const = default;
};

// What the pictures need of the house renderer: its art drawn into the
// drawing target a context names (the renderer sits above this folder).
class iSampleArt {
public:
    virtual ~iSampleArt() = default;
    // One floor tile of the pattern at the zoom with the tile's top-left
    // corner at (x, y) and the four shade values; empty when the floor
    // catalogue has no such pattern.
    virtual DrawnRect DrawFloorTile(int32_t pattern, int32_t zoom, int32_t x, int32_t y, int32_t shade,
                                    DrawingContext& context) = 0;
    // A sample wall of the style with the wallpaper pattern on both faces,
    // its start standing on (x, y), at the zoom.
    virtual DrawnRect DrawSampleWall(int32_t style, int32_t pattern, int32_t zoom, int32_t x, int32_t y,
                                     DrawingContext& context) = 0;
    // What draws object definitions.
    virtual ObjectDrawer& Drawer() = 0;
};

// Points the context's picture at the rectangle of both buffers (which stay
// locked) with the origin at its top-left corner and both scales at 100.
// False, changing nothing, while another redirection is active, when the
// rectangle is not wholly inside both buffers, or when a buffer cannot be
// locked (what was locked is unlocked again).
bool BeginRenderToBuffer(cGZBuffer& colour, cGZBuffer& depth, const PictureRect& rect, DrawingContext& context);
// Nothing unless `colour` is the redirected buffer; else unlocks both
// buffers and gives the context its own target back.
void EndRenderToBuffer(cGZBuffer& colour);
bool IsRenderingToBuffer();

// The makers draw into the rectangle (its depth filled with 0xFFFF first)
// and give the part they touched in buffer coordinates in `drawn`; false
// when the redirection is refused, and then nothing is drawn.
bool DrawFloorSample(int32_t pattern, iSampleArt& art, cGZBuffer& colour, cGZBuffer& depth, const PictureRect& rect,
                     PictureRect& drawn);
bool DrawObjectSample(ObjectDefinition& definition, ObjectDrawer& drawer, cGZBuffer& colour, cGZBuffer& depth,
                      const PictureRect& rect, PictureRect& drawn);
bool DrawWallSample(int32_t style, int32_t pattern, iSampleArt& art, cGZBuffer& colour, cGZBuffer& depth,
                    const PictureRect& rect, PictureRect& drawn);

// Where a sample wall of the style stands below the three-quarter line of
// its picture: styles 2, 13 and 14 stand 16 pixels higher, style 12 two,
// every other 14 lower.
int32_t WallSampleLift(int32_t style);

// What a product picture shows: its kind (1 object, 2 floor, 3 and 4 a
// sample wall) and what it draws.
struct SampleSubject {
    int32_t kind = 0;
    ObjectDefinition* definition = nullptr;
    int32_t floor = 0;
    int32_t wallStyle = 1;
    int32_t wallpaper = 0;
};

// Two pictures of the subject drawn in a 200 x 200 working buffer, one on
// each background colour, each cut and scaled to the icon size (the
// caller's references). False, making none, when a buffer cannot be made,
// the drawing is refused or touches nothing.
bool RenderProductImages(const SampleSubject& subject, iSampleArt& art, uint16_t background0, uint16_t background1,
                         int32_t iconWidth, int32_t iconHeight, cGZBuffer*& image0, cGZBuffer*& image1);

// Redraws the object's icon at the size of `image` on the colour of its
// first pixel, the drawing centred; the new picture replaces the old one
// (whose reference is released). False, leaving the image alone, when
// nothing could be drawn.
bool RenderObjectIcon(ObjectDefinition& definition, iSampleArt& art, cGZBuffer*& image);

// The square region of a buffer `bufferSize` pixels a side that shows a
// drawing which touched `used`, for an icon of width x height: a narrow
// drawing is widened (or a low one heightened) to the icon's size around
// its centre, the region made square (the odd pixel to the right or
// bottom) and clamped to the buffer. None when nothing is left.
std::optional<PictureRect> ThumbnailRegion(const PictureRect& used, int32_t width, int32_t height,
                                           int32_t bufferSize);
// The region scaled by width / region width, never enlarged, into a new
// buffer (the caller's reference); null when the region is empty or no
// buffer can be made.
cGZBuffer* ScaleToThumbnail(cGZBuffer& source, int32_t width, int32_t height, int32_t bufferSize,
                            const PictureRect& used);

}  // namespace tova
