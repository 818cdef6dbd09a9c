// The generators' canvas and their small helpers: RGBA pictures (the
// platform's PNG image), deterministic value noise and colour arithmetic.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/PngFile.h"

namespace artgen {

platform::Image MakePicture(int32_t width, int32_t height);
void PutPixel(platform::Image& image, int32_t x, int32_t y, uint32_t rgb, uint8_t alpha = 255);
uint32_t PixelAt(const platform::Image& image, int32_t x, int32_t y);

// Every `step`-th pixel of a picture: a smaller copy for a sheet.
platform::Image ShrinkByStep(const platform::Image& image, int32_t step);
// The pictures on one sheet `width` wide, packed on shelves in order with
// `gap` pixels around each, on a dark grey ground.
platform::Image ShelfSheet(const std::vector<platform::Image>& pictures, int32_t width, int32_t gap);

// Smooth noise in 0..1 that repeats every `period` units in both axes.
float TileNoise(float x, float y, int32_t period, uint32_t seed);
// A hash of whole numbers in 0..1.
float HashUnit(int32_t a, int32_t b, uint32_t seed);

// Each channel times `factor` (clamped), and the mix of two colours.
uint32_t Shade(uint32_t rgb, float factor);
uint32_t Mix(uint32_t a, uint32_t b, float t);

}  // namespace artgen
