#include "tools/contentc/CharacterFigures.h"

#include <cmath>
#include <map>

namespace {

using tova::BodyMesh;

constexpr int kSides = 12;  // corners round a ring
constexpr float kPi = 3.14159265f;
// A joint ring follows each of its two bones half way.
constexpr int32_t kHalfWeight = 16384;

// One ring: where along the part (a fraction of the bone's reach to its
// child, or units for the parts without one), its half-widths across (x)
// and front to back (z), and its centre's shift off the bone.
struct Ring {
    float at, rx, rz, cx = 0.0f, cz = 0.0f;
};

// A part's rings from the joint outwards, and how they scale: by the bone's
// reach (limbs, trunk) or in units times the figure's size (hands, feet,
// head).
struct Loft {
    std::vector<Ring> rings;
    bool byReach = true;
};

struct PartShape {
    std::string bone;
    std::string join;  // the parent bone its first ring bends with ("" none)
    std::vector<Loft> lofts;
};

// The grown-up woman's and man's measures; a child is the same scaled by
// girth, with a larger head.
Loft Pelvis(bool female) {
    const float hip = female ? 0.58f : 0.52f, waist = female ? 0.43f : 0.48f;
    return {{{-0.44f, 0.34f, 0.22f}, {-0.25f, hip, 0.31f}, {0.1f, hip * 0.96f, 0.3f}, {0.45f, waist, 0.27f},
             {0.62f, waist, 0.26f}}};
}

Loft Spine(bool female) {
    const float waist = female ? 0.43f : 0.48f;
    std::vector<Ring> r{{-0.28f, waist, 0.26f}, {0.15f, female ? 0.46f : 0.52f, 0.28f}};
    if (female) {
        r.push_back({0.42f, 0.53f, 0.35f, 0.0f, 0.05f});  // the bust
    } else {
        r.push_back({0.42f, 0.6f, 0.32f});
    }
    r.push_back({0.62f, female ? 0.62f : 0.7f, 0.31f});
    r.push_back({0.78f, female ? 0.76f : 0.86f, 0.27f});  // the shoulders
    r.push_back({0.85f, female ? 0.52f : 0.58f, 0.22f});
    r.push_back({0.89f, 0.2f, 0.15f});
    return {r};
}

Loft UpperArm(bool female) {
    const float w = female ? 1.0f : 1.1f;
    return {{{-0.05f, 0.15f * w, 0.16f * w, -0.04f},
             {0.1f, 0.17f * w, 0.17f * w},
             {0.5f, 0.15f * w, 0.15f * w},
             {0.95f, 0.12f * w, 0.12f * w},
             {1.05f, 0.11f * w, 0.11f * w}}};
}

Loft Forearm(bool female) {
    const float w = female ? 1.0f : 1.1f;
    return {{{-0.06f, 0.12f * w, 0.12f * w},
             {0.4f, 0.12f * w, 0.115f * w},
             {0.95f, 0.085f * w, 0.07f * w},
             {1.02f, 0.08f * w, 0.065f * w}}};
}

Loft Thigh(bool female) {
    const float w = female ? 1.04f : 1.0f;
    return {{{-0.08f, 0.23f * w, 0.24f * w},
             {0.1f, 0.23f * w, 0.24f * w},
             {0.55f, 0.185f, 0.19f},
             {0.95f, 0.14f, 0.15f},
             {1.03f, 0.13f, 0.14f}}};
}

Loft Calf() {
    return {{{-0.04f, 0.14f, 0.15f},
             {0.25f, 0.15f, 0.17f, 0.0f, -0.02f},
             {0.7f, 0.1f, 0.11f},
             {0.97f, 0.075f, 0.08f},
             {1.02f, 0.07f, 0.075f}}};
}

Loft Foot() {
    return {{{0.06f, 0.075f, 0.08f}, {-0.06f, 0.1f, 0.2f, 0.0f, 0.08f}, {-0.14f, 0.11f, 0.28f, 0.0f, 0.09f},
             {-0.16f, 0.1f, 0.27f, 0.0f, 0.09f}},
            false};
}

// A head on its neck, the face towards +z.
Loft Head(bool female) {
    const float w = female ? 0.96f : 1.0f;
    return {{{-0.4f, 0.15f * w, 0.15f * w},
             {-0.12f, 0.13f * w, 0.135f * w, 0.0f, -0.01f},
             {0.0f, 0.15f * w, 0.17f * w},
             {0.06f, 0.2f * w, 0.24f * w, 0.0f, 0.04f},
             {0.16f, 0.245f * w, 0.28f * w, 0.0f, 0.03f},
             {0.32f, 0.27f * w, 0.31f * w, 0.0f, 0.02f},
             {0.46f, 0.275f * w, 0.31f * w},
             {0.58f, 0.25f * w, 0.29f * w, 0.0f, -0.01f},
             {0.67f, 0.18f * w, 0.22f * w, 0.0f, -0.02f},
             {0.72f, 0.08f * w, 0.1f * w, 0.0f, -0.02f}},
            false};
}

// Hands hang palm inwards: thin across (x), broad front to back (z).
std::vector<Loft> Hand(const std::string& kind) {
    if (kind == "fist" || kind == "hold") {
        return {{{{0.02f, 0.06f, 0.075f}, {-0.08f, 0.07f, 0.1f}, {-0.22f, 0.075f, 0.1f}, {-0.3f, 0.05f, 0.06f}},
                 false}};
    }
    if (kind == "point") {
        return {{{{0.02f, 0.06f, 0.075f}, {-0.08f, 0.07f, 0.1f}, {-0.22f, 0.075f, 0.1f}, {-0.3f, 0.05f, 0.06f}},
                 false},
                {{{-0.2f, 0.028f, 0.028f, 0.0f, 0.07f}, {-0.5f, 0.022f, 0.022f, 0.0f, 0.07f}}, false}};
    }
    const float spread = kind == "open" ? 1.2f : 1.0f, reach = kind == "open" ? 1.08f : 1.0f;
    std::vector<Loft> hand{{{{0.02f, 0.055f, 0.075f},
                             {-0.1f, 0.05f, 0.1f * spread},
                             {-0.25f, 0.045f, 0.11f * spread},
                             {-0.4f * reach, 0.04f, 0.1f * spread},
                             {-0.48f * reach, 0.035f, 0.06f * spread}},
                            false}};
    // The thumb, along the front of the palm.
    hand.push_back({{{-0.04f, 0.035f, 0.035f, 0.0f, 0.1f}, {-0.22f, 0.028f, 0.028f, 0.0f, 0.14f * spread}}, false});
    return hand;
}

PartShape Shape(const std::string& bone, bool female, const std::string& hand) {
    const bool arm = bone.find("ARM") != std::string::npos;
    if (bone == "PELVIS") return {bone, "", {Pelvis(female)}};
    if (bone == "SPINE") return {bone, "PELVIS", {Spine(female)}};
    if (bone == "HEAD") return {bone, "SPINE", {Head(female)}};
    if (bone.ends_with("UPPERARM")) return {bone, "SPINE", {UpperArm(female)}};
    const std::string side = bone.substr(0, 2);
    if (arm) return {bone, side + "UPPERARM", {Forearm(female)}};
    if (bone.ends_with("HAND")) return {bone, side + "FOREARM", Hand(hand)};
    if (bone.ends_with("THIGH")) return {bone, "PELVIS", {Thigh(female)}};
    if (bone.ends_with("CALF")) return {bone, side + "THIGH", {Calf()}};
    return {bone, side + "CALF", {Foot()}};
}

struct Vec {
    float x, y, z;
};

Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

Vec Unit(Vec v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 1e-9f ? Vec{v.x / l, v.y / l, v.z / l} : Vec{0.0f, 1.0f, 0.0f};
}

// Adds one loft's rings and caps to the mesh (plain vertices only). `reach`
// is the bone's offset to its child along y; `scale` the figure's size for
// the parts measured in units; `side` mirrors the shifts across.
void AddLoft(BodyMesh& m, const Loft& loft, float reach, float scale, float girth, float side,
             const std::array<float, 4>& uv, std::vector<int>* firstRing) {
    const auto& rings = loft.rings;
    const size_t n = rings.size();
    std::vector<float> ys(n);
    for (size_t r = 0; r < n; ++r) ys[r] = loft.byReach ? rings[r].at * reach : rings[r].at * scale;
    float top = ys[0], bottom = ys[0];
    for (float y : ys) top = std::max(top, y), bottom = std::min(bottom, y);
    const float height = top - bottom > 1e-6f ? top - bottom : 1.0f;
    // Half a texel in from the region's edges, so the seam never samples
    // the next region.
    const float inset = 0.5f / 64.0f;
    const float u0 = uv[0] + inset, u1 = uv[2] - inset, v0 = uv[1] + inset, v1 = uv[3] - inset;
    const auto base = static_cast<int32_t>(m.vertices.size());
    const float width = loft.byReach ? girth : scale;
    for (size_t r = 0; r < n; ++r) {
        const Ring& ring = rings[r];
        const float v = v0 + (v1 - v0) * (top - ys[r]) / height;
        for (int s = 0; s <= kSides; ++s) {
            const float phi = 2.0f * kPi * static_cast<float>(s) / kSides - kPi;
            const float x = side * ring.cx * width + ring.rx * width * std::sin(phi);
            const float z = ring.cz * width + ring.rz * width * std::cos(phi);
            m.vertices.push_back({x, ys[r], z, 0.0f, 0.0f, 0.0f});
            m.texCoords.push_back({u0 + (u1 - u0) * static_cast<float>(s) / kSides, v});
        }
    }
    if (firstRing != nullptr)
        for (int s = 0; s <= kSides; ++s) firstRing->push_back(base + s);
    // Sides wound outwards whichever way the rings run.
    const bool down = n > 1 && ys[1] < ys[0];
    std::vector<Vec> normals(static_cast<size_t>((kSides + 1) * n), Vec{0.0f, 0.0f, 0.0f});
    auto at = [&](size_t r, int s) { return base + static_cast<int32_t>(r * (kSides + 1)) + s; };
    auto position = [&](int32_t i) {
        const auto& p = m.vertices[static_cast<size_t>(i)];
        return Vec{p[0], p[1], p[2]};
    };
    for (size_t r = 0; r + 1 < n; ++r)
        for (int s = 0; s < kSides; ++s) {
            const int32_t a = at(r, s), b = at(r, s + 1), c = at(r + 1, s), d = at(r + 1, s + 1);
            const std::array<std::array<int32_t, 3>, 2> quad =
                down ? std::array<std::array<int32_t, 3>, 2>{{{a, c, b}, {b, c, d}}}
                     : std::array<std::array<int32_t, 3>, 2>{{{a, b, c}, {b, d, c}}};
            for (const auto& f : quad) {
                m.faces.push_back(f);
                const Vec pa = position(f[0]), pb = position(f[1]), pc = position(f[2]);
                const Vec face =
                    Cross({pb.x - pa.x, pb.y - pa.y, pb.z - pa.z}, {pc.x - pa.x, pc.y - pa.y, pc.z - pa.z});
                for (int32_t i : f) {
                    Vec& acc = normals[static_cast<size_t>(i - base)];
                    acc = {acc.x + face.x, acc.y + face.y, acc.z + face.z};
                }
            }
        }
    // The seam's two columns are one edge: they share a normal.
    for (size_t r = 0; r < n; ++r) {
        Vec& first = normals[r * (kSides + 1)];
        Vec& last = normals[r * (kSides + 1) + kSides];
        const Vec sum{first.x + last.x, first.y + last.y, first.z + last.z};
        first = last = sum;
    }
    for (size_t i = 0; i < normals.size(); ++i) {
        const Vec u = Unit(normals[i]);
        auto& p = m.vertices[static_cast<size_t>(base) + i];
        p[3] = u.x, p[4] = u.y, p[5] = u.z;
    }
    // Caps: a centre at each end, fanned to its ring.
    for (const size_t r : {size_t{0}, n - 1}) {
        const Ring& ring = rings[r];
        const bool upper = ys[r] == top;
        const auto centre = static_cast<int32_t>(m.vertices.size());
        m.vertices.push_back({side * ring.cx * width, ys[r], ring.cz * width, 0.0f, upper ? 1.0f : -1.0f, 0.0f});
        m.texCoords.push_back({(u0 + u1) / 2, upper ? v0 : v1});
        for (int s = 0; s < kSides; ++s) m.faces.push_back({centre, at(r, s), at(r, s + 1)});
    }
}

}  // namespace

