// People of the family screens drawn through the house view's people
// device: the heads of the portraits at each zoom and turn, the turning
// preview of create-a-character and the web pages' body, each in the
// corner of the shared work buffer, which is put back afterwards; and the
// starter characters' portraits made that way.
#include "neighborhood/PersonViewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "PeopleViewportFixture.h"
#include "StarterDataFixture.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "neighborhood/BitmapFile.h"
#include "resfile/IFFResFile2.h"
#include "resfile/StringSet.h"
#include "support/GoldenImage.h"

namespace {

constexpr uint32_t kViewportPerson = 0x1234;

struct ViewportDrawnBounds {
    int32_t left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

// Where the picture differs from the colour.
ViewportDrawnBounds ViewportDrawnPart(cGZBuffer& picture, uint16_t background) {
    ViewportDrawnBounds b;
    EXPECT_TRUE(picture.Lock(cGZBuffer::kLockPixelAccess));
    const uint16_t* bits = picture.GetBits();
    const int32_t pitch = picture.GetPitch() / 2;
    for (int32_t y = 0; y < picture.Height(); ++y)
        for (int32_t x = 0; x < picture.Width(); ++x)
            if (bits[y * pitch + x] != background) {
                b.left = std::min(b.left, x), b.right = std::max(b.right, x + 1);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y + 1);
            }
    picture.Unlock(cGZBuffer::kLockPixelAccess);
    return b;
}

std::vector<uint16_t> ViewportWorkPixels(cGZBuffer& work, const cRZRect& area) {
    std::vector<uint16_t> out;
    EXPECT_TRUE(work.Lock(cGZBuffer::kLockPixelAccess));
    const uint16_t* bits = work.GetBits();
    const int32_t pitch = work.GetPitch() / 2;
    for (int32_t y = area.top; y < area.bottom; ++y)
        out.insert(out.end(), bits + y * pitch + area.left, bits + y * pitch + area.right);
    work.Unlock(cGZBuffer::kLockPixelAccess);
    return out;
}

class PersonViewportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(people.viewport, nullptr);
        // Whatever the view left in the work buffer must be there afterwards.
        cGZBuffer& work = *people.people->Picture();
        for (int32_t y = 0; y < 240; y += 8) work.FillRect4Unclipped(static_cast<uint16_t>(0x0841 * (y / 8)), 0, y, 240, y + 8);
        std::vector<uint16_t> depth;
        for (int32_t i = 0; i < 240 * 240; ++i) depth.push_back(static_cast<uint16_t>(i * 7));
        people.viewport->WriteDepth({0, 0, 240, 240}, depth);
        keptColour = ViewportWorkPixels(work, {0, 0, 240, 240});
        ASSERT_TRUE(people.viewport->ReadDepth({0, 0, 240, 240}, keptDepth));
    }
    void ExpectWorkAreaPutBack() {
        EXPECT_EQ(ViewportWorkPixels(*people.people->Picture(), {0, 0, 240, 240}), keptColour);
        std::vector<uint16_t> depth;
        ASSERT_TRUE(people.viewport->ReadDepth({0, 0, 240, 240}, depth));
        EXPECT_EQ(depth, keptDepth);
    }
    family_test::PeopleViewport people{
        [](uint32_t guid) { return guid == kViewportPerson ? &family_test::TemplateLooks() : nullptr; }};
    std::vector<uint16_t> keptColour, keptDepth;
};

