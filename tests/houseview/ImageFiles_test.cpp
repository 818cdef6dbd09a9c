/*
 * Checks how 16-bit pixel buffers become bitmap, PNG and JPEG pictures and how pictures are read
 * back. Most tests fill a small buffer with known colours, convert it in memory or save it into a
 * scratch directory, and then compare header fields, pixels or file sizes. Expected channels come
 * from the buffer's own stored pixels or from worked 565 and 555 values, since a 16-bit pixel
 * can't keep all 24 bits. Two tests change process-wide state, the global context and the picture
 * stamp hook, and set it back to null so that later tests start without it.
 */
#include "houseview/ImageFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gamedata/GlobalContext.h"
#include "support/ScratchDir.h"
#include "ui/graphics/KoralImageFile.h"
#include "ui/graphics/cGZBuffer.h"

namespace {

using namespace tova;

// Puts the lowest byte first. The last byte is widened to uint32_t before the shift, because a
// value of 0x80 or more moved up 24 bits would not fit a signed int.
uint32_t ImgLittle32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}

// Binary mode keeps line-end bytes as they are on platforms that translate them. A file that can't
// be opened gives an empty vector, so callers check the size before they index.
std::vector<uint8_t> ImgReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 565 buffer whose pixel (x, y) has red x*40, green y*50 and blue 200.
struct ImgBuffer {
  // Uses EXPECT because GoogleTest's ASSERT macros can't be used in a constructor.
  ImgBuffer(int32_t width, int32_t height) {
    EXPECT_TRUE(buffer.Init(width, height, cGZBuffer::kFormat565, 16, nullptr, 0, cGZBuffer::kKindPlain));
    EXPECT_TRUE(buffer.Lock(64));
    // The pitch is in bytes and the pixels are 16 bits wide, hence the division by 2. The casts to
    // uint8_t wrap from x 7 (280 becomes 24) and y 6 (300 becomes 44), so the formula is exact
    // only for smaller pictures.
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x)
        buffer.GetBits()[y * buffer.GetPitch() / 2 + x] = static_cast<uint16_t>(
            buffer.MakeColor(static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 50), 200));
    buffer.Unlock(64);
  }
  // Returns the stored 565 value, already cut to 5, 6 and 5 bits, and takes its own lock for each
  // read.
  uint16_t At(int32_t x, int32_t y) {
    buffer.Lock(64);
    const uint16_t p = buffer.GetBits()[y * buffer.GetPitch() / 2 + x];
    buffer.Unlock(64);
    return p;
  }
  cGZBuffer buffer;
};

