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
};

// Read once, then cached.
const CpuInfo& Cpu();

// Feature-word bits the program asks about.
inline constexpr uint32_t kCpuFeatureTsc = 1u << 4;
inline constexpr uint32_t kCpuFeatureMmx = 1u << 23;
inline constexpr uint32_t kCpuFeatureSse2 = 1u << 26;
// Extended feature-word bits.
inline constexpr uint32_t kCpuExtendedAvx2 = 1u << 5;

// Whether 256-bit integer and float vector code may run.
inline bool CpuHasAvx2(const CpuInfo& info) {
    return info.wideRegistersSaved && (info.extendedFeatures & kCpuExtendedAvx2) != 0;
}

}  // namespace platform
