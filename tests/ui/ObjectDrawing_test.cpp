// Object drawing against a recording sprite set: the draw group's image by
// view rotation, direction and zoom, switchable sprites, modes and opacity,
// world offsets turned by the direction, slot contents and slot icons, labels
// (only with the debug switch), the floating picture's lifetime, thumbnails'
// zoom, and colour widening and shading.
#include "simulation/ObjectDrawing.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// One recorded draw. The context's flags are copied at the moment of the call, because the drawer
// puts the caller's context back afterwards and they could not be read from it later.
struct Call {
    int32_t id, frame, x, y;
    bool highlight, second, third, seeThrough;
    float opacity;
};

class RecordingSprites : public SpriteDraw {
public:
    // Ids put into `missing` act as sprites without frames. Every other id has nine, enough for
    // the frame rule 3 - zoom + 3 x index with indices 0 to 2: zoom 1 with index 2 gives frame 8.
    int32_t FrameCount(int32_t id) const override { return missing.count(id) ? 0 : 9; }
    bool FrameInfo(int32_t id, int32_t frame, int32_t& w, int32_t& h, int32_t& ox, int32_t& oy) const override {
        w = 10;
        h = 6;
        ox = oy = 0;
        return !missing.count(id) && frame < 9;
    }
    DrawnRect DrawFrame(int32_t id, int32_t frame, int32_t x, int32_t y, const DrawingContext& c) override {
        calls.push_back({id, frame, x, y, c.highlight, c.secondMode, c.thirdMode, c.seeThrough, c.opacity});
        // Each frame covers 10 by 6 pixels from the point it was drawn at, which lets tests work
        // out the rectangle that Draw must return.
        return DrawnRect{x, y, x + 10, y + 6};
    }
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> ids;
        for (const Call& call : calls) ids.push_back(call.id);
        return ids;
    }
    std::set<int32_t> missing;
    std::vector<Call> calls;
};

// A drawable object whose answers are plain public fields, so a test sets just what it needs. The
// defaults describe a non-person facing direction 0 with an empty stored rectangle and nothing in
// its slots.
class FakeObject : public DrawnObject {
public:
    int32_t Id() const override { return id; }
    int32_t TypeCode() const override { return type; }
    std::string Name() const override { return name; }
    // The index is not checked, so it must stay within the 64 words created below.
    int16_t Word(int32_t i) const override { return words[static_cast<size_t>(i)]; }
    void SetWord(int32_t i, int16_t v) override { words[static_cast<size_t>(i)] = v; }
    int32_t Direction() const override { return direction; }
    int32_t StateBits() const override { return state; }
    bool ShowsId() const override { return showId; }
    int32_t RedrawState() const override { return redraw; }
    void SetRedrawStamp(uint32_t ms) override { stamp = ms; }
    DrawnRect StoredRect() const override { return stored; }
    void SetStoredRect(const DrawnRect& r) override { stored = r; }
    float WorldX() const override { return 0; }
    float WorldY() const override { return 0; }
    float WorldHeight() const override { return 0; }
    int32_t FirstDrawGroupId() const override { return drawGroupId; }
    int32_t FirstSwitchableSprite() const override { return firstSwitchable; }
    int32_t MasterCategory() const override { return category; }
    // The id is ignored and the same group is returned for any of them. A test that wants no
    // sprites sets drawGroupId to 0, or group to null for a missing group.
    const tova::DrawGroup* DrawGroupOf(int32_t) const override { return group; }
    SpriteDraw* Sprites() const override { return sprites; }
    std::vector<int16_t> DynamicSpriteWords() const override { return dynamic; }
    std::vector<SlotContent> SlotContents() const override { return contents; }
    std::vector<SlotPointIcons> SlotPoints() const override { return points; }
    bool IsPortal() const override { return type == 8; }
    bool AttachmentPoint(int32_t which, int32_t& x, int32_t& y) const override {
        // Without an attached point x and y stay untouched, so the caller must look at the result
        // first.
        if (which < 0 || which > 1 || !attached[which]) return false;
        x = attachedX[which];
        y = attachedY[which];
        return true;
    }