TEST(ImageFiles, WidthFiveGivesSixteenByteRowsAndTheHeader) {
  ImgBuffer img(5, 3);
  const std::vector<uint8_t> bmp = BufferToBitmap(&img.buffer, false);
  // Five pixels of 3 bytes make 15, padded to a multiple of 4 gives 16 bytes a row, after 54 bytes
  // of headers.
  ASSERT_EQ(bmp.size(), 54u + 16u * 3u);
  EXPECT_EQ(BitmapRowBytes24(5), 16u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  // The file size field is expected to stay zero, so a writer that starts filling it in fails
  // here.
  EXPECT_EQ(ImgLittle32(bmp, 2), 0u);
  EXPECT_EQ(ImgLittle32(bmp, 10), 54u);
  EXPECT_EQ(ImgLittle32(bmp, 14), 40u);
  EXPECT_EQ(ImgLittle32(bmp, 18), 5u);
  EXPECT_EQ(ImgLittle32(bmp, 22), 3u);
  EXPECT_EQ(bmp[26], 1);
  EXPECT_EQ(bmp[28], 24);
  for (size_t i = 30; i < 54; ++i) EXPECT_EQ(bmp[i], 0) << i;
  // The first stored row is the bottom one (y 2): pixel (x, 2) in blue, green, red.
  for (int32_t x = 0; x < 5; ++x) {
    uint8_t r = 0, g = 0, b = 0;
    img.buffer.SplitColor(img.At(x, 2), r, g, b);
    EXPECT_EQ(bmp[54 + 3 * x], b);
    EXPECT_EQ(bmp[54 + 3 * x + 1], g);
    EXPECT_EQ(bmp[54 + 3 * x + 2], r);
  }
  EXPECT_EQ(bmp[54 + 15], 0);  // the pad byte
  // The top row (y 0) is stored last.
  uint8_t r = 0, g = 0, b = 0;
  img.buffer.SplitColor(img.At(4, 0), r, g, b);
  // Skips two stored rows (32 bytes) and four pixels (12 bytes); red is the third byte of the
  // pixel.
  EXPECT_EQ(bmp[54 + 32 + 12 + 2], r);
}

TEST(ImageFiles, TreatAs555DropsTheLowGreenBit) {
  ImgBuffer img(1, 1);
  // 565 pixel with every green bit set and red/blue at full: as 555 the low
  // green bit goes and the colour is still white-ish 0xF8F8F8.
  img.buffer.Lock(64);
  img.buffer.GetBits()[0] = 0xFFFF;
  img.buffer.Unlock(64);
  const std::vector<uint8_t> as565 = BufferToBitmap(&img.buffer, false);
  const std::vector<uint8_t> as555 = BufferToBitmap(&img.buffer, true);
  // One pixel takes 3 bytes plus 1 of padding after the 54 header bytes. Green 63 shifted up by 2
  // gives 0xFC; without its low bit it is 31 shifted up by 3, 0xF8.
  ASSERT_EQ(as565.size(), 58u);
  EXPECT_EQ(as565[54 + 1], 0xFC);
  EXPECT_EQ(as555[54 + 1], 0xF8);
  EXPECT_EQ(as555[54 + 2], 0xF8);
}

TEST(ImageFiles, DisplayOf555ReadsPixelsAs555) {
  ImgBuffer img(1, 1);
  img.buffer.Lock(64);
  img.buffer.GetBits()[0] = 0x7C00;  // full red in 555; in 565 half red and the top green bit
  img.buffer.Unlock(64);
  GlobalContext context;
  context.pixelLayout = kPixelLayout555;
  // The global points at a local object, so it is cleared before the first ASSERT, which could
  // leave the test early. The 555 flag stays false in both calls, so only the layout in the
  // context decides the reading.
  gGlobalContext = &context;
  const std::vector<uint8_t> as555 = BufferToBitmap(&img.buffer, false);
  context.pixelLayout = kPixelLayout655;  // any other layout reads as 565
  const std::vector<uint8_t> as565 = BufferToBitmap(&img.buffer, false);
  gGlobalContext = nullptr;
  ASSERT_EQ(as555.size(), 58u);
  EXPECT_EQ(as555[54 + 2], 0xF8);
  EXPECT_EQ(as555[54 + 1], 0x00);
  // Read as 565, the top five bits of 0x7C00 are 01111, so red is 15 * 8 = 0x78, and the six green
  // bits are 100000, so green is 32 * 4 = 0x80.
  EXPECT_EQ(as565[54 + 2], 0x78);
  EXPECT_EQ(as565[54 + 1], 0x80);
}

TEST(ImageFiles, RectangleIsCutToTheBuffer) {
  ImgBuffer img(4, 4);
  const cRZRect past{2, 1, 10, 10};
  const std::vector<uint8_t> bmp = BufferToBitmap(&img.buffer, false, &past);
  // Cut to the 4 x 4 buffer, the rectangle keeps columns 2 to 3 and rows 1 to 3. Two pixels are 6
  // bytes, padded to 8.
  ASSERT_EQ(bmp.size(), 54u + 8u * 3u);
  EXPECT_EQ(ImgLittle32(bmp, 18), 2u);
  EXPECT_EQ(ImgLittle32(bmp, 22), 3u);
  const cRZRect outside{10, 10, 20, 20};
  EXPECT_TRUE(BufferToBitmap(&img.buffer, false, &outside).empty());
  EXPECT_TRUE(BufferToBitmap(nullptr, false).empty());
  tova_test::ScratchDir dir;
  EXPECT_FALSE(SaveBufferAsImage((dir.Path() / "a.png").string(), &img.buffer, &outside, 90, false, 0));
  EXPECT_FALSE(SaveBufferAsImage((dir.Path() / "a.png").string(), nullptr, nullptr, 90, false, 0));
}

// Only what follows the last dot counts, a dot in a directory name is ignored, and the case of the
// letters is kept.
TEST(ImageFiles, ExtensionRule) {
  const struct {
    const char* name;
    const char* extension;
  } cases[] = {{"shot.jpeg.bmp", "bmp"}, {"shot.", ""}, {"shot", ""}, {"dir.d/shot", ""}, {"a.PNG", "PNG"}};
  for (const auto& c : cases) EXPECT_EQ(ImageFileExtension(c.name), c.extension) << c.name;
}

TEST(ImageFiles, BitmapFileHoldsTheInMemoryBitmap) {
  ImgBuffer img(5, 2);
  tova_test::ScratchDir dir;
  const auto path = dir.Path() / "shot.bmp";
  ASSERT_TRUE(SaveBufferAsBitmapFile(path.string(), &img.buffer));
  EXPECT_EQ(ImgReadFile(path), BufferToBitmap(&img.buffer, false));
  // The directory "none" doesn't exist, and saving must fail rather than create it.
  EXPECT_FALSE(SaveBufferAsBitmapFile((dir.Path() / "none/shot.bmp").string(), &img.buffer));
}

TEST(ImageFiles, JpegBmpNameIsWrittenAsBitmap) {
  ImgBuffer img(6, 4);
  tova_test::ScratchDir dir;
  const auto path = dir.Path() / "shot.jpeg.bmp";
  ASSERT_TRUE(SaveBufferAsImage(path.string(), &img.buffer, nullptr, 90, false, 0));
  const std::vector<uint8_t> bytes = ImgReadFile(path);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
}

TEST(ImageFiles, PngRoundTripEqualsTheBuffer) {
  ImgBuffer img(7, 5);
  tova_test::ScratchDir dir;
  const std::string path = (dir.Path() / "round.png").string();
  ASSERT_TRUE(SaveBufferAsImage(path, &img.buffer, nullptr, 0, false, 0));
  int32_t width = 0, height = 0, extra = 0;
  const std::vector<uint32_t> pixels = ReadImageFile(path, width, height, extra);
  ASSERT_EQ(width, 7);
  ASSERT_EQ(height, 5);
  EXPECT_GT(extra, 0);
  EXPECT_EQ(pixels[0] >> 24, 0xFFu);  // written opaque
  // The caller owns a reference to the loaded buffer and gives it back with Release.
  cGZBuffer* loaded = LoadImageFileToBuffer(path);
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->Width(), 7);
  ASSERT_EQ(loaded->Height(), 5);
  loaded->Lock(64);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 7; ++x)
      EXPECT_EQ(loaded->GetBits()[y * loaded->GetPitch() / 2 + x], img.At(x, y)) << x << "," << y;
  loaded->Unlock(64);
  loaded->Release();
}

