// The block codecs over YUV (video kinds 3 and 4): the transform, the
// coefficient codes, the quantiser the quality derives, and frames made by
// our encoder decoding to exactly the encoder's own reconstruction, close to
// its input; damaged frames are refused and leave the picture shown.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "sound/movie/MovieBlockCodec.h"
#include "sound/movie/MovieBlockEncoder.h"
#include "sound/movie/MovieVideoDecoder.h"

namespace {

using movie_block::Block;
using movie_block::Levels;

// A picture with what a movie of the game shows: a sky gradient, a flat
// lawn, a house's hard edges and some fine texture.
std::vector<uint8_t> ScenePicture(int32_t w, int32_t h, int frame) {
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    std::mt19937 noise(uint32_t(frame) + 7);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
            if (y < h / 2) {
                p[0] = uint8_t(90 + y * 2);
                p[1] = uint8_t(140 + y);
                p[2] = 230;
            } else {
                p[0] = 60;
                p[1] = 150;
                p[2] = 50;
            }
            const int32_t hx = 10 + frame * 2;
            if (x >= hx && x < hx + 20 && y >= h / 3 && y < h - 6) {
                p[0] = 200;
                p[1] = uint8_t(80 + (x - hx) * 4);
                p[2] = 60;
            }
            if (x > w * 3 / 4) {
                const uint8_t grain = uint8_t(noise() % 40);
                p[0] = uint8_t(p[0] / 2 + grain);
            }
        }
    return rgb;
}

double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    const double mse = sum / double(a.size());
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

TEST(MovieBlockCodec, TheFactorisedInverseTransformIsTheCosineSum) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> value(-60, 60);
    for (int round = 0; round < 20; ++round) {
        Block coefficients;
        for (double& c : coefficients) c = value(random);
        Block fast = coefficients;
        movie_block::InverseDct(fast);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                double sum = 0;
                for (int v = 0; v < 8; ++v)
                    for (int u = 0; u < 8; ++u)
                        sum += coefficients[size_t(8 * v + u)] * (v ? std::sqrt(2.0) : 1.0) * (u ? std::sqrt(2.0) : 1.0) *
                               std::cos((2 * y + 1) * v * M_PI / 16) * std::cos((2 * x + 1) * u * M_PI / 16);
                ASSERT_NEAR(fast[size_t(8 * y + x)], sum, 1e-9) << x << "," << y;
            }
        movie_block::ForwardDct(fast);
        for (size_t i = 0; i < 64; ++i) ASSERT_NEAR(fast[i], coefficients[i], 1e-9) << i;
    }
    Block dcOnly{};
    dcOnly[0] = 37.5;
    movie_block::InverseDct(dcOnly);
    for (double s : dcOnly) EXPECT_EQ(s, 37.5);
}

TEST(MovieBlockCodec, CoefficientCodesReadBackAsWritten) {
    const auto& order = movie_block::AcOrder();
    std::vector<Levels> cases(6, Levels{});
    cases[1][0] = -128;                       // the DC's extremes and nothing else
    cases[2][0] = 127;
    cases[2][order[62]] = 1;                  // a run of 62 zeros, then +1 at the last position
    for (size_t i = 0; i < 63; ++i) cases[3][order[i]] = int32_t(i % 2 ? -1 : 1);
    const int32_t values[] = {-128, 127, -33, 32, -32, 31, -2, 2, -1, 1, 0, 5};
    for (size_t i = 0; i < 63; ++i) cases[4][order[i]] = values[i % 12];
    std::mt19937 random(11);
    for (size_t i = 0; i < 63; ++i) cases[5][order[i]] = random() % 3 ? 0 : int32_t(random() % 256) - 128;
    movie_block::BitWriter writer;
    for (const Levels& l : cases) movie_block::WriteLevels(writer, l);
    movie_block::BitReader reader(writer.Bytes().data(), writer.Bytes().size());
    for (size_t c = 0; c < cases.size(); ++c) {
        Levels back;
        ASSERT_TRUE(movie_block::ReadLevels(reader, back)) << c;
        EXPECT_EQ(back, cases[c]) << c;
    }
    // An all-zero block is its DC byte and one run of 63 (8 bits).
    movie_block::BitWriter zero;
    movie_block::WriteLevels(zero, Levels{});
    EXPECT_EQ(zero.Bits(), 16u);
}

TEST(MovieBlockCodec, DamagedCodesAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"an empty run", {0x00, 0x01}},                          // code 1 with n = 0
        {"a run past the block's end", {0x00, 0xEA, 0x07}},     // +1 (3 bits), then a run of 63 (8 bits)
        {"a block cut short", {0x00, 0x02}},                     // +1 and then the bytes end
    };
    for (const Case& c : cases) {
        movie_block::BitReader reader(c.bytes.data(), c.bytes.size());
        Levels levels;
        EXPECT_FALSE(movie_block::ReadLevels(reader, levels)) << c.what;
    }
}

