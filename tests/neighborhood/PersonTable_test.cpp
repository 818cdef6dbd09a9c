/*
 * Checks the table that turns a person's index into names, job values, motives and portraits. The
 * first fixture writes small character files, registers them with the fake services, loads a
 * neighbourhood and builds the table from both. The second adds a fake 3D viewport and a fake lot,
 * so asking for a portrait puts the person on the lot, draws the head, stores the pictures in the
 * character file and caches them. Both fakes record what they are asked, and the tests compare
 * those records with the pictures and values the table returns.
 */
#include "neighborhood/PersonTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "gamedata/CatalogStrings.h"
#include "gamedata/Careers.h"
#include "gamedata/Family.h"
#include "gamedata/Neighbor.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodConstants.h"
#include "gamedata/NeighborhoodFakes.h"
#include "neighborhood/BitmapFile.h"
#include "neighborhood/FamilyOperations.h"
#include "platform/PngFile.h"
#include "resfile/IFFResFile2.h"
#include "support/ScratchDir.h"
#include "ui/graphics/cGZBuffer.h"

using tova::Neighbor;
using tova::Neighborhood;

namespace {

// The caller gets one reference and must Release it. The fill is unclipped, which works here
// because its rectangle is exactly the buffer.
cGZBuffer* NewPicture(int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b) {
    auto* buffer = new cGZBuffer;
    EXPECT_TRUE(buffer->Init(w, h, cGZBuffer::GetScreenFormat(), 16, nullptr, 0, 0));
    buffer->AddRef();
    buffer->FillRect4Unclipped(cGZBuffer::MakeColorFor(cGZBuffer::GetScreenFormat(), r, g, b), 0, 0, w, h);
    return buffer;
}

uint16_t PixelAt(cGZBuffer& b, int32_t x, int32_t y) {
    b.Lock(64);
    // The pitch counts bytes and a pixel takes two, so it is halved before it is multiplied by the
    // row. Using the pitch and not the width keeps this right when rows are padded: with a pitch
    // of 512, pixel (100, 100) is element 100 x 256 + 100 = 25700.
    const uint16_t p = b.GetBits()[static_cast<size_t>(y) * (static_cast<size_t>(b.GetPitch()) / 2) + static_cast<size_t>(x)];
    b.Unlock(64);
    return p;
}

// A 3D side that records what the head renderer asks and draws the same
// block-shaped head for everyone.
class FakeHeadViewport : public iHeadViewport {
public:
    // Depth starts at 7 everywhere, a value a test can look for to see that the area was left or
    // put back as it was. The work buffer's reference is owned here and released in the
    // destructor.
    FakeHeadViewport() : work(NewPicture(256, 256, 1, 2, 3)), depth(256 * 256, 7) {}
    ~FakeHeadViewport() override { work->Release(); }

    cGZBuffer* WorkBuffer() override { return hasWork ? work : nullptr; }
    // Values go out row by row from the top left, the same order WriteDepth takes them back in.
    // Neither checks bounds, so the area must lie inside 256 x 256.
    bool ReadDepth(const cRZRect& a, std::vector<uint16_t>& out) override {
        out.clear();
        for (int32_t y = a.top; y < a.bottom; ++y)
            for (int32_t x = a.left; x < a.right; ++x) out.push_back(depth[static_cast<size_t>(y * 256 + x)]);
        return true;
    }
    void WriteDepth(const cRZRect& a, const std::vector<uint16_t>& v) override {
        size_t i = 0;
        for (int32_t y = a.top; y < a.bottom; ++y)
            for (int32_t x = a.left; x < a.right; ++x) depth[static_cast<size_t>(y * 256 + x)] = v[i++];
    }
    // The vector holds 40000 values and WriteDepth takes one for each pixel, so the area may cover
    // at most 40000 pixels, such as 200 x 200.
    void FillDepth(const cRZRect& a, uint16_t value) override { WriteDepth(a, std::vector<uint16_t>(40000, value)); }
    // A plain scaling keeps the expected anchor easy to work out: screen point (100, 100) at depth
    // 32767 becomes (10, 10, 1).
    Vector3 ScreenToWorld(float x, float y, float z) override { return {x / 10, y / 10, z / 32767}; }
    Vector3 ViewDirection() override { return {0, 0, 1}; }
    int32_t Zoom() override { return 1; }
    int32_t Rotation() override { return 2; }
    int32_t CountHeadParts(uint32_t guid) override { return headless.count(guid) ? 0 : 2; }
    Vector4 GetAmbient() override { return ambient; }
    void SetAmbient(const Vector4& c) override {
        ambient = c;
        ambients.push_back(c);
    }
    bool AddDirectionalLight(const Vector3& d) override {
        lights.push_back(d);
        return true;
    }
    void RemoveDirectionalLight() override { ++lightsRemoved; }
    bool BeginScene() override { return true; }
    void EndScene() override {}
    // The guid is ignored and the transform is only recorded. The block covers x 84 to 114 and y
    // 52 to 118, with right and bottom exclusive, so it contains the point (100, 100) that the
    // headless test samples.
    void DrawHeadParts(uint32_t, const Transform& t) override {
        transforms.push_back(t);
        const uint32_t colour = cGZBuffer::MakeColorFor(cGZBuffer::GetScreenFormat(), skin[0], skin[1], skin[2]);
        work->FillRect4Unclipped(colour, 84, 52, 114, 118);
    }

