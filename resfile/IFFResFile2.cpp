/*
 * Handles 2.x containers, which can be opened from a stored map instead of a walk over the chain.
 * Open tries the map named in the file header and falls back to Scan. BeforeChange withdraws that
 * map ahead of the first change, and Close stores a new one once pending writes and any compaction
 * are done. Two fields carry this state: mHeaderMapOffset mirrors the header on disk, while
 * mMapChunk is nonzero only for a map that was read successfully or written here, and so may be
 * freed.
 */
#include "resfile/IFFResFile2.h"

#include <cstring>

#include "resfile/ReconObject.h"
#include "resfile/ResUtil.h"

namespace {

// The version digits are at positions 9 and 11, which Open leaves out of its comparison and reads
// separately.
const char kTemplate[] = "IFF FILE 2.5:TYPE FOLLOWED BY SIZE\0 HOLLIS VANTREK & ORVEL 1";
static_assert(sizeof(kTemplate) == 61, "60 bytes of text and the terminator");
constexpr ResType kMapType = TypeCode("rsmp");

}  // namespace

void MakeIFF2Header(uint8_t* out, int32_t mapOffset) {
  std::memcpy(out, kTemplate, 60);
  WriteU32BE(out + 60, static_cast<uint32_t>(mapOffset));
}

IFFResFile2::IFFResFile2() : IFFChunkFile(kChunkHeaderSize) {}

IFFResFile2::~IFFResFile2() {
  if (mOpen) Close();
}

void IFFResFile2::EncodeHeader(const ChunkHeader& h, uint8_t* out) const {
  WriteU32BE(out, h.type);
  WriteU32BE(out + 4, h.size);
  WriteU16BE(out + 8, static_cast<uint16_t>(h.id));
  WriteU16BE(out + 10, h.flags);
  // The label field is cleared first, so a short label is followed by zeros and no old buffer
  // contents reach the file.
  std::memset(out + 12, 0, 64);
  std::memcpy(out + 12, h.label.data(), std::min<size_t>(h.label.size(), kMaxLabelLength));
}

void IFFResFile2::DecodeHeader(const uint8_t* in, ChunkHeader& h) const {
  h.type = ReadU32BE(in);
  h.size = ReadU32BE(in + 4);
  h.id = static_cast<ResId>(ReadU16BE(in + 8));
  h.flags = ReadU16BE(in + 10);
  // At most 63 characters are taken, so a damaged field without a terminator cannot run on past
  // the header.
  h.label.assign(reinterpret_cast<const char*>(in + 12), strnlen(reinterpret_cast<const char*>(in + 12), 63));
}

// A stored map lists offsets that compaction changes, so its chunk is not worth keeping; Close
// writes a new map afterwards.
bool IFFResFile2::IsDroppedByCompaction(const ChunkHeader& h) const { return h.type == kMapType; }

int IFFResFile2::BeforeChange() {
  mChanged = true;
  // The header must stop naming a map before the chain changes under it.
  return mHeaderMapOffset != 0 ? WriteFileHeader(0) : 0;
}

int IFFResFile2::WriteFileHeader(int32_t mapOffset) {
  if (mHeaderMapOffset != 0) {
    int32_t oldMap = mMapChunk;
    mHeaderMapOffset = 0;  // before freeing, which writes a chunk header
    mMapChunk = 0;
    // Only a map that was read and trusted is freed: a stale offset may
    // point at a real resource.
    if (oldMap != 0)
      if (int status = FreeChunk(oldMap)) return status;
  }
  // The header is written as 2.5, so a 2.0 file that is changed and closed successfully becomes a
  // 2.5 file with a map.
  uint8_t header[kFileHeaderSize];
  MakeIFF2Header(header, mapOffset);
  int status = WriteBytes(0, header, kFileHeaderSize);
  if (status != 0) return status;
  mHeaderMapOffset = mMapChunk = mapOffset;
  mChanged = true;
  return 0;
}

int IFFResFile2::Create(const std::string& path) {
  if (mOpen) return mError = kFlatAlreadyOpen;
  uint8_t header[kFileHeaderSize];
  MakeIFF2Header(header, 0);
  return mError = CreateWithHeader(path, header);
}