    int32_t id = 7, type = 1, direction = 0, state = 0, redraw = 0, drawGroupId = 100, firstSwitchable = 0,
            category = 0;
    std::string name = "chair";
    std::vector<int16_t> words = std::vector<int16_t>(64, 0);
    bool showId = false;
    uint32_t stamp = 0;
    DrawnRect stored;
    const tova::DrawGroup* group = nullptr;
    SpriteDraw* sprites = nullptr;
    std::vector<int16_t> dynamic;
    std::vector<SlotContent> contents;
    std::vector<SlotPointIcons> points;
    // A person's hand (0) and head (1) on the screen.
    bool attached[2] = {false, false};
    int32_t attachedX[2] = {}, attachedY[2] = {};
};

// One image per direction and zoom whose sprite id tells them apart.
tova::DrawGroup EveryView() {
    tova::DrawGroup group;
    for (int32_t direction = 0; direction < 8; ++direction)
        for (int32_t zoom = 1; zoom <= 3; ++zoom) {
            tova::DrawGroupImage image;
            // The mask holds one bit per direction, so each image answers to exactly one of the
            // eight.
            image.directionMask = 1u << direction;
            image.zoom = zoom;
            // Direction 2 at zoom 3 gives id 1023, and direction 0 at zoom 3 gives 1003. The
            // trailing 1 and 2 are the pixel offsets added to the projected point.
            image.sprites.push_back({1000 + direction * 10 + zoom, 0, 1, 2});
            group.images.push_back(image);
        }
    return group;
}

class ObjectDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        object.group = &group;
        object.sprites = &sprites;
        // A simple projection that can be worked out by hand: the world origin lands on (100,
        // 100), one unit of x or y moves 10 pixels right or down, and one unit of height moves 10
        // pixels up.
        context.project = [](float x, float y, float h, int32_t& sx, int32_t& sy) {
            sx = 100 + static_cast<int32_t>(x * 10);
            sy = 100 + static_cast<int32_t>(y * 10 - h * 10);
        };
    }
    uint32_t now = 5000;
    RecordingSprites sprites;
    tova::DrawGroup group = EveryView();
    FakeObject object;
    DrawingContext context;
    // The drawer asks for the time through `now`, so a test moves the clock by assigning to it.
    // The second argument switches the debug labels on.
    ObjectDrawer drawer{[this] { return now; }, true};
};

TEST_F(ObjectDrawingTest, ImageByRotationDirectionAndZoom) {
    object.direction = 2;
    for (int32_t rotation : {0, 2, 4, 6})
        for (int32_t zoom = 1; zoom <= 3; ++zoom) {
            sprites.calls.clear();
            context.rotation = rotation;
            context.zoom = zoom;
            drawer.Draw(object, context);
            ASSERT_EQ(sprites.calls.size(), 1u);
            // The view rotation is added to the object's direction and wraps at 8: with direction
            // 2, rotation 6 gives direction 0 and so ids 1001 to 1003.
            EXPECT_EQ(sprites.calls[0].id, 1000 + ((rotation + 2) % 8) * 10 + zoom) << rotation << " " << zoom;
            EXPECT_EQ(sprites.calls[0].x, 101) << "the item's pixel offsets";
            EXPECT_EQ(sprites.calls[0].y, 102);
        }
    object.drawGroupId = 0;
    sprites.calls.clear();
    drawer.Draw(object, context);
    EXPECT_TRUE(sprites.calls.empty()) << "no draw group: no sprites";
}

TEST_F(ObjectDrawingTest, SwitchableSpritesModesAndOpacity) {
    tova::DrawGroupImage image;
    image.directionMask = 1;
    image.zoom = 3;
    for (int32_t id : {199, 200, 201, 202}) image.sprites.push_back({id, 0, 0, 0});
    // Placed at the front because the group already holds an image for direction 0 at zoom 3, and
    // the first match is the one used.
    group.images.insert(group.images.begin(), image);
    object.firstSwitchable = 200;
    // Sprites from id 200 on are switched by these words in order: 200 has a 1 and is drawn, 201
    // has a 0 and is skipped. 202 lies past the last word and is drawn, as is 199 below the first
    // switchable id.
    object.dynamic = {1, 0};
    object.state = 1 | 0x10;
    object.words[51] = 1;
    object.category = 7;
    context.secondMode = true;
    drawer.Draw(object, context);
    EXPECT_EQ(sprites.Ids(), (std::vector<int32_t>{199, 200, 202}));
    const Call& call = sprites.calls[0];
    EXPECT_TRUE(call.highlight);
    EXPECT_FALSE(call.second) << "kept only with state bit 8";
    EXPECT_TRUE(call.third);
    EXPECT_TRUE(call.seeThrough);
    EXPECT_FLOAT_EQ(call.opacity, 1.0f);
    // The modes belong to one object's draw only. If they stayed in the context, the next object
    // drawn with it would inherit them.
    EXPECT_FALSE(context.highlight) << "restored afterwards";
    EXPECT_TRUE(context.secondMode);
    EXPECT_FALSE(context.seeThrough);
    EXPECT_FLOAT_EQ(context.opacity, 0.5f);
}

