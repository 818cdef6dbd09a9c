/*
 * Reads and writes meshes as lines of text, builds a cube, and finds mesh files by name along a
 * folder list shared by the whole program. LoadMesh looks a name up in the data file catalog,
 * reads the bytes and hands them to ReadMeshText, which fills a Mesh3D through SetMaterial and
 * AddTriangle. Normals and bounds are not part of the text, so the reader computes them after the
 * last line.
 */
#include "character/MeshText.h"

#include "framework/cDataFileCatalog.h"
#include "framework/cRZSearchPath.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <vector>

namespace {

std::string& MeshFolders() {
    // Created at first use, so it is ready even for a caller that runs during static
    // initialisation.
    static std::string path = "Meshes; ../Meshes";
    return path;
}

// The blank-separated words of a line.
std::vector<std::string_view> Words(std::string_view line) {
    // The words are views into the line, so they last only as long as the text behind it. A
    // carriage return counts as blank, which lets files with CRLF line ends read the same.
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ToFloat(std::string_view word, float& out) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
    // The whole word must be a number, so "1.5x" fails. from_chars also accepts "inf" and "nan",
    // which the last test turns away.
    return error == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

bool ToIndex(std::string_view word, size_t limit, uint32_t& out) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
    // A minus sign is refused for an unsigned value, and a limit of 0 refuses every index.
    return error == std::errc() && end == word.data() + word.size() && out < limit;
}

}  // namespace

uint32_t ReadMeshText(std::string_view text, Mesh3D& out, int* line) {
    if (line) *line = 0;
    // File entries wait here and enter the mesh only when a face uses them. As equal ones merge
    // there, indices in the mesh can differ from those in the file.
    std::vector<Vector3> positions;
    std::vector<MeshUV> uvs;
    int number = 0;
    // Lines count from 1. Triangles added before the bad line stay in `out`, without fresh normals
    // or bounds.
    const auto fail = [&] {
        if (line) *line = number;
        return kMeshReadError;
    };
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // A last line without a newline ends at the end of the text.
        if (end == std::string_view::npos) end = text.size();
        std::string_view content = text.substr(at, end - at);
        at = end + 1;
        ++number;
        if (const size_t hash = content.find('#'); hash != std::string_view::npos) content = content.substr(0, hash);
        const std::vector<std::string_view> w = Words(content);
        if (w.empty()) continue;
        // Keyword and word count must both fit; a known keyword with a word too many or too few
        // ends in the failure branch.
        if (w[0] == "p" && w.size() == 4) {
            Vector3 p;
            if (!ToFloat(w[1], p.x) || !ToFloat(w[2], p.y) || !ToFloat(w[3], p.z)) return fail();
            positions.push_back(p);
        } else if (w[0] == "t" && w.size() == 3) {
            MeshUV uv;
            if (!ToFloat(w[1], uv.u) || !ToFloat(w[2], uv.v)) return fail();
            uvs.push_back(uv);
        } else if (w[0] == "m" && w.size() == 2) {
            // A render mesh draws at most this many material groups.
            const std::string name(w[1]);
            const auto& names = out.MaterialNames();
            // At the limit a name already known may still be selected; only a new one is refused.
            if (names.size() >= kMaxMeshMaterials && std::find(names.begin(), names.end(), name) == names.end())
                return fail();
            out.SetMaterial(name.c_str());
        } else if (w[0] == "f" && w.size() == 7) {
            uint32_t p[3], t[3];
            // A face line is three pairs of position and texture coordinate, so corner 2 is words
            // 5 and 6. The limits are the entries read so far, so a face cannot refer to a later
            // line.
            for (int k = 0; k < 3; ++k)
                if (!ToIndex(w[1 + 2 * k], positions.size(), p[k]) || !ToIndex(w[2 + 2 * k], uvs.size(), t[k]))
                    return fail();
            out.AddTriangle(positions[p[0]], uvs[t[0]], positions[p[1]], uvs[t[1]], positions[p[2]], uvs[t[2]],
                            nullptr, true);
        } else {
            return fail();
        }
    }
    out.ComputeNormals();
    out.ComputeBounds();
    return 0;
}

