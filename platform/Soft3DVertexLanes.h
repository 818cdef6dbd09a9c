// The software 3D device's per-vertex work (transform, lighting, projection,
// outcodes) sixteen
// vertices at a time where AVX-512 runs. Every lane runs the device's own
// float operations in its order (no fused multiply-add), so a vertex comes
// out bit for bit as the device works it out one at a time.
#pragma once

#include "platform/Soft3DDevice.h"

#include <cstddef>
#include <cstdint>

namespace platform {

// What every vertex of a draw goes through, fixed for the draw.
struct Soft3DVertexJob {
    enum class Colour { Unused, White, Lit };  // black (a texture replaces it), white (no lighting), lit

    float toClip[4][4];  // world, view and projection in one
    float world[4][4];   // its upper 3 x 3 turns the normals
    Colour colour = Colour::Unused;
    float base[3] = {0.0f, 0.0f, 0.0f};  // emissive plus ambient
    size_t lights = 0;
    float toLight[Soft3DDevice::kMaxLights][3];       // unit direction to each light
    float lightColour[Soft3DDevice::kMaxLights][3];   // each light's colour times the material's diffuse
    // Point and spot lights reach each vertex from its own position: the
    // lights as the device holds them, and each spot's unit axis and the
    // cosines of its half cones.
    const Soft3DLight* sources = nullptr;
    bool positional = false;  // whether any light is a point or a spot
    float axis[Soft3DDevice::kMaxLights][3];
    float inner[Soft3DDevice::kMaxLights], outer[Soft3DDevice::kMaxLights];
    float left = 0.0f, top = 0.0f, halfWidth = 0.0f, halfHeight = 0.0f;  // the viewport
    bool outcodes = false;                            // codes of the six clip planes too, else 0
};

// A code's bit for a vertex that cannot be drawn unclipped (on or behind the
// eye, or absurdly far off screen); the six low bits are the clip planes
// it lies outside: near, far, left, right, bottom, top.
constexpr uint8_t kSoft3DNotOnScreen = 0x80;

// Screen positions beyond this many pixels are refused rather than risking
// the fixed-point range (clipped triangles never come near it).
constexpr float kSoft3DScreenLimit = 1 << 20;

// Screen vertex and code of vertices [0, count) into screen[] and codes[]
// (a vertex not on screen leaves its screen slot unspecified); false, with
// nothing done, where the processor has no AVX-512.
bool Soft3DProjectVertexLanes(const Soft3DVertex* in, uint32_t count, const Soft3DVertexJob& job,
                              Soft3DScreenVertex* screen, uint8_t* codes);

}  // namespace platform
