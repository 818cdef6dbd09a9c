/*
 * Turns a line-based text description of a model into lists of coloured or textured triangles,
 * measured in tiles with z pointing up. ParseBakeSource splits a line into a keyword, its values
 * and key=value options, then hands shapes to the Add methods or to the mesh reader, which append
 * one piece each. A mistake found at any depth is thrown as a BakeLineError and turned into a
 * message in one place. After the last line it checks that the required declarations were made. On
 * failure the model keeps what was read up to then.
 */
#include "tools/artbake/BakeModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "character/MeshText.h"
#include "platform/FileDoor.h"
#include "platform/PngFile.h"

namespace artbake {

namespace {

constexpr float kBakePi = 3.14159265358979f;

// Thrown by the helpers below and caught by ParseBakeSource, which adds the source name and line.
// It is not a std::exception, so a handler for those would not catch it; call the helpers that
// throw it only under that catch.
struct BakeLineError {
  std::string message;
};

// Gives three corners the unit normal of their triangle, the cross product of a-b and a-c. It
// points at a viewer who sees them counter-clockwise: (0,0,0), (1,0,0), (0,1,0) give (0,0,1). A
// triangle without area keeps a zero normal, as the division is skipped.
void BakeNormal(BakeVertex& a, BakeVertex& b, BakeVertex& c) {
  const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
  const float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
  float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (length > 0) nx /= length, ny /= length, nz /= length;
  for (BakeVertex* v : {&a, &b, &c}) v->nx = nx, v->ny = ny, v->nz = nz;
}

// A flat quad a b c d (counter-clockwise seen from outside).
void BakeQuad(BakePiece& piece, BakeVertex a, BakeVertex b, BakeVertex c, BakeVertex d) {
  // The normal comes from a, b and c alone and d borrows it, so the four points must lie in one
  // plane.
  BakeNormal(a, b, c);
  d.nx = a.nx, d.ny = a.ny, d.nz = a.nz;
  // Cut along a-c into two triangles that keep the quad's winding.
  piece.vertices.insert(piece.vertices.end(), {a, b, c, a, c, d});
}

BakeVertex BakePoint(float x, float y, float z) {
  BakeVertex v;
  v.x = x, v.y = y, v.z = z;
  return v;
}

// Takes a number only if the whole word is one, so "1.5x" is refused, as are infinities, NaN and
// sizes over 1000. The empty word needs its own test: strtof stops at its end at once, which looks
// like a complete parse.
float BakeNumber(const std::string& word, const char* what) {
  char* end = nullptr;
  const float value = std::strtof(word.c_str(), &end);
  if (word.empty() || *end != 0 || !std::isfinite(value) || std::fabs(value) > 1000)
    throw BakeLineError{std::string("bad ") + what + " '" + word + "'"};
  return value;
}

// Base 0 accepts 0x for hexadecimal and reads a leading 0 as octal, so "010" is 8. A value too big
// for long is clamped by strtol to the type's limit and then fails the range test. The bounds must
// themselves fit an int32_t.
int32_t BakeWhole(const std::string& word, long low, long high, const char* what) {
  char* end = nullptr;
  const long value = std::strtol(word.c_str(), &end, 0);
  if (word.empty() || *end != 0 || value < low || value > high)
    throw BakeLineError{std::string("bad ") + what + " '" + word + "'"};
  return static_cast<int32_t>(value);
}

uint32_t BakeColour(const std::string& word) {
  return static_cast<uint32_t>(BakeWhole(word, 0, 0xFFFFFF, "colour"));
}

// Splits "key=value" options off the end of a line.
struct BakeLine {
  // The keyword comes first, so the values start at index 1.
  std::vector<std::string> words;
  std::vector<std::pair<std::string, std::string>> options;

