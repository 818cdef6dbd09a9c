/*
 * Turns a bake description into resources of the content file its model names, and keeps finished
 * bakes in a folder for reuse. The description is always parsed first, because the cache key also
 * covers the files the parsed model lists as inputs. A cached entry or a fresh bake then fills the
 * same list, and one common step converts that list into content resources. The writer and the
 * parser of an entry must agree byte for byte, so a change to the layout needs a new magic.
 */
#include "tools/contentc/BakeSources.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "platform/AtomicFile.h"
#include "resfile/TypeCode.h"
#include "tools/artbake/SpriteBaker.h"
#include "platform/FileDoor.h"

namespace {

// Changes with anything that changes what the baker makes of a source.
constexpr const char kBakeCacheMagic[] = "TOVABAKE3";

// FNV-1a over the bytes, with the length mixed in at the end. The length marks where a piece
// stops, so hashing "ab" then "c" differs from "a" then "bc".
uint64_t BakeCacheHash(uint64_t h, const std::string& bytes) {
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001B3ull;
  return h ^ bytes.size();
}

// The result of the read is not looked at: whatever arrived is returned, and for a cache entry
// BakeCacheParse decides whether it is usable.
std::string BakeCacheRead(const std::string& path) {
  std::string bytes;
  platform::ReadWholeFile(path, bytes);
  return bytes;
}

// The cache entry's name: the label the resources take, the source's text
// and every file it read.
std::string BakeCacheKey(const std::string& label, const std::string& text, const artbake::BakeModel& model) {
  // The magic is hashed first, so changing it renames every entry and old ones are no longer
  // found.
  uint64_t h = BakeCacheHash(0xCBF29CE484222325ull, kBakeCacheMagic);
  h = BakeCacheHash(h, label);
  h = BakeCacheHash(h, text);
  for (const std::string& input : model.inputs) h = BakeCacheHash(h, BakeCacheRead(input));
  // Sixteen hex digits, ".baked" and the terminator take 23 characters.
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.baked", static_cast<unsigned long long>(h));
  return name;
}

void BakeCachePut32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// Entry: the magic, the resource count, then per resource its four type
// characters, id (16-bit), label length (16-bit) and label, byte count
// (32-bit) and bytes; little-endian.
std::string BakeCacheWrite(const std::vector<artbake::BakedResource>& baked) {
  std::string out(kBakeCacheMagic);
  BakeCachePut32(out, static_cast<uint32_t>(baked.size()));
  for (const artbake::BakedResource& r : baked) {
    out += r.type.substr(0, 4);
    // A short type is padded with blanks, "AB" becoming "AB" and two spaces, because the parser
    // reads exactly four characters.
    out.append(4 - std::min<size_t>(4, r.type.size()), ' ');
    out.push_back(static_cast<char>(r.id & 0xFF));
    out.push_back(static_cast<char>((r.id >> 8) & 0xFF));
    // Cut to 255 characters so the length fits the low byte; the high byte of the field is
    // therefore always zero.
    const std::string label = r.label.substr(0, 255);
    out.push_back(static_cast<char>(label.size()));
    out.push_back(0);
    out += label;
    BakeCachePut32(out, static_cast<uint32_t>(r.bytes.size()));
    out.append(r.bytes.begin(), r.bytes.end());
  }
  return out;
}

// Every length checked against the bytes there are; false for any damage.
bool BakeCacheParse(const std::string& bytes, std::vector<artbake::BakedResource>& out) {
  size_t at = 0;
  // Compares by subtraction because at + n could wrap for a huge length. With 100 bytes and at =
  // 96, need(4) holds and need(5) does not.
  const auto need = [&](size_t n) { return n <= bytes.size() && at <= bytes.size() - n; };
  // Reads up to four bytes, lowest first, and moves on. It checks nothing itself, so a need()
  // covering those bytes must come before it.
  const auto get = [&](size_t n) {
    uint32_t v = 0;
    for (size_t i = 0; i < n; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += n;
    return v;
  };
  const std::string magic(kBakeCacheMagic);
  if (bytes.compare(0, magic.size(), magic) != 0) return false;
  at = magic.size();
  if (!need(4)) return false;
  const uint32_t count = get(4);
  // Bounds the loop before a damaged count can drive it.
  if (count > 4096) return false;
  for (uint32_t i = 0; i < count; ++i) {
    artbake::BakedResource r;
    // Four type characters, two bytes of id and two of label length.
    if (!need(8)) return false;
    r.type = bytes.substr(at, 4);
    at += 4;
    // The cast brings negative ids back: 0xFFFF becomes -1.
    r.id = static_cast<int16_t>(get(2));
    const uint32_t labelLength = get(2);
    if (!need(labelLength)) return false;
    r.label = bytes.substr(at, labelLength);
    at += labelLength;
    if (!need(4)) return false;
    const uint32_t length = get(4);
    if (!need(length)) return false;
    r.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
    out.push_back(std::move(r));
  }
  // Left-over bytes count as damage, and so does an entry without resources, since the caller
  // reads an empty list as "not baked".
  return at == bytes.size() && !out.empty();
}

}  // namespace

bool CompileBakeSource(const std::string& name, const std::string& text, std::vector<ContentFile>& files,
                       std::string& error, const std::string& cacheFolder) {
  artbake::BakeModel model;
  const std::filesystem::path path(name);
  if (!artbake::ParseBakeSource(name, text, path.parent_path().string(), model, error)) return false;
  const std::string label = path.stem().string();
  std::vector<artbake::BakedResource> baked;
  std::filesystem::path entry;
  if (!cacheFolder.empty()) {
    entry = std::filesystem::path(cacheFolder) / BakeCacheKey(label, text, model);
    std::error_code failed;
    // A failed parse may leave the resources read before the damage in the list, so it is emptied
    // to make the bake below run.
    if (std::filesystem::is_regular_file(entry, failed) && !BakeCacheParse(BakeCacheRead(entry.string()), baked))
      baked.clear();
  }
  if (baked.empty()) {
    if (!artbake::BakeObject(model, label, baked, error)) {
      error = name + ": " + error;
      return false;
    }
    if (!entry.empty()) {
      // A cache that cannot be written only costs the next build a bake.
      std::error_code failed;
      std::filesystem::create_directories(entry.parent_path(), failed);
      const std::string bytes = BakeCacheWrite(baked);
      platform::AtomicFile file(entry);
      // Committed only when every byte was written. The outcome does not affect the return value,
      // as the resources are already in memory.
      if (file.Begin() && file.Write(bytes.data(), bytes.size())) file.Commit();
    }
  }
  // Several descriptions may name the same file; their resources are then appended to it. For a
  // new file the pointer is taken after push_back, which may move the vector's elements.
  ContentFile* file = nullptr;
  for (ContentFile& f : files)
    if (f.path == model.file) file = &f;
  if (file == nullptr) {
    files.push_back(ContentFile{model.file, {}});
    file = &files.back();
  }
  for (artbake::BakedResource& b : baked) {
    ContentResource r;
    // One byte more than is copied, all zero, so the code stays terminated.
    char code[5] = {};
    b.type.copy(code, 4);
    r.type = TypeCode(code);
    r.id = b.id;
    r.label = b.label;
    r.bytes = std::move(b.bytes);
    r.where = name;
    file->resources.push_back(std::move(r));
  }
  return true;
}
