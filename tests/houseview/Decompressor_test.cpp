/*
 * Checks the row decoders and the sprite mask decoder on small streams written out by hand. The
 * decoders share one calling pattern: DecodeRow8 or DecodeRow16 gives a row through a start
 * pointer and moves on, SkipRows moves on without output, and Reset goes back to the beginning.
 * RLEDecompressor reads a compressed stream, ArrayDecompressor plain pixels and DummyDecompressor
 * a computed ramp. The mask tests build whole frames with a helper and compare the decoded image,
 * with and without its transparent edges trimmed.
 */
#include "houseview/Decompressor.h"

#include <gtest/gtest.h>

#include <vector>

#include "houseview/SpriteMask.h"

namespace {

using tova::RLEDecompressor;

TEST(RLEDecompressor, ARowEndsAtTheNextRowHeader) {
  // The first row takes ten bytes, its header included, which is why the position is 10 after it.
  // Its skip of ten pixels puts the values 7, 8 and 9 in columns 10 to 12.
  const std::vector<uint8_t> stream = {4, 10, 1, 10, 3, 3, 7, 8, 9, 0, 4, 4, 1, 1, 5, 0};
  RLEDecompressor rows(stream.data(), static_cast<int32_t>(stream.size()), nullptr, 32);
  std::vector<uint8_t> row(32, 0);
  const uint8_t* start = nullptr;
  EXPECT_TRUE(rows.DecodeRow8(row.data(), start));
  // The decoded row lies in the caller's buffer, so that buffer must live as long as start is
  // used.
  EXPECT_EQ(start, row.data());
  EXPECT_EQ(row[10], 7);
  EXPECT_EQ(row[11], 8);
  EXPECT_EQ(row[12], 9);  // 13 pixels, the last three set
  EXPECT_EQ(row[9], 0);
  EXPECT_EQ(row[13], 0);
  EXPECT_EQ(rows.GetPosition(), 10);  // the next call starts at the second row header
  EXPECT_FALSE(rows.DecodeRow8(row.data(), start));  // a row with nothing but a skip
  EXPECT_TRUE(rows.HasEnded());
  // Asking again after the end is allowed and gives no row.
  EXPECT_FALSE(rows.DecodeRow8(row.data(), start));
}

TEST(RLEDecompressor, BlankRowsComeOneACall) {
  const std::vector<uint8_t> stream = {9, 3, 4, 6, 2, 2, 5, 0, 5, 0};
  RLEDecompressor rows(stream.data(), static_cast<int32_t>(stream.size()), nullptr, 8);
  std::vector<uint8_t> row(8, 0);
  const uint8_t* start = nullptr;
  // One run of three blank rows answers three calls, each with false, so false alone does not mean
  // that the frame has ended; HasEnded tells that.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(rows.DecodeRow8(row.data(), start)) << i;
  EXPECT_TRUE(rows.DecodeRow8(row.data(), start));
  EXPECT_EQ(row[0], 5);
  EXPECT_EQ(row[1], 5);
  EXPECT_EQ(row[2], 0);
}

TEST(RLEDecompressor, SkippingIntoBlankRowsLeavesTheRestPending) {
  const std::vector<uint8_t> stream = {4, 4, 2, 1, 4, 2, 5, 255, 0, 6, 9, 10, 4, 6, 2, 1, 7, 0, 5, 0};
  RLEDecompressor rows(stream.data(), static_cast<int32_t>(stream.size()), nullptr, 8);
  // Two stored rows use up two of the five, and the run of ten blank rows the other three, which
  // leaves 7 pending. Those must come out as blank rows before the next stored row is read.
  rows.SkipRows(5);
  EXPECT_EQ(rows.GetPendingRows(), 7);
  std::vector<uint8_t> row(8, 0);
  const uint8_t* start = nullptr;
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(rows.DecodeRow8(row.data(), start)) << i;
  EXPECT_TRUE(rows.DecodeRow8(row.data(), start));
  EXPECT_EQ(row[0], 7);
  // After Reset the count starts from the first row again: 2 + 10 = 12 rows, so nothing is pending
  // and the next call gives the stored row.
  rows.Reset();
  rows.SkipRows(12);  // two rows, ten blank rows: exactly past the 9
  EXPECT_EQ(rows.GetPendingRows(), 0);
  EXPECT_TRUE(rows.DecodeRow8(row.data(), start));
}

TEST(RLEDecompressor, SixteenBitRowsGoThroughTheColourTable) {
  uint16_t colours[256];
  // Each entry carries its own index in the low byte, so 0x1009 in the row proves that index 9 was
  // looked up.
  for (int i = 0; i < 256; ++i) colours[i] = static_cast<uint16_t>(0x1000 + i);
  const std::vector<uint8_t> stream = {4, 8, 2, 2, 9, 0, 1, 1, 3, 1, 4, 0, 5, 0};
  RLEDecompressor rows(stream.data(), static_cast<int32_t>(stream.size()), colours, 2);
  std::vector<uint16_t> row(8, 0);
  uint16_t* start = nullptr;
  EXPECT_TRUE(rows.DecodeRow16(row.data(), start));
  EXPECT_EQ(row[0], 0x1009);
  EXPECT_EQ(row[1], 0x1009);
  EXPECT_EQ(row[2], 0) << "clipped to the width";
}

TEST(RLEDecompressor, DamagedStreamsEndTheFrame) {
  struct Case {
    std::vector<uint8_t> stream;
    int skip;
  };
  const Case cases[] = {
      {{4, 6, 3, 200, 1}, 0},   // a literal run past the end
      {{4, 4, 2, 3}, 0},        // a fill without its value
      {{4, 0, 4, 0}, 3},        // a row of length 0 while skipping
      {{7, 7, 4, 4}, 2},        // an unknown operation while skipping
      {{4, 2, 5, 255, 255, 255}, 1},
  };
  // What the rows contain is left open here; the rule is that the position never passes the
  // stream's end, even when rows are asked for after the damage. The cases with skip 0 meet it
  // while decoding, the others while skipping.
  for (const Case& c : cases) {
    RLEDecompressor rows(c.stream.data(), static_cast<int32_t>(c.stream.size()), nullptr, 4);
    std::vector<uint8_t> row(4, 0);
    const uint8_t* start = nullptr;
    rows.SkipRows(c.skip);
    for (int i = 0; i < 4; ++i) rows.DecodeRow8(row.data(), start);
    EXPECT_LE(rows.GetPosition(), static_cast<int32_t>(c.stream.size()));
  }
  const std::vector<uint8_t> unknown = {7, 7, 4, 4};
  RLEDecompressor rows(unknown.data(), 4, nullptr, 4);
  rows.SkipRows(1);
  EXPECT_TRUE(rows.HasEnded());
}

// No row buffer is needed, since start points straight into the source pixels. The refused 16-bit
// call does not move on: the 8-bit call after it still gives the first row. With a stride of 3,
// one row read and one skipped lead to offset 6, the value 7.
TEST(ArrayDecompressor, StepsByTheStride) {
  const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  tova::ArrayDecompressor rows(pixels.data(), 3);
  const uint8_t* start = nullptr;
  uint16_t* wide = nullptr;
  EXPECT_FALSE(rows.DecodeRow16(nullptr, wide));
  EXPECT_TRUE(rows.DecodeRow8(nullptr, start));
  EXPECT_EQ(*start, 1);
  rows.SkipRows(1);
  rows.DecodeRow8(nullptr, start);
  EXPECT_EQ(*start, 7);
  rows.Reset();
  rows.DecodeRow8(nullptr, start);
  EXPECT_EQ(*start, 1);
}

// Each row moves the phase by 2 within 0 to 511: 510 + 2 wraps to 0, and 0 - 2 wraps to 510. Three
// skipped rows then give 510 - 6 = 504. The start pointer belongs to the phase before the step.
TEST(DummyDecompressor, RampsWrapAtTheEnd) {
  tova::DummyDecompressor up(3, true, 510);
  const uint8_t* start = nullptr;
  up.DecodeRow8(nullptr, start);
  EXPECT_EQ(start, tova::DummyDecompressor::GetRampTable(3) + 510);
  EXPECT_EQ(up.GetPhase(), 0);
  tova::DummyDecompressor down(1, false, 0);
  down.DecodeRow8(nullptr, start);
  EXPECT_EQ(down.GetPhase(), 510);
  down.SkipRows(3);
  EXPECT_EQ(down.GetPhase(), 504);
  // |sin| * 255 over a period of 256, 512 and 1024.
  EXPECT_EQ(tova::DummyDecompressor::GetRampTable(1)[64], 255);
  EXPECT_EQ(tova::DummyDecompressor::GetRampTable(2)[128], 255);
  EXPECT_EQ(tova::DummyDecompressor::GetRampTable(3)[256], 255);
  EXPECT_EQ(tova::DummyDecompressor::GetRampTable(3)[0], 0);
  // trunc(-255 + 0.5) is -254: the falling half peaks one lower.
  EXPECT_EQ(tova::DummyDecompressor::GetRampTable(1)[192], 254);
}

// Builds a frame: a header of 16 bytes with width and height, low byte first, and the transparent
// index at byte 10, then the words. Each word whose top three bits are 110 takes the next entry of
// data, so data needs one entry for each such word, in order.
std::vector<uint8_t> DecoderMaskFrame(uint16_t w, uint16_t h, uint8_t transparent, const std::vector<uint16_t>& words,
                               const std::vector<std::vector<uint8_t>>& data) {
  std::vector<uint8_t> f = {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(h),
                            static_cast<uint8_t>(h >> 8), 0, 0, 0, 0, 0, 0, transparent, 0, 0, 0, 0, 0};
  size_t d = 0;
  for (uint16_t word : words) {
    f.push_back(static_cast<uint8_t>(word));
    f.push_back(static_cast<uint8_t>(word >> 8));
    if ((word & 0xE000) == 0xC000) {
      f.insert(f.end(), data[d].begin(), data[d].end());
      // Keeps the next word at an even offset: three data bytes take four. The length comes from
      // the data, not from the count in the word, so a test can announce more bytes than follow.
      if (data[d].size() % 2) f.push_back(0);
      ++d;
    }
  }
  return f;
}

TEST(SpriteMask, DecodesRowsSkipsAndJumps) {
  const std::vector<uint8_t> f =
      DecoderMaskFrame(4, 4, 9, {0x0000, 0x6001, 0xC002, 0x8001, 0x0000, 0xC003, 0xA000}, {{1, 2}, {3, 4, 5}});
  // The fill of 255 shows which pixels the decoder leaves alone: the last column, and the rows
  // without data. Trimming turns the leading 9 of the first row into 255 as well.
  std::vector<uint8_t> pixels(16, 255);
  tova::DecodeSpriteMask(f.data(), static_cast<int32_t>(f.size()), pixels.data(), 4, 4);
  const std::vector<uint8_t> expected = {9, 1, 2, 255, 255, 255, 255, 255, 3, 4, 5, 255, 255, 255, 255, 255};
  EXPECT_EQ(pixels, expected);
  const tova::MaskImage trimmed = tova::DecodeTrimmedSpriteMask(f.data(), static_cast<int32_t>(f.size()));
  ASSERT_EQ(trimmed.width, 4);
  const std::vector<uint8_t> trimmedExpected = {255, 1, 2, 255, 255, 255, 255, 255, 3, 4, 5, 255, 255, 255, 255, 255};
  EXPECT_EQ(trimmed.pixels, trimmedExpected);
}

// Wide rows: the edges trimmed to 255 are exactly the transparent bytes
// before the first and after the last other byte of each row (index runs
// holding the transparent index included).
TEST(SpriteMask, TrimsEveryRowOfAWideFrameAtItsOuterTransparentBytes) {
  const uint8_t clear = 9;
  const std::vector<uint8_t> f = DecoderMaskFrame(
      300, 5, clear,
      {0x0000, 0x6000 | 100, 0xC003, 0x6000 | 50, 0xC001,  // row 0: inner transparent bytes kept
       0x0000,                                             // row 1: nothing but transparent
       0x0000, 0xC001, 0x6000 | 299,                       // row 2: one byte at the left edge
       0x0000, 0x6000 | 292, 0xC001,                       // row 3: one byte, seven after it
       0x0000, 0xC002, 0x6000 | 200, 0xC002, 0xA000},      // row 4: edge runs of their own index
      {{clear, 7, clear}, {5}, {1}, {4}, {clear, 3}, {6, clear}});
  // Filled with the transparent index, so that pixels the frame never writes count as transparent.
  // In row 4 the data ends at column 203 with a transparent byte; over a fill of 255 the scan from
  // the right would stop at column 299 and leave that byte in place.
  std::vector<uint8_t> expected(300 * 5, clear);
  tova::DecodeSpriteMask(f.data(), static_cast<int32_t>(f.size()), expected.data(), 300, 5);
  for (int y = 0; y < 5; ++y) {
    uint8_t* row = &expected[static_cast<size_t>(y) * 300];
    int first = 0;
    for (; first < 300 && row[first] == clear; ++first) row[first] = 255;
    // Stopping at first keeps the scan inside the row: in row 1 first reaches 300 and this loop
    // does nothing.
    for (int x = 299; x >= first && row[x] == clear; --x) row[x] = 255;
  }
  EXPECT_EQ(expected[100], 255) << "the run's own transparent byte at the row's start";
  EXPECT_EQ(expected[102], clear) << "the run's own transparent byte inside the row";
  EXPECT_EQ(expected[2 * 300], 1);
  EXPECT_EQ(expected[2 * 300 + 1], 255);
  EXPECT_EQ(expected[3 * 300 + 291], 255);
  EXPECT_EQ(expected[3 * 300 + 293], 255);

  const tova::MaskImage trimmed = tova::DecodeTrimmedSpriteMask(f.data(), static_cast<int32_t>(f.size()));
  EXPECT_EQ(trimmed.width, 300);
  EXPECT_EQ(trimmed.height, 5);
  EXPECT_EQ(trimmed.pixels, expected);
}

TEST(SpriteMask, RunsAndRowMovesStayInsideTheImage) {
  // Wider runs than the image, jumps below it and a run past the frame's end.
  const std::vector<uint8_t> f =
      DecoderMaskFrame(2, 2, 7, {0x0000, 0xC005, 0x6FFF, 0x8FFF, 0x0000, 0xC001}, {{1, 2, 3, 4, 5}, {6}});
  // Eight guard bytes follow the four pixels, so a write past the image shows up as a changed
  // 0xAA.
  std::vector<uint8_t> pixels(4 + 8, 0xAA);
  tova::DecodeSpriteMask(f.data(), static_cast<int32_t>(f.size()), pixels.data(), 2, 2);
  EXPECT_EQ(pixels[0], 1);
  EXPECT_EQ(pixels[1], 2);
  EXPECT_EQ(pixels[2], 0xAA);
  for (size_t i = 4; i < pixels.size(); ++i) EXPECT_EQ(pixels[i], 0xAA) << i;
  std::vector<uint8_t> cut = DecoderMaskFrame(2, 1, 7, {0x0000, 0xC1FF}, {{1, 2}});
  tova::DecodeSpriteMask(cut.data(), static_cast<int32_t>(cut.size()), pixels.data(), 2, 1);
  // Ten bytes are fewer than the header's 16, so the result is an empty image.
  EXPECT_TRUE(tova::DecodeTrimmedSpriteMask(cut.data(), 10).pixels.empty());
}

}  // namespace
