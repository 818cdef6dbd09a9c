/*
 * Turns the text of a character source into the files for its skeleton, suits, skins and skills,
 * in two stages. ParseCharacterSource reads keyword lines into a CharacterSource; a detail line
 * belongs to the latest suit, skin or skill above it, so the order of lines matters.
 * WriteCharacterSource then builds the character objects from that, with a box, a faceted shape or
 * a ready figure mesh for a skin, and sampled keyframes for a skill. Motions hold no keyframes
 * themselves, only offsets into two arrays shared by the whole skill, which are saved beside it
 * under the skill's name.
 */
#include "tools/contentc/CharacterSources.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "character/BodyMesh.h"
#include "character/CharacterFile.h"
#include "character/CharacterIndexFile.h"
#include "character/KeyframeFile.h"
#include "character/MeshFile.h"
#include "character/PropertyList.h"
#include "character/Skeleton.h"
#include "character/Skill.h"
#include "character/Suit.h"
#include "platform/AtomicFile.h"
#include "tools/contentc/KeywordLines.h"

namespace {

using namespace tova;

// Fails on a missing, malformed or non-finite number, but the floats before it are already stored,
// so `out` counts only when this returns true.
bool ReadCharacterFloats(std::istringstream& words, float* out, int n) {
    for (int i = 0; i < n; ++i)
        if (!(words >> out[i]) || !std::isfinite(out[i])) return false;
    return true;
}

// A box around the segment from the bone's origin to `reach` (its first
// child's offset, or nothing), `size` thick on the other axes, all bound to
// the bone: a limb, a trunk, or a cube where nothing hangs below.
BodyMesh MakeCharacterBoxMesh(const CharacterSkinSource& skin, const std::array<float, 3>& reach) {
    BodyMesh m;
    m.name = skin.mesh;
    m.material = skin.texture;
    m.AddBoneName(skin.bone);
    const float s = skin.size;
    float lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        // An axis follows the bone only where the child lies farther off than `size`. With size
        // 0.2 and reach (0, -1.5, 0), y runs from -1.5 to 0 while x and z run from -0.2 to 0.2. A
        // nearer child, or none, leaves that axis at plus and minus `size`.
        const bool along = std::fabs(reach[a]) > s;
        lo[a] = along ? std::min(0.0f, reach[a]) : -s;
        hi[a] = along ? std::max(0.0f, reach[a]) : s;
    }
    for (int i = 0; i < 8; ++i) {
        // The bits of the corner's number choose its sides: bit 0 for x, bit 1 for y, bit 2 for z.
        // Corner 5 is thus high x, low y, high z, and the face table below counts on this
        // numbering.
        const float x = (i & 1) ? hi[0] : lo[0], y = (i & 2) ? hi[1] : lo[1], z = (i & 4) ? hi[2] : lo[2];
        // One over the square root of three, so a normal pointing out along the corner's diagonal
        // has length one.
        const float n = 0.57735026f;
        m.vertices.push_back({x, y, z, (i & 1) ? n : -n, (i & 2) ? n : -n, (i & 4) ? n : -n});
        m.texCoords.push_back({(i & 1) ? 1.f : 0.f, (i & 2) ? 1.f : 0.f});
    }
    // Two triangles a side, in the order low z, high z, low y, high y, low x, high x. The first
    // pair uses corners 0 to 3, the ones with bit 2 clear.
    const int faces[12][3] = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}, {0, 4, 5}, {0, 5, 1},
                              {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
    for (const auto& f : faces) m.faces.push_back({f[0], f[1], f[2]});
    // Bone 0, the one name added above, takes all eight vertices from the first on; the closing
    // zeros mean that none are blended.
    m.bindings.push_back({0, 0, 8, 0, 0});
    return m;
}