// The head lands in the portraits' crop, the same size at every zoom and
// turn of the view.
TEST_F(PersonViewportTest, TheHeadFillsTheCropAtEveryZoomAndTurn) {
    HeadRenderer heads(*people.viewport);
    EXPECT_EQ(people.viewport->CountHeadParts(kViewportPerson), 1);
    EXPECT_EQ(people.viewport->CountHeadParts(0x999), 0);
    const cRZRect all{0, 0, HeadRenderer::kWorkSize, HeadRenderer::kWorkSize};
    const cRZRect crop = HeadRenderer::kHeadCrop;
    ViewportDrawnBounds first;
    for (int32_t zoom = 1; zoom <= 3; ++zoom)
        for (int32_t rotation = 0; rotation < 4; ++rotation) {
            SCOPED_TRACE("zoom " + std::to_string(zoom) + " turn " + std::to_string(rotation));
            people.zoom = zoom;
            people.rotation = rotation;
            cGZBuffer* picture = heads.RenderHeadImage(kViewportPerson, 0, 0, all.right, all.bottom, {}, 10, &all);
            ASSERT_NE(picture, nullptr);
            const ViewportDrawnBounds b = ViewportDrawnPart(*picture, 10);
            picture->Release();
            ASSERT_FALSE(b.Empty());
            EXPECT_GE(b.left, crop.left - 4);
            EXPECT_LE(b.right, crop.right + 4);
            EXPECT_GE(b.top, crop.top - 4);
            // The neck runs on below the crop, which cuts it off.
            EXPECT_GE(b.bottom, crop.bottom - 4);
            if (first.Empty()) first = b;
            EXPECT_NEAR(b.right - b.left, first.right - first.left, 3);
            EXPECT_NEAR(b.bottom - b.top, first.bottom - first.top, 3);
        }
    EXPECT_EQ(heads.RenderHeadImage(0x999, 0, 0, 35, 41, {}, 10, &crop), nullptr) << "nobody to draw";
    ExpectWorkAreaPutBack();
}

// The preview stands on its floor, 20 pixels above the bottom, reaches up
// to the top margin, turns with the angle and keys its background.
TEST_F(PersonViewportTest, ThePreviewStandsOnItsFloorAndTurns) {
    const int32_t width = 100, height = 220;
    cGZBuffer* front = people.viewport->RenderPreview(kViewportPerson, 0, width, height);
    cGZBuffer* side = people.viewport->RenderPreview(kViewportPerson, std::numbers::pi_v<float> / 2, width, height);
    ASSERT_NE(front, nullptr);
    ASSERT_NE(side, nullptr);
    const auto key = static_cast<uint16_t>(front->MakeColor(255, 0, 255));
    const ViewportDrawnBounds b = ViewportDrawnPart(*front, key);
    ASSERT_FALSE(b.Empty());
    // The feet reach a little towards the camera, below the point they stand on.
    EXPECT_NEAR(b.bottom, height - cPersonViewport::kPreviewFloor, 8);
    EXPECT_NEAR(b.top, cPersonViewport::kPreviewFloor, 12);
    EXPECT_NEAR((b.left + b.right) / 2, width / 2, 6);
    EXPECT_NE(family_test::BufferImage(*front).pixels, family_test::BufferImage(*side).pixels);
    front->Release();
    side->Release();
    EXPECT_EQ(people.viewport->RenderPreview(0x999, 0, width, height), nullptr) << "no looks";
    EXPECT_EQ(people.viewport->RenderPreview(kViewportPerson, 0, 300, 700), nullptr) << "taller than the view";
    ExpectWorkAreaPutBack();
}

// The web page's body on its background; an unknown pose stands idle, a
// known one plays to the fraction.
TEST_F(PersonViewportTest, TheWebBodyIsDrawnInItsPoseOnTheBackground) {
    const auto background = static_cast<uint16_t>(people.people->Picture()->MakeColor(0, 0, 82));
    cGZBuffer* idle = people.viewport->RenderPersonBody(kViewportPerson, 128, "no-such-pose", 0.5f, background);
    ASSERT_NE(idle, nullptr);
    const auto ground = static_cast<uint16_t>(idle->MakeColor(0, 0, 82));
    EXPECT_FALSE(ViewportDrawnPart(*idle, ground).Empty());
    const platform::Image still = family_test::BufferImage(*idle);
    EXPECT_EQ(std::vector<uint8_t>(still.At(0, 0), still.At(0, 0) + 3), (std::vector<uint8_t>{0, 0, 82}));
    idle->Release();
    cGZBuffer* begun = people.viewport->RenderPersonBody(kViewportPerson, 128, "a2o-standingturn90cw", 0, background);
    cGZBuffer* ended = people.viewport->RenderPersonBody(kViewportPerson, 128, "a2o-standingturn90cw", 0.5f, background);
    ASSERT_NE(begun, nullptr);
    ASSERT_NE(ended, nullptr);
    EXPECT_NE(family_test::BufferImage(*begun).pixels, family_test::BufferImage(*ended).pixels);
    begun->Release();
    ended->Release();
    ExpectWorkAreaPutBack();
}