TEST(ImageFiles, QualityReachesTheJpegWriter) {
  ImgBuffer img(64, 64);
  img.buffer.Lock(64);
  // The multiplication wraps at 32 bits and its upper half becomes the pixel, for example 0x9E37
  // for i 1. Such noise compresses badly, so the two quality settings give clearly different file
  // sizes.
  for (int32_t i = 0; i < 64 * 64; ++i)
    img.buffer.GetBits()[(i / 64) * img.buffer.GetPitch() / 2 + i % 64] = static_cast<uint16_t>(i * 2654435761u >> 16);
  img.buffer.Unlock(64);
  tova_test::ScratchDir dir;
  const auto fine = dir.Path() / "fine.jpg", coarse = dir.Path() / "coarse.jpg";
  ASSERT_TRUE(SaveBufferAsImage(fine.string(), &img.buffer, nullptr, 90, false, 0));
  ASSERT_TRUE(SaveBufferAsImage(coarse.string(), &img.buffer, nullptr, 10, false, 0));
  EXPECT_GT(std::filesystem::file_size(fine), std::filesystem::file_size(coarse));
}

int gImgStampCalls = 0;
// Paints the top left pixel, which was blue 200 with no red, so the saved file shows whether the
// stamp ran.
void ImgCountingStamp(cGZBuffer& buffer) {
  ++gImgStampCalls;
  buffer.FillRect4(buffer.MakeColor(255, 0, 0), 0, 0, 1, 1);
}

TEST(ImageFiles, StampOverlayGoesIntoThePicture) {
  ImgBuffer img(3, 3);
  tova_test::ScratchDir dir;
  const std::string path = (dir.Path() / "stamped.png").string();
  SetPictureStampApply(&ImgCountingStamp);
  ASSERT_TRUE(SaveBufferAsImage(path, &img.buffer, nullptr, 0, false, 0));
  EXPECT_EQ(gImgStampCalls, 0);
  ASSERT_TRUE(SaveBufferAsImage(path, &img.buffer, nullptr, 0, true, 0));
  SetPictureStampApply(nullptr);
  EXPECT_EQ(gImgStampCalls, 1);
  int32_t w = 0, h = 0, extra = 0;
  const std::vector<uint32_t> pixels = ReadImageFile(path, w, h, extra);
  ASSERT_EQ(pixels.size(), 9u);
  // The mask drops the alpha byte. Red 255 keeps five bits in 565 and comes back as 0xF8.
  EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xF80000u);
}