// A skin's own shape: each face gets its own three corners with the face's
// normal, so the facets stay flat under the light; all bound to the bone.
BodyMesh MakeCharacterShapeMesh(const CharacterSkinSource& skin) {
    BodyMesh m;
    m.name = skin.mesh;
    m.material = skin.texture;
    m.AddBoneName(skin.bone);
    // Every facet shows the same half of the picture, its three corners pinned to three of the
    // picture's corners.
    const float uv[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    for (const auto& f : skin.faces) {
        const std::array<float, 3>& a = skin.corners[f[0]];
        const std::array<float, 3>& b = skin.corners[f[1]];
        const std::array<float, 3>& c = skin.corners[f[2]];
        const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // The cross product of two edges: its direction is the face's normal and follows the order
        // in which the source names the corners, so swapping two of them flips it.
        float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // The length must not be zero here. CharacterFaceIsSound refuses faces with repeated
        // corners or corners in one line while the source is parsed, before they reach this
        // division.
        for (float& x : n) x /= length;
        // Corners are repeated rather than shared, so the third face, for instance, starts at
        // vertex 6.
        const auto first = static_cast<int32_t>(m.vertices.size());
        for (int k = 0; k < 3; ++k) {
            const std::array<float, 3>& p = skin.corners[f[k]];
            m.vertices.push_back({p[0], p[1], p[2], n[0], n[1], n[2]});
            m.texCoords.push_back({uv[k][0], uv[k][1]});
        }
        m.faces.push_back({first, first + 1, first + 2});
    }
    m.bindings.push_back({0, 0, static_cast<int32_t>(m.vertices.size()), 0, 0});
    return m;
}

// A face of three distinct corners that exist and span some area.
bool CharacterFaceIsSound(const CharacterSkinSource& skin, const std::array<int, 3>& f) {
    const int count = static_cast<int>(skin.corners.size());
    // The indices are checked before they are used below. As only corners read so far count, a
    // face line has to follow the corner lines it names.
    for (int i : f)
        if (i < 0 || i >= count) return false;
    const std::array<float, 3>& a = skin.corners[f[0]];
    const std::array<float, 3>& b = skin.corners[f[1]];
    const std::array<float, 3>& c = skin.corners[f[2]];
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    // The cross product is twice the area long, so its square must exceed 1e-12, an area of about
    // 5e-7. Naming a corner twice gives zero, which is why distinctness needs no test of its own.
    return n[0] * n[0] + n[1] * n[1] + n[2] * n[2] > 1e-12;
}

// A quaternion holds the half angle: 90 degrees about y gives y and w of about 0.7071. Only one of
// x, y and z is set, so the others must start at zero.
Quaternion CharacterAxisTurn(int axis, float radians) {
    Quaternion q;
    const float s = std::sin(radians / 2);
    if (axis == 0) q.x = s;
    if (axis == 1) q.y = s;
    if (axis == 2) q.z = s;
    q.w = std::cos(radians / 2);
    return q;
}

// Degrees about x, then y, then z, scaled by k.
Quaternion CharacterEulerTurn(const std::array<float, 3>& degrees, float k) {
    // The scale goes into the angles, not the finished quaternion: a bend of 90 degrees at k = 0.5
    // is a true 45 degree turn.
    const float toRadians = 3.14159265f / 180 * k;
    Quaternion q = CharacterAxisTurn(0, degrees[0] * toRadians);
    // Each later turn is multiplied on the left; changing the side changes the order of the axes,
    // and with it every pose that uses more than one.
    q = Multiply(CharacterAxisTurn(1, degrees[1] * toRadians), q);
    return Multiply(CharacterAxisTurn(2, degrees[2] * toRadians), q);
}

// A bone's turn at frame f of a skill: held poses, then bends rising to the
// middle and back, then swings once round the play.
Quaternion CharacterBoneTurn(const CharacterSkillSource& src, const std::string& bone, int f) {
    const float pi = 3.14159265f;
    const int frames = src.frames;
    // Zero at the first and last frames and one in the middle: five frames give 0, 0.707, 1,
    // 0.707, 0. A single frame would divide by zero, so it gets 0 and shows no bend at all.
    const float arc = frames > 1 ? std::sin(pi * static_cast<float>(f) / static_cast<float>(frames - 1)) : 0.0f;
    Quaternion q;
    q.w = 1;
    // Poses and bends are combined in the order of their source lines, so moving a line can change
    // the result when a bone has several.
    for (const CharacterSkillSource::Turn& t : src.turns)
        if (t.bone == bone) q = Multiply(q, CharacterEulerTurn(t.degrees, t.held ? 1.0f : arc));
    for (const CharacterSkillSource::Swing& s : src.swings)
        if (s.bone == bone) {
            // This divides by `frames`, not `frames - 1`: the frame after the last would equal the
            // first, so a repeated play doesn't show one position twice. Four frames with no phase
            // give 0, 1, 0, -1 times the swing's degrees.
            const float angle = s.degrees * pi / 180 * std::sin(2 * pi * f / frames + s.phase * pi / 180);
            q = Multiply(q, CharacterAxisTurn(s.axis, angle));
        }
    return q;
}

// The skill with its keyframes: the root travels, turns and is shifted,
// posed, bent and swinging bones move, and bones that only carry events
// hold still.
Skill* MakeCharacterSkill(const CharacterSkillSource& src, std::vector<Vector3>& translations,
                          std::vector<Quaternion>& rotations) {
    const float pi = 3.14159265f;
    // The caller owns the reference made here and must release it; WriteCharacterSource does so
    // after its last file.
    auto* skill = new Skill;
    skill->name = src.name;
    // This must match the name of the .cfp file that WriteCharacterSource saves the keyframes
    // under, which is also the skill's name.
    skill->motionDataName = src.name;
    skill->duration = src.duration;
    skill->distance = std::sqrt(src.travel[0] * src.travel[0] + src.travel[1] * src.travel[1] +
                                src.travel[2] * src.travel[2]);
    // Only travel counts: a skill that merely shifts, dips or turns on the spot has distance 0 and
    // isn't moving.
    skill->moving = skill->distance > 0 ? 1 : 0;
    const int frames = src.frames;
    // The root's travel and turn reach their full amount on the last frame, hence the divisor
    // `frames - 1`; a single frame uses 1 so that 0 / 1 leaves it at the start.
    const float last = frames > 1 ? static_cast<float>(frames - 1) : 1.0f;
    translations.clear();
    rotations.clear();
    // ROOT is there even if no line names it, because travel, shift, dip and the skill's turn are
    // all put on it.
    std::vector<std::string> bones{"ROOT"};
    auto add = [&](const std::string& bone) {
        // A bone named by several lines still gets one motion, in the order of first mention.
        if (std::find(bones.begin(), bones.end(), bone) == bones.end()) bones.push_back(bone);
    };
    for (const auto& t : src.turns) add(t.bone);
    for (const auto& s : src.swings) add(s.bone);
    // Bones with events need a motion too: the event loop below looks each one up and uses it
    // without a null test.
    for (const CharacterEventSource& e : src.events) add(e.bone);
    std::map<std::string, Motion*> motions;
    for (const std::string& bone : bones) {
        Motion* m = skill->AddMotion();
        m->boneName = bone;
        m->frameCount = frames;
        m->duration = src.duration;
        m->hasRotations = 1;
        // All motions share one array, `frames` rotations apiece. With 10 frames the third bone's
        // start at 20.
        m->firstRotation = static_cast<int32_t>(rotations.size());
        for (int f = 0; f < frames; ++f) {
            Quaternion q = CharacterBoneTurn(src, bone, f);
            // The skill's turn goes about y, outside any pose of the root. A turn of 90 over four
            // frames gives 0, 30, 60 and 90 degrees.
            if (bone == "ROOT") q = Multiply(CharacterAxisTurn(1, src.turn * pi / 180 * f / last), q);
            rotations.push_back(q);
        }
        if (bone == "ROOT") {
            m->hasTranslations = 1;
            // Only the root has translations, so its run starts at the front of the array.
            m->firstTranslation = 0;
            for (int f = 0; f < frames; ++f) {
                const float k = f / last;
                // The same arc as a bend's, so a dip and a bend in one skill deepen together. With
                // three frames, travel z 3, shift y 1 and dip y -0.5, y goes 1, 0.5, 1 while z
                // goes 0, 1.5, 3.
                const float arc = frames > 1 ? std::sin(pi * k) : 0.0f;
                translations.push_back({src.travel[0] * k + src.shift[0] + src.dip[0] * arc,
                                        src.travel[1] * k + src.shift[1] + src.dip[1] * arc,
                                        src.travel[2] * k + src.shift[2] + src.dip[2] * arc});
            }
        }
        motions[bone] = m;
    }
    for (const CharacterEventSource& e : src.events) {
        Motion* m = motions[e.bone];
        if (m->Events() == nullptr) {
            auto* list = new TimePropertyList;
            m->SetEvents(list);
            // The motion has to hold a reference of its own by now, as the list is reached through
            // it below; this gives up the one from `new`. The properties are handed over the same
            // way.
            list->Release();
        }
        auto* props = new PropertyList;
        for (const auto& [k, v] : e.pairs) props->Set(k, v);
        // Frames become time in the units of the duration: frame 15 of 30 in a duration of 1000 is
        // 500. Parsing keeps the frame below `frames`, so the time can't pass the end.
        const auto time = static_cast<int32_t>(std::lround(e.frame * src.duration / frames));
        m->Events()->Insert(time, props);
        props->Release();
    }
    skill->translationCount = static_cast<int32_t>(translations.size());
    skill->rotationCount = static_cast<int32_t>(rotations.size());
    return skill;
}

bool SaveCharacterOutput(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
    std::error_code ec;
    // A failure here isn't reported by itself: without the directory, the save below fails and
    // gives the message.
    std::filesystem::create_directories(path.parent_path(), ec);
    if (platform::SaveFileAtomically(path, bytes, &error)) return true;
    error = "cannot write " + path.string() + ": " + error;
    return false;
}

// A suit wears a figure's part: one skin per mesh, each mesh whole.
bool WearCharacterFigure(CharacterSource& out, std::istringstream& words, std::string& error) {
    std::string id, partName, texture, hand;
    if (out.suits.empty() || !(words >> id >> partName >> texture)) return false;
    // The hand's shape is optional; without it `hand` stays empty and the default hand is made.
    words >> hand;
    // There is no break in the search, so the last figure with this prefix wins. It must be
    // defined above the wear line.
    const CharacterFigure* figure = nullptr;
    for (const CharacterFigure& f : out.figures)
        if (f.prefix == id) figure = &f;
    static const std::map<std::string, CharacterFigurePart> kParts{{"body", CharacterFigurePart::Body},
                                                                  {"head", CharacterFigurePart::Head},
                                                                  {"lhand", CharacterFigurePart::LeftHand},
                                                                  {"rhand", CharacterFigurePart::RightHand}};
    const auto part = kParts.find(partName);
    if (figure == nullptr || part == kParts.end()) return false;
    // The figure is measured on the bones read so far; bone lines further down have no effect on
    // it.
    std::vector<CharacterFigureBone> bones;
    for (const auto& b : out.bones) bones.push_back({b.name, b.parent, b.offset});
    CharacterSuitSource& suit = out.suits.back();
    std::string why;
    // Each mesh is named with the key a body string's texture text gives
    // ("HEAD-HEAD=", "BODY=", "HAND="): a person's looks put their texture
    // on the meshes whose names hold the key.
    const char* key = part->second == CharacterFigurePart::Head   ? "_HEAD-HEAD"
                      : part->second == CharacterFigurePart::Body ? "_BODY"
                                                                  : "_HAND";
    // The body adds the bone to this name: a suit "s1" gets "s1_BODY_pelvis" and so on, while its
    // head is just "s1_HEAD-HEAD".
    std::vector<BodyMesh> meshes =
        MakeCharacterFigureMeshes(*figure, bones, part->second, suit.name + key, hand, texture, why);
    if (meshes.empty()) {
        error = why;
        return false;
    }
    // Meshes and bones are matched by index, which holds because the meshes are made by walking
    // this same list.
    const std::vector<std::string> partBones = CharacterFigurePartBones(part->second);
    for (size_t i = 0; i < meshes.size(); ++i) {
        CharacterSkinSource skin;
        skin.bone = partBones[i];
        // The name has to be copied before the mesh is moved away two lines down.
        skin.mesh = meshes[i].name;
        skin.texture = texture;
        skin.shaped = std::move(meshes[i]);
        suit.skins.push_back(std::move(skin));
    }
    return true;
}

}  // namespace

