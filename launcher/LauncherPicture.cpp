/*
 * Reads, builds, blends and writes uncompressed bitmaps kept as one block of bytes: header, colour
 * table, rows. FromDib, FromBmp and Make fill that block and then call Parse, which checks it and
 * derives the geometry fields; Row, Pixel, Blend and ToBmp rely on those fields without checking
 * the block again. Code that changes the block's length or header must therefore run Parse again.
 * The free functions at the end turn RIFF palettes into entries and entries into the table that
 * ApplyColourTable takes.
 */
#include "launcher/LauncherPicture.h"
#include "platform/File.h"
#include "platform/FileDoor.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) {
    // Bytes are widened before the shift, since a top byte of 128 or more shifted by 24 would not
    // fit a signed int.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The twenty static colours of a 256-colour display.
constexpr uint8_t kStatic[20][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

}  // namespace

// Derives every geometry field from mBytes and refuses blocks whose rows would not fit. Fields may
// already be changed when it fails, so the callers drop the picture on false.
bool LauncherPicture::Parse(std::string& error) {
    const uint8_t* b = mBytes.data();
    const size_t size = mBytes.size();
    if (size < 12) {
        error = "picture shorter than its header";
        return false;
    }
    const uint32_t headerSize = U32(b);
    uint64_t colours;
    if (headerSize == 12) {
        mCore = true;
        mWidth = U16(b + 4);
        mHeight = U16(b + 6);
        mBits = U16(b + 10);
        mCompression = 0;
        // The test for fewer than 9 bits keeps the shift in range, because the bit count itself is
        // checked further down.
        colours = mBits < 9 ? (1u << mBits) : 0;
        mTableSize = colours * 3;
    } else if (headerSize >= 40 && headerSize <= 124 && size >= headerSize) {
        mCore = false;
        const int32_t width = static_cast<int32_t>(U32(b + 4));
        const int32_t height = static_cast<int32_t>(U32(b + 8));
        mBits = U16(b + 14);
        mCompression = U32(b + 16);
        const uint32_t used = U32(b + 32);
        // INT32_MIN is refused because it has no positive counterpart, and a negative height is
        // negated below.
        if (width <= 0 || height == 0 || height == INT32_MIN) {
            error = "picture of no size";
            return false;
        }
        mWidth = width;
        // A negative height marks rows stored top first; Row uses the flag to find them.
        mTopDown = height < 0;
        mHeight = height < 0 ? -height : height;
        // A colour count of 0 means the full table for the depth, 256 at 8 bits, and no table
        // above 8 bits.
        colours = used != 0 ? used : (mBits < 9 ? (1u << mBits) : 0);
        // Compression 3 puts 12 more bytes ahead of the rows, counted here so that Row skips them.
        mTableSize = colours * 4 + (mCompression == 3 ? 12 : 0);
    } else {
        error = "unknown picture header size " + std::to_string(headerSize);
        return false;
    }
    if (mBits != 1 && mBits != 4 && mBits != 8 && mBits != 16 && mBits != 24 && mBits != 32) {
        error = "unsupported bit count " + std::to_string(mBits);
        return false;
    }
    if (mCompression != 0 && mCompression != 3) {
        error = "compressed pictures are not read";
        return false;
    }
    // A core header reaches this point with its sizes unchecked, so zero is refused here too.
    if (mWidth <= 0 || mHeight <= 0 || mWidth > 32768 || mHeight > 32768) {
        error = "picture size out of range";
        return false;
    }
    mColours = static_cast<uint32_t>(std::min<uint64_t>(colours, UINT32_MAX));
    mHeaderSize = headerSize;
    // Rows are rounded up to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // = 4 units, 16 bytes.
    mStride = static_cast<uint32_t>((uint64_t(mWidth) * mBits + 31) / 32 * 4);
    // The sum needs 64 bits: 32768 rows of 32768 pixels at 32 bits take 131072 * 32768 bytes,
    // which is 2 to the 32nd.
    const uint64_t needed = uint64_t(mHeaderSize) + mTableSize + uint64_t(mStride) * mHeight;
    if (colours > 65536 || needed > size) {
        error = "picture rows run past the end of its bytes";
        return false;
    }
    return true;
}

