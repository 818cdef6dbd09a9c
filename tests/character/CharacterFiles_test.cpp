/*
 * Checks the readers and writers of character, mesh, keyframe and index files, all in memory. Most
 * tests build an object, write it as text or binary, read it back and compare dumps or values;
 * others feed in bytes made by hand, cut short or spoiled, and expect a refusal. Failures in
 * character files are told through one shared report, which has to be switched on first and is
 * emptied when taken. The tests that look at it therefore use a fixture that clears it before and
 * after, while the mesh, keyframe and index tests do without.
 */
#include "CharacterFixture.h"
#include "character/CharacterDump.h"
#include "character/CharacterIndexFile.h"
#include "character/CharacterReport.h"
#include "character/CharacterStreams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <regex>

using namespace chartest;

namespace {

// Everything a store was given, as one dump.
std::string DumpOf(const CharacterFileContents& c) {
    // Objects are grouped by kind, each kind in the order it was kept, so two equal dumps mean the
    // same objects in the same order within each kind.
    std::string out;
    for (auto* s : c.skeletons) out += DumpSkeleton(*s);
    for (auto* s : c.suits) out += DumpSuit(*s);
    for (auto* s : c.skills) out += DumpSkill(*s);
    return out;
}

// The dump is made even when the read fails, so a test can see what reached the store before the
// failure. The name "x" passed here is the one the expected reports quote. The store is local,
// which is why text is returned and not the objects.
std::string ReadAndDump(const std::string& bytes, bool text, bool* ok = nullptr) {
    KeepAllStore store;
    const bool read = ReadCharacterFile(bytes, text, "f/", "x", nullptr, store, &store.kept);
    if (ok != nullptr) *ok = read;
    return DumpOf(store.kept);
}

std::string FloatBytes(float f) {
    // The bytes are copied in the machine's own order, which is how the decoder is expected to
    // find a float in the stream.
    std::string s(4, '\0');
    std::memcpy(s.data(), &f, 4);
    return s;
}

class CharacterFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetCharacterReportEnabled(true);
        // Taking the report throws away whatever an earlier test left, since the tests compare the
        // whole text.
        TakeCharacterReport();
    }
    void TearDown() override {
        SetCharacterReportEnabled(false);
        TakeCharacterReport();
    }
};

}  // namespace

// The last extension decides, and it needs its dot: "a.cmx.bcf" and a bare "cmx" are binary, while
// ".cmx" is text.
TEST(CharacterFileNames, CmxInAnyCaseIsText) {
    const struct {
        const char* name;
        bool text;
    } cases[] = {{"a.cmx", true}, {"A.CMX", true}, {"b.Cmx", true}, {"a.bcf", false}, {"cmx", false},
                 {"a.cmx.bcf", false}, {".cmx", true}};
    for (const auto& c : cases) EXPECT_EQ(IsTextCharacterFile(c.name), c.text) << c.name;
}