TEST_F(ObjectDrawingTest, WorldOffsetsTurnWithTheDirection) {
    struct Case {
        int32_t direction;
        int32_t x, y;
    };
    // The item sits one world unit along x, and every two direction steps turn that by a quarter:
    // (1, 0), (0, 1), (-1, 0), (0, -1). An odd direction such as 3 applies no offset at all.
    for (const Case& c : {Case{0, 110, 100}, {2, 100, 110}, {4, 90, 100}, {6, 100, 90}, {3, 100, 100}}) {
        tova::DrawGroupImage image;
        // All eight direction bits are set, so the same image is found each time and only the
        // offset can change the result.
        image.directionMask = 0xFF;
        image.zoom = 3;
        tova::DrawGroupSprite item{500, 0, 0, 0};
        item.planeA = 1;
        image.sprites.push_back(item);
        tova::DrawGroup offsetGroup;
        offsetGroup.images.push_back(image);
        // This group lives for one pass of the loop, so the pointer must be set again before each
        // draw.
        object.group = &offsetGroup;
        object.direction = c.direction;
        sprites.calls.clear();
        drawer.Draw(object, context);
        ASSERT_EQ(sprites.calls.size(), 1u);
        EXPECT_EQ(sprites.calls[0].x, c.x) << c.direction;
        EXPECT_EQ(sprites.calls[0].y, c.y) << c.direction;
    }
}

TEST_F(ObjectDrawingTest, SlotContentsAndIcons) {
    FakeObject plate;
    plate.group = &group;
    plate.sprites = &sprites;
    object.direction = 2;
    // The offset is one unit along x, half a unit up. Direction 2 turns it to (0, 1), so the plate
    // lands at y = 100 + 10 - 5 plus its own pixel offset of 2, which is 107.
    object.contents = {{1.0f, 0.0f, 0.5f, &plate}};
    SlotPointIcons point;
    point.remainingTicks = 4;
    point.firstIcon = 31;
    point.secondIcon = 32;
    point.graphic = 40;
    point.frameIndex = 1;
    point.cycleSprites = &sprites;
    // The second point keeps its defaults and must add neither an icon nor a graphic.
    object.points = {point, SlotPointIcons{}};
    RecordingSprites icons;
    // Slot icons come from a sprite set of their own, while the point's graphic is drawn through
    // cycleSprites, here the object's own set. That is why the two are checked in separate lists.
    drawer.SetIconSprites(&icons);
    const DrawnRect drawn = drawer.Draw(object, context);
    ASSERT_EQ(sprites.Ids(), (std::vector<int32_t>{1023, 1003, 40})) << "the plate faces its own way";
    EXPECT_EQ(sprites.calls[1].x, 101) << "the slot's offset turned: (0, 1)";
    EXPECT_EQ(sprites.calls[1].y, 107);
    EXPECT_EQ(sprites.calls[2].frame, 3) << "3 - zoom + 3 x the frame index";
    ASSERT_EQ(icons.Ids(), (std::vector<int32_t>{31, 32}));
    EXPECT_EQ(icons.calls[0].frame, 0);
    EXPECT_EQ(icons.calls[0].x, 100 - 32);
    EXPECT_LE(drawn.top, 100);
    // The returned rectangle must take in the plate too, which reaches down to 107 + 6.
    EXPECT_GE(drawn.bottom, 113);
    // The stored rectangle has its left and right edges on multiples of 4.
    EXPECT_EQ(object.stored.left % 4, 0);
    EXPECT_EQ(object.stored.right % 4, 0);

    icons.calls.clear();
    context.zoom = 1;
    drawer.Draw(object, context);
    EXPECT_TRUE(icons.calls.empty()) << "no icons at zoom 1";
    object.type = 2;
    sprites.calls.clear();
    drawer.Draw(object, context);
    EXPECT_EQ(sprites.calls.size(), 1u) << "a person without a hand point draws nothing it holds";
}