    uint8_t skin[3] = {230, 180, 140};
    bool hasWork = true;
    cGZBuffer* work;
    std::vector<uint16_t> depth;
    std::set<uint32_t> headless;
    Vector4 ambient{0.25f, 0.25f, 0.25f, 1};
    std::vector<Vector4> ambients;
    std::vector<Vector3> lights;
    int lightsRemoved = 0;
    std::vector<Transform> transforms;
};

class PersonTableTest : public ::testing::Test {
protected:
    // People and files are registered before Init, and the table is built after it. With the
    // template, Ada and Bo it has three entries.
    void SetUp() override {
        tova::NeighborhoodConstants::Instance().Reset();
        tova::CareerList::Instance().Clear();
        services.AddPerson(Neighborhood::kTemplateCharacterGuid, "Template");
        MakeCharacter(0x100, "Ada", "Likes gardens");
        MakeCharacter(0x200, "Bo", "Plays chess");
        hood.SetPath((dir.Path() / "Neighborhood.iff").string().c_str());
        ASSERT_EQ(hood.Init(), 0);
        people.Build(hood, &services);
        people.SetImageSource([this](int32_t id) -> cGZBuffer* {
            ++imagesAsked[id];
            switch (id) {
                case PersonTable::kImageThumbnailFrame: return NewPicture(30, 34, 90, 60, 30);
                case PersonTable::kImageSpeechMedium: return NewPicture(20, 20, 255, 255, 255);
                case PersonTable::kImageSpeechLarge: return NewPicture(36, 36, 255, 255, 255);
                case PersonTable::kImageWebFrame: return NewPicture(45, 45, 0, 0, 82);
                case PersonTable::kImageFaceFrame: return NewPicture(180, 45, 40, 40, 40);
                // The width is id % 50 + 1, from 1 to 50 for a non-negative id, so it is never
                // zero; ids that differ by a multiple of 50 would look alike.
                default: return NewPicture(id % 50 + 1, 3, 0, 0, 0);  // a fallback, told apart by width
            }
        });
    }
    void TearDown() override { tova::CareerList::Instance().Clear(); }

    // Writes a real resource file with the name and description under id 0x80. The file is closed
    // before it is registered by its path, so its contents are on disk when the table reads them.
    void MakeCharacter(int32_t guid, const std::string& name, const std::string& description) {
        const std::string path = (dir.Path() / (name + ".iff")).string();
        IFFResFile2 file;
        ASSERT_EQ(file.OpenWithFlags(path, iResFile::kOpenCreateMissing), 0);
        tova::CatalogStrings strings{name, description};
        ASSERT_EQ(strings.Write(file, 0x80), 0);
        file.Close();
        services.AddPerson(guid, name, true, path);
    }
    int32_t Index(int32_t guid) const { return people.IndexOfGuid(guid); }
    Neighbor& Record(int32_t guid) { return *hood.FindNeighborByGUID(guid); }