std::array<float, 4> CharacterAtlas(const std::string& bone) {
    if (bone == "SPINE") return {0.0f, 0.0f, 0.5f, 0.25f};
    if (bone == "PELVIS") return {0.5f, 0.0f, 1.0f, 0.25f};
    if (bone.ends_with("UPPERARM")) return {0.0f, 0.25f, 0.25f, 0.5f};
    if (bone.ends_with("FOREARM")) return {0.25f, 0.25f, 0.5f, 0.5f};
    if (bone.ends_with("THIGH")) return {0.5f, 0.25f, 0.75f, 0.5f};
    if (bone.ends_with("CALF")) return {0.75f, 0.25f, 1.0f, 0.5f};
    if (bone.ends_with("FOOT")) return {0.0f, 0.5f, 0.25f, 0.75f};
    return {0.0f, 0.0f, 1.0f, 1.0f};  // a head's or a hand's own picture
}

std::vector<std::string> CharacterFigurePartBones(CharacterFigurePart part) {
    switch (part) {
        case CharacterFigurePart::Head: return {"HEAD"};
        case CharacterFigurePart::LeftHand: return {"L_HAND"};
        case CharacterFigurePart::RightHand: return {"R_HAND"};
        case CharacterFigurePart::Body: break;
    }
    return {"PELVIS", "SPINE", "L_UPPERARM", "R_UPPERARM", "L_FOREARM", "R_FOREARM",
            "L_THIGH", "R_THIGH", "L_CALF",     "R_CALF",     "L_FOOT",    "R_FOOT"};
}