// Copies the bytes, so the caller's buffer may go away afterwards. The constructor is private,
// hence the plain new instead of make_unique.
std::unique_ptr<LauncherPicture> LauncherPicture::FromDib(const uint8_t* bytes, size_t size, std::string& error) {
    std::unique_ptr<LauncherPicture> picture(new LauncherPicture);
    picture->mBytes.assign(bytes, bytes + size);
    if (!picture->Parse(error)) return nullptr;
    return picture;
}

std::unique_ptr<LauncherPicture> LauncherPicture::FromBmp(const uint8_t* bytes, size_t size, std::string& error) {
    if (size < 14 || bytes[0] != 'B' || bytes[1] != 'M') {
        error = "not a BMP file";
        return nullptr;
    }
    const uint32_t offset = U32(bytes + 10);
    // This first Parse may still see a gap before the rows; it is needed to learn how long the
    // header and table are.
    std::unique_ptr<LauncherPicture> picture = FromDib(bytes + 14, size - 14, error);
    if (!picture) return nullptr;
    // The rows sit where the file header says, which may leave a gap after
    // the colour table: close it so the block is laid out as in memory.
    const size_t rows = size_t(offset) >= 14 ? offset - 14 : 0;
    // With a 40-byte header and 256 colours the rows belong at 1064, a file offset of 1078. An
    // offset of 1080 leaves 2 bytes to erase.
    const size_t expected = picture->mHeaderSize + picture->mTableSize;
    if (rows != expected) {
        // The upper bound also keeps the erase below within the block.
        if (rows < expected || rows > size - 14) {
            error = "pixel offset inside the header";
            return nullptr;
        }
        std::vector<uint8_t>& b = picture->mBytes;
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(expected), b.begin() + static_cast<std::ptrdiff_t>(rows));
        // Erasing shortened the block, so whether the rows still fit has to be checked again.
        if (!picture->Parse(error)) return nullptr;
    }
    return picture;
}

std::unique_ptr<LauncherPicture> LauncherPicture::LoadBmpFile(const std::filesystem::path& path, std::string& error) {
    std::string bytes, refusal;
    if (!platform::ReadWholeFile(path.string(), bytes, &refusal)) {
        error = refusal.empty() ? "cannot open " + path.string() : refusal;
        return nullptr;
    }
    return FromBmp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
}

// Writes a 40-byte header into a zeroed block and lets Parse derive the rest, so a zero width or
// height gives null. The colour count at offset 32 stays 0, which Parse reads as 256 for 8 bits.
std::unique_ptr<LauncherPicture> LauncherPicture::Make(int32_t width, int32_t height, uint16_t bits) {
    std::unique_ptr<LauncherPicture> p(new LauncherPicture);
    const uint32_t stride = static_cast<uint32_t>((uint64_t(width) * bits + 31) / 32 * 4);
    const size_t table = bits == 8 ? 1024 : 0;
    p->mBytes.assign(40 + table + size_t(stride) * height, 0);
    uint8_t* b = p->mBytes.data();
    Put32(b, 40);
    Put32(b + 4, static_cast<uint32_t>(width));
    Put32(b + 8, static_cast<uint32_t>(height));
    Put16(b + 12, 1);
    Put16(b + 14, bits);
    Put32(b + 20, static_cast<uint32_t>(stride * height));
    // Entry 128 starts at byte 40 + 512 = 552 and gets 128 in blue, green and red; its fourth byte
    // stays 0.
    for (size_t i = 0; i < table / 4; ++i) b[40 + 4 * i] = b[41 + 4 * i] = b[42 + 4 * i] = static_cast<uint8_t>(i);
    std::string error;
    if (!p->Parse(error)) return nullptr;
    return p;
}

std::unique_ptr<LauncherPicture> LauncherPicture::Copy() const {
    std::unique_ptr<LauncherPicture> copy(new LauncherPicture(*this));
    return copy;
}

// What is compared is the length of the whole block. The assignment also takes over the geometry
// fields, so they keep describing the bytes that came with them.
bool LauncherPicture::CopyInto(const LauncherPicture& source) {
    if (source.mBytes.size() != mBytes.size()) return false;
    *this = source;
    return true;
}

