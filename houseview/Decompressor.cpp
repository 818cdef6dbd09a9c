/*
 * Supplies pixel rows one at a time from a run-length stream, a plain byte array or a sine ramp.
 * The stream decoder carries its position, the blank rows still owed and an ended flag from call
 * to call. Decoding a row stops in front of the next row header or blank-row command, which is
 * where skipping expects to begin. The other two write nothing to the buffer but point the caller
 * at bytes that already exist.
 */
#include "houseview/Decompressor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tova {

namespace {

enum : uint8_t { kRleSkip = 1, kRleFill = 2, kRleLiteral = 3, kRleRow = 4, kRleEnd = 5, kRleBlank = 9 };

}  // namespace

Decompressor::~Decompressor() = default;

RLEDecompressor::RLEDecompressor(const uint8_t* stream, int32_t size, const uint16_t* colourTable, int32_t width)
    : mStart(stream), mSize(stream == nullptr ? 0 : std::max(size, 0)), mColours(colourTable),
      mWidth(std::max(width, 0)) {}

void RLEDecompressor::Reset() {
  mPosition = 0;
  mPending = 0;
  mEnded = false;
}

// Only fills and literals write pixels; skipped ones keep what the buffer held, and a null buffer
// just moves the stream on. A run of nonzero length makes the result true even when the width cuts
// it off entirely.
template <typename Pixel, typename Map>
bool RLEDecompressor::DecodeRow(Pixel* buffer, Map map) {
  if (mEnded) return false;
  bool begun = false, any = false;
  int32_t x = 0;
  // Pixels x .. x + n - 1 cut to the width, written all at once; x never
  // goes below 0.
  const auto span = [&](int32_t n, int32_t& from, int32_t& to) {
    from = std::min(x, mWidth);
    to = std::min(x + n, mWidth);
    // Moves on by the full n so that later runs keep their place: at width 10, a run of 5 from x =
    // 8 writes pixels 8 and 9 and leaves x at 13.
    x += n;
    return buffer != nullptr && from < to;
  };
  for (;;) {
    if (mPosition + 2 > mSize) {
      mEnded = true;
      return any;
    }
    const uint8_t* p = mStart + mPosition;
    const uint8_t op = p[0], n = p[1];
    switch (op) {
      case kRleSkip:
        x += n;
        mPosition += 2;
        break;
      case kRleFill:
        if (mPosition + 4 > mSize) {
          mEnded = true;
          return any;
        }
        if (int32_t from, to; span(n, from, to)) std::fill(buffer + from, buffer + to, map(p[2]));
        any |= n > 0;
        mPosition += 4;
        break;
      case kRleLiteral:
        if (mPosition + 2 + n > mSize) {
          mEnded = true;
          return any;
        }
        if (int32_t start = x, from, to; span(n, from, to))
          for (int32_t i = from; i < to; ++i) buffer[i] = map(p[2 + (i - start)]);
        any |= n > 0;
        mPosition += 2 + n;
        // Commands start at even positions: 3 literal bytes behind a header at 10 end at 15, so
        // the next command is read at 16.
        mPosition += mPosition & 1;
        break;
      case kRleRow:
        if (begun) return any;  // the next row's header: this row is complete
        begun = true;
        // The long header must be passed whole, or its third byte would be read as the end of the
        // frame.
        if (n == 2 && mPosition + 6 <= mSize && p[2] == kRleEnd && p[3] == 255)
          mPosition += 6;
        else
          mPosition += 2;
        break;
      case kRleEnd:
        mEnded = true;
        return any;
      case kRleBlank:
        // A blank-row command also closes an open row. The position stays on it, so a count of 3
        // gives three empty rows in the next three calls, and the last of them moves past it.
        if (mPending == 0 && begun) {
          mPending = n;
          return any;
        }
        if (mPending == 0) mPending = n;
        mPending = std::max(mPending - 1, 0);
        // Stay on the command until its last blank row has been given.
        if (mPending == 0) mPosition += 2;
        return any;
      default:
        return any;  // an unknown operation ends the row
    }
  }
}

bool RLEDecompressor::DecodeRow16(uint16_t* buffer, uint16_t*& rowStart) {
  rowStart = buffer;
  const uint16_t* colours = mColours;
  return DecodeRow(buffer, [colours](uint8_t v) { return colours != nullptr ? colours[v] : uint16_t{v}; });
}