    tova_test::ScratchDir dir;
    tova_test::FakeNeighborhoodServices services;
    Neighborhood hood{services};
    PersonTable people;
    std::map<int32_t, int> imagesAsked;
};

TEST_F(PersonTableTest, EveryPersonHasOneEntryAndOutsideIndicesAnswerNothing) {
    EXPECT_EQ(people.Count(), 3);
    for (int32_t guid : {0x100, 0x200}) EXPECT_GE(Index(guid), 0);
    people.RefreshPersonTable();
    EXPECT_EQ(people.Count(), 3);
    // With three entries the valid indices are 0 to 2, so -1 and 3 are the nearest ones outside at
    // either end. The getters then give zero, a null or a fixed text, and the setter refuses.
    for (int32_t bad : {-1, people.Count()}) {
        EXPECT_EQ(people.GuidAt(bad), 0);
        EXPECT_EQ(people.GetPersonDescription(bad), "No Selector!");
        EXPECT_EQ(people.GetPersonData(bad), nullptr);
        EXPECT_EQ(people.GetPersonFaceImage(bad), nullptr);
        EXPECT_FALSE(people.SetPersonName(bad, "X"));
    }
    PersonTablePicker picker(people);
    EXPECT_EQ(picker.FindPersonIndex(0x200), Index(0x200));
    EXPECT_EQ(picker.GetNeighborGuid(Record(0x100).id), 0x100u);
    EXPECT_EQ(picker.GetNeighborGuid(999), 0u);
}

TEST_F(PersonTableTest, NamesComeFromTheCharacterFileAndTheFamily) {
    const int32_t ada = Index(0x100);
    EXPECT_EQ(people.GetPersonDescription(ada), "Likes gardens");
    EXPECT_EQ(people.GetPersonFullName(ada), "Ada");  // no family yet
    tova::Family* f = hood.NewFamily();
    f->SetName("Smith");
    ASSERT_EQ(hood.AddToFamily(Record(0x100), *f), 0);
    EXPECT_EQ(people.GetPersonDisplayName(ada), "Ada Smith");
    // The switch turns the display name round and leaves the full name alone, which still comes
    // out as Ada Smith further down.
    people.SetFamilyNameFirst(true);
    EXPECT_EQ(people.GetPersonDisplayName(ada), "Smith Ada");
    EXPECT_EQ(people.GetPersonFullName(ada), "Ada");  // field 32 clear
    // Word 32 decides whether the full name takes in the family name; with it at zero the first
    // name stands alone even for a family member.
    Record(0x100).personData[32] = 1;
    EXPECT_EQ(people.GetPersonFullName(ada), "Ada Smith");
}

TEST_F(PersonTableTest, SetPersonNameIsBoundedAndOnlyForUserFiles) {
    const int32_t ada = Index(0x100);
    // An overlong name is cut and still accepted: 300 letters go in, the call returns true and
    // kLongestName letters come back. The same cut text has to show in the table, the neighbour
    // record and the person definition.
    ASSERT_TRUE(people.SetPersonName(ada, std::string(300, 'n')));
    EXPECT_EQ(people.GetPersonFullName(ada), std::string(PersonTable::kLongestName, 'n'));
    EXPECT_EQ(std::string(Record(0x100).name.c_str()), std::string(PersonTable::kLongestName, 'n'));
    // The definition follows, so the person on the lot goes by the name too.
    EXPECT_EQ(services.FindPersonDefinition(0x100)->name, std::string(PersonTable::kLongestName, 'n'));
    ASSERT_TRUE(people.SetPersonDescription(ada, "Bakes bread"));
    EXPECT_EQ(people.GetPersonDescription(ada), "Bakes bread");
    EXPECT_FALSE(people.SetPersonName(Index(Neighborhood::kTemplateCharacterGuid), "Nope"));
}

TEST_F(PersonTableTest, RelationshipsAndTheirOrder) {
    Neighbor& ada = Record(0x100);
    Neighbor& bo = Record(0x200);
    // The array for a neighbour is added and sized before values are set in it. Relationships run
    // one way: these are Ada's values toward Bo, and Bo's toward Ada are a separate entry in Bo's
    // own record.
    ada.relationships.AddArray(bo.id);
    ada.relationships.SetSize(bo.id, 2);
    ada.relationships.SetValue(bo.id, 0, 60);
    ada.relationships.SetValue(bo.id, 1, 5);
    auto r = people.GetRelationship(Index(0x100), Index(0x200));
    EXPECT_EQ(r.value, 60);
    EXPECT_TRUE(r.second);
    EXPECT_FALSE(r.mutualFriends);  // Bo holds nothing toward Ada
    bo.relationships.AddArray(ada.id);
    bo.relationships.SetSize(ada.id, 1);
    bo.relationships.SetValue(ada.id, 0, 50);
    EXPECT_TRUE(people.GetRelationship(Index(0x100), Index(0x200)).mutualFriends);
    EXPECT_EQ(people.GetRelationship(Index(0x100), -1).value, 0);

    // The 42 is there to show that the call clears the vector before it fills it.
    std::vector<int32_t> out{42};
    people.CollectRelationshipIndices(Index(0x100), out);
    EXPECT_TRUE(out.empty());  // Bo has no family number
    tova::Family* f = hood.NewFamily();
    ASSERT_EQ(hood.AddToFamily(bo, *f), 0);
    people.CollectRelationshipIndices(Index(0x100), out);
    EXPECT_EQ(out, std::vector<int32_t>{Index(0x200)});
}

TEST_F(PersonTableTest, PromotionNeedsAndJobProgressReadTheNextLevel) {
    tova::cCareer career;
    career.id = 3;
    career.levels.resize(4);
    // Level 2 is the one after Ada's current level 1. Requirement n is worth 10 x n, so each
    // answer reveals which requirement was read: field 11 gives 30, hence number 3. Field 13 has
    // no requirement and gives 0.
    for (int i = 0; i < 10; ++i) career.levels[2].values[i] = 10 * i;
    tova::CareerList::Instance().Careers().push_back(career);
    int16_t* data = Record(0x100).personData;
    data[58] = 30;  // an adult
    data[56] = 3;
    data[57] = 1;
    const int32_t ada = Index(0x100);
    // field -> requirement number: 10->1, 11->3, 12->2, 15->6, 17->4, 18->5
    const std::pair<int32_t, int32_t> fields[] = {{10, 10}, {11, 30}, {12, 20}, {15, 60}, {17, 40}, {18, 50}, {13, 0}};
    for (auto [field, need] : fields) EXPECT_EQ(people.GetPromotionNeed(ada, field), need) << field;
    data[15] = 60;
    EXPECT_EQ(people.GetPromotionNeed(ada, 15), 0);  // met
    // Progress counts the current level as reached: (1 + 1) of 4 levels is 0.5, and at level 3 it
    // is 4 of 4, a full bar.
    EXPECT_FLOAT_EQ(people.GetJobProgress(ada), 0.5f);
    data[57] = 3;  // the top level: nothing next
    EXPECT_EQ(people.GetPromotionNeed(ada, 10), 0);
    EXPECT_FLOAT_EQ(people.GetJobProgress(ada), 1.0f);
    // For a child word 57 is a school grade, not a career level, so 7 is valid although the career
    // has four levels; it fills half the bar.
    data[58] = 8;  // a child: school grade
    data[57] = 7;
    EXPECT_NEAR(people.GetJobProgress(ada), 0.5f, 1e-6);
    EXPECT_TRUE(people.IsPersonChild(ada));
}

TEST_F(PersonTableTest, AGrownUpWithoutAJobHasAnEmptyJobBar) {
    int16_t* data = Record(0x100).personData;
    const int32_t ada = Index(0x100);
    data[56] = 99;  // no such career
    data[57] = 0;
    // Age 0 is a record whose age was never set, not a child at school.
    for (int16_t age : {int16_t{0}, int16_t{30}}) {
        data[58] = age;
        EXPECT_FLOAT_EQ(people.GetJobProgress(ada), 0.0f) << age;
    }
}

// The live person answers while on the lot, the neighbour record otherwise.
struct LiveLot : iPersonLot {
    bool IsOnLot(int32_t guid) override { return guid == liveGuid; }
    // Null tells the table that the person is away. The live pointer leads into this fake, so a
    // test can change the words between calls.
    int16_t* LiveData(int32_t guid) override { return guid == liveGuid ? data : nullptr; }
    const float* LiveMotives(int32_t guid) override { return guid == liveGuid ? motives : nullptr; }
    bool RebuildModel(int32_t guid) override {
        if (guid != liveGuid) return false;
        ++rebuilt;
        return true;
    }
    int32_t liveGuid = 0;
    int16_t data[tova::kPersonDataCount] = {};
    float motives[16] = {};
    int rebuilt = 0;
};

TEST_F(PersonTableTest, JobLevelsPerformanceAndTheSchool) {
    tova::cCareer career;
    career.id = 3;
    career.levels.resize(2);
    career.levels[0].title = "Weeder";
    career.levels[1].title = "Gardener";
    tova::CareerList::Instance().Careers().push_back(career);
    int16_t* data = Record(0x100).personData;
    const int32_t ada = Index(0x100);
    data[56] = 3;
    // Word 63 is the job performance. It stays -40 for every case, so the 0 and 1 expected for the
    // child rows must come from the grade in word 57.
    data[63] = -40;
    struct Case {
        int16_t age, level;
        const char* job;   // nullptr: none
        const char* next;  // nullptr: none
        int32_t performance;
    };
    const Case cases[] = {
        {30, 0, "Weeder", "Gardener", -40},
        {30, 1, "Gardener", nullptr, -40},  // the top: nothing next
        {30, 5, nullptr, nullptr, -40},     // past the career's levels
        {0, 0, "Weeder", "Gardener", -40},  // an age never set is a grown-up's
        // A child goes to school whatever its career words say; the next
        // level still reads them, and the grade is its performance.
        {9, 0, "School", "Gardener", 0},
        {9, 1, "School", nullptr, 1},
    };
    for (const Case& c : cases) {
        data[58] = c.age;
        data[57] = c.level;
        const tova::CareerLevel* job = people.GetPersonJobLevel(ada);
        const tova::CareerLevel* next = people.GetPersonNextJobLevel(ada);
        const std::string what = std::to_string(c.age) + "/" + std::to_string(c.level);
        EXPECT_EQ(job ? job->title : "(none)", c.job ? c.job : "(none)") << what;
        EXPECT_EQ(next ? next->title : "(none)", c.next ? c.next : "(none)") << what;
        EXPECT_EQ(people.GetJobPerformance(ada), c.performance) << what;
    }
    data[56] = 99;  // no such career
    data[58] = 30;
    EXPECT_EQ(people.GetPersonJobLevel(ada), nullptr);
    for (int32_t index : {-1, people.Count()}) {
        EXPECT_EQ(people.GetPersonJobLevel(index), nullptr);
        EXPECT_EQ(people.GetPersonNextJobLevel(index), nullptr);
        EXPECT_EQ(people.GetJobPerformance(index), 0);
    }
}

TEST_F(PersonTableTest, MotivesStatePairAndModelComeFromThePersonOnTheLot) {
    LiveLot lot;
    people.SetLot(&lot);
    const int32_t ada = Index(0x100);
    lot.motives[7] = -35.5f;
    // Away from the lot: neutral motives, no state pair, no model to build.
    EXPECT_EQ(people.GetPersonMotives(ada)[7], 0.0f);
    EXPECT_FALSE(people.RebuildPersonModel(0x100));
    lot.liveGuid = 0x100;
    EXPECT_EQ(people.GetPersonMotives(ada)[7], -35.5f);
    EXPECT_EQ(people.GetPersonMotives(-1)[7], 0.0f);
    EXPECT_TRUE(people.RebuildPersonModel(0x100));
    EXPECT_FALSE(people.RebuildPersonModel(0));
    EXPECT_EQ(lot.rebuilt, 1);
    // The car pool's two words: away, and the level the person left from.
    const std::pair<int16_t, int16_t> words[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (auto [away, level] : words) {
        lot.data[74] = away;
        lot.data[77] = level;
        EXPECT_EQ(people.HasPersonStatePair(ada), away != 0 && level != 0) << away << level;
    }
    // Both words are set in the neighbour record while Ada is off the lot; the pair must still be
    // false, so the record may not answer for the live words.
    Record(0x100).personData[74] = Record(0x100).personData[77] = 1;
    lot.liveGuid = 0;
    EXPECT_FALSE(people.HasPersonStatePair(ada)) << "only a person on the lot";
    // The lot is a local of this test while the table belongs to the fixture, so the pointer is
    // dropped before the lot goes.
    people.SetLot(nullptr);
}

TEST_F(PersonTableTest, WithoutAHeadThePortraitsFallBack) {
    const int32_t ada = Index(0x100);
    // No head viewport is set in this fixture, which is what forces the fallbacks. The face image
    // comes with a reference for the caller to release; the other pictures stay with the table's
    // cache and are not released here.
    cGZBuffer* face = people.GetPersonFaceImage(ada);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->Width(), PersonTable::kImageFaceFallback % 50 + 1);
    face->Release();
    EXPECT_EQ(people.GetPersonRelImage(ada)->Width(), PersonTable::kImageRelFallback % 50 + 1);
    EXPECT_EQ(people.GetPersonThumbnail(ada)->Width(), PersonTable::kImageThumbFallback % 50 + 1);
    EXPECT_EQ(people.GetPersonWebImage(ada)->Width(), 45);  // the web frame itself
    EXPECT_EQ(people.GetPersonSpeechImage(ada, 2), nullptr);
    EXPECT_EQ(people.GetPersonSpeechImage(ada, 4), nullptr);
    // Cached: asked once.
    people.GetPersonRelImage(ada);
    EXPECT_EQ(imagesAsked[PersonTable::kImageRelFallback], 1);
}

class PersonPortraits : public PersonTableTest {
protected:
    void SetUp() override {
        PersonTableTest::SetUp();
        people.SetHeadViewport(&viewport);
        people.SetLot(&lot);
    }
    struct Lot : iPersonLot {
        bool IsOnLot(int32_t guid) override { return here.count(guid) != 0; }
        // Counts each placement, while here shows who is still on the lot. Together they prove
        // that a person was made for the drawing and taken away again.
        bool Materialise(int32_t guid) override {
            ++made;
            here.insert(guid);
            return true;
        }
        void Remove(int32_t guid) override { here.erase(guid); }
        std::set<int32_t> here;
        int made = 0;
    } lot;
    FakeHeadViewport viewport;
};

TEST_F(PersonPortraits, GeneratePortraitsStoresAllSixAndTheSheetIsComposed) {
    const int32_t ada = Index(0x100);
    cGZBuffer* sheet = people.GetPersonFaceImage(ada);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Width(), 180);
    EXPECT_EQ(sheet->Height(), 135);
    const uint16_t skin = static_cast<uint16_t>(cGZBuffer::MakeColorFor(cGZBuffer::GetScreenFormat(), 230, 180, 140));
    const uint16_t frame = static_cast<uint16_t>(cGZBuffer::MakeColorFor(cGZBuffer::GetScreenFormat(), 40, 40, 40));
    EXPECT_EQ(PixelAt(*sheet, 1, 1), frame);
    // Cells are 45 pixels apart with the face 5 in and 2 down. Column 3, row 2 and the face's
    // middle (17, 20) give x = 5 + 135 + 17 = 157 and y = 2 + 90 + 20 = 112.
    EXPECT_EQ(PixelAt(*sheet, 5 + 45 * 3 + 17, 2 + 45 * 2 + 20), skin);  // a head in the last cell
    sheet->Release();
    EXPECT_EQ(lot.made, 1);
    EXPECT_TRUE(lot.here.empty());  // made for the portraits, then removed
    // Two of the stored pictures hold several heads side by side: 105 x 41 is three faces of 35 x
    // 41, and 200 x 40 is five heads of 40 x 40.
    const std::pair<int32_t, std::pair<int32_t, int32_t>> sizes[] = {
        {2002, {105, 41}}, {2003, {200, 40}}, {2004, {30, 34}}, {2005, {20, 20}}, {2006, {36, 36}}, {2007, {45, 45}}};
    for (auto [id, size] : sizes) {
        cGZBuffer* stored = people.ReadPortrait(ada, id);
        ASSERT_NE(stored, nullptr) << id;
        EXPECT_EQ(stored->Width(), size.first) << id;
        EXPECT_EQ(stored->Height(), size.second) << id;
        stored->Release();
    }
    // Three faces, five relationship heads, thumbnail, two balloons, web.
    ASSERT_EQ(viewport.transforms.size(), 12u);
    // In degrees the three poses are (0, 0), (9, -7) and (-9, 7). Just the first three draws, the
    // faces, are compared; the 1 and 2 below are the zoom and rotation the fake reports.
    const float angles[3][2] = {{0, 0}, {0.15707964f, -0.12217306f}, {-0.15707964f, 0.12217306f}};
    const Vector3 anchor{10, 10, 1};
    for (int i = 0; i < 3; ++i) {
        const Transform want = HeadRenderer::DrawTransform(angles[i][0], angles[i][1], 1, 2, anchor);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(viewport.transforms[static_cast<size_t>(i)].m[r][c], want.m[r][c]);
    }
    // The light is the view direction turned 20 degrees; ambient white while drawing, then put back.
    ASSERT_FALSE(viewport.lights.empty());
    EXPECT_NEAR(viewport.lights[0].x, std::sin(0.34906587f), 1e-6);
    EXPECT_NEAR(viewport.lights[0].z, std::cos(0.34906587f), 1e-6);
    EXPECT_EQ(viewport.lightsRemoved, 12);
    EXPECT_FLOAT_EQ(viewport.ambients[0].x, 1.0f);
    EXPECT_FLOAT_EQ(viewport.ambient.x, 0.25f);
}

