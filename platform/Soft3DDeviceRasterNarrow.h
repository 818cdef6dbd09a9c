// The sixteen-lane fill of triangles at most 32 pixels wide (nearly all of
// a person's): each row's run of inside pixels is found at once from the
// edges of its columns, sixteen to a register, and the runs are packed one
// after another into the lanes, across rows, so a tile of sixteen lanes
// holds sixteen pixels inside but for the triangle's last. A small triangle
// takes about as many tiles as its pixels fill, not one tile or more for
// each row and each four rows. Triangles over 16 pixels wide take a routine
// of their own, so the narrow ones keep their registers. Included
// (deliberately without an include guard) after Soft3DDeviceRasterLanes.h
// into the AVX-512 namespace.

// Whether the edges stay within 32 bits over `columns` columns and the
// box's rows (and the steps past them).
inline bool NarrowEdgesFit(const Soft3DTriangleSetup& t, int32_t columns, int32_t base[3]) {
    const int64_t height = t.y1 - t.y0 + 1;
    for (int i = 0; i < 3; ++i) {
        const Soft3DEdge& e = t.edges[i];
        const int64_t at = e.At(t.x0, t.y0);
        if (std::abs(at) + std::abs(e.stepX) * columns + std::abs(e.stepY) * height >= (int64_t{1} << 30))
            return false;
        base[i] = static_cast<int32_t>(at);
    }
    return true;
}

// A run of pixels of one row in a tile: lane k of the tile is the pixel at
// color[k] and depth[k] for the lanes in `lanes` (the pointers are the run's
// first pixel less the lane it starts at; only those lanes are read or
// written).
struct PackedPiece {
    uintptr_t color, depth;
    unsigned lanes;
};

inline uint16_t* PieceAt(uintptr_t at) { return reinterpret_cast<uint16_t*>(at); }

// The written pixels' columns and rows, in the lanes, for the box.
struct PackedBox {
    I left = I{} + INT_MAX, right = I{} + INT_MIN, top = I{} + INT_MAX, bottom = I{} + INT_MIN;
    bool any = false;
};

// Shades and writes one tile of `filled` lanes at columns xs and rows ys.
// Inlined: a call would spill the row loop's edge registers around it.
template <bool Textured, bool Modulate, bool DepthTest, bool DepthWrite, bool Is565>
__attribute__((always_inline)) inline void PackedTile(const Soft3DTriangleSetup& t, const TextureLanes& tex, I xs, I ys,
                                                      int filled, const PackedPiece* pieces, int count,
                                                      PackedBox& written) {
    const I lane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    I inside = lane < filled;
    const RowPlanes planes = PlanesAtRows<Textured>(t, ys);
    const F xf = __builtin_convertvector(xs, F);
    const I depth = ToInt(Plane(planes.z, t.z.dx, xf), 65535.0f);
    if constexpr (DepthTest) {
        __m256i stored = _mm256_setzero_si256();
        for (int k = 0; k < count; ++k)
            stored = _mm256_mask_loadu_epi16(stored, static_cast<__mmask16>(pieces[k].lanes), PieceAt(pieces[k].depth));
        inside &= ~(depth > (I)_mm512_cvtepu16_epi32(stored));
        if (Bits(inside) == 0) return;
    }
    const I colour = ShadeLanes<Textured, Modulate, Is565>(t, planes, tex, xf, inside);
    const __m256i colourBits = _mm512_cvtepi32_epi16((__m512i)colour);
    [[maybe_unused]] const __m256i depthBits = _mm512_cvtepi32_epi16((__m512i)depth);
    const unsigned bits = static_cast<unsigned>(Bits(inside));
    for (int k = 0; k < count; ++k) {
        const auto mask = static_cast<__mmask16>(pieces[k].lanes & bits);
        _mm256_mask_storeu_epi16(PieceAt(pieces[k].color), mask, colourBits);
        if constexpr (DepthWrite) _mm256_mask_storeu_epi16(PieceAt(pieces[k].depth), mask, depthBits);
    }
    const auto mask = static_cast<__mmask16>(bits);
    written.left = (I)_mm512_mask_min_epi32((__m512i)written.left, mask, (__m512i)written.left, (__m512i)xs);
    written.right = (I)_mm512_mask_max_epi32((__m512i)written.right, mask, (__m512i)written.right, (__m512i)xs);
    written.top = (I)_mm512_mask_min_epi32((__m512i)written.top, mask, (__m512i)written.top, (__m512i)ys);
    written.bottom = (I)_mm512_mask_max_epi32((__m512i)written.bottom, mask, (__m512i)written.bottom, (__m512i)ys);
    written.any = true;
}