bool RLEDecompressor::DecodeRow8(uint8_t* buffer, const uint8_t*& rowStart) {
  rowStart = buffer;
  return DecodeRow(buffer, [](uint8_t v) { return v; });
}

void RLEDecompressor::SkipRows(int32_t n) {
  if (n <= 0 || mEnded) return;
  if (mPending > 0) {
    if (mPending > n) {
      mPending -= n;
      return;
    }
    n -= mPending;
    mPending = 0;
    mPosition += 2;  // past the blank-row command
    if (n == 0) return;
  }
  while (n > 0) {
    if (mPosition + 2 > mSize) {
      mEnded = true;
      return;
    }
    const uint8_t* p = mStart + mPosition;
    switch (p[0]) {
      case kRleRow: {
        int32_t length = p[1];
        if (p[1] == 2 && mPosition + 6 <= mSize && p[2] == kRleEnd && p[3] == 255) length = p[4] << 8 | p[5];
        // A row shorter than its own header would never move on; one
        // longer than the stream has no end.
        if (length < 2 || length > mSize - mPosition) {
          mEnded = true;
          return;
        }
        mPosition += length;
        --n;
        break;
      }
      case kRleBlank:
        // Stopping inside a blank run keeps the position on its command, as DecodeRow expects: 5
        // blank rows with 2 to skip leave 3 pending.
        if (p[1] > n) {
          mPending = p[1] - n;
          return;
        }
        n -= p[1];
        mPosition += 2;
        break;
      default:
        // The end, or an operation no row starts with: the frame is over.
        mEnded = true;
        return;
    }
  }
}

ArrayDecompressor::ArrayDecompressor(const uint8_t* start, int32_t stride) : mStart(start), mStride(stride) {}

bool ArrayDecompressor::DecodeRow16(uint16_t*, uint16_t*&) { return false; }

bool ArrayDecompressor::DecodeRow8(uint8_t*, const uint8_t*& rowStart) {
  rowStart = mStart + mRow * mStride;
  ++mRow;
  return true;
}

void ArrayDecompressor::SkipRows(int32_t n) { mRow += n; }
void ArrayDecompressor::Reset() { mRow = 0; }

const uint8_t* DummyDecompressor::GetRampTable(int32_t zoom) {
  static const auto* tables = [] {
    static uint8_t built[3][1024];
    const float pi = 3.1415927f;
    for (int z = 1; z <= 3; ++z) {
      const float period = static_cast<float>(256 << (z - 1));
      for (int k = 0; k < 1024; ++k) {
        const float s = std::sin(2.0f * pi * static_cast<float>(k) / period);
        // The absolute value folds the sine into humps of half a period, 128 entries at zoom 1.
        built[z - 1][k] = static_cast<uint8_t>(std::abs(static_cast<int>(s * 255.0f + 0.5f)));
      }
    }
    return built;
  }();
  return tables[std::clamp(zoom, 1, 3) - 1];
}

DummyDecompressor::DummyDecompressor(int32_t zoom, bool direction, int32_t phase)
    : mPhase(((phase % 512) + 512) % 512), mZoom(std::clamp(zoom, 1, 3)), mDirection(direction) {
  GetRampTable(mZoom);
}

bool DummyDecompressor::DecodeRow16(uint16_t*, uint16_t*&) { return false; }

bool DummyDecompressor::DecodeRow8(uint8_t*, const uint8_t*& rowStart) {
  // The phase stays within 0..511 and the table holds 1024 bytes, so at least 513 bytes can be
  // read from here.
  rowStart = GetRampTable(mZoom) + mPhase;
  Step(1);
  return true;
}

void DummyDecompressor::SkipRows(int32_t n) { Step(n); }

void DummyDecompressor::Step(int32_t rows) {
  // 64 bits keep the doubling from overflowing. Adding 512 before the last modulus wraps a
  // negative phase: one row down from 1 gives -1, stored as 511.
  const int64_t move = 2 * static_cast<int64_t>(rows) % 512;
  mPhase = static_cast<int32_t>(((mPhase + (mDirection ? move : -move)) % 512 + 512) % 512);
}

}  // namespace tova