TEST_F(PersonPortraits, HeadTransformFollowsZoomAndRotation) {
    // At angles (0, 0), rotation 0.5 worth of quarter turns cancels: the
    // matrix is S x Ry(0.05 pi) x Rz(pi / 2) x T(P).
    const Transform m = HeadRenderer::HeadTransform(0, 0.7853982f, 2, 1, {1, 2, 3});
    // s is the scale, and c and n are the cosine and sine of 9 degrees, about 0.988 and 0.156, so
    // the last two checks expect roughly 7.41 and -1.17. The bottom row holds the translation,
    // which is the anchor passed in.
    const float s = 7.5f, c = std::cos(0.15707964f), n = std::sin(0.15707964f);
    // Row 0 of S x Ry x Rz: s x (cos, 0, -sin) x Rz = s x (0, cos, -sin)... then the 45-degree turn.
    EXPECT_NEAR(m.m[3][0], 1, 1e-6);
    EXPECT_NEAR(m.m[3][1], 2, 1e-6);
    EXPECT_NEAR(m.m[3][2], 3, 1e-6);
    // Row 1 of S x Ry x Rz is s x (-1, 0, 0); the y turn of 45 - 45 = 0 degrees keeps it.
    EXPECT_NEAR(m.m[1][0], -s, 1e-5);
    EXPECT_NEAR(m.m[1][1], 0, 1e-5);
    EXPECT_NEAR(m.m[1][2], 0, 1e-5);
    EXPECT_NEAR(m.m[0][1], s * c, 1e-5);
    EXPECT_NEAR(m.m[0][2], -s * n, 1e-5);
}