// The starter characters' faces as the person table makes them in the
// game: materialised on the loaded lot, their heads drawn through the
// people device, each strip stored in the character's file.
class StarterPortraits : public family_test::StarterData {};

TEST_F(StarterPortraits, TheStarterCharactersFacesAreDrawnThroughThePeopleDevice) {
    tova::ObjectFolder& catalogue = *context.objectFolder;
    family_test::PeopleViewport people(
        [&catalogue](uint32_t guid) -> StringSet* {
            tova::ObjectDefinition* definition = catalogue.FindByGUID(guid);
            return definition ? definition->GetBodyStrings() : nullptr;
        },
        root);
    ASSERT_NE(people.viewport, nullptr);
    PersonTable& table = startup.People();
    table.RefreshPersonTable();  // as the game does once start-up is done
    table.SetHeadViewport(people.viewport.get());
    std::vector<cGZBuffer*> strips;
    for (int32_t i = 0; i < table.Count(); ++i) {
        if (!table.IsUserPerson(i)) continue;
        SCOPED_TRACE(table.GetPersonFullName(i));
        // The catalogue keeps the file open and writes to it too: the looks
        // the appearance editor saves just before the portraits are made.
        tova::ObjectDefinition* definition = catalogue.FindByGUID(static_cast<uint32_t>(table.GuidAt(i)));
        ASSERT_TRUE(definition && definition->GetOwnFile() && definition->GetBodyStrings());
        ASSERT_EQ(definition->GetBodyStrings()->Save(), 0);
        ASSERT_TRUE(table.GeneratePortraits(i));
        cGZBuffer* strip = table.ReadPortrait(i, kPortraitFaces);
        ASSERT_NE(strip, nullptr);
        EXPECT_FALSE(ViewportDrawnPart(*strip, 10).Empty());
        strips.push_back(strip);

        // Once the catalogue has written its copy, the file is whole: each
        // chunk reachable and each portrait readable from a fresh open.
        ASSERT_EQ(definition->GetOwnFile()->Flush(), 0);
        IFFResFile2 fresh;
        fresh.SetOpenReadOnly(true);
        ASSERT_EQ(fresh.Open(table.CharacterFileOf(i)), 0);
        EXPECT_GE(fresh.ChainEnd(), fresh.GetLength());
        for (int32_t id = kPortraitFaces; id <= kPortraitWeb; ++id) {
            cGZBuffer* stored = LoadBitmapResource(&fresh, id, 0);
            EXPECT_NE(stored, nullptr) << id;
            if (stored) stored->Release();
        }
        fresh.Close();
    }
    table.SetHeadViewport(nullptr);
    ASSERT_GE(strips.size(), 3u);
    // One under the other.
    cGZBuffer sheet;
    ASSERT_TRUE(sheet.Init(105, 41 * static_cast<int32_t>(strips.size()), cGZBuffer::GetScreenFormat(), 16, nullptr, 0, 0));
    for (size_t n = 0; n < strips.size(); ++n) {
        const auto top = static_cast<int32_t>(41 * n);
        sheet.BlitRaw(*strips[n], {0, 0, 105, 41}, {0, top, 105, top + 41});
        strips[n]->Release();
    }
    EXPECT_TRUE(tova_test::MatchesGolden(family_test::BufferImage(sheet), "neighborhood/golden/starter_faces.png"));
}

}  // namespace