// Adds to `out` without clearing it, so pass a fresh one. When this returns false, `out` may be
// partly filled and shouldn't be written.
bool ParseCharacterSource(const std::string& name, const std::string& text, CharacterSource& out,
                          std::string& error) {
    // The bare name, without directory or extension, later names the outputs: "x/people.txt" gives
    // "people.cmx" and "people-skills.bcf".
    out.file = std::filesystem::path(name).stem().string();
    int number = 0;
    const bool read = ForEachKeywordLine(name, text, number, error, [&](const std::string& key,
                                                                        std::istringstream& words) {
        bool ok = true;
        // Looked up again for each line, because adding a skill can move the vector's contents and
        // leave an older pointer dangling.
        CharacterSkillSource* skill = out.skills.empty() ? nullptr : &out.skills.back();
        if (key == "skeleton") {
            ok = static_cast<bool>(words >> out.skeleton);
        } else if (key == "bone") {
            CharacterSource::BoneSource b;
            ok = (words >> b.name >> b.parent) && ReadCharacterFloats(words, b.offset.data(), 3);
            // Text name lines cannot be empty: a root names no bone there is.
            if (b.parent == "-") b.parent = "NULL";
            out.bones.push_back(b);
        } else if (key == "suit") {
            CharacterSuitSource s;
            ok = static_cast<bool>(words >> s.name);
            // The type is optional, and a suit without a readable one gets 0.
            if (!(words >> s.type)) s.type = 0;
            out.suits.push_back(s);
        } else if (key == "skin") {
            CharacterSkinSource s;
            ok = !out.suits.empty() && (words >> s.bone >> s.mesh) && ReadCharacterFloats(words, &s.size, 1) &&
                 (words >> s.texture);
            if (ok) out.suits.back().skins.push_back(s);
        } else if (key == "corner") {
            std::array<float, 3> p{};
            CharacterSkinSource* skin =
                out.suits.empty() || out.suits.back().skins.empty() ? nullptr : &out.suits.back().skins.back();
            // A body part is a few units across; a far larger corner would
            // overflow the face normals worked out from it.
            constexpr float kMostCornerReach = 10000.0f;
            ok = skin != nullptr && ReadCharacterFloats(words, p.data(), 3) &&
                 std::all_of(p.begin(), p.end(), [](float v) { return std::fabs(v) <= kMostCornerReach; });
            if (ok) skin->corners.push_back(p);
        } else if (key == "face") {
            // Corners are numbered from 0 within their own skin, in the order of its corner lines.
            std::array<int, 3> f{};
            CharacterSkinSource* skin =
                out.suits.empty() || out.suits.back().skins.empty() ? nullptr : &out.suits.back().skins.back();
            // Three render corners a face: the mesh's 16-bit indices bound them.
            ok = skin != nullptr && (words >> f[0] >> f[1] >> f[2]) && CharacterFaceIsSound(*skin, f) &&
                 3 * (skin->faces.size() + 1) <= static_cast<size_t>(BodyMesh::kMaxVertices);
            if (ok) skin->faces.push_back(f);
        } else if (key == "figure") {
            CharacterFigure f;
            std::string sex;
            ok = (words >> f.prefix >> sex) && (sex == "female" || sex == "male") &&
                 ReadCharacterFloats(words, &f.girth, 1) && ReadCharacterFloats(words, &f.headScale, 1) &&
                 f.girth > 0.1f && f.girth <= 2.0f && f.headScale > 0.1f && f.headScale <= 2.0f;
            f.female = sex == "female";
            if (ok) out.figures.push_back(f);
        } else if (key == "wear") {
            ok = WearCharacterFigure(out, words, error);
        } else if (key == "skill") {
            // The frame count must be positive because the swing angles and event times are
            // divided by it; the upper limit bounds the keyframes each bone adds.
            CharacterSkillSource s;
            ok = (words >> s.name >> s.frames) && s.frames > 0 && s.frames <= 1000 &&
                 ReadCharacterFloats(words, &s.duration, 1) && s.duration > 0;
            out.skills.push_back(s);
        } else if (key == "travel") {
            ok = skill != nullptr && ReadCharacterFloats(words, skill->travel.data(), 3);
        } else if (key == "turn") {
            ok = skill != nullptr && ReadCharacterFloats(words, &skill->turn, 1);
        } else if (key == "swing") {
            CharacterSkillSource::Swing sw;
            ok = skill != nullptr && (words >> sw.bone) && ReadCharacterFloats(words, &sw.degrees, 1);
            std::string axis;
            if (ok && words >> axis) {
                sw.axis = axis == "x" ? 0 : axis == "y" ? 1 : axis == "z" ? 2 : -1;
                // The phase may be left out, in which case the read fails at the end of the line.
                // A read that fails earlier met something that isn't a number, and the line is
                // refused.
                ok = sw.axis >= 0 && (!(words >> sw.phase) ? words.eof() : std::isfinite(sw.phase));
            }
            if (ok) skill->swings.push_back(sw);
        } else if (key == "pose" || key == "bend") {
            CharacterSkillSource::Turn t;
            // Both keywords take the same angles; this flag alone decides whether they hold
            // throughout or follow the arc.
            t.held = key == "pose";
            ok = skill != nullptr && (words >> t.bone) && ReadCharacterFloats(words, t.degrees.data(), 3);
            if (ok) skill->turns.push_back(t);
        } else if (key == "shift" || key == "dip") {
            ok = skill != nullptr && ReadCharacterFloats(words, (key == "shift" ? skill->shift : skill->dip).data(), 3);
        } else if (key == "likewise") {
            std::string from, to;
            float scale = 1;
            ok = (words >> from >> to) && ReadCharacterFloats(words, &scale, 1) && scale > 0 && !from.empty() &&
                 !to.empty();
            // The count is fixed before copies are added. Otherwise, with a `to` that itself
            // starts with `from`, such as "a" to "ab", each copy would match again and the loop
            // would never end.
            const size_t count = out.skills.size();
            for (size_t i = 0; ok && i < count; ++i) {
                if (out.skills[i].name.rfind(from, 0) != 0) continue;
                // A copy by value, since push_back may move the skills while one is being read.
                CharacterSkillSource copy = out.skills[i];
                copy.name = to + copy.name.substr(from.size());
                // Only distances are scaled; angles, duration and events stay as they are. With a
                // scale of 0.6, travel of 5 becomes 3.
                for (auto* v : {&copy.travel, &copy.shift, &copy.dip})
                    for (float& x : *v) x *= scale;
                out.skills.push_back(copy);
            }
        } else if (key == "event") {
            // The frame counts from 0, so a skill of 30 frames takes events up to but not
            // including 30.
            CharacterEventSource e;
            ok = skill != nullptr && (words >> e.bone >> e.frame) && e.frame >= 0 && e.frame < skill->frames;
            std::string pair;
            while (ok && words >> pair) {
                // Split at the first equals sign: "a=b=c" is key "a" with value "b=c". An empty
                // value is accepted, an empty key is not, and a value can't hold spaces because
                // words are split at them.
                const size_t eq = pair.find('=');
                ok = eq != std::string::npos && eq > 0;
                if (ok) e.pairs.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
            }
            if (ok) skill->events.push_back(e);
        } else {
            return KeywordResult::kUnknown;
        }
        return ok ? KeywordResult::kTaken : KeywordResult::kBadValue;
    });
    if (!read) return false;
    if (out.skeleton.empty() || out.bones.empty()) {
        error = name + ": no skeleton";
        return false;
    }
    // Checked once the whole text is read, since faces may follow at any later line of the skin.
    // Without it such a skin would quietly come out as a box, the choice made for a skin with no
    // faces.
    for (const CharacterSuitSource& suit : out.suits)
        for (const CharacterSkinSource& skin : suit.skins)
            if (!skin.corners.empty() && skin.faces.empty()) {
                error = name + ": the shape of " + skin.mesh + " has corners but no faces";
                return false;
            }
    return true;
}