std::vector<BodyMesh> MakeCharacterFigureMeshes(const CharacterFigure& figure,
                                                const std::vector<CharacterFigureBone>& bones,
                                                CharacterFigurePart part, const std::string& meshPrefix,
                                                const std::string& hand, const std::string& texture,
                                                std::string& error) {
    std::map<std::string, const CharacterFigureBone*> byName;
    for (const CharacterFigureBone& b : bones) byName[b.name] = &b;
    std::vector<BodyMesh> meshes;
    for (const std::string& bone : CharacterFigurePartBones(part)) {
        const PartShape shape = Shape(bone, figure.female, hand);
        auto own = byName.find(bone);
        if (own == byName.end() || (!shape.join.empty() && byName.count(shape.join) == 0)) {
            error = "the skeleton has no " + (own == byName.end() ? bone : shape.join) + " for the figure";
            return {};
        }
        float reach = 0.0f;
        for (const CharacterFigureBone& b : bones)
            if (b.parent == bone) {
                reach = b.offset[1];
                break;
            }
        const float side = bone.starts_with("R_") ? -1.0f : 1.0f;
        const float scale = bone == "HEAD" ? figure.headScale : figure.girth;
        BodyMesh m;
        m.name = part == CharacterFigurePart::Body ? meshPrefix + "_" + [&] {
            std::string lower = bone;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return lower;
        }() : meshPrefix;
        m.material = texture;
        m.AddBoneName(bone);
        std::vector<int> joint;
        for (size_t i = 0; i < shape.lofts.size(); ++i)
            AddLoft(m, shape.lofts[i], reach, scale, figure.girth, side, CharacterAtlas(bone),
                    i == 0 && !shape.join.empty() ? &joint : nullptr);
        const auto plain = static_cast<int32_t>(m.vertices.size());
        m.bindings.push_back({0, 0, plain, 0, 0});
        if (!joint.empty()) {
            // The joint ring again in the parent bone's space, half-weighted
            // onto its own: the parent's rest place is this bone's offset
            // back (every bone rests unturned).
            const std::array<float, 3>& offset = own->second->offset;
            const int parent = m.AddBoneName(shape.join);
            for (int i : joint) {
                const auto& p = m.vertices[static_cast<size_t>(i)];
                m.vertices.push_back({p[0] + offset[0], p[1] + offset[1], p[2] + offset[2], p[3], p[4], p[5]});
                m.blends.push_back({kHalfWeight, i});
            }
            m.bindings.push_back({parent, 0, 0, 0, static_cast<int32_t>(joint.size())});
        }
        meshes.push_back(std::move(m));
    }
    return meshes;
}