TEST_F(CharacterFilesTest, TextAndBinaryFormsReadToTheSameObjects) {
    bool ok = false;
    const std::string fromText = ReadAndDump(TestCharacterFile(true), true, &ok);
    ASSERT_TRUE(ok) << TakeCharacterReport();
    const std::string fromBinary = ReadAndDump(TestCharacterFile(false), false, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(fromText, fromBinary);
    // Equal dumps could both lack something, so a few lines are checked by content: a bone's flags
    // and wiggle, an event with two properties, and a property whose value is empty.
    EXPECT_NE(fromText.find("bone HEAD parent SPINE flags 1 1 0 wiggle 5 0.833333 key"), std::string::npos) << fromText;
    EXPECT_NE(fromText.find("    event 200\n      prop anchor=2\n      prop sound=step\n"), std::string::npos);
    EXPECT_NE(fromText.find("prop empty=\n"), std::string::npos);
}

TEST_F(CharacterFilesTest, CmxConvertedToBcfReadsTheSame) {
    KeepAllStore store;
    ASSERT_TRUE(ReadCharacterFile(TestCharacterFile(true), true, "f/", "x.cmx", nullptr, store, &store.kept));
    // The objects read from text are written out as binary straight from the store, which must
    // outlive this call and the dump below.
    const std::string bcf = WriteCharacterFile(store.kept, false);
    EXPECT_EQ(ReadAndDump(bcf, false), DumpOf(store.kept));
}

TEST_F(CharacterFilesTest, TextQuaternionsTakeOptionalBarsAndVectorsFiveTokens) {
    // One stream holds all four items, and each read goes on where the last one stopped, so the
    // order of the checks matters. The bars may touch the numbers, stand apart or be missing
    // altogether.
    CharacterTextIn in("( 1 2.5 -3 )\n|0 0 0.5 1|\n 0.25 0.5 0 1\n| 1 2 3 4\n");
    Vector3 v;
    Quaternion q;
    ASSERT_TRUE(in.Vector(v));
    EXPECT_EQ(v, (Vector3{1, 2.5f, -3}));
    ASSERT_TRUE(in.Rotation(q));
    EXPECT_FLOAT_EQ(q.z, 0.5f);
    ASSERT_TRUE(in.Rotation(q));
    EXPECT_FLOAT_EQ(q.x, 0.25f);
    // An opening bar without its closing one fails the stream.
    EXPECT_FALSE(in.Rotation(q));
    EXPECT_TRUE(in.Failed());
}

TEST_F(CharacterFilesTest, EveryTruncationOfACharacterFileFailsWithItsReportLine) {
    // The full shape of the report is fixed: either the bytes ran out, or a count asks for more
    // than is left. Text is located by line and binary by byte.
    const std::regex told(
        "CMX file \"x\" could not be read: (the file ends early, (after line|at byte) [0-9]+|"
        "the count [0-9]+ on (line|byte) [0-9]+ is more than the file holds)\\. ");
    for (bool text : {false, true}) {
        const std::string whole = TestCharacterFile(text);
        // Cuts are sampled, every 7 characters of text and every 3 bytes of binary, starting from
        // the empty file.
        for (size_t n = 0; n < whole.size(); n += text ? 7 : 3) {
            bool ok = true;
            ReadAndDump(whole.substr(0, n), text, &ok);
            // A text file cut after its last number still reads.
            if (text && n + 2 >= whole.size()) continue;
            EXPECT_FALSE(ok) << "text " << text << " length " << n;
            // The reason: the bytes ran out, or a count asks for more than is left.
            const std::string report = TakeCharacterReport();
            EXPECT_TRUE(std::regex_match(report, told)) << report << " text " << text << " length " << n;
        }
    }
}

// A damaged text file is told with what is wrong and on which line.
TEST_F(CharacterFilesTest, ADamagedTextFileIsToldWithItsLine) {
    const std::string head = "// character file\nversion 1\n";
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {head + "one\n", "line 3 holds \"one\" where a number belongs"},
        {head + "\x01\x81z\xE9\n", "line 3 holds \"\\x01\\x81z\xE9\" where a number belongs"},
        {head + "1\n" + std::string(1100, 'n') + "\n", "line 4 is 1100 characters long, longer than a name may be"},
        {head + "1\nadult\n1\nROOT\nNULL\n0\n| 0 0 0 |\n| 0 0 0 1\n0\n",
         "line 10 holds a turn without its closing bar"},
        {head + "2\n", "the count 2 on line 3 is more than the file holds"},
        {head + "\n\n  -7\n", "the count -7 on line 5 is below zero"},
    };
    for (const auto& c : cases) {
        bool read = true;
        ReadAndDump(c.text, true, &read);
        EXPECT_FALSE(read) << c.reason;
        EXPECT_EQ(TakeCharacterReport(), "CMX file \"x\" could not be read: " + std::string(c.reason) + ". ");
    }
}

// Names a damaged file gives its skeletons, bones, skills and meshes are
// quoted in the box with their unprintable bytes escaped.
TEST_F(CharacterFilesTest, NamesFromADamagedFileAreQuotedPrintable) {
    ReportBadBonePose("sk\x01", "b\x90ne");
    ReportZeroBoneRotation("sk", "\x7F");
    ReportBadKeyframes("wa\nlk", "w\x8D");
    ReportRefusedMesh("m\x1B", "no such file");
    ReportBadFileName("..\t");
    // Reports add up in the order they were made, each ending in a space. The line feed in
    // "wa\nlk" comes out as \x0A, so a name cannot break the message across lines.
    EXPECT_EQ(TakeCharacterReport(),
              "The skeleton \"sk\\x01\" could not be loaded because the pose of its bone \"b\\x90ne\" holds values "
              "that are not numbers. "
              "The skeleton \"sk\" could not be loaded because the rotation of its bone \"\\x7F\" has no length. "
              "The skill \"wa\\x0Alk\" could not be loaded because the CFP file \"w\\x8D.cfp\" holds values that are "
              "not numbers. "
              "The mesh \"m\\x1B\" could not be read: no such file. "
              "The name \"..\\x09\" is not a file name. ");
}

