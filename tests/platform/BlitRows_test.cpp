/*
 * Compares the row-copy and alpha-mix kernels with the scalar set, which serves as the reference.
 * One table varies width, alignment, direction, keying and alpha over pseudo-random rows; a second
 * test runs through field values and alphas exhaustively. RunnableBlitRows supplies the sets to
 * try, with the scalar one first, so the scalar set is also compared with itself. Since agreement
 * alone would not show that the reference is right, the last test pins the scalar mix to results
 * computed by hand.
 */
#include "platform/BlitRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace platform {
namespace {

// Pixels that differ in every field, with every fifth one the key.
std::vector<uint16_t> BlitRowsPattern(size_t count, uint32_t seed, uint16_t key) {
    // The values come from a xorshift generator, so equal arguments give the same row on every
    // run. Xorshift never leaves a state of zero, and the + 1 keeps a seed of 0 from starting
    // there. The key lands at indices 3, 8, 13 and so on.
    std::vector<uint16_t> out(count);
    uint32_t v = seed * 2654435761u + 1;
    for (size_t i = 0; i < count; ++i) {
        v ^= v << 13;
        v ^= v >> 17;
        v ^= v << 5;
        out[i] = i % 5 == 3 ? key : static_cast<uint16_t>(v);
    }
    return out;
}

struct BlitRowsCase {
    int32_t width;
    int32_t offset;  // pixels from an aligned start, in source and destination
    bool mirror;
    bool keyed;
    unsigned alpha;  // 255: the keyed copy
};

class BlitRowsWide : public ::testing::TestWithParam<BlitRowsCase> {};

TEST_P(BlitRowsWide, SamePixelsAsScalar) {
    const BlitRowsCase c = GetParam();
    const BlitRowKernels& scalar = ScalarBlitRows();
    for (const BlitRowKernels* set : RunnableBlitRows()) {
        const BlitRowKernels& wide = *set;
        const uint16_t key = 0xF81F;
        // Room on both sides: a mirrored row reads backward from its last pixel,
        // and the guard pixels past the row must stay untouched.
        const size_t span = static_cast<size_t>(c.width) + 32;
        const std::vector<uint16_t> source = BlitRowsPattern(span, 7u + static_cast<uint32_t>(c.width), key);
        // The destination gets a different seed and filler, so a pixel wrongly copied or skipped
        // is likely to show up in the comparison.
        const std::vector<uint16_t> dest = BlitRowsPattern(span, 99u + static_cast<uint32_t>(c.offset), 0x1234);
        // With width 17 and offset 7 the row covers indices 15 to 31 of 49, leaving 15 guard
        // pixels before it and 17 after.
        const size_t start = 8 + static_cast<size_t>(c.offset);
        // A mirrored row is passed a pointer to its last source pixel. Width 0 has no last pixel,
        // so the pointer stays at the start.
        const uint16_t* from = source.data() + start + (c.mirror && c.width > 0 ? c.width - 1 : 0);
        for (int layout = 0; layout < 2; ++layout) {
            std::vector<uint16_t> expect = dest, got = dest;
            // Alpha 255 stands for the opaque keyed copy, which takes neither a keyed flag nor an
            // alpha. Both layout passes then do the same work.
            if (c.alpha == 255) {
                scalar.keyed(expect.data() + start, from, c.width, c.mirror, key);
                wide.keyed(got.data() + start, from, c.width, c.mirror, key);
            } else if (layout == 0) {
                scalar.alpha565(expect.data() + start, from, c.width, c.mirror, c.keyed, key, c.alpha);
                wide.alpha565(got.data() + start, from, c.width, c.mirror, c.keyed, key, c.alpha);
            } else {
                scalar.alpha555(expect.data() + start, from, c.width, c.mirror, c.keyed, key, c.alpha);
                wide.alpha555(got.data() + start, from, c.width, c.mirror, c.keyed, key, c.alpha);
            }
            ASSERT_EQ(expect, got) << "layout " << (layout == 0 ? "565" : "555") << " via " << wide.name;
            // Checked against the untouched row, because comparing the two results would miss a
            // stray write that both kernels make alike.
            for (size_t i = 0; i < start; ++i) ASSERT_EQ(dest[i], got[i]);
            for (size_t i = start + static_cast<size_t>(c.width); i < span; ++i) ASSERT_EQ(dest[i], got[i]);
        }
    }
}

std::vector<BlitRowsCase> BlitRowsCases() {
    std::vector<BlitRowsCase> cases;
    // The widths sit on and around multiples of 8 and 16, where a kernel working in blocks passes
    // from its block loop to the leftover pixels. Zero checks that nothing is written, and 640
    // gives a long run.
    const int32_t widths[] = {0, 1, 3, 7, 8, 9, 15, 16, 17, 31, 33, 47, 640};
    const unsigned alphas[] = {0, 1, 31, 32, 128, 200, 254, 255};
    for (int32_t width : widths)
        for (int32_t offset : {0, 1, 3, 7})
            for (bool mirror : {false, true})
                for (bool keyed : {false, true})
                    for (unsigned alpha : alphas) cases.push_back({width, offset, mirror, keyed, alpha});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, BlitRowsWide, ::testing::ValuesIn(BlitRowsCases()));

// Every source and destination field value under every alpha: the wide
// sets' shorter rounding must agree with the scalar one everywhere.
TEST(BlitRowsWideSets, EveryFieldValueAndAlphaAsScalar) {
    std::vector<uint16_t> source, dest;
    for (uint16_t s = 0; s < 64; ++s)
        for (uint16_t d = 0; d < 64; ++d) {
            // Green carries all six bits, red and blue the low five.
            source.push_back(static_cast<uint16_t>((s & 0x1F) << 11 | s << 5 | (s & 0x1F)));
            // For d = 33 green is 33 while red and blue are 1. The nested loops pair every s with
            // every d, making 4096 pixels in one row.
            dest.push_back(static_cast<uint16_t>((d & 0x1F) << 11 | d << 5 | (d & 0x1F)));
        }
    const int32_t n = static_cast<int32_t>(source.size());
    const std::vector<const BlitRowKernels*> sets = RunnableBlitRows();
    // These compare addresses, so the accessors must return the same object on each call. The list
    // must begin with the scalar set and end with the one WideBlitRows picks.
    ASSERT_EQ(sets.front(), &ScalarBlitRows());
    EXPECT_EQ(sets.back(), &WideBlitRows());
    // Unlike the table above, this also sends alpha 255 through the mixing kernels.
    for (unsigned alpha = 0; alpha < 256; ++alpha) {
        std::vector<uint16_t> expect565 = dest, expect555 = dest;
        ScalarBlitRows().alpha565(expect565.data(), source.data(), n, false, false, 0, alpha);
        ScalarBlitRows().alpha555(expect555.data(), source.data(), n, false, false, 0, alpha);
        for (const BlitRowKernels* set : sets) {
            std::vector<uint16_t> got565 = dest, got555 = dest;
            set->alpha565(got565.data(), source.data(), n, false, false, 0, alpha);
            set->alpha555(got555.data(), source.data(), n, false, false, 0, alpha);
            ASSERT_EQ(expect565, got565) << set->name << " alpha " << alpha;
            ASSERT_EQ(expect555, got555) << set->name << " alpha " << alpha;
        }
    }
}

// The scalar mix against the colour arithmetic written out: t / 255 rounded.
TEST(BlitRowsScalar, MixesEachFieldRoundedToNearest) {
    const uint16_t src = 0xFFFF, dst = 0x0000;
    uint16_t out565 = dst, out555 = dst;
    // White over black leaves just the source's share in each field. Truncating instead of
    // rounding would give 15 and 31 here.
    ScalarBlitRows().alpha565(&out565, &src, 1, false, false, 0, 128);
    ScalarBlitRows().alpha555(&out555, &src, 1, false, false, 0, 128);
    // 31 x 128 / 255 = 15.56 -> 16; 63 x 128 / 255 = 31.6 -> 32.
    EXPECT_EQ(out565, (16u << 11) | (32u << 5) | 16u);
    // In 555 green has five bits as well, so it also becomes 16. The top bit must come out clear
    // although the source has it set.
    EXPECT_EQ(out555, (16u << 10) | (16u << 5) | 16u);
    // A source pixel equal to the key must leave the destination as it was, even at a partial
    // alpha.
    uint16_t keyedOut = 0x4321;
    const uint16_t keySource = 0xF81F;
    ScalarBlitRows().alpha565(&keyedOut, &keySource, 1, false, true, 0xF81F, 128);
    EXPECT_EQ(keyedOut, 0x4321);
}

}  // namespace
}  // namespace platform
