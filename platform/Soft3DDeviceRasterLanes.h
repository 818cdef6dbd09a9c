// The software 3D device's block fill, written once for any lane count:
// Soft3DDeviceRaster.cpp includes it (deliberately without an include guard)
// into one namespace per processor set, after giving that namespace
//   F, I          float and int32 vectors of kLanes lanes (4, 8 or 16),
//   kLanes        the lanes; they cover 4 pixels of kLanes / 4 rows,
//   PerRow(v)     a vector whose lanes of row r hold v[r],
//   LaneRow()     each lane's row in the tile, 0..kLanes / 4 - 1,
//   LaneX()       each lane's pixel offset in its row, 0..3,
//   Bits(mask)    one bit per lane, lane k in bit k,
//   Clamp01       each lane within 0..1, NaN as 0,
//   MulSmall      each lane's two 16-bit halves times the other's, summed
//                 (so the product of two vectors of 0..255 values),
//   LoadTile      16-bit pixels of each row into the lanes,
//   StoreInside   the lanes of a mask to their 16-bit pixels (others keep
//                 theirs; `old` holds what they are, where that helps),
//   Texels        the 16-bit texels at columns tx and rows ty, of at least
//                 the lanes of a mask,
//   TexelPairs    two texels of each row, x0's low and x1's high,
//   NarrowRaster  a fill of its own for the triangles it takes (true), or
//                 false to leave the triangle to the blocks below.
// Every lane runs the reference routine's float operations in its order (no
// fused multiply-add), so the lanes give the reference's bits.

constexpr int kRows = kLanes / 4;

inline I Select(I mask, I yes, I no) { return (mask & yes) | (~mask & no); }

// int(clamp01(v) * scale + 0.5), as the reference converts colours and depth.
inline I ToInt(F v, float scale) { return __builtin_convertvector(Clamp01(v) * scale + 0.5f, I); }

// floor(t) wrapped by mask, or 0 where |t| is not below 1e9 (NaN too).
inline I FloorWrap(F t, int32_t mask) {
#if defined(SOFT3D_LANES_ROUND_DOWN)
    return FloorBelow1e9(t) & mask;
#else
    const I usable = (F)((I)t & 0x7FFFFFFF) < 1e9f;
    const F safe = (F)((I)t & usable);  // no conversion of what cannot convert
    I i = __builtin_convertvector(safe, I);
    // Truncation rounds negative fractions up: one less there.
    i += __builtin_convertvector(i, F) > safe;
    return i & usable & mask;
#endif
}

// (a * b + 127) / 255 for 0..255 lanes, exactly: x / 255 is
// (x + 1 + (x >> 8)) >> 8 for every x up to 255 * 255 + 127.
inline I Modulate255(I a, I b) {
    const I x = MulSmall(a, b) + 127;
    return (x + 1 + (x >> 8)) >> 8;
}

// One texel per lane, fetched one by one.
inline I TexelsOneByOne(const uint8_t* bits, int32_t pitch, I tx, I ty) {
    int32_t texels[kLanes];
    for (int k = 0; k < kLanes; ++k)
        texels[k] = *reinterpret_cast<const uint16_t*>(bits + static_cast<size_t>(ty[k]) * pitch +
                                                       static_cast<size_t>(tx[k]) * 2);
    I p;
    std::memcpy(&p, texels, sizeof p);
    return p;
}

inline F Plane(F rows, float dx, F xf) { return rows + dx * xf; }

// Bit r set for each row r of a tile with a lane set in `bits`.
inline unsigned RowsWith(int bits) {
    unsigned rows = 0;
    for (int r = 0; r < kRows; ++r)
        if ((static_cast<unsigned>(bits) >> (4 * r)) & 0xF) rows |= 1u << r;
    return rows;
}

