#include "tools/artgen/SpeechBalloons.h"

#include <algorithm>

#include "tools/artgen/ArtPicture.h"

namespace artgen {

namespace {

constexpr uint32_t kBalloonSky = 0xC8DCF0, kBalloonInside = 0xFFFFFF, kBalloonRim = 0x404858;
constexpr int32_t kBalloonRadius = 8;

struct BalloonShape {
    int32_t left, top, right, bottom;  // the body, inclusive
    int32_t tailTop, tailBottom;       // where the tail leaves the body's left side
    int32_t tipX, tipY;                // the tail's point, by the face's mouth
};

// The body stands right of the face square, the tail reaching back to it.
BalloonShape ShapeFor(bool large) {
    const int32_t face = kSpeechBalloonFace[large ? 1 : 0];
    const int32_t left = face + 4;
    return {left, 1, kSpeechBalloonWidth - 1, kSpeechBalloonHeight - 2, face / 2 + 2, face / 2 + 10, face - 1,
            face * 3 / 4};
}

bool InBody(const BalloonShape& s, int32_t x, int32_t y) {
    if (x < s.left || x > s.right || y < s.top || y > s.bottom) return false;
    // Rounded corners: outside the quarter circles is sky.
    const int32_t cx = std::clamp(x, s.left + kBalloonRadius, s.right - kBalloonRadius);
    const int32_t cy = std::clamp(y, s.top + kBalloonRadius, s.bottom - kBalloonRadius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= kBalloonRadius * kBalloonRadius;
}

// The tail: the triangle from the two points on the body's side to the tip.
bool InTail(const BalloonShape& s, int32_t x, int32_t y) {
    if (x < s.tipX || x > s.left) return false;
    const float t = static_cast<float>(s.left - x) / static_cast<float>(s.left - s.tipX);  // 0 at the body, 1 at the tip
    const float top = static_cast<float>(s.tailTop) + t * static_cast<float>(s.tipY - s.tailTop);
    const float bottom = static_cast<float>(s.tailBottom) + t * static_cast<float>(s.tipY - s.tailBottom);
    return static_cast<float>(y) >= top - 0.5f && static_cast<float>(y) <= bottom + 0.5f;
}

bool InBalloon(const BalloonShape& s, int32_t x, int32_t y) { return InBody(s, x, y) || InTail(s, x, y); }

}  // namespace

platform::Image SpeechBalloon(bool large) {
    const BalloonShape shape = ShapeFor(large);
    platform::Image image = MakePicture(kSpeechBalloonWidth, kSpeechBalloonHeight);
    for (int32_t y = 0; y < kSpeechBalloonHeight; ++y)
        for (int32_t x = 0; x < kSpeechBalloonWidth; ++x) {
            uint32_t colour = kBalloonSky;
            if (InBalloon(shape, x, y)) {
                // A pixel of the balloon beside the sky is its rim.
                const bool edge = !InBalloon(shape, x - 1, y) || !InBalloon(shape, x + 1, y) ||
                                  !InBalloon(shape, x, y - 1) || !InBalloon(shape, x, y + 1);
                colour = edge ? kBalloonRim : kBalloonInside;
            }
            PutPixel(image, x, y, colour);
        }
    return image;
}

}  // namespace artgen