TEST(MovieBlockCodec, TheQualityScalesTheBaseTable) {
    const auto& base = movie_block::BaseTable();
    // Kind 3 at 50: from 11 times the base at the DC to 11 + 14 steps of 1.
    const auto k3 = movie_block::Quantiser(3, 50);
    EXPECT_EQ(k3[0], base[0] * 11.0);
    EXPECT_EQ(k3[63], base[63] * 25.0);
    EXPECT_EQ(k3[9], base[9] * 13.0);
    // Kind 4: eight times the base at 100, else (107 - q) / 16 of it.
    EXPECT_EQ(movie_block::Quantiser(4, 100)[5], base[5] * 8.0);
    EXPECT_EQ(movie_block::Quantiser(4, 91)[20], double(base[20]));
    EXPECT_EQ(movie_block::Quantiser(4, 75)[0], base[0] * 2.0);
}

class MovieBlockKinds : public ::testing::TestWithParam<int32_t> {};

TEST_P(MovieBlockKinds, FramesDecodeToTheEncodersReconstructionExactly) {
    const int32_t kind = GetParam();
    // 40 x 24 is not whole macroblocks: the edges are repeated and cut off again.
    for (auto [w, h] : {std::pair{64, 48}, std::pair{40, 24}}) {
        MovieVideoDecoder decoder;
        for (int frame = 0; frame < 3; ++frame) {
            const auto input = ScenePicture(w, h, frame);
            const MovieBlockFrame encoded = MovieBlockEncoder::Encode(kind, 90, w, h, input.data());
            ASSERT_TRUE(decoder.Decode(kind, encoded.payload.data(), encoded.payload.size(), 100));
            ASSERT_TRUE(decoder.TrueColour());
            EXPECT_EQ(decoder.Width(), w);
            EXPECT_EQ(decoder.Height(), h);
            EXPECT_EQ(decoder.RgbPixels(), encoded.reconstruction) << w << "x" << h << " frame " << frame;
            // Lossy, with colour at half size: close, not equal, to the input.
            EXPECT_GT(Psnr(encoded.reconstruction, input), 25.0) << w << "x" << h << " frame " << frame;
        }
    }
    // A higher quality comes closer to the input.
    const auto input = ScenePicture(64, 48, 0);
    const double coarse = Psnr(MovieBlockEncoder::Encode(kind, 20, 64, 48, input.data()).reconstruction, input);
    const double fine = Psnr(MovieBlockEncoder::Encode(kind, 95, 64, 48, input.data()).reconstruction, input);
    EXPECT_GT(fine, coarse + 3.0);
}

TEST_P(MovieBlockKinds, FlatPicturesComeBackAsTheirColour) {
    const int32_t kind = GetParam();
    std::vector<uint8_t> grey(32 * 32 * 3, 128);
    const MovieBlockFrame encoded = MovieBlockEncoder::Encode(kind, 90, 32, 32, grey.data());
    if (kind == 3) {
        // Four macroblocks of DC values alone: a length of 3 and three bytes each.
        EXPECT_EQ(encoded.payload.size(), movie_block::kHeaderBytes + 4 * 4);
        EXPECT_EQ(encoded.payload[movie_block::kHeaderBytes], 3);
    }
    MovieVideoDecoder decoder;
    ASSERT_TRUE(decoder.Decode(kind, encoded.payload.data(), encoded.payload.size(), 100));
    EXPECT_EQ(decoder.RgbPixels(), grey);
    // The brightness scales the luma.
    ASSERT_TRUE(decoder.Decode(kind, encoded.payload.data(), encoded.payload.size(), 50));
    EXPECT_EQ(decoder.RgbPixels()[0], 64);
}

TEST_P(MovieBlockKinds, DamagedFramesAreRefusedAndTheShownPictureStays) {
    const int32_t kind = GetParam();
    const auto input = ScenePicture(32, 32, 0);
    const MovieBlockFrame good = MovieBlockEncoder::Encode(kind, 80, 32, 32, input.data());
    MovieVideoDecoder decoder;
    ASSERT_TRUE(decoder.Decode(kind, good.payload.data(), good.payload.size(), 100));
    std::vector<std::vector<uint8_t>> damaged;
    damaged.emplace_back(good.payload.begin(), good.payload.begin() + long(good.payload.size() / 2));  // cut short
    damaged.emplace_back(good.payload.begin(), good.payload.begin() + 6);                            // no header
    auto zeroSize = good.payload;
    zeroSize[0] = zeroSize[1] = 0;
    damaged.push_back(zeroSize);
    if (kind == 3) {
        auto badLength = good.payload;
        badLength[movie_block::kHeaderBytes] = 5;  // neither DC values nor a coded macroblock
        damaged.push_back(badLength);
    } else {
        auto variant = good.payload;
        variant[movie_block::kFlagsAt] = 0x04;  // a block variant nothing describes
        damaged.push_back(variant);
    }
    for (size_t i = 0; i < damaged.size(); ++i) {
        EXPECT_FALSE(decoder.Decode(kind, damaged[i].data(), damaged[i].size(), 100)) << i;
        EXPECT_EQ(decoder.RgbPixels(), good.reconstruction) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, MovieBlockKinds, ::testing::Values(3, 4),
                         [](const auto& info) { return "Kind" + std::to_string(info.param); });

}  // namespace