TEST_F(PersonPortraits, APersonWithoutAHeadLeavesTheWorkAreaAsItWas) {
    viewport.headless.insert(0x100);
    // The point (100, 100) lies inside the block the fake would paint, so an unchanged pixel and a
    // depth of 7 show that nothing stayed altered there.
    const uint16_t before = PixelAt(*viewport.work, 100, 100);
    HeadRenderer heads(viewport);
    EXPECT_EQ(heads.RenderHeadImage(0x100, 0, 0, 35, 41, {}, 10, nullptr), nullptr);
    EXPECT_EQ(PixelAt(*viewport.work, 100, 100), before);
    EXPECT_EQ(viewport.depth[100 * 256 + 100], 7);
    // Bo does have a head, so this null comes from the missing work buffer alone.
    viewport.hasWork = false;
    EXPECT_EQ(heads.RenderHeadImage(0x200, 0, 0, 35, 41, {}, 10, nullptr), nullptr);
    EXPECT_FALSE(people.GeneratePortraits(Index(0x100)));
}

TEST_F(PersonPortraits, CropKeepsNarrowBandsAndFitsTheAspect) {
    cGZBuffer* work = NewPicture(200, 200, 0, 0, 0);
    const uint16_t bg = PixelAt(*work, 0, 0);
    work->FillRect4Unclipped(0xFFFF, 3, 7, 190, 150);
    // Left band 3 < margin 5 stays whole; top band 7 becomes 2; right 10 -> 5; bottom 50 -> 45.
    const cRZRect crop = HeadRenderer::FindCrop(*work, bg, {5, 5, 5, 5});
    EXPECT_EQ(crop.left, 3);
    EXPECT_EQ(crop.top, 2);
    EXPECT_EQ(crop.right, 195);
    EXPECT_EQ(crop.bottom, 155);
    work->FillRect4Unclipped(bg, 0, 0, 200, 200);
    const cRZRect whole = HeadRenderer::FindCrop(*work, bg, {5, 5, 5, 5});
    EXPECT_EQ(whole.right - whole.left, 200);
    work->Release();
    // 46 x 80 to 35 x 41: widened to 80 x 35 / 41 = 68 (+22: 11 each side).
    const cRZRect wide = HeadRenderer::FitAspect(HeadRenderer::kHeadCrop, 35, 41);
    EXPECT_EQ(wide.left, 76 - 11);
    EXPECT_EQ(wide.right, 122 + 11);
    // An odd difference: the extra pixel goes to the bottom.
    const cRZRect tall = HeadRenderer::FitAspect({10, 10, 50, 30}, 40, 29);
    // 40 x 20 has to become 40 x 29, which is 9 rows more: 4 go above and 5 below, giving 6 to 35.
    EXPECT_EQ(tall.top, 10 - 4);
    EXPECT_EQ(tall.bottom, 30 + 5);
}

