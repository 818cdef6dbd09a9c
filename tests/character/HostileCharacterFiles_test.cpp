// Damaged and hostile character files, each on its own copy of the starter
// character set, through chrview: every one is refused with its report line
// and exit 1; names never lead out of the character folders; a refused
// mesh is left out alone while the rest of the body is still drawn.
#include "StarterData.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "character/BodyMesh.h"
#include "character/CharacterIndexFile.h"
#include "character/CharacterLibrary.h"
#include "character/KeyframeFile.h"
#include "character/MeshFile.h"
#include "character/Skill.h"

namespace {

namespace fs = std::filesystem;
using namespace tova;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The starter set copied into `root` (data/ under it).
std::string CopyStarter(const tova_test::ScratchDir& dir) {
    const fs::path data = dir / "deep" / "data";
    fs::create_directories(data);
    fs::copy(chartest::StarterRoot(), data, fs::copy_options::recursive);
    return data.string() + "/";
}

// A mesh of the starter set, changed and written back in its text form.
void DamageMesh(const std::string& root, const std::string& name, const std::function<void(BodyMesh&)>& change) {
    const fs::path path = fs::path(root) / "Skins" / (name + ".skn");
    std::unique_ptr<BodyMesh> mesh = ReadBodyMesh(ReadAll(path), true);
    ASSERT_NE(mesh, nullptr) << path;
    change(*mesh);
    WriteAll(path, WriteBodyMesh(*mesh, true));
}

// A mesh whose text claims `count` vertices but holds the first few.
void ClaimVertices(const std::string& root, const std::string& name, const std::string& count) {
    const fs::path path = fs::path(root) / "Skins" / (name + ".skn");
    std::unique_ptr<BodyMesh> mesh = ReadBodyMesh(ReadAll(path), true);
    ASSERT_NE(mesh, nullptr);
    const std::string before = std::to_string(mesh->vertices.size()) + "\n";
    std::string text = WriteBodyMesh(*mesh, true);
    // The vertex count is the last count of the file.
    const size_t at = text.rfind("\n" + before);
    ASSERT_NE(at, std::string::npos);
    text.replace(at + 1, before.size(), count + "\n");
    WriteAll(path, text);
}

// The pelvis's place and turn in the adult skeleton's text.
const char* const kPelvisPlace = "| 0 3.28 0 |\n| 0 0 0 1 |";

// Rewrites `length` characters `offset` past the first `anchor` in the
// adult skeleton's file.
void ChangeAdultSkeleton(const std::string& root, const std::string& anchor, size_t offset, size_t length,
                         const std::string& with) {
    const fs::path cmx = fs::path(root) / "Skins" / "adult.cmx";
    std::string text = ReadAll(cmx);
    const size_t at = text.find(anchor);
    ASSERT_NE(at, std::string::npos) << anchor;
    text.replace(at + offset, length, with);
    WriteAll(cmx, text);
}

struct HostileCase {
    const char* what;
    std::function<void(const std::string& root)> damage;
    // chrview's arguments after --data ROOT (the picture's path appended
    // for a pose).
    std::vector<std::string> args;
    const char* report;  // a part of the report line
    bool drawn;          // a pose whose body is still drawn
};

const std::vector<std::string> kPose = {"--skeleton", "adult", "--suit", "b001fa_fit", "--suit", "c001fa_round"};

std::vector<std::string> Pose(std::vector<std::string> more = {}) {
    std::vector<std::string> args = kPose;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(HostileCharacterFiles, EachIsRefusedWithItsReportLineAndTheRestStillDrawn) {
    const std::vector<HostileCase> cases = {
        {"a motion-data name that climbs out",
         [](const std::string& root) {
             ChangeAdultSkeleton(root, "a2o-wave\na2o-wave\n", 0, 18, "a2o-wave\n../../../escaped\n");
         },
         {"--convert", "@converted"}, "\"../../../escaped\" is not a file name", false},
        {"an index entry naming a far file",
         [](const std::string& root) {
             CharacterIndex index;
             index.suits.emplace_back("stolen", "../../secret");
             WriteAll(fs::path(root) / "Skins" / "far.ndx", WriteCharacterIndex(index));
         },
         {"--list"}, "\"../../secret\" is not a file name", false},
        {"a skin without texture coordinates",
         [](const std::string& root) {
             DamageMesh(root, "b001fa_fit_BODY_l_calf", [](BodyMesh& m) { m.texCoords.clear(); });
         },
         Pose(), "\"b001fa_fit_BODY_l_calf\" could not be read", true},
        {"a skin without texture coordinates, dumped",
         [](const std::string& root) {
             DamageMesh(root, "b001fa_fit_BODY_l_calf", [](BodyMesh& m) { m.texCoords.clear(); });
         },
         {"--dump"}, "\"b001fa_fit_BODY_l_calf\" could not be read", false},
        {"a face index past the vertices",
         [](const std::string& root) {
             DamageMesh(root, "b001fa_fit_BODY_r_thigh", [](BodyMesh& m) { m.faces[0][1] = 999; });
         },
         Pose(), "\"b001fa_fit_BODY_r_thigh\" could not be read", true},
        {"a negative face index",
         [](const std::string& root) {
             DamageMesh(root, "b001fa_fit_BODY_r_thigh", [](BodyMesh& m) { m.faces[3][2] = -7; });
         },
         Pose(), "\"b001fa_fit_BODY_r_thigh\" could not be read", true},
        {"seventy thousand vertices claimed",
         [](const std::string& root) { ClaimVertices(root, "b001fa_fit_BODY_l_foot", "70000"); }, Pose(),
         "\"b001fa_fit_BODY_l_foot\" could not be read", true},
        {"two thousand million vertices claimed",
         [](const std::string& root) { ClaimVertices(root, "b001fa_fit_BODY_l_foot", "2000000000"); }, Pose(),
         "\"b001fa_fit_BODY_l_foot\" could not be read", true},
        {"keyframes that are not numbers",
         [](const std::string& root) {
             WriteAll(fs::path(root) / "Animation" / "a2o-wave.cfp", std::string(4096, '\xFF'));
         },
         Pose({"--skill", "a2o-wave", "--t", "300"}), "holds values that are not numbers", true},
        {"a bone placed at no number",
         [](const std::string& root) { ChangeAdultSkeleton(root, kPelvisPlace, 0, 12, "| 0 nan 0 |"); },
         {"--dump"}, "the pose of its bone \"PELVIS\" holds values that are not numbers", false},
        {"a bone turned by infinity",
         [](const std::string& root) { ChangeAdultSkeleton(root, kPelvisPlace, 13, 11, "| 0 inf 0 1 |"); },
         {"--dump"}, "the pose of its bone \"PELVIS\" holds values that are not numbers", false},
        {"a bone turned by a rotation of no length",
         [](const std::string& root) { ChangeAdultSkeleton(root, kPelvisPlace, 13, 11, "| 0 0 0 0 |"); },
         {"--dump"}, "the rotation of its bone \"PELVIS\" has no length", false},
        {"an empty keyframe file",
         [](const std::string& root) { WriteAll(fs::path(root) / "Animation" / "a2o-wave.cfp", ""); },
         Pose({"--skill", "a2o-wave", "--t", "300"}), "\"a2o-wave.cfp\" of the skill \"a2o-wave\" ends early", true},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        tova_test::ScratchDir dir;
        const std::string root = CopyStarter(dir);
        c.damage(root);
        std::vector<std::string> args = {"--data", root};
        for (const std::string& a : c.args) args.push_back(a == "@converted" ? (dir / "deep" / "out").string() : a);
        const bool pose = c.args.front() == "--skeleton";
        if (pose) args.insert(args.end(), {"--out", (dir / "pose.png").string()});
        const tova_test::ProgramRun run = tova_test::RunProgram("chrview", args);
        EXPECT_EQ(run.code, 1) << run.out << run.err;
        // Told once, on standard error, though two bodies met the fault.
        const size_t told = run.err.find(c.report);
        EXPECT_NE(told, std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(c.report, told + 1), std::string::npos) << run.err;
        // Nothing was written beside or above the folders.
        EXPECT_FALSE(fs::exists(dir / "escaped.cfp"));
        EXPECT_FALSE(fs::exists(dir / "deep" / "escaped.cfp"));
        if (!pose) continue;
        ASSERT_TRUE(fs::exists(dir / "pose.png")) << run.out;
        // "t <ms> rect l t r b": the rest of the body still covers most of
        // a person's height.
        const size_t rect = run.out.find(" rect ");
        ASSERT_NE(rect, std::string::npos) << run.out;
        int l = 0, t = 0, r = 0, b = 0;
        ASSERT_EQ(std::sscanf(run.out.c_str() + rect, " rect %d %d %d %d", &l, &t, &r, &b), 4) << run.out;
        EXPECT_EQ(c.drawn, b - t > 100) << run.out;
    }
}

// A keyframe file that ends early loads once (the rest zero or unturned)
// and is not read again at the next practice.
TEST(HostileCharacterFiles, AShortKeyframeFileCountsAsLoadedOnce) {
    tova_test::ScratchDir dir;
    const std::string root = CopyStarter(dir);
    WriteAll(fs::path(root) / "Animation" / "a2o-wave.cfp", "");
    CharacterLibrary library;
    chartest::LoadStarter(library, root);
    Skill* wave = library.GetSkillData("a2o-wave");
    ASSERT_NE(wave, nullptr);
    const int64_t before = GetKeyframeCounters().filesLoaded;
    EXPECT_TRUE(library.LoadKeyframes(*wave));
    EXPECT_TRUE(wave->motionDataLoaded);
    ASSERT_EQ(wave->rotations.size(), static_cast<size_t>(wave->rotationCount));
    for (const Quaternion& q : wave->rotations) {
        EXPECT_EQ(q.x, 0.0f);
        EXPECT_EQ(q.w, 1.0f);
    }
    EXPECT_EQ(GetKeyframeCounters().filesLoaded, before + 1);
    EXPECT_TRUE(library.LoadKeyframes(*wave));
    EXPECT_EQ(GetKeyframeCounters().filesLoaded, before + 1) << "read again";
}

}  // namespace
