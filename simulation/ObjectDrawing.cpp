/*
 * Draws a live object with everything on it into the 16-bit house picture and answers the
 * rectangle it covers. Draw paints the object's sprites, then calls itself for the objects in its
 * slots, adds icons and the view's overlay, stores the covered rectangle, and finishes with debug
 * labels and the floating picture. One DrawingContext is passed down by reference; a step that
 * changes it puts the old values back, so that the next object starts from the right place and
 * modes. The functions at the end are independent helpers for thumbnails, group offsets and pixel
 * colours.
 */
#include "simulation/ObjectDrawing.h"

#include <algorithm>
#include <cstdio>

#include "simulation/LabelFont.h"

void DrawnRect::Union(const DrawnRect& other) {
    // Both sides are tested because an empty rectangle may still hold ordinary numbers: joining
    // {5, 5, 5, 20} to {0, 0, 10, 10} would otherwise stretch the bottom to 20.
    if (other.Empty()) return;
    if (Empty()) {
        *this = other;
        return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

void ObjectDrawer::TurnOffset(int32_t direction, float& x, float& y) {
    // Both values are kept because x is overwritten before y is worked out from it. The mask below
    // wraps the direction, so 8 acts as 0 and -2 as 6.
    const float ox = x, oy = y;
    switch (direction & 7) {
        case 0: break;
        case 2: x = -oy; y = ox; break;
        case 4: x = -ox; y = -oy; break;
        case 6: x = oy; y = -ox; break;
        default: x = 0; y = 0; break;
    }
}

void ObjectDrawer::ScreenPoint(const DrawingContext& context, int32_t& x, int32_t& y) {
    x = context.originX;
    y = context.originY;
    if (context.project) context.project(context.worldX, context.worldY, context.height, x, y);
}

DrawnRect ObjectDrawer::DrawLabel(const std::string& text, int32_t x, int32_t y, int32_t rows,
                                   DrawingContext& context) {
    if (!mDebug) return {};
    // The glyph bitmap is made by the first label that needs it. If that fails nothing is drawn,
    // and the next label tries again.
    if (!LabelGlyphs::Bitmap() && !LabelGlyphs::Create()) return {};
    const auto length = static_cast<int32_t>(text.size());
    // A letter takes 8 pixels including its gap, with margins of 3 at the sides and 2 above and
    // below: "120" gives a box of 30 by 15.
    const int32_t width = (kLabelCell + 1) * length + 6, height = kLabelCellHeight + 4;
    DrawnRect box;
    box.left = x - width / 2;
    // At zoom 3 a row is 16 pixels, so a label raised by 3 rows sits 48 pixels higher.
    box.top = y - height / 2 - rows * (2 << context.zoom);
    box.right = box.left + width;
    box.bottom = box.top + height;
    const PixelTarget& target = context.picture;
    if (!target.pixels) return box;
    const OffscreenBitmap& glyphs = *LabelGlyphs::Bitmap();
    auto colour = [&](uint8_t index) {
        const OffscreenBitmap::Rgb& c = glyphs.GetPalette()[index];
        return target.layout565 ? static_cast<uint16_t>((c.red >> 3) << 11 | (c.green >> 2) << 5 | c.blue >> 3)
                                : static_cast<uint16_t>((c.red >> 3) << 10 | (c.green >> 3) << 5 | c.blue >> 3);
    };
    auto put = [&](int32_t px, int32_t py, uint8_t index) {
        // Pixels outside the picture are skipped one by one, while the returned box keeps its full
        // size.
        if (px < 0 || py < 0 || px >= target.width || py >= target.height) return;
        target.pixels[py * target.pitch + px] = colour(index);
        if (target.depth) target.depth[py * target.pitch + px] = 0;  // in front of everything
    };
    for (int32_t py = box.top; py < box.bottom; ++py)
        for (int32_t px = box.left; px < box.right; ++px) put(px, py, LabelGlyphs::kPaper);
    for (int32_t i = 0; i < length; ++i) {
        // Unsigned, so bytes from 128 up don't turn into negative columns. They have no glyph and
        // leave a blank cell.
        const auto ch = static_cast<uint8_t>(text[static_cast<size_t>(i)]);
        if (ch >= 128) continue;
        for (int32_t gy = 0; gy < kLabelCellHeight; ++gy)
            for (int32_t gx = 0; gx < kLabelCell; ++gx)
                put(box.left + 3 + i * 8 + gx, box.top + 2 + gy, glyphs.Pixel(ch * kLabelCell + gx, gy));
    }
    return box;
}

// drewGroup tells Draw whether an image and a sprite file were found, and Draw shows the name
// label when they weren't. It is true even if each sprite of the image is then switched off.
DrawnRect ObjectDrawer::DrawSprites(DrawnObject& object, DrawingContext& context, bool& drewGroup) {
    DrawnRect drawn;
    drewGroup = false;
    const tova::DrawGroup* group = object.DrawGroupOf(object.Word(0));
    const tova::DrawGroupImage* image =
        group ? group->FindImage(ImageDirection(context.rotation, object.Direction()), context.zoom) : nullptr;
    SpriteDraw* sprites = object.Sprites();
    if (!image || !sprites) return drawn;
    drewGroup = true;
    const std::vector<int16_t> dynamic = object.DynamicSpriteWords();
    const int32_t firstSwitchable = object.FirstSwitchableSprite();
    const int32_t state = object.StateBits();
    const DrawingContext saved = context;
    context.highlight = (state & 1) != 0;
    // The second mode needs both the context and the object's bit, while for the third either one
    // is enough.
    context.secondMode = saved.secondMode && (state & 0x08) != 0;
    context.thirdMode = saved.thirdMode || (state & 0x10) != 0;
    if (object.Word(DrawnObject::kSeeThroughWord) != 0 && !object.IsPortal()) context.seeThrough = true;
    if (object.MasterCategory() == 7) context.opacity = 1.0f;
    for (const tova::DrawGroupSprite& item : image->sprites) {
        const int32_t id = item.spriteId;
        // The dynamic words switch a run of sprite ids starting at firstSwitchable. With first id
        // 100 and words {1, 0}, 100 is drawn, 101 is skipped, and 102 lies outside the run and is
        // drawn.
        if (!dynamic.empty() && id >= firstSwitchable && id < firstSwitchable + static_cast<int32_t>(dynamic.size()) &&
            dynamic[static_cast<size_t>(id - firstSwitchable)] == 0)
            continue;
        // A fresh copy for each sprite, so that offsets don't add up from one sprite to the next.
        DrawingContext at = context;
        if (item.vertical != 0 || item.planeA != 0 || item.planeB != 0) {
            float ox = item.planeA, oy = item.planeB;
            TurnOffset(object.Direction(), ox, oy);
            at.worldX += ox;
            at.worldY += oy;
            at.height += item.vertical;
        }
        int32_t x, y;
        ScreenPoint(at, x, y);
        int32_t w, h, originX, originY;
        if (sprites->FrameInfo(id, item.frame, w, h, originX, originY)) {
            drawn.Union(sprites->DrawFrame(id, item.frame, x + item.x, y + item.y, at));
        } else {
            // A missing frame shows its sprite id as a debug label in its place.
            char number[16];
            std::snprintf(number, sizeof number, "%d", id);
            drawn.Union(DrawLabel(number, x + item.x, y + item.y, 0, at));
        }
    }
    // These five fields are the ones changed above; the caller goes on to draw slot contents with
    // the same context.
    context.highlight = saved.highlight;
    context.secondMode = saved.secondMode;
    context.thirdMode = saved.thirdMode;
    context.seeThrough = saved.seeThrough;
    context.opacity = saved.opacity;
    return drawn;
}

DrawnRect ObjectDrawer::DrawSlotIcons(const SlotPointIcons& point, int32_t x, int32_t y, DrawingContext& context) {
    DrawnRect drawn;
    const int32_t zoom = context.zoom;
    if (zoom <= 1) return drawn;
    // Moves left by half of an icon cell: 32 pixels at zoom 3, 16 at zoom 2. A unit of height
    // lifts the icon by 16 or 8 pixels.
    const int32_t ix = x - (8 << zoom) / 2;
    const int32_t iy = y - static_cast<int32_t>(static_cast<float>(1 << (zoom + 1)) * point.height);
    const int32_t iconFrame = 3 - zoom;
    if (mIcons && point.firstIcon != 0) drawn.Union(mIcons->DrawFrame(point.firstIcon, iconFrame, ix, iy, context));
    if (point.graphic == -1) {
        if (mPictures && point.cycleDefinition) {
            // These pictures are centred on their point, so dx takes back the half cell subtracted
            // in ix and dy lifts the centre above the icon's row.
            const int32_t dx = zoom == 3 ? 32 : 16, dy = zoom == 3 ? 36 : 18;
            drawn.Union(point.cycleIsPerson
                            ? mPictures->DrawPortrait(point.cycleDefinition, ix + dx, iy - dy, context)
                            : mPictures->DrawCatalogue(point.cycleDefinition, ix + dx, iy - dy, context));
        }
    } else if (point.graphic != 0 && point.cycleSprites) {
        // Frames come in threes, one per zoom with the nearest first: at zoom 2, index 4 gives
        // frame 1 + 12 = 13. A frame past the end is left out.
        const int32_t frame = 3 - zoom + 3 * point.frameIndex;
        if (frame < point.cycleSprites->FrameCount(point.graphic))
            drawn.Union(point.cycleSprites->DrawFrame(point.graphic, frame, ix, iy, context));
    }
    if (mIcons && point.secondIcon != 0) drawn.Union(mIcons->DrawFrame(point.secondIcon, iconFrame, ix, iy, context));
    return drawn;
}

DrawnRect ObjectDrawer::DrawAtPerson(DrawnObject& person, DrawingContext& context) {
    DrawnRect drawn;
    int32_t x = 0, y = 0;
    // What the person carries goes where its hand is, whatever its tile;
    // its depth stays that of the person's own place, so the body drawn
    // over it hides it only where the body is in front.
    for (const SlotContent& slot : person.SlotContents()) {
        if (slot.slot != 0 || !slot.object || !person.AttachmentPoint(0, x, y)) continue;
        const DrawingContext saved = context;
        // Replaces the projection with one that answers the hand's point for any position, so the
        // recursive Draw puts the carried object there whatever offsets it adds. The old
        // projection returns with the saved context.
        context.project = [x, y](float, float, float, int32_t& sx, int32_t& sy) {
            sx = x;
            sy = y;
        };
        context.worldX = context.worldY = context.height = 0;
        const DrawnRect inner = Draw(*slot.object, context);
        drawn.Union(inner.Empty() ? slot.object->StoredRect() : inner);
        context = saved;
    }
    // The head point is asked for only now, since x and y held the hand until here. Without a head
    // no icons are drawn.
    if (!person.AttachmentPoint(1, x, y)) return drawn;
    for (const SlotPointIcons& point : person.SlotPoints())
        if (point.remainingTicks != 0 && (point.firstIcon != 0 || point.secondIcon != 0)) {
            // Only the icons: the cycle's graphic is the balloon, which the view paints itself.
            SlotPointIcons icons = point;
            icons.graphic = 0;
            drawn.Union(DrawSlotIcons(icons, x, y, context));
        }
    return drawn;
}

// Starts from the rectangle of the previous drawing, so the answer covers where the object was as
// well as where it is now. The function recurses through slot contents without a depth limit, so
// an object must never be contained in itself, directly or through others.
DrawnRect ObjectDrawer::Draw(DrawnObject& object, DrawingContext& context) {
    DrawnRect drawn = object.StoredRect();
    if (object.RedrawState() == 1) object.SetRedrawStamp(mNow());

    bool drewGroup = false;
    if (object.Word(DrawnObject::kNoDrawWord) == 0 && object.FirstDrawGroupId() != 0)
        drawn.Union(DrawSprites(object, context, drewGroup));
    int32_t x, y;
    ScreenPoint(context, x, y);
    const int32_t type = object.TypeCode();
    if (!drewGroup && type != 2 && type != 8 && type != 11) drawn.Union(DrawLabel(object.Name(), x, y, 0, context));

    if (type == 2) {
        drawn.Union(DrawAtPerson(object, context));
    } else {
        for (const SlotContent& slot : object.SlotContents()) {
            if (!slot.object) continue;
            const DrawingContext saved = context;
            float ox = slot.offsetX, oy = slot.offsetY;
            // Slot offsets are given for direction 0 and turn with the holder: (0.5, 0) becomes
            // (-0.5, 0) at direction 4. Nested contents add their offsets to the holder's.
            TurnOffset(object.Direction(), ox, oy);
            context.worldX += ox;
            context.worldY += oy;
            context.height += slot.offsetHeight;
            const DrawnRect inner = Draw(*slot.object, context);
            drawn.Union(inner.Empty() ? slot.object->StoredRect() : inner);
            context.worldX = saved.worldX;
            context.worldY = saved.worldY;
            context.height = saved.height;
        }
        for (const SlotPointIcons& point : object.SlotPoints())
            if (point.remainingTicks != 0) drawn.Union(DrawSlotIcons(point, x, y, context));
    }
    if (context.overlay) drawn.Union(context.overlay(&object));

    // Stored before the labels and the floating picture, which are therefore in the returned
    // rectangle but not in the stored one. The sides go outwards to multiples of 4: left 13
    // becomes 12 and right 18 becomes 20.
    if (!drawn.Empty()) {
        DrawnRect widened = drawn;
        widened.left = drawn.left & ~3;
        widened.right = (drawn.right + 3) & ~3;
        object.SetStoredRect(widened);
    }

    if (object.ShowsId()) drawn.Union(DrawLabel(std::to_string(object.Id()), x, y, 3, context));
    // The value 2 shows the graphic number while the redraw state is 1. The first drawing in
    // another state clears the word and so ends the display.
    if (object.Word(DrawnObject::kShowGraphicWord) == 2) {
        if (object.RedrawState() == 1) drawn.Union(DrawLabel(std::to_string(object.Word(0)), x, y, 0, context));
        else object.SetWord(DrawnObject::kShowGraphicWord, 0);
    }

    if (mFloating.object == &object || (mFloating.objectId != 0 && mFloating.objectId == object.Id())) {
        // The unsigned difference stays right when the millisecond clock wraps. The picture is
        // dropped only when its object is drawn after the time is up; until then it still counts
        // as set.
        if (mNow() - mFloating.startMilliseconds < 1000) {
            // The raise is 175 pixels at zoom 3, 87 at zoom 2 and 43 + 4 = 47 at zoom 1.
            const int32_t raise = (175 >> (3 - context.zoom)) + (context.zoom == 1 ? 4 : 0);
            if (mFloating.draw)
                drawn.Union(mFloating.draw(x - mFloating.width / 2, y - raise - mFloating.height / 2, context));
        } else {
            mFloating = FloatingPicture{};
        }
    }
    return drawn;
}

// For 120 by 80 in a box of 100 by 100, zoom 3 is too wide, while zoom 2 gives 60 by 40 with
// margins of 20 and 30, so the answer is 2. Zoom 1 is returned unchecked and may still overflow a
// small box.
int32_t ThumbnailZoom(int32_t widthAtZoom3, int32_t heightAtZoom3, int32_t boxWidth, int32_t boxHeight) {
    for (int32_t zoom = 3; zoom > 1; --zoom) {
        const int32_t w = widthAtZoom3 >> (3 - zoom), h = heightAtZoom3 >> (3 - zoom);
        if ((boxWidth - w) / 2 >= 3 && (boxHeight - h) / 2 >= 3) return zoom;
    }
    return 1;
}

// The second modulo keeps negative offsets in range: -6 gives -2 and then 6.
int32_t ThumbnailDirection(int32_t facingOffset) { return ((facingOffset + 4) % 8 + 8) % 8; }

// One step in dx at zoom 3 moves 64 pixels left and 32 down.
void GroupPartOffset(int32_t dx, int32_t dy, int32_t zoom, int32_t& x, int32_t& y) {
    y = (dy + dx) * (4 << zoom);
    x = (dy - dx) * (8 << zoom);
}

// The low three bits stay 0, so white 0x7FFF becomes 0x00F8F8F8 rather than full white.
uint32_t WidenPixel555(uint16_t p) {
    return uint32_t{static_cast<uint32_t>((p >> 10) & 31) << 19} | static_cast<uint32_t>((p >> 5) & 31) << 11 |
           static_cast<uint32_t>(p & 31) << 3;
}

// Green has six bits and so moves by 10 instead of 11: 0xFFFF becomes 0x00F8FCF8.
uint32_t WidenPixel565(uint16_t p) {
    return static_cast<uint32_t>((p >> 11) & 31) << 19 | static_cast<uint32_t>((p >> 5) & 63) << 10 |
           static_cast<uint32_t>(p & 31) << 3;
}

// The bias only decides whether to shade and doesn't change the amount: intensity 200 with bias 55
// reaches 255 and leaves the pixel alone. Channels are scaled apart so none spills into its
// neighbour, rounding down: 31 at intensity 127 gives 15.
uint16_t ShadePixel(uint16_t pixel, uint16_t depth, int32_t intensity, int32_t bias, bool layout565) {
    if (depth != 0xFFFF || intensity < 0 || intensity + bias >= 255) return pixel;
    auto scale = [intensity](uint32_t channel) { return channel * static_cast<uint32_t>(intensity) / 255; };
    if (layout565)
        return static_cast<uint16_t>(scale((pixel >> 11) & 31) << 11 | scale((pixel >> 5) & 63) << 5 | scale(pixel & 31));
    return static_cast<uint16_t>(scale((pixel >> 10) & 31) << 10 | scale((pixel >> 5) & 31) << 5 | scale(pixel & 31));
}