  // The first of repeated keys wins. A key written with nothing after its '=' gives an empty
  // string, not the fallback.
  std::string Option(const std::string& key, const std::string& fallback) const {
    for (const auto& [k, v] : options)
      if (k == key) return v;
    return fallback;
  }
};

// A word with '=' in it is an option, cut at the first one: "a=b=c" is key "a" with value "b=c".
// Words are split at white space, so a file name can hold neither a space nor, as a plain value,
// an '='.
BakeLine SplitBakeLine(const std::string& line) {
  BakeLine out;
  std::istringstream in(line);
  std::string word;
  while (in >> word) {
    const size_t equals = word.find('=');
    if (equals == std::string::npos) {
      // Options must come last, so a value behind one is refused instead of being counted among
      // the values.
      if (!out.options.empty()) throw BakeLineError{"a value after the options: '" + word + "'"};
      out.words.push_back(word);
    } else {
      out.options.emplace_back(word.substr(0, equals), word.substr(equals + 1));
    }
  }
  return out;
}

// Refuses keys the keyword does not know. Otherwise a misspelt option would silently leave its
// fallback in force.
void CheckBakeOptions(const BakeLine& line, std::initializer_list<const char*> allowed) {
  for (const auto& [key, value] : line.options) {
    bool known = false;
    for (const char* a : allowed) known = known || key == a;
    if (!known) throw BakeLineError{"unknown option '" + key + "'"};
  }
}

// An empty part, as in "1,,3", is refused by BakeNumber; the count below catches too few or too
// many parts.
std::vector<float> BakeTriple(const std::string& text) {
  std::vector<float> out;
  std::istringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) out.push_back(BakeNumber(part, "number"));
  if (out.size() != 3) throw BakeLineError{"expected three numbers X,Y,Z in '" + text + "'"};
  return out;
}

// Reads a mesh file and an optional texture, both named relative to the source's folder, into one
// piece. The piece joins the model at the very end, so an error on the way adds no half-built
// piece, though the paths already read stay in model.inputs.
void ReadBakeMesh(const BakeLine& line, const std::string& folder, BakeModel& model) {
  if (line.words.size() != 2) throw BakeLineError{"mesh takes a file name"};
  CheckBakeOptions(line, {"colour", "texture", "at", "scale"});
  const std::string path = folder.empty() ? line.words[1] : folder + "/" + line.words[1];
  std::string text, error;
  {
    // Only plain files of a mesh's size: a device or a folder is no mesh.
    std::error_code failed;
    // The size is tested before the file is read into memory. When file_size fails it returns its
    // largest value, which is over the limit and refused as well.
    if (!std::filesystem::is_regular_file(path, failed) || std::filesystem::file_size(path, failed) > kMaxMeshFileBytes)
      throw BakeLineError{"cannot read the mesh " + line.words[1]};
    if (!platform::ReadWholeFile(path, text)) throw BakeLineError{"cannot read the mesh " + line.words[1]};
  }
  model.inputs.push_back(path);
  Mesh3D mesh;
  int meshLine = 0;
  // meshLine is a line of the mesh file. The line of the source that named the mesh is added later
  // by the catch.
  if (ReadMeshText(text, mesh, &meshLine) != 0)
    throw BakeLineError{"the mesh " + line.words[1] + " is broken at its line " + std::to_string(meshLine)};
  BakePiece piece;
  piece.colour = BakeColour(line.Option("colour", "0xFFFFFF"));
  const std::string texture = line.Option("texture", "");
  if (!texture.empty()) {
    const std::string texturePath = folder.empty() ? texture : folder + "/" + texture;
    std::error_code failed;
    std::optional<platform::Image> image;
    // If the path is no regular file, image stays empty and so does error, and the message below
    // ends after the texture's name.
    if (std::filesystem::is_regular_file(texturePath, failed)) image = platform::ReadPngFile(texturePath, &error);
    if (!image || image->width <= 0 || image->height <= 0)
      throw BakeLineError{"cannot read the texture " + texture + (error.empty() ? "" : ": " + error)};
    model.inputs.push_back(texturePath);
    piece.textureWidth = image->width;
    piece.textureHeight = image->height;
    for (int32_t y = 0; y < image->height; ++y)
      for (int32_t x = 0; x < image->width; ++x) {
        const uint8_t* p = image->At(x, y);
        // Stored row by row as 0xRRGGBB, so texel (x, y) is at y * width + x. Bytes 0x12, 0x34,
        // 0x56 become 0x123456.
        piece.texture.push_back(uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]);
      }
  }
  const std::vector<float> at = BakeTriple(line.Option("at", "0,0,0"));
  const float scale = BakeNumber(line.Option("scale", "1"), "scale");
  for (float v : at)
    if (v < -1 || v > 9) throw BakeLineError{"the mesh's place lies outside -1..9 tiles"};
  if (!(scale > 0 && scale <= 10)) throw BakeLineError{"a scale outside 0..10"};
  const auto& positions = mesh.Positions();
  const auto& uvs = mesh.TexCoords();
  const auto& vertices = mesh.Vertices();
  for (const MeshTriangle& t : mesh.Triangles()) {
    // With scale=0.5 and at=2,0,0 the mesh point (2, 4, 6) lands at x 3, y 3, z 2.
    BakeVertex corner[3];
    for (int k = 0; k < 3; ++k) {
      const MeshVertex& mv = vertices.at(t.vertex[k]);
      const auto& p = positions.at(mv.position);
      // The mesh's y is up; its z runs along the lot's y.
      corner[k] = BakePoint(p.x * scale + at[0], p.z * scale + at[1], p.y * scale + at[2]);
      // An index past the texture coordinates means that the corner has none, and u and v keep
      // their defaults.
      if (mv.texCoord < uvs.size()) corner[k].u = uvs[mv.texCoord].u, corner[k].v = uvs[mv.texCoord].v;
    }
    // Swapping two axes mirrors the winding; keep faces facing out.
    BakeNormal(corner[0], corner[2], corner[1]);
    // Stored in the order that the normal was worked out from, so winding and normal agree.
    piece.vertices.insert(piece.vertices.end(), {corner[0], corner[2], corner[1]});
  }
  model.pieces.push_back(std::move(piece));
}

}  // namespace

