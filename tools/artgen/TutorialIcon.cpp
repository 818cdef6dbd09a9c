/*
 * Paints the frames of a round badge one below another on a single KeyedCanvas. Positions are
 * scaled to 0..1 at pixel centres, so the badge and TutorialMark share one set of units.
 */
#include "tools/artgen/TutorialIcon.h"

#include <algorithm>
#include <cmath>

#include "tools/artgen/KeyedCanvas.h"

namespace artgen {

namespace {

// The question mark in the badge's own units (0..1 both ways).
bool TutorialMark(double x, double y) {
  const double dx = x - 0.5, dy = y - 0.36, r = std::hypot(dx, dy);
  // The ring loses its lower left quarter, leaving the hook; y grows downwards.
  if (0.1 < r && r < 0.18 && (dy < 0.02 || dx > 0)) return true;
  if (std::fabs(x - 0.5) < 0.05 && 0.5 < y && y < 0.64) return true;
  return std::fabs(x - 0.5) < 0.05 && 0.72 < y && y < 0.8;
}

}  // namespace

std::vector<ContentPicture> TutorialIcon() {
  constexpr int32_t size = 45, frames = 6;
  KeyedCanvas pic(size, size * frames);
  for (int32_t frame = 0; frame < frames; ++frame) {
    const double glow = static_cast<double>(frame) / (frames - 1);
    for (int32_t y = 0; y < size; ++y)
      for (int32_t x = 0; x < size; ++x) {
        const double fx = (x + 0.5) / size, fy = (y + 0.5) / size, r = std::hypot(fx - 0.5, fy - 0.5);
        // Skipped pixels keep the canvas's own background.
        if (r > 0.48) continue;
        uint32_t colour = Rgb(150, 100, 20);  // the rim
        if (r <= 0.42) {
          // Lit from the middle, more as the frames go on.
          const double light = 1.0 - r * 1.2 + 0.15 * glow;
          // The cap matters in late frames: at the middle of the last, 250 * 1.15 would be 287.
          const auto lit = [light](uint32_t c) { return std::min<uint32_t>(255, static_cast<uint32_t>(c * light)); };
          colour = Rgb(lit(250), lit(200), lit(70));
        }
        pic.Put(x, frame * size + y, TutorialMark(fx, fy) ? Rgb(60, 40, 10) : colour);
      }
  }
  return {{"GameData/Objects/Pictures/TutorialIcon.png", pic.ToImage()}};
}

}  // namespace artgen