TEST_F(PersonPortraits, ThePortraitsChangedMarkRedrawsThem) {
    const int32_t ada = Index(0x100);
    bool mark = false;
    // The mark answers true once and resets itself through exchange, so one change leads to one
    // redraw and not to one at every call.
    people.SetPortraitsChangedMark([&](int32_t) { return std::exchange(mark, false); });
    people.GetPersonRelImage(ada);
    ASSERT_EQ(lot.made, 1);
    people.GetPersonRelImage(ada);
    EXPECT_EQ(lot.made, 1);  // cached
    mark = true;
    people.GetPersonRelImage(ada);
    EXPECT_EQ(lot.made, 2);  // deleted, drawn again
    cGZBuffer* again = people.ReadPortrait(ada, 2003);
    ASSERT_NE(again, nullptr);
    again->Release();
}

// Redrawing every face: each user person's file gets the new head, the
// cached pictures are forgotten, and a face sheet a window holds shows the
// new face in the same picture.
TEST_F(PersonPortraits, RegeneratingRedrawsEveryUserFaceAndTheHeldSheetInPlace) {
    const int32_t ada = Index(0x100), bo = Index(0x200);
    // The reference taken here is kept across the redraw, as an open window would keep it, so the
    // sheet must be repainted and not replaced.
    cGZBuffer* held = people.GetPersonFaceImage(ada);
    ASSERT_NE(held, nullptr);
    const cGZBuffer* thumbnail = people.GetPersonThumbnail(ada);
    ASSERT_NE(thumbnail, nullptr);
    const int made = lot.made;
    viewport.skin[0] = 40, viewport.skin[1] = 90, viewport.skin[2] = 200;
    EXPECT_EQ(people.RegenerateAllPortraits(), 2) << "Ada and Bo; the template's file is not the player's";
    EXPECT_EQ(lot.made, made + 2);
    const uint16_t blue = static_cast<uint16_t>(cGZBuffer::MakeColorFor(cGZBuffer::GetScreenFormat(), 40, 90, 200));
    EXPECT_EQ(PixelAt(*held, 5 + 17, 2 + 20), blue) << "the held sheet shows the new face";
    cGZBuffer* again = people.GetPersonFaceImage(ada);
    EXPECT_EQ(again, held);
    again->Release();
    held->Release();
    for (const int32_t who : {ada, bo}) {
        cGZBuffer* faces = people.ReadPortrait(who, kPortraitFaces);
        ASSERT_NE(faces, nullptr);
        // The stored strip has no frame, so the middle of the first 35 x 41 face is at (17, 20),
        // without the 5 and 2 added on the sheet.
        EXPECT_EQ(PixelAt(*faces, 17, 20), blue) << who;
        faces->Release();
    }
    cGZBuffer* thumb = people.GetPersonThumbnail(ada);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(PixelAt(*thumb, thumb->Width() / 2, thumb->Height() / 2), blue) << "drawn again, not the cached one";
    EXPECT_FALSE(people.RegeneratePortraits(people.Count())) << "outside the table";
}

