// The sixteen-lane fill of triangles at most 32 pixels wide (nearly all of
// a person's): each row's run of inside pixels is found at once from the
// edges of its columns, sixteen to a register, and the runs are packed one
// after another into the lanes, across rows, so a tile of sixteen lanes
// holds sixteen pixels inside but for the triangle's last. A small triangle
// takes about as many tiles as its pixels fill, not one tile or more for
// each row and each four rows. With a depth test, the rows are first read
// for a pixel that passes it (FirstShownRow): a hidden triangle packs no
// tile. Triangles over 16 pixels wide test a second register of columns
// in the same routine. Included
// (deliberately without an include guard) after Soft3DDeviceRasterLanes.h
// into the AVX-512 namespace.

// Whether the edges stay within 32 bits over `columns` columns and the
// box's rows (and the steps past them).
__attribute__((always_inline)) inline bool NarrowEdgesFit(const Soft3DTriangleSetup& t, int32_t columns,
                                                           int32_t base[3]) {
    if (t.small) {
        for (int i = 0; i < 3; ++i) base[i] = static_cast<int32_t>(t.edges[i].At(t.x0, t.y0));
        return true;
    }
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
// written). Deferred, `color` is the row's 32-bit triangle ids.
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

// Shades and writes one tile of `filled` lanes at columns xs and rows ys
// (deferred: gives them the triangle's id, recorded on the first).
// Inlined: a call would spill the row loop's edge registers around it.
template <bool Textured, bool Modulate, bool DepthTest, bool DepthWrite, bool Is565, bool Linear, bool Deferred>
__attribute__((always_inline)) inline void PackedTile(const Soft3DTriangleSetup& t, const TextureLanes& tex, I xs, I ys,
                                                      int filled, const PackedPiece* pieces, int count,
                                                      PackedBox& written, Soft3DDeferral* deferral, uint32_t& id) {
    const I lane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    I inside = lane < filled;
    const F xf = __builtin_convertvector(xs, F);
    const F depthRows = (F{} + t.z.c) + t.z.dy * __builtin_convertvector(ys, F);  // as PlanesAtRows works it out
    const I depth = ToInt(Plane(depthRows, t.z.dx, xf), 65535.0f);
    if constexpr (DepthTest) {
        // Each piece's own load, the lanes of each another's zeros: none waits on another.
        __m256i stored = _mm256_maskz_loadu_epi16(static_cast<__mmask16>(pieces[0].lanes), PieceAt(pieces[0].depth));
        for (int k = 1; k < count; ++k)
            stored = _mm256_or_si256(
                stored, _mm256_maskz_loadu_epi16(static_cast<__mmask16>(pieces[k].lanes), PieceAt(pieces[k].depth)));
        inside &= ~(depth > (I)_mm512_cvtepu16_epi32(stored));
        if (Bits(inside) == 0) return;
    }
    [[maybe_unused]] const __m256i depthBits = _mm512_cvtepi32_epi16((__m512i)depth);
    const unsigned bits = static_cast<unsigned>(Bits(inside));
    if constexpr (Deferred) {
        if (id == 0) id = deferral->Record(t);
        deferral->fragments += static_cast<unsigned>(__builtin_popcount(bits));
        const __m512i ids = _mm512_set1_epi32(static_cast<int>(id));
        for (int k = 0; k < count; ++k) {
            const auto mask = static_cast<__mmask16>(pieces[k].lanes & bits);
            _mm512_mask_storeu_epi32(reinterpret_cast<void*>(pieces[k].color), mask, ids);
            if constexpr (DepthWrite) _mm256_mask_storeu_epi16(PieceAt(pieces[k].depth), mask, depthBits);
        }
    } else {
        const RowPlanes planes = PlanesAtRows<Textured>(t, ys);
        const I colour = ShadeLanes<Textured, Modulate, Is565, Linear>(t, planes, tex, xf, inside);
        const __m256i colourBits = _mm512_cvtepi32_epi16((__m512i)colour);
        for (int k = 0; k < count; ++k) {
            const auto mask = static_cast<__mmask16>(pieces[k].lanes & bits);
            _mm256_mask_storeu_epi16(PieceAt(pieces[k].color), mask, colourBits);
            if constexpr (DepthWrite) _mm256_mask_storeu_epi16(PieceAt(pieces[k].depth), mask, depthBits);
        }
    }
    const auto mask = static_cast<__mmask16>(bits);
    written.left = (I)_mm512_mask_min_epi32((__m512i)written.left, mask, (__m512i)written.left, (__m512i)xs);
    written.right = (I)_mm512_mask_max_epi32((__m512i)written.right, mask, (__m512i)written.right, (__m512i)xs);
    written.top = (I)_mm512_mask_min_epi32((__m512i)written.top, mask, (__m512i)written.top, (__m512i)ys);
    written.bottom = (I)_mm512_mask_max_epi32((__m512i)written.bottom, mask, (__m512i)written.bottom, (__m512i)ys);
    written.any = true;
}

// Each edge over a row's columns (16, and 16 more when `high`), stepped
// down a row at a time; columns past the box or the target are never inside.
// Whether the second 16 are there is the triangle's, not the routine's: one
// routine, and one copy of the tile shading, serves both widths.
struct NarrowEdgeRows {
    I edge[3], edgeHigh[3], within, withinHigh;
    int32_t stepY[3];
    bool high;

    __attribute__((always_inline)) NarrowEdgeRows(const Soft3DTriangleSetup& t, const Soft3DRasterState& s,
                                                   const int32_t base[3], int32_t firstRow, bool wide)
        : high(wide) {
        const I columns = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        const int32_t usable = std::min(t.x1, s.targetWidth) - t.x0;
        within = columns < usable;
        withinHigh = columns + 16 < usable;
        for (int i = 0; i < 3; ++i) {
            const int32_t stepX = static_cast<int32_t>(t.edges[i].stepX);
            stepY[i] = static_cast<int32_t>(t.edges[i].stepY);
            edge[i] = (I{} + (base[i] + stepY[i] * (firstRow - t.y0))) + columns * stepX;
            edgeHigh[i] = edge[i] + stepX * 16;
        }
    }
    // The row's inside columns (bit k for column x0 + k), then on to the next row.
    __attribute__((always_inline)) unsigned Next() {
        unsigned run = static_cast<unsigned>(Bits((edge[0] > -1) & (edge[1] > -1) & (edge[2] > -1) & within));
        for (int i = 0; i < 3; ++i) edge[i] += stepY[i];
        if (high) {
            const I inside = (edgeHigh[0] > -1) & (edgeHigh[1] > -1) & (edgeHigh[2] > -1) & withinHigh;
            run |= static_cast<unsigned>(Bits(inside)) << 16;
            for (int i = 0; i < 3; ++i) edgeHigh[i] += stepY[i];
        }
        return run;
    }
};

// The first row with a pixel inside that passes the depth test, found with
// the tiles' own edge and depth tests, or t.y1 when there is none: a
// triangle hidden behind what is drawn (a closed mesh's far side after its
// near one) takes no tiles at all, and the rows above its first shown pixel
// none either. `edges` start at the box's first row and are left at the row
// after the one found, whose inside columns `run` then holds.
inline int32_t FirstShownRow(const Soft3DTriangleSetup& t, const Soft3DRasterState& s, NarrowEdgeRows& edges,
                             unsigned& run) {
    const I columns = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const F xf = __builtin_convertvector(columns + t.x0, F);
    const F xfHigh = __builtin_convertvector(columns + (t.x0 + 16), F);
    const uint8_t* depthAt = s.depthBits + static_cast<size_t>(t.y0) * s.depthPitch + static_cast<size_t>(t.x0) * 2;
    for (int32_t y = t.y0; y < t.y1; ++y, depthAt += s.depthPitch) {
        run = edges.Next();
        if (run == 0) continue;
        const F depthRow = F{} + (t.z.c + t.z.dy * static_cast<float>(y));  // as PlanesAtRows works it out
        const auto* depths = reinterpret_cast<const uint16_t*>(depthAt);
        const auto low = static_cast<__mmask16>(run);
        const I stored = (I)_mm512_cvtepu16_epi32(_mm256_maskz_loadu_epi16(low, depths));
        if (Bits(~(ToInt(Plane(depthRow, t.z.dx, xf), 65535.0f) > stored)) & low) return y;
        if (edges.high) {
            const auto high = static_cast<__mmask16>(run >> 16);
            const I storedHigh = (I)_mm512_cvtepu16_epi32(_mm256_maskz_loadu_epi16(high, depths + 16));
            if (Bits(~(ToInt(Plane(depthRow, t.z.dx, xfHigh), 65535.0f) > storedHigh)) & high) return y;
        }
    }
    return t.y1;
}

// Up to 16 columns, or up to 32 when `high`.
template <bool Textured, bool Modulate, bool DepthTest, bool DepthWrite, bool Is565, bool Linear, bool Deferred>
void NarrowRows(const Soft3DTriangleSetup& t, const Soft3DRasterState& s, const int32_t base[3], bool high,
                Soft3DBox& box) {
    NarrowEdgeRows edges(t, s, base, t.y0, high);
    int32_t y0 = t.y0;
    unsigned firstRun = 0;
    if constexpr (DepthTest) {
        y0 = FirstShownRow(t, s, edges, firstRun);
        if (y0 == t.y1) return;
    } else {
        firstRun = edges.Next();
    }
    const I columns = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    uint8_t* const colorBits = s.colorBits;
    uint8_t* const depthBits = s.depthBits;
    const int32_t colorPitch = s.colorPitch, depthPitch = s.depthPitch;
    const TextureLanes tex(s);
    Soft3DDeferral* const deferral = s.deferral;
    uint32_t id = 0;
    // A pixel's bytes in the row written instead of colours.
    constexpr intptr_t kWritten = Deferred ? 4 : 2;
    // The tile being packed: each lane's column and row, and the runs in it.
    I xs = {}, ys = {};
    int filled = 0, count = 0;
    PackedPiece pieces[16];
    PackedBox written;
    // One call of PackedTile, whether a tile is full or the rows are done:
    // the shading is inlined once rather than twice.
    int32_t y = y0, x = 0;
    unsigned run = firstRun;
    int length = 0;  // of row y's run, from column x, not yet in a tile
    uintptr_t colorRow = 0, depthRow = 0;
    for (;;) {
        while (filled < 16) {
            if (length == 0) {
                // The next row with pixels inside: one run, as a triangle is convex.
                while (run == 0 && ++y < t.y1) run = edges.Next();
                if (run == 0) break;
                x = t.x0 + __builtin_ctz(run);
                length = __builtin_popcount(run);
                run = 0;
                if constexpr (Deferred)
                    colorRow = reinterpret_cast<uintptr_t>(deferral->ids + static_cast<size_t>(y) * deferral->idPitch);
                else
                    colorRow = reinterpret_cast<uintptr_t>(colorBits + static_cast<size_t>(y) * colorPitch);
                if constexpr (DepthTest || DepthWrite)
                    depthRow = reinterpret_cast<uintptr_t>(depthBits + static_cast<size_t>(y) * depthPitch);
            }
            const int n = std::min(length, 16 - filled);
            const unsigned lanes = ((1u << n) - 1) << filled;
            xs = (I)_mm512_mask_mov_epi32((__m512i)xs, static_cast<__mmask16>(lanes), (__m512i)(columns + (x - filled)));
            ys = (I)_mm512_mask_mov_epi32((__m512i)ys, static_cast<__mmask16>(lanes), _mm512_set1_epi32(y));
            const intptr_t offset = static_cast<intptr_t>(x - filled);
            pieces[count++] = {colorRow + kWritten * offset, depthRow + 2 * offset, lanes};
            filled += n, x += n, length -= n;
        }
        if (filled == 0) break;
        PackedTile<Textured, Modulate, DepthTest, DepthWrite, Is565, Linear, Deferred>(t, tex, xs, ys, filled, pieces,
                                                                                       count, written, deferral, id);
        filled = count = 0;
    }
    if (written.any) {
        box.left = std::min(box.left, static_cast<int32_t>(_mm512_reduce_min_epi32((__m512i)written.left)));
        box.right = std::max(box.right, static_cast<int32_t>(_mm512_reduce_max_epi32((__m512i)written.right)) + 1);
        box.top = std::min(box.top, static_cast<int32_t>(_mm512_reduce_min_epi32((__m512i)written.top)));
        box.bottom = static_cast<int32_t>(_mm512_reduce_max_epi32((__m512i)written.bottom)) + 1;
    }
}

template <bool Textured, bool Modulate, bool DepthTest, bool DepthWrite, bool Is565, bool Linear, bool Deferred>
bool NarrowRaster(const Soft3DTriangleSetup& t, const Soft3DRasterState& s, Soft3DBox& box) {
    const int32_t width = t.x1 - t.x0;
    int32_t base[3];
    if (width > 32 || !NarrowEdgesFit(t, width > 16 ? 32 : 16, base)) return false;

    NarrowRows<Textured, Modulate, DepthTest, DepthWrite, Is565, Linear, Deferred>(t, s, base, width > 16, box);
    return true;
}

// Up to 16 of a deferred triangle's pixels, wherever they lie: each
// position's row in the high half and column in the low, `count` of them.
// They are shaded from the record as the fill would have shaded them and
// written one by one.
template <bool Textured, bool Modulate, bool Is565, bool Linear>
struct ShadeScattered {
    static void Run(const Soft3DShadeRecord& t, const Soft3DRasterState& s, const uint32_t* places, int count) {
        const I lane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        const I inside = lane < count;
        const I packed = (I)_mm512_maskz_loadu_epi32(static_cast<__mmask16>((1u << count) - 1), places);
        const I xs = packed & 0xFFFF, ys = (I)((__m512i)_mm512_srli_epi32((__m512i)packed, 16));
        const TextureLanes tex(s);
        const RowPlanes planes = PlanesAtRows<Textured>(t, ys);
        const I colour = ShadeLanes<Textured, Modulate, Is565, Linear>(t, planes, tex, __builtin_convertvector(xs, F), inside);
        for (int k = 0; k < count; ++k)
            *reinterpret_cast<uint16_t*>(s.colorBits + static_cast<size_t>(ys[k]) * s.colorPitch +
                                         static_cast<size_t>(xs[k]) * 2) = static_cast<uint16_t>(colour[k]);
    }
};

// Each id of the box, sixteen at a time, for its next pixel.
template <typename Each>
__attribute__((always_inline)) inline void ForEachId(Soft3DDeferral& d, const Soft3DBox& box, bool clear, Each each) {
    for (int32_t y = box.top; y < box.bottom; ++y) {
        uint32_t* const row = d.ids + static_cast<size_t>(y) * d.idPitch;
        for (int32_t x = box.left; x < box.right; x += 16) {
            const auto within = static_cast<__mmask16>(x + 16 <= box.right ? 0xFFFF : (1u << (box.right - x)) - 1);
            const __m512i ids = _mm512_maskz_loadu_epi32(within, row + x);
            unsigned held = _mm512_test_epi32_mask(ids, ids);
            if (held == 0) continue;
            if (clear) _mm512_mask_storeu_epi32(row + x, static_cast<__mmask16>(held), _mm512_setzero_si512());
            alignas(64) uint32_t lanes[16];
            _mm512_store_si512(lanes, ids);
            const uint32_t at = (static_cast<uint32_t>(y) << 16) | static_cast<uint32_t>(x);
            for (; held != 0; held &= held - 1) {
                const int k = __builtin_ctz(held);
                each(lanes[k], at + static_cast<uint32_t>(k));
            }
        }
    }
}

// The pixels sorted by their triangle, in two reads of the box's ids
// (counting each triangle's pixels, then placing them, the second read
// clearing them), then each triangle's pixels shaded sixteen at a time:
// a small triangle takes about as many shadings as its pixels fill,
// however many other triangles share their tiles, and a triangle every
// pixel of which a later one took costs nothing.
inline uint64_t ResolveShadingByPixels(Soft3DDeferral& d, const std::vector<Soft3DRasterState>& states,
                                       const Soft3DBox& box) {
    std::vector<decltype(ChooseShade<ShadeScattered>(states[0]))> routines;
    routines.reserve(states.size());
    for (const Soft3DRasterState& state : states) routines.push_back(ChooseShade<ShadeScattered>(state));
    // starts[id]: where the pixels of id begin among the places; id count + 1 ends them.
    std::vector<uint32_t>& starts = d.starts;
    starts.assign(static_cast<size_t>(d.count) + 2, 0);
    ForEachId(d, box, false, [&](uint32_t id, uint32_t) { ++starts[id + 1]; });
    for (size_t k = 1; k < starts.size(); ++k) starts[k] += starts[k - 1];
    const uint64_t shaded = starts.back();
    d.places.resize(shaded);
    uint32_t* const places = d.places.data();
    // Placing moves each start on to its end; the ends then give the ranges.
    ForEachId(d, box, true, [&](uint32_t id, uint32_t at) { places[starts[id]++] = at; });
    uint32_t begin = 0;
    for (uint32_t id = 1; id <= d.count; ++id) {
        const uint32_t end = starts[id];
        const Soft3DShadeRecord& record = d.records[id - 1];
        for (uint32_t k = begin; k < end; k += 16)
            routines[record.state](record, states[record.state], places + k, static_cast<int>(std::min<uint32_t>(16, end - k)));
        begin = end;
    }
    return shaded;
}