// Corners are not shared between triangles: three vertices in a row make one.
size_t BakeModel::TriangleCount() const {
  size_t n = 0;
  for (const BakePiece& p : pieces) n += p.vertices.size() / 3;
  return n;
}

// A bevel of 0 leaves the six faces of a plain box, 12 triangles.
void BakeModel::AddBox(float x0, float y0, float z0, float x1, float y1, float z1, uint32_t colour) {
  AddBevel(x0, y0, z0, x1, y1, z1, 0, colour);
}

// Builds a box whose upper edges are cut by a slope of the given size. With upright sides and a
// bevel it has ten quads, 20 triangles.
void BakeModel::AddBevel(float x0, float y0, float z0, float x1, float y1, float z1, float bevel, uint32_t colour) {
  BakePiece piece;
  piece.colour = colour;
  // The bevel can take at most half the width or depth and the full height, or the top would turn
  // inside out. A box of 1 by 1 by 0.2 standing at 0 with bevel 0.5 gets 0.2, so zs is 0 and the
  // upright sides are left out.
  const float b = std::max(0.0f, std::min({bevel, (x1 - x0) / 2, (y1 - y0) / 2, z1 - z0}));
  const float zs = z1 - b;  // where the sides end and the bevel begins
  auto P = BakePoint;
  // Bottom (facing down) and the top inset by the bevel.
  BakeQuad(piece, P(x0, y0, z0), P(x0, y1, z0), P(x1, y1, z0), P(x1, y0, z0));
  BakeQuad(piece, P(x0 + b, y0 + b, z1), P(x1 - b, y0 + b, z1), P(x1 - b, y1 - b, z1), P(x0 + b, y1 - b, z1));
  // Sides: -y, +x, +y, -x.
  if (zs > z0) {
    BakeQuad(piece, P(x0, y0, z0), P(x1, y0, z0), P(x1, y0, zs), P(x0, y0, zs));
    BakeQuad(piece, P(x1, y0, z0), P(x1, y1, z0), P(x1, y1, zs), P(x1, y0, zs));
    BakeQuad(piece, P(x1, y1, z0), P(x0, y1, z0), P(x0, y1, zs), P(x1, y1, zs));
    BakeQuad(piece, P(x0, y1, z0), P(x0, y0, z0), P(x0, y0, zs), P(x0, y1, zs));
  }
  if (b > 0) {
    // The slopes join the outline at zs to the inset top. Without a bevel they would have no area
    // and no normal, hence the test.
    BakeQuad(piece, P(x0, y0, zs), P(x1, y0, zs), P(x1 - b, y0 + b, z1), P(x0 + b, y0 + b, z1));
    BakeQuad(piece, P(x1, y0, zs), P(x1, y1, zs), P(x1 - b, y1 - b, z1), P(x1 - b, y0 + b, z1));
    BakeQuad(piece, P(x1, y1, zs), P(x0, y1, zs), P(x0 + b, y1 - b, z1), P(x1 - b, y1 - b, z1));
    BakeQuad(piece, P(x0, y1, zs), P(x0, y0, zs), P(x0 + b, y0 + b, z1), P(x0 + b, y1 - b, z1));
  }
  pieces.push_back(std::move(piece));
}

