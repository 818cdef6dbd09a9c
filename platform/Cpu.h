// Processor identification: vendor text, family number, the feature word
// (leaf 1, EDX), the extended feature word (leaf 7, EBX) and whether the
// system saves the wide vector registers. Where the processor has no CPUID instruction (other
// architectures), fixed answers stand in: vendor "Unknown", family 6,
// features 0.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct CpuInfo {
    bool hasCpuid = false;
    std::string vendor;      // 12 characters from leaf 0, e.g. "GenuineIntel"
    uint32_t family = 0;     // base family plus extended family
    uint32_t model = 0;
    uint32_t features = 0;   // leaf 1 EDX
    uint32_t extendedFeatures = 0;  // leaf 7 sub-leaf 0 EBX
    bool wideRegistersSaved = false;  // leaf 1 says AVX and OSXSAVE, and XCR0 keeps XMM and YMM state
    bool widestRegistersSaved = false;  // XCR0 also keeps the mask registers and all 32 of 512 bits
};

// Read once, then cached.
const CpuInfo& Cpu();

// Feature-word bits the program asks about.
// Bit 3 is the one the tick profiler and the game context read as "has a
// time-stamp counter" (the true counter bit is 4).
inline constexpr uint32_t kCpuFeatureProfilerBit = 1u << 3;
inline constexpr uint32_t kCpuFeatureTsc = 1u << 4;
inline constexpr uint32_t kCpuFeatureMmx = 1u << 23;
inline constexpr uint32_t kCpuFeatureSse2 = 1u << 26;
// Extended feature-word bits.
inline constexpr uint32_t kCpuExtendedAvx2 = 1u << 5;
inline constexpr uint32_t kCpuExtendedAvx512F = 1u << 16;
inline constexpr uint32_t kCpuExtendedAvx512Dq = 1u << 17;
inline constexpr uint32_t kCpuExtendedAvx512Bw = 1u << 30;
inline constexpr uint32_t kCpuExtendedAvx512Vl = 1u << 31;

// Whether 256-bit integer and float vector code may run.
inline bool CpuHasAvx2(const CpuInfo& info) {
    return info.wideRegistersSaved && (info.extendedFeatures & kCpuExtendedAvx2) != 0;
}

// Whether AVX2 code may also use AVX-512's 32 registers, masks and 16-bit
// operations on 128- and 256-bit vectors.
inline bool CpuHasAvx512(const CpuInfo& info) {
    constexpr uint32_t kNeeded = kCpuExtendedAvx512F | kCpuExtendedAvx512Bw | kCpuExtendedAvx512Vl;
    return CpuHasAvx2(info) && info.widestRegistersSaved && (info.extendedFeatures & kNeeded) == kNeeded;
}

}  // namespace platform