// Each attribute at column 0 of each lane's row: c + dy * row, as the
// reference's Row() works it out.
struct RowPlanes {
    F z, r, g, b, w, u, v;
};
// Of a triangle's set-up, or of a deferred triangle's record (which has
// no depth plane).
template <bool Textured, typename Planes>
inline RowPlanes PlanesAtRows(const Planes& t, I rows) {
    const F ys = __builtin_convertvector(rows, F);
    RowPlanes p{};
    if constexpr (requires { t.z; }) p.z = (F{} + t.z.c) + t.z.dy * ys;
    p.r = (F{} + t.r.c) + t.r.dy * ys;
    p.g = (F{} + t.g.c) + t.g.dy * ys, p.b = (F{} + t.b.c) + t.b.dy * ys;
    if constexpr (Textured) {
        p.w = (F{} + t.w.c) + t.w.dy * ys;
        p.u = (F{} + t.u.c) + t.u.dy * ys;
        p.v = (F{} + t.v.c) + t.v.dy * ys;
    }
    return p;
}

// The texture as the lanes read it, in locals: the pixel stores could
// otherwise alias the state.
struct TextureLanes {
    const uint8_t* bits;
    int32_t pitch, wrapX, wrapY;
    float width, height;
    explicit TextureLanes(const Soft3DRasterState& s)
        : bits(s.texBits), pitch(s.texPitch), wrapX(s.texWidth - 1), wrapY(s.texHeight - 1),
          width(static_cast<float>(s.texWidth)), height(static_cast<float>(s.texHeight)) {}
};

// The 16-bit halves of the lanes, as the pairs of texels hold them.
typedef uint16_t Halves __attribute__((vector_size(sizeof(I))));

// One channel of the two texels of each lane's pair (x0's low, x1's high),
// widened to eight bits each: both texels in the same few operations.
struct TexelPairChannels {
    I red, green, blue;
    __attribute__((always_inline)) explicit TexelPairChannels(I pairs) {
        const Halves p = (Halves)pairs;
        const Halves r5 = p >> 11, g6 = (p >> 5) & 0x3F, b5 = p & 0x1F;
        red = (I)((r5 << 3) | (r5 >> 2)), green = (I)((g6 << 2) | (g6 >> 4)), blue = (I)((b5 << 3) | (b5 >> 2));
    }
};

// A 565 texel's channels widened to eight bits each.
struct TexelChannels {
    I red, green, blue;
    __attribute__((always_inline)) explicit TexelChannels(I texel) {
        const I r5 = (texel >> 11) & 0x1F, g6 = (texel >> 5) & 0x3F, b5 = texel & 0x1F;
        red = (r5 << 3) | (r5 >> 2), green = (g6 << 2) | (g6 >> 4), blue = (b5 << 3) | (b5 >> 2);
    }
};

// One channel of the linear filter: the four texels' values weighed by ax
// across and ay down, in the reference's float operations and order. The
// top and bottom pairs hold the left texel's value low and the right's
// high; one multiply-add of the halves by -1 and 1 gives right less left.
__attribute__((always_inline)) inline I LinearChannel(I top2, I bottom2, F ax, F ay) {
    const I leftToRight = I{} + 0x0001FFFF;
    const F top = __builtin_convertvector(top2 & 0xFFFF, F) + __builtin_convertvector(MulSmall(top2, leftToRight), F) * ax;
    const F bottom =
        __builtin_convertvector(bottom2 & 0xFFFF, F) + __builtin_convertvector(MulSmall(bottom2, leftToRight), F) * ax;
    return __builtin_convertvector(top + (bottom - top) * ay + 0.5f, I);
}

// The texture's channels at (u, v) by the linear filter: the four texels
// around it, fetched for the lanes of `inside` alone. Inlined: a call
// would spill the fill's registers around it.
__attribute__((always_inline)) inline TexelChannels SampleLinear(const TextureLanes& tex, F u, F v, I inside) {
    const F fu = u * tex.width - 0.5f, fv = v * tex.height - 0.5f;
    const I iu = FloorWrap(fu, -1), iv = FloorWrap(fv, -1);
    const F ax = Clamp01(fu - __builtin_convertvector(iu, F)), ay = Clamp01(fv - __builtin_convertvector(iv, F));
    const I x0 = iu & tex.wrapX, x1 = (iu + 1) & tex.wrapX, y0 = iv & tex.wrapY, y1 = (iv + 1) & tex.wrapY;
    const I top = TexelPairs(tex.bits, tex.pitch, x0, x1, y0, inside);
    const I bottom = TexelPairs(tex.bits, tex.pitch, x0, x1, y1, inside);
    const TexelPairChannels upper(top), lower(bottom);
    TexelChannels out(I{});
    out.red = LinearChannel(upper.red, lower.red, ax, ay);
    out.green = LinearChannel(upper.green, lower.green, ax, ay);
    out.blue = LinearChannel(upper.blue, lower.blue, ax, ay);
    return out;
}

