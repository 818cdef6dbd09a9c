// The command stream of one 'SPR2' frame as runs of pixels, for the span
// routines and for the frame's resolved pixels, which must agree on which
// bytes are pixels and in what order.
#pragma once

#include <cstdint>

namespace tova {

inline uint16_t Sprite2StreamWord(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Every run of pixels of `size` bytes of commands in stream order, uncut:
// run(row, column, stride, payload, count, ordinal). The stride is 2 for
// (depth, index) pairs and 3 for (depth, index, alpha) triples; `ordinal`
// counts the triples of the runs before (0 for pairs). A run whose payload
// would pass the end stops the walk.
template <typename Run>
void ForEachSprite2Run(const uint8_t* stream, int32_t size, Run run) {
  int32_t row = -1, column = 0, at = 0, ordinal = 0;
  while (at + 2 <= size) {
    const uint16_t word = Sprite2StreamWord(stream + at);
    at += 2;
    const int32_t n = word & 0x1FFF;
    switch (word & 0xE000) {
      case 0x0000:
        ++row;
        column = 0;
        break;
      case 0x8000:
        row += n;
        column = 0;
        break;
      case 0x6000:
        column += n;
        break;
      case 0x2000:
      case 0x4000: {
        const int32_t stride = (word & 0xE000) == 0x2000 ? 2 : 3;
        if (at + n * stride > size) return;
        run(row, column, stride, stream + at, n, stride == 3 ? ordinal : 0);
        if (stride == 3) ordinal += n;
        column += n;
        at += n * stride;
        at += at & 1;
        break;
      }
      case 0xC000:
        // Indices without depth: not drawn by the span routines; skipped.
        at += n + (n & 1);
        column += n;
        break;
      case 0xA000:
        return;
      default:
        break;
    }
  }
}

}  // namespace tova