TEST_F(PersonPortraits, ADeletedPersonNoLongerAnswers) {
    FamilyContext context;
    context.neighborhood = &hood;
    context.people = &people;
    // DeletePerson is a free function that gets no neighbourhood or table as an argument, so both
    // are supplied through this context. The context is a local, and the pointer is cleared again
    // once the call is done.
    SetFamilyContext(&context);
    const int32_t bo = Index(0x200);
    ASSERT_NE(people.GetPersonData(bo), nullptr);
    EXPECT_TRUE(DeletePerson(bo));
    SetFamilyContext(nullptr);
    EXPECT_EQ(Index(0x200), -1);
    EXPECT_EQ(people.GetPersonDescription(people.Count()), "No Selector!");
    for (int32_t i = 0; i < people.Count(); ++i) EXPECT_NE(people.GuidAt(i), 0x200);
}

TEST_F(PersonPortraits, ActionIconsShowTheTargetsFaceOrIcon) {
    struct ActingLot : Lot {
        std::vector<PersonActionView> ActionsOf(int32_t) override { return actions; }
        cGZBuffer* CatalogueIcon(int32_t guid) override { return guid == 0x999 ? NewPicture(8, 8, 1, 1, 1) : nullptr; }
        std::vector<PersonActionView> actions;
    } acting;
    people.SetLot(&acting);
    const int32_t ada = Index(0x100);
    std::vector<ActionIcon> icons;
    people.GetActionIcons(ada, icons);
    EXPECT_TRUE(icons.empty());  // not on the lot
    acting.here.insert(0x100);
    // The addresses alone serve as identities for the actions; the integers are never read.
    int queued[3];
    // Each row is the action's address, the running flag, the target's guid and two more flags. Bo
    // is a person and gives a face sheet, 0x999 has a catalogue icon, and target 0 yields no
    // entry.
    acting.actions = {{&queued[0], true, 0x200, true, true}, {&queued[1], false, 0x999, false, false}, {&queued[2], false, 0, false, false}};
    people.GetActionIcons(ada, icons);
    ASSERT_EQ(icons.size(), 2u);  // the action without a target shows nothing
    EXPECT_EQ(icons[0].current, 1);
    EXPECT_EQ(icons[0].enabled, 0);  // running, with the mark that keeps it
    ASSERT_NE(icons[0].icon, nullptr);
    EXPECT_EQ(icons[0].icon->Width(), PersonTable::kSheetWidth);  // Bo's face sheet
    EXPECT_EQ(icons[1].current, 0);
    EXPECT_EQ(icons[1].enabled, 1);
    EXPECT_EQ(icons[1].icon->Width(), 8);
    EXPECT_EQ(icons[1].action, &queued[1]);
    const std::vector<ActionIcon> copies = icons;  // copies share the pictures
    icons.clear();
    EXPECT_EQ(copies[1].icon->Width(), 8);
    people.SetLot(&lot);
}