TEST(ImageFiles, HostileFilesFailClearly) {
  tova_test::ScratchDir dir;
  // A bitmap header that claims 100000 x 100000 pixels.
  std::vector<uint8_t> huge(54 + 16, 0);
  huge[0] = 'B';
  huge[1] = 'M';
  huge[10] = 54;
  huge[14] = 40;
  huge[18] = 0xA0, huge[19] = 0x86, huge[20] = 0x01;  // 100000
  huge[22] = 0xA0, huge[23] = 0x86, huge[24] = 0x01;
  huge[26] = 1;
  huge[28] = 24;
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"huge.bmp", huge},
      {"short.bmp", {'B', 'M', 0, 0}},
      {"junk.png", {0x89, 'P', 'N', 'G', 1, 2, 3}},
      {"junk.jpg", {0xFF, 0xD8, 0xFF, 0}},
      {"empty.png", {}},
      {"picture.tga", {1, 2, 3}},
  };
  for (const auto& c : cases) {
    const auto path = dir.Path() / c.name;
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // read.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                 static_cast<std::streamsize>(c.bytes.size()));
    // Starts at -1 so that the zero width checked below proves the reader resets it on failure.
    int32_t w = -1, h = -1, extra = -1;
    std::string error;
    EXPECT_TRUE(ReadImageFile(path.string(), w, h, extra, &error).empty()) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_EQ(w, 0) << c.name;
    EXPECT_EQ(LoadImageFileToBuffer(path.string()), nullptr) << c.name;
  }
  int32_t w = 0, h = 0, extra = 0;
  std::string error;
  EXPECT_TRUE(ReadImageFile((dir.Path() / "missing.png").string(), w, h, extra, &error).empty());
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WriteImageFile((dir.Path() / "x.tga").string(), std::vector<uint32_t>(4).data(), 2, 2, 90, 0, &error));
  EXPECT_EQ(error, "no codec for tga");
}

TEST(ImageFiles, NearestPaletteColour) {
  const uint32_t palette[] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF0000};
  EXPECT_EQ(NearestPaletteIndex(palette, 5, 0x101010), 0);
  EXPECT_EQ(NearestPaletteIndex(palette, 5, 0xF01010), 1);  // tie with 4 goes to the lower index
  EXPECT_EQ(NearestPaletteIndex(palette, 5, 0x20E040), 2);
  // Black differs from blue in one channel, while red and green differ in two, so index 0 wins
  // once blue is out of range.
  EXPECT_EQ(NearestPaletteIndex(palette, 3, 0x0000FF), 0);  // only the first three count
}

TEST(ImageFiles, PalettedBitmapMapsEachPixelToItsNearestColour) {
  cGZBuffer buffer;
  ASSERT_TRUE(buffer.Init(3, 2, cGZBuffer::kFormat565, 16, nullptr, 0, cGZBuffer::kKindPlain));
  const uint32_t colours[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0xE01010}};
  buffer.Lock(64);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      buffer.GetBits()[y * buffer.GetPitch() / 2 + x] = static_cast<uint16_t>(buffer.MakeColor(
          colours[y][x] >> 16, (colours[y][x] >> 8) & 0xFF, colours[y][x] & 0xFF));
  buffer.Unlock(64);
  // The grey filler also sits at index 0, so a zero in the rows below can only be padding.
  std::vector<uint32_t> palette(256, 0x808080);
  palette[1] = 0xFF0000;
  palette[2] = 0x00FF00;
  palette[3] = 0x0000FF;
  palette[4] = 0xFFFFFF;
  palette[5] = 0x000000;
  const std::vector<uint8_t> bmp = BufferToPalettedBitmap(&buffer, palette.data(), 256);
  // The palette adds 256 entries of 4 bytes, and each row of three one-byte indices is padded to
  // 4.
  ASSERT_EQ(bmp.size(), 54u + 1024u + 4u * 2u);
  EXPECT_EQ(bmp[28], 8);
  EXPECT_EQ(ImgLittle32(bmp, 10), 1078u);
  EXPECT_EQ(ImgLittle32(bmp, 46), 256u);
  EXPECT_EQ(ImgLittle32(bmp, 54 + 4 * 1), 0x00FF0000u);  // blue, green, red, 0
  // Bottom row first: white, black, reddish; then red, green, blue.
  const std::vector<uint8_t> rows(bmp.begin() + 1078, bmp.end());
  // 0xE01010 is nearest to the red at index 1, and white, stored in 565 as slightly less than
  // 0xFFFFFF, still finds index 4.
  EXPECT_EQ(rows, (std::vector<uint8_t>{4, 5, 1, 0, 1, 2, 3, 0}));
  EXPECT_TRUE(BufferToPalettedBitmap(&buffer, palette.data(), 0).empty());
  EXPECT_TRUE(BufferToPalettedBitmap(nullptr, palette.data(), 256).empty());
}

}  // namespace
