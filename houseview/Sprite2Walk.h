// The command stream of one 'SPR2' frame (the words after its 16-byte
// header) walked as runs of pixels. Every reader of the stream walks it
// here, so the span routines, a frame's resolved pixels, the lit and floor
// draws, the masks and the contact sheet agree on which bytes are pixels,
// where they land, and where a damaged stream stops.
#pragma once

#include <cstdint>

namespace tova {

inline uint16_t Sprite2StreamWord(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Width and height come first; the commands start after the header.
inline constexpr int32_t kSprite2FrameHeader = 16;

// The kinds of run a walk hands on, as a mask.
enum Sprite2Runs : uint32_t {
  kSprite2Pairs = 1,    // 0x2000: (depth, index) pairs
  kSprite2Triples = 2,  // 0x4000: (depth, index, alpha) triples
  kSprite2Indices = 4,  // 0xC000: indices alone
};
// The runs of frames with depth, which the span routines draw.
inline constexpr uint32_t kSprite2DepthRuns = kSprite2Pairs | kSprite2Triples;
inline constexpr uint32_t kSprite2AllRuns = kSprite2DepthRuns | kSprite2Indices;

// Why a walk stopped.
enum class Sprite2WalkEnd {
  kEndWord,    // the frame's end word
  kBytesOut,   // the bytes ran out before an end word
  kRunCut,     // a run's pixels pass the last byte: it is not handed on
  kOtherWord,  // a kind of run the walk does not take, or a word no frame holds
  kPastFrame,  // the row or column passed any frame's 16-bit size
};

struct Sprite2Run {
  int32_t row = 0;     // -1 before the first row start
  int32_t column = 0;  // of the first pixel
  const uint8_t* payload = nullptr;
  int32_t count = 0;
  int32_t stride = 0;   // bytes a pixel: 2 for pairs, 3 for triples, 1 for indices
  int32_t ordinal = 0;  // triples only: how many triples the runs before held
};

struct Sprite2NoSkip {
  void operator()(int32_t, int32_t, int32_t) const {}
};

// Every run of the kinds in `Takes` of `size` bytes of commands in stream
// order, uncut: run(const Sprite2Run&); skip(row, column, count) for each
// stretch of transparent pixels. A word that is not a row move, a skip or a
// run taken ends the walk: its length is unknown to this reader, so nothing
// after it can be trusted to be a command. So does a run whose pixels would
// pass the last byte, and a row or column beyond any frame.
template <uint32_t Takes, typename Run, typename Skip = Sprite2NoSkip>
Sprite2WalkEnd ForEachSprite2Run(const uint8_t* stream, int32_t size, Run&& run, Skip&& skip = Skip{}) {
  constexpr int32_t kFarthest = 0xFFFF;
  int32_t row = -1, column = 0, at = 0, ordinal = 0;
  while (at + 2 <= size) {
    const uint16_t word = Sprite2StreamWord(stream + at);
    at += 2;
    const int32_t n = word & 0x1FFF;
    int32_t stride = 0;
    switch (word & 0xE000) {
      case 0x0000:
        if (++row > kFarthest) return Sprite2WalkEnd::kPastFrame;
        column = 0;
        continue;
      case 0x8000:
        row += n;
        if (row > kFarthest) return Sprite2WalkEnd::kPastFrame;
        column = 0;
        continue;
      case 0x6000:
        skip(row, column, n);
        column += n;
        if (column > kFarthest) return Sprite2WalkEnd::kPastFrame;
        continue;
      case 0xA000:
        return Sprite2WalkEnd::kEndWord;
      case 0x2000:
        if (!(Takes & kSprite2Pairs)) return Sprite2WalkEnd::kOtherWord;
        stride = 2;
        break;
      case 0x4000:
        if (!(Takes & kSprite2Triples)) return Sprite2WalkEnd::kOtherWord;
        stride = 3;
        break;
      case 0xC000:
        if (!(Takes & kSprite2Indices)) return Sprite2WalkEnd::kOtherWord;
        stride = 1;
        break;
      default:
        return Sprite2WalkEnd::kOtherWord;
    }
    if (n * stride > size - at) return Sprite2WalkEnd::kRunCut;
    Sprite2Run r;
    r.row = row;
    r.column = column;
    r.payload = stream + at;
    r.count = n;
    r.stride = stride;
    r.ordinal = stride == 3 ? ordinal : 0;
    run(static_cast<const Sprite2Run&>(r));
    if (stride == 3) ordinal += n;
    column += n;
    // Runs keep the commands on even offsets.
    at += n * stride;
    at += at & 1;
    if (column > kFarthest) return Sprite2WalkEnd::kPastFrame;
  }
  return Sprite2WalkEnd::kBytesOut;
}

// The same over a whole frame, its header first.
template <uint32_t Takes, typename Run, typename Skip = Sprite2NoSkip>
Sprite2WalkEnd ForEachSprite2FrameRun(const uint8_t* frame, int32_t size, Run&& run, Skip&& skip = Skip{}) {
  if (frame == nullptr || size < kSprite2FrameHeader) return Sprite2WalkEnd::kBytesOut;
  return ForEachSprite2Run<Takes>(frame + kSprite2FrameHeader, size - kSprite2FrameHeader, run, skip);
}

}  // namespace tova
