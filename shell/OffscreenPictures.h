// The catalogue's pictures drawn off-screen: the renderer's drawing target
// pointed for a while at a rectangle of a picture buffer and its depth
// buffer (one redirection at a time), an object's thumbnail drawn there,
// and the region a drawing touched cut square and scaled to the icon size.
#pragma once

#include <cstdint>
#include <optional>

class cGZBuffer;
class ObjectDrawer;
struct DrawingContext;

namespace tova {
class ObjectDefinition;
}

namespace shell {

struct PictureRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool operator==(const PictureRect&) const = default;
};

class RenderToBuffer {
public:
    // Points the context's picture at the rectangle of both buffers (which
    // stay locked) with the origin at its top-left corner. False, changing
    // nothing, while another redirection is active, when the rectangle is
    // not wholly inside both buffers, or when a buffer cannot be locked.
    static bool Begin(cGZBuffer& colour, cGZBuffer& depth, const PictureRect& rect, DrawingContext& context);
    // Nothing unless `colour` is the redirected buffer; else unlocks both
    // buffers and gives the context its own target back.
    static void End(cGZBuffer& colour);
    static bool IsActive();
};

// Draws the definition's thumbnail centred in the rectangle (depth filled
// with 0xFFFF first); `drawn` is the part touched in buffer coordinates.
// False when the redirection is refused.
bool DrawObjectSample(tova::ObjectDefinition& definition, ObjectDrawer& drawer, cGZBuffer& colour, cGZBuffer& depth,
                      const PictureRect& rect, PictureRect& drawn);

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

}  // namespace shell