int IFFResFile2::Open(const std::string& path) {
  uint8_t header[kFileHeaderSize];
  if (int status = OpenFile(path, header)) return mError = status;
  bool matches = true;
  for (int i = 0; i < 60; ++i)
    if (i != 9 && i != 11 && header[i] != static_cast<uint8_t>(kTemplate[i])) matches = false;
  // "2.5" gives 2 * 256 + 5 = 0x205. A 1.0 header matches the other 58 bytes, but gives 0x100 and
  // is refused below.
  int version = (header[9] - '0') * 256 + (header[11] - '0');
  if (!matches || (version != 0x200 && version != 0x205)) {
    mFile.Close();
    return mError = kResBadHeader;
  }
  mVersion = version;
  mOpen = true;
  // Kept even when the map turns out unusable, because BeforeChange must still clear the offset on
  // disk.
  mHeaderMapOffset = static_cast<int32_t>(ReadU32BE(header + 60));
  mMapChunk = 0;
  mOpenedByMap = false;
  mLostMap = false;
  if (version == 0x205 && mHeaderMapOffset != 0 && ReadMap(mHeaderMapOffset)) {
    mMapChunk = mHeaderMapOffset;
    mOpenedByMap = true;
  } else {
    mLostMap = version == 0x205 && mHeaderMapOffset != 0;
    Scan();
  }
  // A scan lists the map chunk like any resource; it is taken out so that callers see only real
  // ones.
  mMap.RemoveGroup(kMapType);
  mChanged = false;
  return mError = 0;
}

bool IFFResFile2::ReadMap(int32_t offset) {
  ChunkHeader h;
  if (ReadChunkHeader(offset, h) != 0 || !ChunkFits(offset, h) || (h.flags & kResFlagFree) ||
      h.type != kMapType)
    return false;
  MemHandle data = NewMemHandle(static_cast<int32_t>(h.size) - kChunkHeaderSize);
  if (!data || mFile.ReadAt(offset + kChunkHeaderSize, GetMemHandleData(data), GetMemHandleSize(data)) != 0) {
    DisposeMemHandle(data);
    return false;
  }
  if (!(h.flags & kResFlagNative)) SwapReconHeader(GetMemHandleData(data), GetMemHandleSize(data));
  SimpleReconObject<IFFResMap> record(&mMap, kMapType);
  bool ok = ReconObject::ReadFromHandle(record, data) == 0;
  DisposeMemHandle(data);
  if (ok && mMap.FindById(kMapType, 0, 0, false)) ok = false;  // a map listing a map
  // Every entry must at least have room for its chunk header in the file.
  for (const auto& g : mMap.mGroups)
    for (const auto& e : g->entries)
      if (e->offset < kFileHeaderSize || e->offset > mLength - kChunkHeaderSize) ok = false;
  if (!ok) mMap.Clear();
  return ok;
}

void IFFResFile2::Scan() {
  mMap.Clear();
  Walk([this](int32_t pos, const ChunkHeader& h) {
    if (h.flags & kResFlagFree) {
      mMap.mFreeBytes += h.size;
      return;
    }
    ResEntry* e = mMap.NewEntry(h.type, h.id);
    e->offset = pos;
    e->flags = e->storedFlags = h.flags;
    e->label = h.label;
  });
}

int IFFResFile2::WriteMap() {
  mMap.RemoveGroup(kMapType);
  SimpleReconObject<IFFResMap> record(&mMap, kMapType);
  // The record is built before the map becomes a resource itself, so the map does not list its own
  // chunk, which ReadMap would reject.
  MemHandle h = ReconObject::WriteToHandle(record, 0);
  if (!h) return kResOutOfMemory;
  if (int status = AddResource(h, kMapType, 0, std::string(), true)) {
    DisposeMemHandle(h);
    return status;
  }
  if (int status = WriteResource(h)) return status;
  ResEntry* e = mMap.FindByHandle(h);
  // The header comes last, so that it names a map chunk only after that chunk has been written.
  return e && e->offset != -1 ? WriteFileHeader(e->offset) : kResBadData;
}

int IFFResFile2::Close() {
  if (!Ready()) return mError;
  int status = 0;
  // An unchanged file is left as it is, its map included. Otherwise each step needs the ones
  // before to succeed, so no map is written after a failed flush or compaction.
  if (IsWritable() && mChanged) {
    status = Flush();
    if (status == 0 && mHeaderMapOffset == 0 && mMap.mFreeBytes > kCompactAbove) status = Compact();
    if (status == 0) status = WriteMap();
    if (status == 0 && mFile.Flush() != 0) status = kFlatOpenFailed;
  }
  int closed = CloseFile();
  return mError = status != 0 ? status : closed;
}