// After the first failed save `ok` skips the later ones, so `error` keeps the first reason, but
// files already saved stay. The code still runs to the end, so that the objects are released.
bool WriteCharacterSource(const CharacterSource& source, const std::string& root, std::string& error) {
    const std::filesystem::path base(root);
    CharacterFileContents all, skillsOnly;
    auto* skeleton = new Skeleton(source.skeleton);
    for (const auto& b : source.bones) {
        auto bone = std::make_unique<Bone>(b.name, b.parent);
        bone->translation = {b.offset[0], b.offset[1], b.offset[2]};
        skeleton->AddBone(std::move(bone));
    }
    all.skeletons.push_back(skeleton);
    // Keyed by mesh name: skins that share a name share one file, and the first of them decides
    // its shape.
    std::map<std::string, BodyMesh> meshes;
    for (const CharacterSuitSource& s : source.suits) {
        auto* suit = new Suit;
        suit->name = s.name;
        suit->type = s.type;
        for (const CharacterSkinSource& k : s.skins) {
            Skin* skin = suit->AddSkin();
            skin->boneName = k.bone;
            skin->meshName = k.mesh;
            skin->flags = 1;
            if (meshes.count(k.mesh) == 0) {
                // The first child in source order sets the length; for a bone without children it
                // stays zero and the box becomes a cube.
                std::array<float, 3> reach{};
                for (const auto& b : source.bones) {
                    if (b.parent == k.bone) {
                        reach = b.offset;
                        break;
                    }
                }
                if (k.shaped) {
                    meshes.emplace(k.mesh, *k.shaped);
                } else {
                    meshes.emplace(k.mesh, k.faces.empty() ? MakeCharacterBoxMesh(k, reach) : MakeCharacterShapeMesh(k));
                }
            }
        }
        all.suits.push_back(suit);
    }
    bool ok = true;
    for (const CharacterSkillSource& s : source.skills) {
        std::vector<Vector3> translations;
        std::vector<Quaternion> rotations;
        Skill* skill = MakeCharacterSkill(s, translations, rotations);
        // Listed before saving, so the skill is released at the end even if its keyframes can't be
        // written.
        all.skills.push_back(skill);
        ok = ok && SaveCharacterOutput(base / "Animation" / (s.name + ".cfp"),
                                       EncodeCompressedKeyframes(translations, rotations), error);
    }
    // These are the same pointers without references of their own, which is why only the lists in
    // `all` are released.
    skillsOnly.skills = all.skills;
    for (const auto& [name, mesh] : meshes) {
        ok = ok && SaveCharacterOutput(base / "Skins" / (name + ".skn"), WriteBodyMesh(mesh, true), error);
    }
    ok = ok && SaveCharacterOutput(base / "Skins" / (source.file + ".cmx"), WriteCharacterFile(all, true), error);
    const std::string skillsFile = source.file + "-skills";
    ok = ok && SaveCharacterOutput(base / "cmx" / (skillsFile + ".bcf"), WriteCharacterFile(skillsOnly, false), error);
    CharacterIndex index;
    // Each skill's name points to the file that holds it, given without its extension.
    for (const Skill* s : all.skills) index.skills.emplace_back(s->name, skillsFile);
    ok = ok && SaveCharacterOutput(base / "cmx" / (skillsFile + ".ndx"), WriteCharacterIndex(index), error);
    // This must stay last: the writers and the index above still read these objects.
    for (auto* o : all.skeletons) o->Release();
    for (auto* o : all.suits) o->Release();
    for (auto* o : all.skills) o->Release();
    return ok;
}