TEST_F(CharacterFilesTest, OversizedNamesAndCountsFailTheObject) {
    CharacterBinaryOut ok;
    ok.Int(1);
    ok.Name(std::string(255, 'a'));  // one too long for its 256-byte buffer
    ok.Int(0);
    // Strings with zero bytes are given their length, as they would otherwise end at the first
    // zero. Numbers are stored low byte first: 00 00 00 40 is 1073741824, and four FF bytes are
    // -1. In the second case the count of 1 is already refused, because the 5 bytes after it are
    // too few, so the huge length is never reached.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"name over the buffer", ok.Bytes(), "the file ends early, at byte 268"},
        {"huge string length", std::string("\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x7F", 9),
         "the count 1 on byte 0 is more than the file holds"},
        {"count beyond the bytes", std::string("\x00\x00\x00\x40", 4),
         "the count 1073741824 on byte 0 is more than the file holds"},
        {"negative count", std::string("\xFF\xFF\xFF\xFF", 4), "the count -1 on byte 0 is below zero"},
    };
    for (const auto& c : cases) {
        bool read = true;
        ReadAndDump(c.bytes, false, &read);
        EXPECT_FALSE(read) << c.what;
        EXPECT_EQ(TakeCharacterReport(), "CMX file \"x\" could not be read: " + std::string(c.reason) + ". ") << c.what;
    }
    // A 254-byte name fits.
    CharacterBinaryOut fits;
    fits.Name(std::string(254, 'b'));
    // Name is called directly here, so only the length limit is tested and not the layout of a
    // file.
    CharacterBinaryIn in(fits.Bytes());
    std::string name;
    EXPECT_TRUE(in.Name(name, kShortNameBuffer));
}

TEST_F(CharacterFilesTest, AMotionOutsideItsKeyframesFailsTheSkill) {
    Skill* skill = MakeTestSkill();
    skill->motions[1]->firstRotation = 5;  // 5 + 4 frames > 8 rotations
    // The writer puts out the impossible range as it stands; refusing it is the reader's task.
    CharacterFileContents c{{}, {}, {skill}};
    bool read = true;
    const std::string dump = ReadAndDump(WriteCharacterFile(c, false), false, &read);
    EXPECT_FALSE(read);
    // An empty dump shows that the skill was refused before it was handed to the store.
    EXPECT_EQ(dump, "");
    // The test holds the skill it got from MakeTestSkill and gives it up itself.
    skill->Release();
}

TEST(MeshFiles, BinaryAndTextFormsOfOneMeshReadEqual) {
    const BodyMesh cube = MakeCubeMesh();
    std::string error;
    auto fromBinary = ReadBodyMesh(WriteBodyMesh(cube, false), false, &error);
    ASSERT_NE(fromBinary, nullptr) << error;
    auto fromText = ReadBodyMesh(WriteBodyMesh(cube, true), true, &error);
    ASSERT_NE(fromText, nullptr) << error;
    EXPECT_EQ(DumpBodyMesh(*fromBinary, ""), DumpBodyMesh(*fromText, ""));
    EXPECT_EQ(DumpBodyMesh(*fromBinary, ""), DumpBodyMesh(cube, ""));
    // The two forms store the pair in opposite orders, so one pair is checked by value: weight
    // 16384, vertex 8.
    EXPECT_EQ(fromText->blends[0], (MeshBlend{16384, 8}));
}

TEST(MeshFiles, BlendPairsListTheVertexFirstInTextAndTheWeightFirstInBinary) {
    // In the blend line "1 16384" the vertex comes first. The mesh has two vertices, which keeps
    // vertex 1 in range.
    const std::string text = "m\nmat\n1\nPELVIS\n0\n0\n0\n1\n1 16384\n2\n0 0 0 0 0 1\n0 0 0 0 0 1\n";
    auto mesh = ReadBodyMesh(text, true);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->blends[0], (MeshBlend{16384, 1}));
    CharacterBinaryOut out;
    out.Name("m");
    out.Name("mat");
    out.Int(0);
    out.Int(0);
    out.Int(0);
    out.Int(0);
    out.Int(1);
    // The same pair in binary: the weight 16384 goes first, then vertex 1.
    out.Int(16384);
    out.Int(1);
    out.Int(2);
    // Two vertices of six numbers each make 12 floats.
    for (int i = 0; i < 12; ++i) out.Float(0);
    mesh = ReadBodyMesh(out.Bytes(), false);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->blends[0], (MeshBlend{16384, 1}));
}

