/*
 * Checks how a small picture with alpha is blended into the lower-right corner of a 16-bit
 * picture. A stamp takes its pixels from plain vectors, from two buffers or from the starter's
 * images, is applied to a flat pixel array, and single pixels are compared with values worked out
 * from the inset and the alpha. The last test goes through the image writer and reads the PNG
 * back. The installed resource images are one shared pointer, so a test that replaces it keeps the
 * old one and puts it back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "houseview/BlendTables.h"
#include "houseview/ImageFiles.h"
#include "houseview/PictureStamp.h"
#include "houseview/PixelFormats.h"
#include "platform/PngFile.h"
#include "support/ScratchDir.h"
#include "tools/artgen/StampPictures.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"

namespace {

TEST(PictureStamp, SitsThreePixelsFromTheLowerRightAtItsAlphaLevels) {
  tova::BuildBlendTable();
  // One row of five alpha levels.
  const uint16_t stampColour = tova::ConvertRGBToDisplay(0xFF0000, 2);
  tova::PictureStamp stamp;
  ASSERT_TRUE(stamp.Set(std::vector<uint16_t>(5, stampColour), {0, 7, 8, 128, 255}, 5, 1));
  const uint16_t ground = tova::ConvertRGBToDisplay(0x204080, 2);
  // Rows are 24 pixels apart but only 20 are picture. The stamp starts at x = 20 - 3 - 5 = 12; if
  // it were placed by the row length it would start at 16 and the checks below would fail.
  std::vector<uint16_t> picture(24 * 10, ground);
  stamp.Apply(picture.data(), 20, 10, 24, 2);
  const auto at = [&](int32_t x, int32_t y) { return picture[static_cast<size_t>(y * 24 + x)]; };
  // The stamp's last pixel is 3 in from the right (x 16) and bottom (y 6).
  EXPECT_EQ(at(12, 6), ground) << "alpha 0";
  EXPECT_EQ(at(13, 6), ground) << "alpha 7";
  // Eight steps of alpha make one blend level: 8 gives 1 and 128 gives 16, while 7 still rounds
  // down to nothing.
  EXPECT_EQ(at(14, 6), tova::BlendPixel565(ground, stampColour, 1));
  EXPECT_EQ(at(15, 6), tova::BlendPixel565(ground, stampColour, 16));
  EXPECT_EQ(at(16, 6), stampColour) << "alpha 255 is the stamp's own colour";
  EXPECT_EQ(at(17, 6), ground);
  EXPECT_EQ(at(16, 7), ground);
  EXPECT_EQ(at(16, 5), ground);

  // A stamp larger than the picture is cut, never written outside.
  tova::PictureStamp large;
  ASSERT_TRUE(large.Set(std::vector<uint16_t>(30 * 30, stampColour), std::vector<uint8_t>(30 * 30, 255), 30, 30));
  std::vector<uint16_t> small(8 * 6, ground);
  // The inset holds even when the stamp does not fit: columns 0 to 4 and rows 0 to 2 are covered,
  // the last three of each are left alone.
  large.Apply(small.data(), 8, 6, 8, 2);
  EXPECT_EQ(small[0], stampColour);
  EXPECT_EQ(small[static_cast<size_t>(5 * 8 + 7)], ground) << "the inset stays";

  stamp.Release();
  EXPECT_FALSE(stamp.IsLoaded());
  std::vector<uint16_t> untouched(24 * 10, ground);
  stamp.Apply(untouched.data(), 20, 10, 24, 2);
  EXPECT_EQ(untouched, std::vector<uint16_t>(24 * 10, ground));
  // Two colours with one alpha value cannot fill a 2 x 1 stamp, so Set refuses them.
  EXPECT_FALSE(stamp.Set({1, 2}, {1}, 2, 1)) << "sizes must agree";
}

TEST(PictureStamp, MissingImagesStampNothing) {
  cGZResourceImages* installed = GZGetResourceImages();
  GZSetResourceImages(nullptr);
  tova::PictureStamp stamp;
  EXPECT_FALSE(stamp.Load(2));
  EXPECT_FALSE(stamp.IsLoaded());
  GZSetResourceImages(installed);
}

TEST(PictureStamp, ReadsSixteenBitPictures) {
  cGZBuffer colour, alpha;
  ASSERT_TRUE(colour.Init(3, 2, cGZBuffer::kFormat565, 16, nullptr, 0, cGZBuffer::kKindPlain));
  ASSERT_TRUE(alpha.Init(3, 2, cGZBuffer::kFormat565, 16, nullptr, 0, cGZBuffer::kKindPlain));
  ASSERT_TRUE(colour.Lock(cGZBuffer::kLockPixelAccess));
  ASSERT_TRUE(alpha.Lock(cGZBuffer::kLockPixelAccess));
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) {
      // The pitch counts bytes, so the row offset is added to a byte pointer before the cast back
      // to 16-bit pixels.
      auto* c = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(colour.GetBits()) + y * colour.GetPitch());
      auto* a = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(alpha.GetBits()) + y * alpha.GetPitch());
      c[x] = static_cast<uint16_t>(cGZBuffer::MakeColorFor(cGZBuffer::kFormat565, 0, 255, 0));
      // Only the left column is transparent, which shows that alpha is read per pixel from the
      // second buffer.
      const uint8_t level = x == 0 ? 0 : 255;
      a[x] = static_cast<uint16_t>(cGZBuffer::MakeColorFor(cGZBuffer::kFormat565, level, level, level));
    }
  colour.Unlock(cGZBuffer::kLockPixelAccess);
  alpha.Unlock(cGZBuffer::kLockPixelAccess);
  tova::PictureStamp stamp;
  ASSERT_TRUE(stamp.LoadFrom(colour, alpha, 2));
  EXPECT_EQ(stamp.Width(), 3);
  std::vector<uint16_t> picture(10 * 10, 0);
  // The 3 x 2 stamp covers x 4 to 6 and y 5 to 6 of the 10 x 10 picture, so (6, 6) is its last
  // pixel and (4, 6) lies in its left column.
  stamp.Apply(picture.data(), 10, 10, 10, 2);
  // The picture's own colour, as its buffer reads it back.
  uint8_t r, g, b;
  // Green has six bits in this format, so the expected colour is built from what the buffer reads
  // back and not from 255 itself.
  colour.SplitColor(cGZBuffer::MakeColorFor(cGZBuffer::kFormat565, 0, 255, 0), r, g, b);
  EXPECT_EQ(picture[static_cast<size_t>(6 * 10 + 6)],
            tova::BlendPixel565(0, tova::ConvertRGBToDisplay(uint32_t{r} << 16 | g << 8 | b, 2), 31));
  EXPECT_GT(g, 240);
  EXPECT_EQ(picture[static_cast<size_t>(6 * 10 + 4)], 0) << "alpha 0 at the stamp's left column";
}

// The starter stamp's script over the pictures artgen draws for it, laid out
// as the data root has them.
class StarterStampFolder {
 public:
  StarterStampFolder() {
    std::string error;
    // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(artgen::WriteStampPictures((mDir.Path() / "Generated").string(), error)) << error;
    std::filesystem::copy_file(std::filesystem::path(TOVA_SOURCE_DIR) / "content" / "UIGraphics" / "Stamp.RT",
                               mDir.Path() / "Stamp.RT");
  }
  std::string Path() const { return mDir.Path().string() + "/"; }

 private:
  tova_test::ScratchDir mDir;
};

TEST(PictureStamp, LoadsTheStarterStampByResourceId) {
  const StarterStampFolder starter;
  cGZResourceImages images(starter.Path(), [] { return 1; });
  ASSERT_GT(images.LoadScripts(), 0u);
  cGZResourceImages* installed = GZGetResourceImages();
  GZSetResourceImages(&images);
  tova::PictureStamp stamp;
  // The result is kept until the old images are back: a failing ASSERT leaves the test at once,
  // and the shared pointer would still point at the local set.
  const bool loaded = stamp.Load(2);
  GZSetResourceImages(installed);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(stamp.Width(), 20);
  EXPECT_EQ(stamp.Height(), 18);
  std::vector<uint16_t> picture(64 * 48, 0);
  stamp.Apply(picture.data(), 64, 48, 64, 2);
  EXPECT_EQ(picture[0], 0) << "far from the corner";
  // The stamp's corner is at (41, 27), so this looks at its pixel (6, 14), which is (47, 41) in
  // the picture.
  EXPECT_NE(picture[static_cast<size_t>((48 - 3 - 18 + 14) * 64 + 64 - 3 - 20 + 6)], 0) << "the house's wall";
}

// Installed as the image writer's stamp: a saved picture asked to carry it
// gets it in its lower-right corner, one not asked stays as it was.
TEST(PictureStamp, TheInstalledStampMarksSavedPictures) {
  const StarterStampFolder starter;
  cGZResourceImages images(starter.Path(), [] { return 1; });
  ASSERT_GT(images.LoadScripts(), 0u);
  cGZResourceImages* installed = GZGetResourceImages();
  GZSetResourceImages(&images);
  // The call is handed no images, so the starter's set is made the installed one first.
  tova::InstallPictureStamp(2);
  tova_test::ScratchDir dir;
  // The stamp is installed for both rounds, so only the flag passed to the writer can make the two
  // files differ.
  for (bool stamped : {false, true}) {
    cGZBuffer buffer;
    ASSERT_TRUE(buffer.Init(64, 48, cGZBuffer::kFormat565, 16, nullptr, 0, cGZBuffer::kKindPlain));
    buffer.Clear(0);
    const std::string path = (dir / (stamped ? "stamped.png" : "plain.png")).string();
    ASSERT_TRUE(tova::SaveBufferAsImage(path, &buffer, nullptr, 90, stamped, 0));
    const std::optional<platform::Image> image = platform::ReadPngFile(path);
    ASSERT_TRUE(image.has_value());
    // The same point (47, 41) as in the test above, times the channels because the PNG's pixels
    // are separate bytes. The buffer was cleared to 0, so a sum other than 0 comes from the stamp.
    const size_t wall = (static_cast<size_t>(48 - 3 - 18 + 14) * 64 + 64 - 3 - 20 + 6) * image->channels;
    const int sum = image->pixels[wall] + image->pixels[wall + 1] + image->pixels[wall + 2];
    EXPECT_EQ(sum != 0, stamped);
    EXPECT_EQ(image->pixels[0], 0) << "far from the corner";
  }
  tova::UninstallPictureStamp();
  GZSetResourceImages(installed);
}

}  // namespace