// The packed colour of the lanes at columns xf (the lanes of `inside` at
// least; texels are fetched for those alone). Inlined into the fill: as a
// call it kept the fill's vectors in memory around every block.
template <bool Textured, bool Modulate, bool Is565, bool Linear, typename Planes>
__attribute__((always_inline)) inline I ShadeLanes(const Planes& t, const RowPlanes& p, const TextureLanes& tex, F xf, I inside) {
    I red = ToInt(Plane(p.r, t.r.dx, xf), 255.0f);
    I green = ToInt(Plane(p.g, t.g.dx, xf), 255.0f);
    I blue = ToInt(Plane(p.b, t.b.dx, xf), 255.0f);
    if constexpr (Textured) {
        const F w = Plane(p.w, t.w.dx, xf);
        const F inv = (F)((I)(1.0f / w) & (w != F{}));
        I texRed, texGreen, texBlue;
        if constexpr (Linear) {
            const TexelChannels c = SampleLinear(tex, Plane(p.u, t.u.dx, xf) * inv, Plane(p.v, t.v.dx, xf) * inv, inside);
            texRed = c.red, texGreen = c.green, texBlue = c.blue;
        } else {
            const I tx = FloorWrap(Plane(p.u, t.u.dx, xf) * inv * tex.width, tex.wrapX);
            const I ty = FloorWrap(Plane(p.v, t.v.dx, xf) * inv * tex.height, tex.wrapY);
            const I texel = Texels(tex.bits, tex.pitch, tx, ty, inside);
            // A texel taken as it stands: widened to eight bits a channel and
            // narrowed again it is the texel itself in 565, and in 555 the
            // texel with green's lowest bit dropped.
            if constexpr (!Modulate && Is565) return texel;
            if constexpr (!Modulate && !Is565) return ((texel >> 1) & 0x7FE0) | (texel & 0x1F);
            const TexelChannels c(texel);
            texRed = c.red, texGreen = c.green, texBlue = c.blue;
        }
        if constexpr (Modulate) {
            red = Modulate255(texRed, red);
            green = Modulate255(texGreen, green);
            blue = Modulate255(texBlue, blue);
        } else {
            red = texRed, green = texGreen, blue = texBlue;
        }
    }
    if constexpr (Is565) return ((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3);
    return ((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3);
}

#if !defined(SOFT3D_LANES_STORE_IDS)
// Each lane of `bits` (row k / 4, column x + k % 4) given the triangle `id`.
inline void StoreIds(uint32_t* const rows[], int32_t x, unsigned bits, uint32_t id) {
    for (; bits != 0; bits &= bits - 1) {
        const int k = __builtin_ctz(bits);
        rows[k >> 2][x + (k & 3)] = id;
    }
}
#endif

// Deferred, the pixels inside that pass the depth test take the triangle's
// id (recorded on its first such pixel) rather than a colour.
template <bool Textured, bool Modulate, bool DepthTest, bool DepthWrite, bool Is565, bool Linear, bool Deferred>
void LanesRaster(const Soft3DTriangleSetup& t, const Soft3DRasterState& s, Soft3DBox& box) {
    if (NarrowRaster<Textured, Modulate, DepthTest, DepthWrite, Is565, Linear, Deferred>(t, s, box)) return;
    int32_t edgeBase[3] = {0, 0, 0};
    // Narrow triangles test each pixel's edges in the lanes; wide ones (or
    // ones too large for 32-bit edges) find each row's run first.
    const bool lanesTestEdges = EdgesFit32(t, kRows, edgeBase) && t.x1 - t.x0 <= 24;
    int32_t edgeStepX[3] = {0, 0, 0}, edgeStepY[3] = {0, 0, 0};
    I edgeLanes[3] = {}, edgeBlockStep[3] = {};
    if (lanesTestEdges)
        for (int i = 0; i < 3; ++i) {
            edgeStepX[i] = static_cast<int32_t>(t.edges[i].stepX);
            edgeStepY[i] = static_cast<int32_t>(t.edges[i].stepY);
            edgeLanes[i] = LaneX() * edgeStepX[i];
            edgeBlockStep[i] = I{} + edgeStepX[i] * 4;
        }
    // The state in locals: the pixel stores could otherwise alias it.
    uint8_t* const colorBits = s.colorBits;
    uint8_t* const depthBits = s.depthBits;
    const int32_t colorPitch = s.colorPitch, depthPitch = s.depthPitch, targetWidth = s.targetWidth;
    const TextureLanes tex(s);
    Soft3DDeferral* const deferral = s.deferral;
    uint32_t id = 0;
    // Each edge's lanes at the first row pair's first column, stepped down a
    // row pair at a time.
    I edgeRows[3];
    const I laneRow = LaneRow();
    for (int i = 0; i < 3; ++i) edgeRows[i] = (I{} + edgeBase[i]) + laneRow * edgeStepY[i] + edgeLanes[i];
    for (int32_t y = t.y0; y < t.y1; y += kRows) {
        int32_t start[kRows], end[kRows];
        uint16_t* colorRow[kRows];
        uint16_t* depthRow[kRows];
        [[maybe_unused]] uint32_t* idRow[kRows];
        int32_t from = INT_MAX, to = INT_MIN;
        for (int r = 0; r < kRows; ++r) {
            const int32_t row = y + r;
            start[r] = t.x0, end[r] = t.x1;
            if (row >= t.y1)
                start[r] = end[r] = t.x0;  // past the triangle's last row: no lane of it is inside
            else if (!lanesTestEdges)
                RasterRowRun(t, row, start[r], end[r]);
            if (start[r] < end[r]) from = std::min(from, start[r]), to = std::max(to, end[r]);
            const int32_t memoryRow = row < t.y1 ? row : y;  // a row that exists, read for no lane
            colorRow[r] = reinterpret_cast<uint16_t*>(colorBits + static_cast<size_t>(memoryRow) * colorPitch);
            if constexpr (Deferred) idRow[r] = deferral->ids + static_cast<size_t>(memoryRow) * deferral->idPitch;
            depthRow[r] = nullptr;
            if constexpr (DepthTest || DepthWrite)
                depthRow[r] = reinterpret_cast<uint16_t*>(depthBits + static_cast<size_t>(memoryRow) * depthPitch);
        }
        I edgeAt[3];
        for (int i = 0; i < 3; ++i) {
            edgeAt[i] = edgeRows[i];
            edgeRows[i] += edgeStepY[i] * kRows;
        }
        if (from >= to) continue;
        // Where the lanes test the edges every row runs over the whole box
        // but those past the last, which are empty: worked out in the lanes
        // rather than read back from the arrays just written.
        I rowStart, rowEnd;
        if (lanesTestEdges) {
            rowStart = I{} + t.x0;
            rowEnd = Select(laneRow + y < t.y1, I{} + t.x1, rowStart);
        } else {
            rowStart = PerRow(start), rowEnd = PerRow(end);
        }
        const RowPlanes planes = PlanesAtRows<Textured>(t, laneRow + y);
        // Each edge's lanes at the first block, stepped a block at a time.
        for (int i = 0; i < 3; ++i) edgeAt[i] += edgeStepX[i] * (from - t.x0);
        // The written pixels' columns and rows, for the box.
        int32_t firstColumn = INT_MAX, lastColumn = INT_MIN;
        int rowsHit = 0;
        for (int32_t x = from; x < to; x += 4) {
            const I xs = LaneX() + x;
            I inside = (xs > rowStart - 1) & (xs < rowEnd);
            if (lanesTestEdges)
                for (int i = 0; i < 3; ++i) {
                    inside &= edgeAt[i] > -1;
                    edgeAt[i] += edgeBlockStep[i];
                }
            if (Bits(inside) == 0) continue;
            const int counts = std::min(4, targetWidth - x);  // pixels of each row within the target
            const F xf = __builtin_convertvector(xs, F);
            const I depth = ToInt(Plane(planes.z, t.z.dx, xf), 65535.0f);
            I oldDepth = {};
            if constexpr (DepthTest || DepthWrite) oldDepth = LoadTile(depthRow, x, counts);
            if constexpr (DepthTest) {
                inside &= ~(depth > oldDepth);
                if (Bits(inside) == 0) continue;
            }
            if constexpr (Deferred) {
                if (id == 0) id = deferral->Record(t);
                StoreIds(idRow, x, static_cast<unsigned>(Bits(inside)), id);
                deferral->fragments += static_cast<unsigned>(__builtin_popcount(static_cast<unsigned>(Bits(inside))));
            } else {
                const I colour = ShadeLanes<Textured, Modulate, Is565, Linear>(t, planes, tex, xf, inside);
                StoreInside(colorRow, x, counts, colour, inside, nullptr);
            }
            if constexpr (DepthWrite) StoreInside(depthRow, x, counts, depth, inside, &oldDepth);
            const int bits = Bits(inside);
            unsigned columns = 0;
            for (int r = 0; r < kRows; ++r) columns |= static_cast<unsigned>(bits) >> (4 * r);
            columns &= 0xF;
            if (firstColumn == INT_MAX) firstColumn = x + __builtin_ctz(columns);  // blocks run left to right
            lastColumn = x + 31 - __builtin_clz(columns);
            rowsHit |= bits;
        }
        if (rowsHit != 0) {
            const unsigned rows = RowsWith(rowsHit);
            const int32_t top = y + __builtin_ctz(rows), bottom = y + 31 - __builtin_clz(rows);
            GrowBox(box, top, firstColumn, lastColumn);
            box.bottom = bottom + 1;
        }
    }
}

template <bool Textured, bool Modulate, bool DepthTest, bool DepthWrite, bool Linear>
Soft3DRasterRoutine LanesRasterFor(bool is565) {
    return is565 ? &LanesRaster<Textured, Modulate, DepthTest, DepthWrite, true, Linear, false>
                 : &LanesRaster<Textured, Modulate, DepthTest, DepthWrite, false, Linear, false>;
}

template <bool Textured, bool Modulate, bool DepthTest, bool Linear = false>
Soft3DRasterRoutine LanesRasterFor(bool depthWrite, bool is565) {
    return depthWrite ? LanesRasterFor<Textured, Modulate, DepthTest, true, Linear>(is565)
                      : LanesRasterFor<Textured, Modulate, DepthTest, false, Linear>(is565);
}

template <bool Modulate, bool Linear>
Soft3DRasterRoutine TexturedLanesRasterFor(bool depthTest, bool depthWrite, bool is565) {
    return depthTest ? LanesRasterFor<true, Modulate, true, Linear>(depthWrite, is565)
                     : LanesRasterFor<true, Modulate, false, Linear>(depthWrite, is565);
}

// The routine for a state without blending and with a texture (if any) of
// power-of-two sides.
inline Soft3DRasterRoutine ChooseLanesRaster(const Soft3DRasterState& s) {
    const bool is565 = s.layout == PixelLayout::Rgb565;
    const bool test = s.depthTest, write = s.depthWrite;
    // Deferred, the fill neither shades nor reads a texture.
    if (s.deferral != nullptr)
        return test ? (write ? &LanesRaster<false, false, true, true, true, false, true>
                             : &LanesRaster<false, false, true, false, true, false, true>)
                    : (write ? &LanesRaster<false, false, false, true, true, false, true>
                             : &LanesRaster<false, false, false, false, true, false, true>);
    if (s.texBits == nullptr)
        return test ? LanesRasterFor<false, false, true>(write, is565) : LanesRasterFor<false, false, false>(write, is565);
    if (s.linearFilter)
        return s.modulate ? TexturedLanesRasterFor<true, true>(test, write, is565)
                          : TexturedLanesRasterFor<false, true>(test, write, is565);
    return s.modulate ? TexturedLanesRasterFor<true, false>(test, write, is565)
                      : TexturedLanesRasterFor<false, false>(test, write, is565);
}

// The lanes of `inside` of the tile at column x (of four) and rows y on,
// shaded from a deferred triangle's record as the fill would have shaded
// them, and written.
template <bool Textured, bool Modulate, bool Is565, bool Linear>
struct ShadeTile {
    static void Run(const Soft3DShadeRecord& t, const Soft3DRasterState& s, int32_t x, int32_t y, I inside) {
        uint16_t* colorRow[kRows];
        for (int r = 0; r < kRows; ++r) {
            const int32_t memoryRow = y + r < s.targetHeight ? y + r : y;  // a row that exists, with no lane inside
            colorRow[r] = reinterpret_cast<uint16_t*>(s.colorBits + static_cast<size_t>(memoryRow) * s.colorPitch);
        }
        const TextureLanes tex(s);
        const F xf = __builtin_convertvector(LaneX() + x, F);
        const RowPlanes planes = PlanesAtRows<Textured>(t, LaneRow() + y);
        const I colour = ShadeLanes<Textured, Modulate, Is565, Linear>(t, planes, tex, xf, inside);
        StoreInside(colorRow, x, std::min(4, s.targetWidth - x), colour, inside, nullptr);
    }
};

// The Run of a shading template (ShadeTile, or another of its form) for a
// state's texture, operation, filter and layout.
template <template <bool, bool, bool, bool> class Shade>
auto ChooseShade(const Soft3DRasterState& s) {
    const bool is565 = s.layout == PixelLayout::Rgb565;
    const auto layout = [is565](auto with565, auto with555) { return is565 ? with565 : with555; };
    if (s.texBits == nullptr) return layout(&Shade<false, false, true, false>::Run, &Shade<false, false, false, false>::Run);
    if (s.linearFilter)
        return s.modulate ? layout(&Shade<true, true, true, true>::Run, &Shade<true, true, false, true>::Run)
                          : layout(&Shade<true, false, true, true>::Run, &Shade<true, false, false, true>::Run);
    return s.modulate ? layout(&Shade<true, true, true, false>::Run, &Shade<true, true, false, false>::Run)
                      : layout(&Shade<true, false, true, false>::Run, &Shade<true, false, false, false>::Run);
}

// Tile by tile over the box (columns from a multiple of four), each
// triangle of a tile shading its lanes at once: for a wide triangle's
// pixels, or a tile's share of a small one. The ids are read and
// cleared four at a time: their rows reach a multiple of four columns and
// kRows - 1 rows past the target.
inline uint64_t ResolveShadingByTiles(Soft3DDeferral& d, const std::vector<Soft3DRasterState>& states,
                                      const Soft3DBox& box) {
    uint64_t shaded = 0;
    std::vector<decltype(ChooseShade<ShadeTile>(states[0]))> routines;
    routines.reserve(states.size());
    for (const Soft3DRasterState& state : states) routines.push_back(ChooseShade<ShadeTile>(state));
    const Soft3DShadeRecord* const records = d.records;
    for (int32_t y = box.top; y < box.bottom; y += kRows) {
        for (int32_t x = box.left & ~3; x < box.right; x += 4) {
            uint32_t lanes[kLanes];
            for (int r = 0; r < kRows; ++r)
                std::memcpy(lanes + 4 * r, d.ids + static_cast<size_t>(y + r) * d.idPitch + x, 16);
            I ids;
            std::memcpy(&ids, lanes, sizeof ids);
            int pending = Bits(ids != 0);
            if (pending == 0) continue;
            shaded += static_cast<unsigned>(__builtin_popcount(static_cast<unsigned>(pending)));
            do {
                const uint32_t id = lanes[__builtin_ctz(static_cast<unsigned>(pending))];
                const I same = ids == static_cast<int32_t>(id);
                const Soft3DShadeRecord& record = records[id - 1];
                routines[record.state](record, states[record.state], x, y, same);
                pending &= ~Bits(same);
            } while (pending != 0);
            for (int r = 0; r < kRows; ++r) std::memset(d.ids + static_cast<size_t>(y + r) * d.idPitch + x, 0, 16);
        }
    }
    return shaded;
}