TEST(MeshFiles, IndicesOutsideTheMeshAndTruncationsAreRefused) {
    // Each case spoils one value of a fresh cube. The numbers must lie outside what MakeCubeMesh
    // builds, so a larger cube needs larger numbers here. The last case leaves the indices valid
    // and is refused for its 65536 vertices alone. The lambdas capture nothing, which lets them be
    // stored as plain function pointers.
    const struct {
        const char* what;
        void (*spoil)(BodyMesh&);
    } cases[] = {
        {"face", [](BodyMesh& m) { m.faces[3][1] = 10; }},
        {"negative face", [](BodyMesh& m) { m.faces[0][0] = -1; }},
        {"binding bone", [](BodyMesh& m) { m.bindings[1].bone = 2; }},
        {"binding range", [](BodyMesh& m) { m.bindings[0].vertexCount = 11; }},
        {"blend vertex", [](BodyMesh& m) { m.blends[1].vertex = 10; }},
        {"too many vertices", [](BodyMesh& m) { m.vertices.resize(65536); }},
    };
    for (const auto& c : cases) {
        BodyMesh m = MakeCubeMesh();
        c.spoil(m);
        for (bool text : {false, true}) {
            std::string error;
            // The writer does not check the mesh, so the spoiled value reaches the reader in both
            // forms.
            EXPECT_EQ(ReadBodyMesh(WriteBodyMesh(m, text), text, &error), nullptr) << c.what;
            EXPECT_FALSE(error.empty());
        }
    }
    const std::string whole = WriteBodyMesh(MakeCubeMesh(), false);
    for (size_t n = 0; n < whole.size(); n += 5) EXPECT_EQ(ReadBodyMesh(whole.substr(0, n), false), nullptr) << n;
}

TEST(Keyframes, TheDeltaTableRunsFromMinusToPlusATenth) {
    const auto& d = KeyframeDeltaTable();
    EXPECT_EQ(d[0], -0.1f);
    // Zero lies in the middle, with 126 steps on either side, each about 0.1 / 126 = 0.0008.
    EXPECT_EQ(d[126], 0.0f);
    EXPECT_EQ(d[253], 0.0f);
    EXPECT_NEAR(d[252], 0.1f, 1e-7);
    // The loop stops at 252 because entry 253 falls back to zero and is not part of the rising
    // run.
    for (int c = 1; c <= 252; ++c) EXPECT_GE(d[c], d[c - 1]) << c;
}

TEST(Keyframes, ANewValueThenARepeatGivesTheFirstFourValues) {
    // Byte FF brings a new float, and FE repeats the last value. The repeat count, low byte first,
    // is one less than the number of repeats: 2 gives three more values, four in all.
    const std::string bytes = "\xFF" + FloatBytes(1.0f) + std::string("\xFE\x02\x00", 3);
    std::vector<Vector3> t(2);
    std::vector<Quaternion> r;
    // The result is the number of bytes used: 5 for the new value and 3 for the repeat.
    EXPECT_EQ(DecodeCompressedKeyframes(bytes, t, r), 8);
    EXPECT_EQ(t[0].x, 1.0f);
    // Values are stored one component at a time over all frames: both x come first, then both y.
    // The four values therefore fill x and y and leave z alone.
    EXPECT_EQ(t[1].x, 1.0f);
    EXPECT_EQ(t[0].y, 1.0f);
    EXPECT_EQ(t[1].y, 1.0f);
    // Past the end of the data the values stay as they were.
    EXPECT_EQ(t[0].z, 0.0f);
}