std::string WriteMeshText(const Mesh3D& mesh) {
    std::string text;
    char buffer[128];
    for (const Vector3& p : mesh.Positions()) {
        // Nine significant digits are enough to bring back the exact float.
        std::snprintf(buffer, sizeof buffer, "p %.9g %.9g %.9g\n", p.x, p.y, p.z);
        text += buffer;
    }
    for (const MeshUV& uv : mesh.TexCoords()) {
        std::snprintf(buffer, sizeof buffer, "t %.9g %.9g\n", uv.u, uv.v);
        text += buffer;
    }
    int current = -1;
    const auto& names = mesh.MaterialNames();
    for (const MeshTriangle& t : mesh.Triangles()) {
        // A material line is written only on a change: triangles of materials 0, 0, 1 get one
        // before the first and one before the third. The starting -1 equals no material, so the
        // first triangle gets its line too.
        if (t.material != current && t.material < names.size()) {
            text += "m " + names[t.material] + "\n";
            current = t.material;
        }
        text += "f";
        for (uint32_t v : t.vertex) {
            const MeshVertex& vertex = mesh.Vertices()[v];
            text += " " + std::to_string(vertex.position) + " " + std::to_string(vertex.texCoord);
        }
        text += "\n";
    }
    return text;
}

void AddCube(Mesh3D& mesh, float side) {
    const float h = side / 2;
    // Per face: the outward axis and its sign, then two axes across it.
    static const int kFaces[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {1, 0, 2}, {2, 1, 0}};
    for (int f = 0; f < 6; ++f) {
        const float sign = f < 3 ? 1.0f : -1.0f;
        Vector3 corner[4];
        static const float kSpan[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int c = 0; c < 4; ++c) {
            float v[3];
            // For side 2, face 4 lies at y = -1 and its corner 1 is (1, -1, -1).
            v[kFaces[f][0]] = sign * h;
            v[kFaces[f][1]] = kSpan[c][0] * h;
            v[kFaces[f][2]] = kSpan[c][1] * h;
            corner[c] = {v[0], v[1], v[2]};
        }
        // Each face has its own range of u: 0 to 1, then 2 to 3, up to 10 to 11. With one shared
        // range, corner 2 of the first three faces would have equal position and coordinates and
        // merge, and its normal would be averaged across the edge.
        const float u0 = 2.0f * static_cast<float>(f);
        const MeshUV uv[4] = {{u0, 0}, {u0 + 1, 0}, {u0 + 1, 1}, {u0, 1}};
        // Counter-clockwise seen from outside, whichever way the face points.
        mesh.AddTriangle(corner[0], uv[0], corner[1], uv[1], corner[2], uv[2], nullptr, true);
        // Shares corners 0 and 2 with the first triangle, so merging leaves four vertices a face.
        mesh.AddTriangle(corner[0], uv[0], corner[2], uv[2], corner[3], uv[3], nullptr, true);
    }
    mesh.ComputeNormals();
    mesh.ComputeBounds();
}

uint32_t LoadMesh(const std::string& name, Mesh3D& out, int* line) {
    if (line) *line = 0;
    cDataFileCatalog& catalog = GetDataFileCatalog();
    const uint32_t type = MakeTypeCode("Mesh");
    catalog.RegisterType(type);
    catalog.AddSubType(type, MakeTypeCode("MSB"));
    catalog.AddSubType(type, MakeTypeCode("MSH"));
    const cRZSearchPath path(MeshFolders().c_str());
    cDataFileCatalog::DirectoryList directories;
    // The folders are passed on in the order of the search path.
    for (int i = 0; i < path.GetCount(); ++i) directories.push_back(path.GetDirectory(i).c_str());
    cDataFileHandle handle;
    if (catalog.OpenByName(handle, directories, type, name.c_str()) != kDataFileOk || !handle.GetStream())
        return kMeshNotFound;
    // An "MSB" file is a known kind without a reader here, so it gets a code of its own, apart
    // from "not found".
    if (handle.GetTypeCode() != MakeTypeCode("MSH")) return kMeshKindNotReadable;
    // Checked before the buffer is made, so the file's size cannot force a huge allocation.
    if (handle.GetSize() > kMaxMeshFileBytes) return kMeshReadError;
    std::string bytes(handle.GetSize(), '\0');
    handle.GetStream()->read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A short read leaves only the bytes that arrived, not the zero padding.
    bytes.resize(static_cast<size_t>(handle.GetStream()->gcount()));
    return ReadMeshText(bytes, out, line);
}

// Replaces the whole list. LoadMesh splits it anew on each call, so the next load already uses it.
void SetMeshSearchPath(const std::string& path) { MeshFolders() = path; }
std::string GetMeshSearchPath() { return MeshFolders(); }
