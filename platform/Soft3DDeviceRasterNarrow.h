// The sixteen-lane fill of triangles at most 32 pixels wide (nearly all of
// a person's): each row's run of inside pixels is found at once from the
// edges of its columns, sixteen to a register, and the four rows of a tile
// each start at their own run, so a tile's lanes go to pixels inside rather
// than to a box the triangle only partly covers. Triangles over 16 pixels
// wide take a routine of their own, so the narrow ones keep their registers.
// Included (deliberately without an include guard) after
// Soft3DDeviceRasterLanes.h into the AVX-512 namespace.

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
    const I laneRow = LaneRow();
    // The written pixels' columns (in the lanes) and rows, for the box.
    I leftmost = I{} + INT_MAX, rightmost = I{} + INT_MIN;
    int32_t top = INT_MAX, bottom = INT_MIN;
    for (int32_t y = t.y0; y < t.y1; y += kRows) {
        int32_t start[kRows], end[kRows];
        uint16_t* colorRow[kRows];
        uint16_t* depthRow[kRows];
        int tiles = 0;
        for (int r = 0; r < kRows; ++r) {
            const int32_t row = y + r;
            unsigned run = 0;  // a row's inside columns: one run, as a triangle is convex
            if (row < t.y1) {
                run = static_cast<unsigned>(Bits((edge[0] > -1) & (edge[1] > -1) & (edge[2] > -1) & within));
                for (int i = 0; i < 3; ++i) edge[i] += stepY[i];
                if constexpr (High) {
                    const I inside = (edgeHigh[0] > -1) & (edgeHigh[1] > -1) & (edgeHigh[2] > -1) & withinHigh;
                    run |= static_cast<unsigned>(Bits(inside)) << 16;
                    for (int i = 0; i < 3; ++i) edgeHigh[i] += stepY[i];
                }
            }
            const int length = __builtin_popcount(run);
            start[r] = t.x0 + (run != 0 ? __builtin_ctz(run) : 0);
            end[r] = start[r] + length;
            tiles = std::max(tiles, (length + 3) / 4);
            // Each row's pointers at its run's start; a row past the last
            // points at the first and has no lane inside.
            const int32_t memoryRow = row < t.y1 ? row : y;
            colorRow[r] = reinterpret_cast<uint16_t*>(colorBits + static_cast<size_t>(memoryRow) * colorPitch) + start[r];
            depthRow[r] = nullptr;
            if constexpr (DepthTest || DepthWrite)
                depthRow[r] =
                    reinterpret_cast<uint16_t*>(depthBits + static_cast<size_t>(memoryRow) * depthPitch) + start[r];
        }
        if (tiles == 0) continue;
        const RowPlanes planes = PlanesAtRows<Textured>(t, laneRow + y);
        const I rowEnd = PerRow(end);
        I xs = PerRow(start) + LaneX();
        int rowsHit = 0;
        for (int k = 0; k < tiles; ++k, xs += 4) {
            I inside = xs < rowEnd;
            const F xf = __builtin_convertvector(xs, F);
            const I depth = ToInt(Plane(planes.z, t.z.dx, xf), 65535.0f);
            I oldDepth = {};
            if constexpr (DepthTest || DepthWrite) oldDepth = LoadLanes(depthRow, 4 * k, Bits(inside));
            if constexpr (DepthTest) {
                inside &= ~(depth > oldDepth);
                if (Bits(inside) == 0) continue;
            }
            const I colour = ShadeLanes<Textured, Modulate, Is565>(t, planes, tex, xf, inside);
            StoreInside(colorRow, 4 * k, 4, colour, inside, nullptr);
            if constexpr (DepthWrite) StoreInside(depthRow, 4 * k, 4, depth, inside, &oldDepth);
            leftmost = Select(inside & (xs < leftmost), xs, leftmost);
            rightmost = Select(inside & (xs > rightmost), xs, rightmost);
            rowsHit |= Bits(inside);
        }
        if (rowsHit != 0) {
            const unsigned rows = RowsWith(rowsHit);
            top = std::min(top, y + __builtin_ctz(rows));
            bottom = y + 31 - __builtin_clz(rows);
        }
    }
    if (top <= bottom) {
        box.left = std::min(box.left, static_cast<int32_t>(_mm512_reduce_min_epi32((__m512i)leftmost)));
        box.right = std::max(box.right, static_cast<int32_t>(_mm512_reduce_max_epi32((__m512i)rightmost)) + 1);
        box.top = std::min(box.top, top);
        box.bottom = bottom + 1;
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