// A person draws what its slot 0 holds where its hand is (not at its tile,
// nor what other slots hold), and its slot icons where its head is, without
// the cycle's graphic (the balloon, which the view paints).
TEST_F(ObjectDrawingTest, APersonCarriesAtItsHandAndShowsIconsAtItsHead) {
    FakeObject plate, cup;
    plate.group = cup.group = &group;
    plate.sprites = cup.sprites = &sprites;
    object.type = 2;
    // The person gets no sprites of its own, so the recorded calls can only come from what it
    // carries.
    object.drawGroupId = 0;
    // The last number is the slot: the plate is in slot 0 and the cup in slot 1.
    object.contents = {{0.0f, 0.0f, 0.0f, &plate, 0}, {1.0f, 0.0f, 0.0f, &cup, 1}};
    SlotPointIcons point;
    // By the projection this height would put the point at y 90. The icon is expected near y 20
    // instead, which shows that the head point takes over from the slot's own place.
    point.height = 1.0f;
    point.remainingTicks = 4;
    point.firstIcon = 31;
    point.graphic = 40;
    point.cycleSprites = &sprites;
    object.points = {point};
    RecordingSprites icons;
    drawer.SetIconSprites(&icons);
    object.attached[0] = object.attached[1] = true;
    object.attachedX[0] = 250;
    object.attachedY[0] = 80;
    object.attachedX[1] = 240;
    object.attachedY[1] = 20;

    const DrawnRect drawn = drawer.Draw(object, context);
    ASSERT_EQ(sprites.Ids(), (std::vector<int32_t>{1003})) << "the plate alone, no balloon graphic";
    EXPECT_EQ(sprites.calls[0].x, 251) << "at the hand, with the item's pixel offsets";
    EXPECT_EQ(sprites.calls[0].y, 82);
    ASSERT_EQ(icons.Ids(), (std::vector<int32_t>{31}));
    EXPECT_EQ(icons.calls[0].x, 240 - 32) << "centred over the head";
    // The icon starts 32 pixels left of the head point and 16 above it.
    EXPECT_EQ(icons.calls[0].y, 20 - 16);
    EXPECT_LE(drawn.left, 251);
    // The plate drawn at y 82 is 6 pixels high, so its bottom edge is at 88.
    EXPECT_GE(drawn.bottom, 88);

    // Without a hand there is nothing to carry it at: it is not drawn at the
    // person's tile either.
    object.attached[0] = false;
    sprites.calls.clear();
    drawer.Draw(object, context);
    EXPECT_TRUE(sprites.calls.empty());
}

TEST_F(ObjectDrawingTest, LabelsOnlyWithTheDebugSwitch) {
    std::vector<uint16_t> pixels(200 * 100, 0x1234), depth(200 * 100, 0xFFFF);
    // The sizes are width 200, height 100 and 200 pixels from one row to the next, which is why
    // the checks below index with top * 200 + left.
    context.picture = {pixels.data(), depth.data(), 200, 100, 200, true};
    const DrawnRect box = drawer.DrawLabel("abc", 100, 50, 0, context);
    EXPECT_EQ(box.right - box.left, 30);
    EXPECT_EQ(box.bottom - box.top, 15);
    // The label is centred on the x it was given: 100 minus half of 30.
    EXPECT_EQ(box.left, 85);
    EXPECT_EQ(pixels[static_cast<size_t>(box.top * 200 + box.left)], 0xFFF8) << "palette colour 255";
    EXPECT_EQ(depth[static_cast<size_t>(box.top * 200 + box.left)], 0) << "in front";
    // The fourth argument stacks labels upwards in steps of 2 << 3 = 16 pixels, so a value of 3
    // puts the label 48 pixels higher.
    EXPECT_EQ(drawer.DrawLabel("abc", 100, 50, 3, context).top, box.top - 3 * (2 << 3));

    ObjectDrawer quiet([] { return 0u; }, false);
    std::vector<uint16_t> untouched(200 * 100, 0x1234);
    context.picture.pixels = untouched.data();
    EXPECT_TRUE(quiet.DrawLabel("abc", 100, 50, 0, context).Empty());
    EXPECT_EQ(untouched, std::vector<uint16_t>(200 * 100, 0x1234));

    // A missing frame and a missing draw group are named by labels.
    sprites.missing = {1003};
    const DrawnRect named = drawer.Draw(object, context);
    EXPECT_FALSE(named.Empty());
    object.group = nullptr;
    EXPECT_FALSE(drawer.Draw(object, context).Empty());
    // Earlier draws left a rectangle here. It is cleared so that the result of the quiet drawer
    // cannot come from them.
    object.stored = DrawnRect{};
    EXPECT_TRUE(quiet.Draw(object, context).Empty());
}