// Does not check y, which must lie in 0 to mHeight - 1. In a bottom-up picture 100 rows high, y =
// 0 is stored row 99.
uint8_t* LauncherPicture::Row(int32_t y) {
    const int32_t stored = mTopDown ? y : mHeight - 1 - y;
    return mBytes.data() + mHeaderSize + mTableSize + size_t(stored) * mStride;
}

const uint8_t* LauncherPicture::Row(int32_t y) const { return const_cast<LauncherPicture*>(this)->Row(y); }

// The point is not checked against the size. An index past the colour table gives black, as does
// every depth other than 8 and 24.
std::array<uint8_t, 3> LauncherPicture::Pixel(int32_t x, int32_t y) const {
    const uint8_t* row = Row(y);
    if (mBits == 24) return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    if (mBits == 8) {
        const uint8_t index = row[x];
        if (index >= mColours) return {0, 0, 0};
        const uint8_t* entry = mBytes.data() + mHeaderSize + size_t(index) * (mCore ? 3 : 4);
        return {entry[2], entry[1], entry[0]};
    }
    return {0, 0, 0};
}

// Puts a 14-byte file header before the block. The offset at byte 10 is 14 + 40 + 1024 = 1078 for
// an 8-bit picture from Make, and FromBmp then finds no gap.
std::vector<uint8_t> LauncherPicture::ToBmp() const {
    std::vector<uint8_t> out(14, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out.data() + 2, static_cast<uint32_t>(14 + mBytes.size()));
    Put32(out.data() + 10, static_cast<uint32_t>(14 + mHeaderSize + mTableSize));
    out.resize(14 + mBytes.size());
    std::memcpy(out.data() + 14, mBytes.data(), mBytes.size());
    return out;
}

bool LauncherPicture::ApplyColourTable(const std::vector<uint8_t>& table) {
    // Fewer than 256 entries would let the copy run on into the rows, and a core table has 3-byte
    // entries. The length does not change, so no new Parse is needed.
    if (mBits != 8 || mCore || table.size() != 1024 || mColours < 256) return false;
    std::memcpy(mBytes.data() + mHeaderSize, table.data(), 1024);
    return true;
}

bool LauncherPicture::Blend(const LauncherPicture* fore, int32_t fx, int32_t fy, const LauncherPicture* back,
                            int32_t bx, int32_t by, const LauncherPicture* mask, int32_t mx, int32_t my,
                            LauncherPicture* dest, int32_t dx, int32_t dy, int32_t width, int32_t height) {
    if (!fore || !back || !mask || !dest) return false;
    const uint16_t bits = fore->mBits;
    if ((bits != 8 && bits != 24) || back->mBits != bits || dest->mBits != bits || mask->mBits != 8) return false;
    if (fx < 0 || fy < 0 || bx < 0 || by < 0 || mx < 0 || my < 0 || dx < 0 || dy < 0) return false;
    // Clip to every picture, columns as well as rows.
    auto clip = [](int32_t limit, int32_t at, int32_t n) { return std::min(n, limit - at); };
    // Each clip keeps the smaller of the count and what is left: 20 columns from column 90 of a
    // 100-wide picture become 10. A start past the edge gives a negative count, refused below.
    width = clip(fore->mWidth, fx, clip(back->mWidth, bx, clip(mask->mWidth, mx, clip(dest->mWidth, dx, width))));
    height = clip(fore->mHeight, fy,
                  clip(back->mHeight, by, clip(mask->mHeight, my, clip(dest->mHeight, dy, height))));
    if (width <= 0 || height <= 0) return false;
    const int bytes = bits / 8;
    for (int32_t r = 0; r < height; ++r) {
        const uint8_t* f = fore->Row(fy + r) + size_t(fx) * bytes;
        const uint8_t* b = back->Row(by + r) + size_t(bx) * bytes;
        const uint8_t* m = mask->Row(my + r) + mx;
        uint8_t* d = dest->Row(dy + r) + size_t(dx) * bytes;
        for (int32_t c = 0; c < width; ++c) {
            const unsigned a = m[c];
            for (int k = 0; k < bytes; ++k) {
                const size_t i = size_t(c) * bytes + k;
                // The ends are copied exactly, since dividing by 256 would turn a fully covered
                // 200 into 199. In between, a mask of 128 over fore 200 and back 100 gives 38300 /
                // 256 = 149. Drawing into the background at the same point works because byte i is
                // read before it is written.
                if (a == 0)
                    d[i] = b[i];
                else if (a == 255)
                    d[i] = f[i];
                else if (bytes == 1)
                    d[i] = a >= 128 ? f[i] : b[i];  // palette indices do not mix
                else
                    d[i] = static_cast<uint8_t>((a * f[i] + (255 - a) * b[i]) / 256);
            }
        }
    }
    return true;
}