TEST(Keyframes, TheStateRunsThroughABlockAndStartsAgainForRotations) {
    // One translation: x = 2, y = x + 0.1, z = y (no step); then the first
    // rotation value steps from 0, not from the translations' last value.
    std::string bytes = "\xFF" + FloatBytes(2.0f);
    // Three steps follow the 2.0: +0.1 for y, 0 for z, and +0.1 for the rotation's x. If the state
    // carried over, that last value would be 2.2 and not 0.1.
    bytes += static_cast<char>(252);
    bytes += static_cast<char>(126);
    bytes += static_cast<char>(252);
    std::vector<Vector3> t(1);
    std::vector<Quaternion> r(1);
    DecodeCompressedKeyframes(bytes, t, r);
    EXPECT_EQ(t[0].x, 2.0f);
    // The expected value is built from the table entry, not from a literal 0.1, so that exact
    // comparison holds.
    EXPECT_EQ(t[0].y, 2.0f + KeyframeDeltaTable()[252]);
    EXPECT_EQ(t[0].z, t[0].y);
    EXPECT_EQ(r[0].x, KeyframeDeltaTable()[252]);
    // A short file leaves the rest of the rotation at identity.
    EXPECT_EQ(r[0].y, 0.0f);
    EXPECT_EQ(r[0].w, 1.0f);
}

TEST(Keyframes, EncodingThenDecodingGivesTheInputExactly) {
    // A fixed seed gives the same input on each run, so a failure can be repeated.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> any(-2, 2);
    std::vector<Vector3> t(300);
    std::vector<Quaternion> r(500);
    // The data mixes runs of equal values, random ones that need a full float, and a slow climb of
    // 0.01 a frame.
    for (size_t i = 0; i < t.size(); ++i) t[i] = {i < 100 ? 0.0f : any(random), 1.5f, i * 0.01f};
    for (size_t i = 0; i < r.size(); ++i) r[i] = {any(random), -0.0f, i % 7 == 0 ? 0.25f : 0.0f, 1};
    const std::string bytes = EncodeCompressedKeyframes(t, r);
    std::vector<Vector3> t2(t.size());
    std::vector<Quaternion> r2(r.size());
    EXPECT_EQ(DecodeCompressedKeyframes(bytes, t2, r2), static_cast<int64_t>(bytes.size()));
    // Bits are compared, not values: -0.0 equals 0.0 under ==, so a lost sign would go unnoticed
    // otherwise.
    EXPECT_EQ(std::memcmp(t.data(), t2.data(), t.size() * sizeof(Vector3)), 0);
    EXPECT_EQ(std::memcmp(r.data(), r2.data(), r.size() * sizeof(Quaternion)), 0);
    // A run is one repeat, not one byte a value.
    const std::vector<Vector3> still(1000, Vector3{1, 1, 1});
    // The 3000 equal values take one new value of 5 bytes and one repeat of 3 bytes for the other
    // 2999.
    EXPECT_EQ(EncodeCompressedKeyframes(still, {}).size(), 5u + 3u);
}

TEST(Keyframes, ARawFileShorterThanItsCountsFails) {
    std::vector<Vector3> t;
    std::vector<Quaternion> r;
    TestKeyframes(t, r);
    const std::string raw = WriteRawKeyframes(t, r);
    // The sizes of the vectors tell the reader how much to expect, so they are set before the
    // call.
    std::vector<Vector3> t2(t.size());
    std::vector<Quaternion> r2(r.size());
    EXPECT_FALSE(ReadRawKeyframes(raw.substr(0, raw.size() - 1), t2, r2));
    ASSERT_TRUE(ReadRawKeyframes(raw, t2, r2));
    EXPECT_EQ(t2[3], t[3]);
    EXPECT_EQ(r2[7].y, r[7].y);
}

TEST(IndexFiles, RoundTripAndRefuseDamagedFiles) {
    CharacterIndex index;
    index.skeletons = {{"adult", "adult"}};
    // A name of 1023 characters is still accepted, and 1024 is refused at the end of this test.
    index.suits = {{"b001fa_lgt", "adult"}, {std::string(1023, 's'), "long"}};
    index.skills = {{"a2o-wave", "skills"}};
    const std::string bytes = WriteCharacterIndex(index);
    CharacterIndex back;
    ASSERT_TRUE(ReadCharacterIndex(bytes, back));
    EXPECT_EQ(back.suits, index.suits);
    EXPECT_EQ(back.skills, index.skills);
    for (size_t n = 0; n < bytes.size(); n += 11) EXPECT_FALSE(ReadCharacterIndex(bytes.substr(0, n), back)) << n;
    // The writer takes the name that is one character too long; the limit is enforced on reading.
    index.skills[0].first = std::string(1024, 'x');
    EXPECT_FALSE(ReadCharacterIndex(WriteCharacterIndex(index), back));
}