TEST_F(ObjectDrawingTest, FloatingPictureIsDroppedAfter999Milliseconds) {
    int32_t drawnAtY = 0;
    FloatingPicture picture;
    picture.object = &object;
    picture.width = 20;
    picture.height = 10;
    picture.startMilliseconds = 5000;
    // The callback writes to a local of this test, so the drawer must not call it after the test
    // ends; the second draw below drops the picture before that.
    picture.draw = [&](int32_t x, int32_t y, const DrawingContext&) {
        drawnAtY = y;
        return DrawnRect{x, y, x + 20, y + 10};
    };
    drawer.SetFloatingPicture(picture);
    // 5999 is 999 milliseconds after the start and still draws; at 6000 a full 1000 have passed
    // and the picture is dropped during Draw itself.
    now = 5999;
    drawer.Draw(object, context);
    // The picture goes 175 pixels above the object's point and up by another half of its height of
    // 10, so y is -80.
    EXPECT_EQ(drawnAtY, 100 - 175 - 5);
    EXPECT_TRUE(drawer.HasFloatingPicture());
    // Reset to a value the picture would not be drawn at, so that a 0 afterwards proves the
    // callback was not called.
    drawnAtY = 0;
    now = 6000;
    drawer.Draw(object, context);
    EXPECT_EQ(drawnAtY, 0);
    EXPECT_FALSE(drawer.HasFloatingPicture());
}

TEST(ObjectThumbnails, ZoomLeavesThreePixelMargins) {
    struct Case {
        int32_t w, h, boxW, boxH, zoom;
    };
    // At zoom 3 the full size plus 6 must fit: 106 is enough for a width of 100, 105 is not. Zoom
    // 2 halves the size, so 50 + 6 by 30 + 6 fits 60 by 40. Zoom 1 is the lowest, given even when
    // a picture is far too large for the box.
    for (const Case& c : {Case{100, 60, 106, 66, 3}, {100, 60, 105, 66, 2}, {100, 60, 60, 40, 2}, {400, 400, 100, 100, 1}})
        EXPECT_EQ(ThumbnailZoom(c.w, c.h, c.boxW, c.boxH), c.zoom) << c.w << " in " << c.boxW;
    EXPECT_EQ(ThumbnailDirection(0), 4);
    EXPECT_EQ(ThumbnailDirection(6), 2);
    int32_t x, y;
    GroupPartOffset(1, 0, 3, x, y);
    // At zoom 3, one step in the first coordinate moves a part 64 pixels left and 32 down.
    EXPECT_EQ(x, -64);
    EXPECT_EQ(y, 32);
}

TEST(ObjectColours, WideningAndShading) {
    // Each channel is shifted up and its low bits stay 0: five bits of 31 give F8 and the six
    // green bits of 63 give FC. White therefore does not widen to FFFFFF.
    EXPECT_EQ(WidenPixel565(0xFFFF), 0xF8FCF8u);
    EXPECT_EQ(WidenPixel555(0x7FFF), 0xF8F8F8u);
    EXPECT_EQ(WidenPixel565(0xF800), 0xF80000u);
    EXPECT_EQ(WidenPixel555(0x001F), 0x0000F8u);
    EXPECT_EQ(ShadePixel(0xFFFF, 0xFFFF, 0, 0, true), 0);
    EXPECT_EQ(ShadePixel(0xFFFF, 0x1000, 0, 0, true), 0xFFFF) << "something drawn in front";
    // The shade and its bias add up to 260, which is capped at 255, and 255 leaves the pixel as it
    // was.
    EXPECT_EQ(ShadePixel(0xFFFF, 0xFFFF, 200, 60, true), 0xFFFF) << "with the bias at 255";
    // The last argument picks the layout, here 555. Red 31 at shade 128 comes to about 15.5, cut
    // to 15, and 15 << 10 is 0x3C00.
    EXPECT_EQ(ShadePixel(0x7C00, 0xFFFF, 128, 0, false), 0x3C00);
}

}  // namespace