// Walks the chunks after the 12-byte form header until the first data chunk, which decides the
// result. The entries are left untouched on failure.
bool ParseRiffPalette(const uint8_t* bytes, size_t size, std::vector<std::array<uint8_t, 4>>& entries,
                      std::string& error) {
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "PAL ", 4) != 0) {
        error = "not a RIFF palette";
        return false;
    }
    size_t pos = 12;
    // The subtraction cannot wrap, because the loop leaves as soon as pos passes size.
    while (size - pos >= 8) {
        const uint32_t length = U32(bytes + pos + 4);
        if (length > size - pos - 8) {
            error = "palette chunk runs past the end";
            return false;
        }
        if (std::memcmp(bytes + pos, "data", 4) == 0) {
            const uint8_t* d = bytes + pos + 8;
            if (length < 4 || U16(d) != 0x300) {
                error = "palette data is not version 0x300";
                return false;
            }
            const uint16_t count = U16(d + 2);
            // 256 entries need a chunk of at least 4 + 1024 = 1028 bytes.
            if (count != 256 || length < 4 + 4u * count) {
                error = "palette does not hold 256 entries";
                return false;
            }
            entries.assign(256, {});
            for (size_t i = 0; i < 256; ++i) std::memcpy(entries[i].data(), d + 4 + 4 * i, 4);
            return true;
        }
        // RIFF chunks are padded to an even length: one of 5 bytes moves pos by 8 + 5 + 1 = 14.
        pos += 8 + length + (length & 1);
        if (pos > size) break;
    }
    error = "palette has no data chunk";
    return false;
}

// For 256 entries the data chunk is 1028 bytes, the RIFF length 4 + 8 + 1028 = 1040 and the whole
// file 1048. The count field has 16 bits.
std::vector<uint8_t> WriteRiffPalette(const std::vector<std::array<uint8_t, 4>>& entries) {
    const uint32_t data = static_cast<uint32_t>(4 + 4 * entries.size());
    std::vector<uint8_t> out(24);
    std::memcpy(out.data(), "RIFF", 4);
    Put32(out.data() + 4, 4 + 8 + data);
    std::memcpy(out.data() + 8, "PAL data", 8);
    Put32(out.data() + 16, data);
    Put16(out.data() + 20, 0x300);
    Put16(out.data() + 22, static_cast<uint16_t>(entries.size()));
    for (const auto& e : entries) out.insert(out.end(), e.begin(), e.end());
    return out;
}

// The first ten static colours go to the bottom of the palette and the other ten to the top, so
// white lands at 255. A palette of another size is left as it is.
void ReplaceStaticColours(std::vector<std::array<uint8_t, 4>>& entries) {
    if (entries.size() != 256) return;
    for (int i = 0; i < 10; ++i) {
        entries[i] = {kStatic[i][0], kStatic[i][1], kStatic[i][2], 0};
        entries[246 + i] = {kStatic[10 + i][0], kStatic[10 + i][1], kStatic[10 + i][2], 0};
    }
}

// Swaps red and blue and drops the flags; 256 entries give the 1024 bytes ApplyColourTable asks
// for.
std::vector<uint8_t> ColourTableOf(const std::vector<std::array<uint8_t, 4>>& entries) {
    std::vector<uint8_t> table;
    for (const auto& e : entries) {
        table.push_back(e[2]);
        table.push_back(e[1]);
        table.push_back(e[0]);
        table.push_back(0);
    }
    return table;
}