TEST_F(PersonPortraits, WebImagesWriteTheFaceAndTheBodyOnTheColour) {
    struct Bodies : iPersonBodyRenderer {
        cGZBuffer* RenderPersonBody(int32_t guid, int32_t size, const std::string& pose, float fraction,
                                    uint16_t background) override {
            // Records the request and paints the whole picture in the background colour, size wide
            // and twice as tall, so any pixel of the PNG can be compared with it.
            asked = {guid, size};
            poseName = pose;
            at = fraction;
            cGZBuffer* body = NewPicture(size, size * 2, 0, 0, 0);
            body->FillRect4Unclipped(background, 0, 0, size, size * 2);
            return body;
        }
        std::pair<int32_t, int32_t> asked;
        std::string poseName;
        float at = -1;
    } bodies;
    const std::string face = (dir.Path() / "face.png").string(), body = (dir.Path() / "body.png").string();
    const int32_t ada = Index(0x100);
    EXPECT_FALSE(people.WritePersonWebImages(face, body, ada, 0x204060, 20, "a2o-stand", 150));  // no body renderer
    people.SetBodyRenderer(&bodies);
    // Read after the failed call, which may already have made the portraits; the successful call
    // should then add one placement, for the body.
    const int madeBefore = lot.made;
    ASSERT_TRUE(people.WritePersonWebImages(face, body, ada, 0x204060, 20, "a2o-stand", 150));
    EXPECT_EQ(bodies.asked, std::make_pair(0x100, 20));
    EXPECT_EQ(bodies.poseName, "a2o-stand");
    // The 150 passed in arrives as 1.0, so the position in the pose is capped at its end.
    EXPECT_FLOAT_EQ(bodies.at, 1.0f);
    EXPECT_EQ(lot.made, madeBefore + 1);  // made for the body picture
    EXPECT_TRUE(lot.here.empty());
    const auto faceImage = platform::ReadPngFile(face);
    ASSERT_TRUE(faceImage.has_value());
    EXPECT_EQ(faceImage->width, 45);
    const auto bodyImage = platform::ReadPngFile(body);
    ASSERT_TRUE(bodyImage.has_value());
    EXPECT_EQ(bodyImage->width, 20);
    EXPECT_EQ(bodyImage->height, 40);
    // The colour as the web image's 16-bit format keeps it.
    const size_t channels = static_cast<size_t>(bodyImage->channels);
    // Five bits a channel move in steps of 8, so 0x20, 0x40 and 0x60 may each be off by up to that
    // much.
    EXPECT_NEAR(bodyImage->pixels[0], 0x20, 8);
    EXPECT_NEAR(bodyImage->pixels[1], 0x40, 8);
    EXPECT_NEAR(bodyImage->pixels[2], 0x60, 8);
    EXPECT_GE(channels, 3u);
    EXPECT_FALSE(people.WritePersonWebImages(face, body, -1, 0, 20, "a2o-stand", 50));
}

}  // namespace