// Each of the sides adds four triangles: two for the wall, one for the top and one for the bottom,
// so 12 sides make 48. The radius holds at z0 and topRadius at z1. The parser passes at least 3
// sides.
void BakeModel::AddCylinder(float x, float y, float z0, float z1, float radius, float topRadius, int sides,
                            uint32_t colour) {
  BakePiece piece;
  piece.colour = colour;
  for (int i = 0; i < sides; ++i) {
    const float a0 = 2 * kBakePi * static_cast<float>(i) / static_cast<float>(sides);
    const float a1 = 2 * kBakePi * static_cast<float>(i + 1) / static_cast<float>(sides);
    const float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
    const float r1 = topRadius;
    BakeVertex q[4] = {BakePoint(x + radius * c0, y + radius * s0, z0), BakePoint(x + radius * c1, y + radius * s1, z0),
                       BakePoint(x + r1 * c1, y + r1 * s1, z1), BakePoint(x + r1 * c0, y + r1 * s0, z1)};
    // Round sides: each edge carries its own outward normal, tilted up as
    // the side narrows.
    const float slope = (radius - r1) / std::max(z1 - z0, 1e-6f), scale = 1 / std::sqrt(1 + slope * slope);
    // Neighbouring sides share the normals at their common edge, which makes the wall look round.
    // Narrowing from 0.5 to 0.25 over a height of 0.25 gives slope 1 and scale about 0.707, a
    // normal tilted up by 45 degrees. The lower limit on the height avoids a division by zero.
    q[0].nx = q[3].nx = c0 * scale, q[0].ny = q[3].ny = s0 * scale;
    q[1].nx = q[2].nx = c1 * scale, q[1].ny = q[2].ny = s1 * scale;
    for (BakeVertex& v : q) v.nz = slope * scale;
    piece.vertices.insert(piece.vertices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    // The caps copy the wall's corners, and BakeNormal then replaces the round normals with flat
    // ones.
    BakeVertex top[3] = {BakePoint(x, y, z1), q[3], q[2]};
    BakeNormal(top[0], top[1], top[2]);
    piece.vertices.insert(piece.vertices.end(), {top[0], top[1], top[2]});
    // Runs the other way round from the top, so that it faces down.
    BakeVertex bottom[3] = {BakePoint(x, y, z0), q[1], q[0]};
    BakeNormal(bottom[0], bottom[1], bottom[2]);
    piece.vertices.insert(piece.vertices.end(), {bottom[0], bottom[1], bottom[2]});
  }
  pieces.push_back(std::move(piece));
}

// Returns false with a message in error at the first mistake. Pieces are added to whatever the
// model already holds, and the checks at the end look at its fields, so it should come in empty.
bool ParseBakeSource(const std::string& name, const std::string& text, const std::string& folder, BakeModel& model,
                     std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  bool sawFootprint = false, sawHeight = false;
  // The highest point of the pieces from `first` on, against the declared
  // height: a shape above it is a slip of a number.
  const auto checkHeight = [&](size_t first) {
    // The height line is optional, and before it there is nothing to compare with. When it comes
    // it checks the pieces already read, so it may stand before or after the shapes.
    if (!sawHeight) return;
    float top = 0;
    for (size_t p = first; p < model.pieces.size(); ++p)
      for (const BakeVertex& v : model.pieces[p].vertices) top = std::max(top, v.z);
    // The margin takes up rounding: with height 1, a top of 1.004 passes and 1.01 is refused.
    if (top > model.height + 0.005f) {
      char text[96];
      std::snprintf(text, sizeof text, "the model reaches %.2f tiles up, above its height %.2f", top, model.height);
      throw BakeLineError{text};
    }
  };
  try {
    while (std::getline(in, raw)) {
      ++number;
      // Lets the check at the end of the loop look at just the pieces this line adds.
      const size_t piecesBefore = model.pieces.size();
      // Cuts a comment anywhere in the line, even inside a value: "colour=#FF0000" becomes an
      // empty colour and is refused.
      const size_t hash = raw.find('#');
      if (hash != std::string::npos) raw.resize(hash);
      const BakeLine line = SplitBakeLine(raw);
      if (line.words.empty()) {
        if (!line.options.empty()) throw BakeLineError{"options without a keyword"};
        continue;
      }
      const std::string& key = line.words[0];
      // The number of values without the keyword; options are not counted.
      const auto count = [&](size_t n) {
        if (line.words.size() != n + 1) throw BakeLineError{key + " takes " + std::to_string(n) + " values"};
      };
      const auto colour = [&] {
        CheckBakeOptions(line, {"colour", "sides", "top"});
        // The empty fallback lets one test catch both a missing colour and an empty one.
        if (line.Option("colour", "").empty()) throw BakeLineError{key + " needs colour=0xRRGGBB"};
        return BakeColour(line.Option("colour", ""));
      };
      // Models stand on their footprint (at most 8 tiles a side) and below
      // two storeys: coordinates outside that are mistakes.
      const auto num = [&](size_t i) {
        const float v = BakeNumber(line.words[i], "number");
        if (v < -1 || v > 9) throw BakeLineError{"'" + line.words[i] + "' lies outside -1..9 tiles"};
        return v;
      };
      if (key == "file") {
        count(1);
        model.file = line.words[1];
      } else if (key == "sprites") {
        count(1);
        model.firstSprite = BakeWhole(line.words[1], 1, 32000, "sprite id");
      } else if (key == "drawgroups") {
        count(1);
        model.firstDrawGroup = BakeWhole(line.words[1], 1, 32000, "draw group id");
      } else if (key == "footprint") {
        count(2);
        model.tilesX = BakeWhole(line.words[1], 0, 8, "footprint");
        model.tilesY = BakeWhole(line.words[2], 0, 8, "footprint");
        // The range above lets 0 through so that it gets this clearer message.
        if (model.tilesX == 0 || model.tilesY == 0) throw BakeLineError{"a footprint of 0 tiles"};
        sawFootprint = true;
      } else if (key == "height") {
        count(1);
        model.height = BakeNumber(line.words[1], "height");
        if (model.height < 0) throw BakeLineError{"a negative height"};
        sawHeight = true;
        checkHeight(0);
      } else if (key == "box") {
        count(6);
        const uint32_t c = colour();
        // C++ does not fix the order in which arguments are worked out, so with two bad numbers
        // either may be the one reported.
        model.AddBox(num(1), num(2), num(3), num(4), num(5), num(6), c);
      } else if (key == "bevel") {
        count(7);
        const uint32_t c = colour();
        model.AddBevel(num(1), num(2), num(3), num(4), num(5), num(6), num(7), c);
      } else if (key == "cylinder") {
        count(5);
        const uint32_t c = colour();
        const int sides = BakeWhole(line.Option("sides", "12"), 3, 64, "side count");
        const float radius = num(5);
        // Without top= the radius word is used again, which gives a straight cylinder; top=0 gives
        // a cone.
        const float top = BakeNumber(line.Option("top", line.words[5]), "top radius");
        if (radius < 0 || top < 0) throw BakeLineError{"a negative radius"};
        model.AddCylinder(num(1), num(2), num(3), num(4), radius, top, sides, c);
      } else if (key == "mesh") {
        ReadBakeMesh(line, folder, model);
      } else {
        throw BakeLineError{"unknown keyword '" + key + "'"};
      }
      checkHeight(piecesBefore);
    }
    // The errors below concern the whole source, and 0 keeps a line number out of their message.
    number = 0;
    if (model.file.empty()) throw BakeLineError{"no file line"};
    // Both ids are read with a lower limit of 1, so 0 can stand for a line that never came.
    if (model.firstSprite == 0 || model.firstDrawGroup == 0) throw BakeLineError{"no sprites or drawgroups line"};
    if (!sawFootprint) throw BakeLineError{"no footprint line"};
    if (model.TriangleCount() == 0) throw BakeLineError{"the model has no triangles"};
  } catch (const BakeLineError& e) {
    // Gives "chair.txt:7: bad colour 'red'" for a line and "chair.txt: no file line" for the whole
    // source.
    error = name + (number > 0 ? ":" + std::to_string(number) : "") + ": " + e.message;
    return false;
  }
  return true;
}

}  // namespace artbake