// Up to 16 columns, or up to 32 when `High`.
template <bool Textured, bool Modulate, bool DepthTest, bool DepthWrite, bool Is565, bool High>
void NarrowRows(const Soft3DTriangleSetup& t, const Soft3DRasterState& s, const int32_t base[3], Soft3DBox& box) {
    const I columns = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // Columns past the box or the target are never inside.
    const int32_t usable = std::min(t.x1, s.targetWidth) - t.x0;
    const I within = columns < usable;
    [[maybe_unused]] const I withinHigh = columns + 16 < usable;
    I edge[3];
    [[maybe_unused]] I edgeHigh[3];
    int32_t stepY[3];
    for (int i = 0; i < 3; ++i) {
        const int32_t stepX = static_cast<int32_t>(t.edges[i].stepX);
        edge[i] = (I{} + base[i]) + columns * stepX;
        if constexpr (High) edgeHigh[i] = edge[i] + stepX * 16;
        stepY[i] = static_cast<int32_t>(t.edges[i].stepY);
    }
    uint8_t* const colorBits = s.colorBits;
    uint8_t* const depthBits = s.depthBits;
    const int32_t colorPitch = s.colorPitch, depthPitch = s.depthPitch;
    const TextureLanes tex(s);
    // The tile being packed: each lane's column and row, and the runs in it.
    I xs = {}, ys = {};
    int filled = 0, count = 0;
    PackedPiece pieces[16];
    PackedBox written;
    for (int32_t y = t.y0; y < t.y1; ++y) {
        unsigned run = static_cast<unsigned>(Bits((edge[0] > -1) & (edge[1] > -1) & (edge[2] > -1) & within));
        for (int i = 0; i < 3; ++i) edge[i] += stepY[i];
        if constexpr (High) {
            const I inside = (edgeHigh[0] > -1) & (edgeHigh[1] > -1) & (edgeHigh[2] > -1) & withinHigh;
            run |= static_cast<unsigned>(Bits(inside)) << 16;
            for (int i = 0; i < 3; ++i) edgeHigh[i] += stepY[i];
        }
        if (run == 0) continue;  // a row's inside columns: one run, as a triangle is convex
        int32_t x = t.x0 + __builtin_ctz(run);
        int length = __builtin_popcount(run);
        const uintptr_t colorRow = reinterpret_cast<uintptr_t>(colorBits + static_cast<size_t>(y) * colorPitch);
        uintptr_t depthRow = 0;
        if constexpr (DepthTest || DepthWrite)
            depthRow = reinterpret_cast<uintptr_t>(depthBits + static_cast<size_t>(y) * depthPitch);
        while (length > 0) {
            const int n = std::min(length, 16 - filled);
            const unsigned lanes = ((1u << n) - 1) << filled;
            xs = (I)_mm512_mask_mov_epi32((__m512i)xs, static_cast<__mmask16>(lanes), (__m512i)(columns + (x - filled)));
            ys = (I)_mm512_mask_mov_epi32((__m512i)ys, static_cast<__mmask16>(lanes), _mm512_set1_epi32(y));
            const intptr_t offset = 2 * static_cast<intptr_t>(x - filled);
            pieces[count++] = {colorRow + offset, depthRow + offset, lanes};
            filled += n, x += n, length -= n;
            if (filled == 16) {
                PackedTile<Textured, Modulate, DepthTest, DepthWrite, Is565>(t, tex, xs, ys, filled, pieces, count,
                                                                             written);
                filled = count = 0;
            }
        }
    }
    if (filled > 0)
        PackedTile<Textured, Modulate, DepthTest, DepthWrite, Is565>(t, tex, xs, ys, filled, pieces, count, written);
    if (written.any) {
        box.left = std::min(box.left, static_cast<int32_t>(_mm512_reduce_min_epi32((__m512i)written.left)));
        box.right = std::max(box.right, static_cast<int32_t>(_mm512_reduce_max_epi32((__m512i)written.right)) + 1);
        box.top = std::min(box.top, static_cast<int32_t>(_mm512_reduce_min_epi32((__m512i)written.top)));
        box.bottom = static_cast<int32_t>(_mm512_reduce_max_epi32((__m512i)written.bottom)) + 1;
    }
}

template <bool Textured, bool Modulate, bool DepthTest, bool DepthWrite, bool Is565>
bool NarrowRaster(const Soft3DTriangleSetup& t, const Soft3DRasterState& s, Soft3DBox& box) {
    const int32_t width = t.x1 - t.x0;
    int32_t base[3];
    if (width > 32 || !NarrowEdgesFit(t, width > 16 ? 32 : 16, base)) return false;

    if (width > 16)
        NarrowRows<Textured, Modulate, DepthTest, DepthWrite, Is565, true>(t, s, base, box);
    else
        NarrowRows<Textured, Modulate, DepthTest, DepthWrite, Is565, false>(t, s, base, box);
    return true;
}
