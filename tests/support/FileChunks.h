// Where a chunk lies in a resource file's bytes, for tests that damage one
// record of a file as a failing disk would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace tova_test {

// A file's header, and each chunk's header before its record.
constexpr size_t kFileHeaderBytes = 64;
constexpr size_t kChunkHeaderBytes = 76;

// Where the chunk of a type (and id, when not negative) starts and ends,
// its header included; {0, 0} when the file has none.
inline std::pair<size_t, size_t> FindChunk(const std::string& bytes, const char* type, int id = -1) {
  size_t at = kFileHeaderBytes;
  while (at + kChunkHeaderBytes <= bytes.size()) {
    const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])); };
    const uint32_t size = b(4) << 24 | b(5) << 16 | b(6) << 8 | b(7);
    if (size < kChunkHeaderBytes) break;
    if (bytes.compare(at, 4, type) == 0 && (id < 0 || static_cast<int>(b(8) << 8 | b(9)) == id)) return {at, at + size};
    at += size;
  }
  return {0, 0};
}

}  // namespace tova_test
