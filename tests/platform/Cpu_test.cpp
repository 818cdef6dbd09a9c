#include "platform/Cpu.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Cpu, IdentificationIsConsistent) {
    const CpuInfo& cpu = Cpu();
    EXPECT_EQ(&cpu, &Cpu());  // read once
    EXPECT_FALSE(cpu.vendor.empty());
    if (cpu.hasCpuid) {
        EXPECT_EQ(cpu.vendor.size(), 12u);
        EXPECT_GE(cpu.family, 3u);
#if defined(__x86_64__)
        // Every 64-bit x86 processor has the time-stamp counter and MMX.
        EXPECT_TRUE(cpu.features & kCpuFeatureTsc);
        EXPECT_TRUE(cpu.features & kCpuFeatureMmx);
#endif
    } else {
        EXPECT_EQ(cpu.vendor, "Unknown");
        EXPECT_EQ(cpu.family, 6u);
        EXPECT_EQ(cpu.features, 0u);
    }
}

// AVX-512 code runs only where the processor has every part of it the code
// uses and the system saves all of its registers.
TEST(Cpu, Avx512NeedsEveryPartAndItsSavedState) {
    constexpr uint32_t all = kCpuExtendedAvx2 | kCpuExtendedAvx512F | kCpuExtendedAvx512Bw | kCpuExtendedAvx512Vl;
    struct Case {
        uint32_t extended;
        bool wide, widest, expected;
    };
    const Case cases[] = {
        {all, true, true, true},
        {all & ~kCpuExtendedAvx512Vl, true, true, false},
        {all & ~kCpuExtendedAvx512Bw, true, true, false},
        {all & ~kCpuExtendedAvx512F, true, true, false},
        {all & ~kCpuExtendedAvx2, true, true, false},
        {all, true, false, false},  // the system keeps only the 256-bit state
        {all, false, true, false},
    };
    for (const Case& c : cases) {
        CpuInfo info;
        info.extendedFeatures = c.extended;
        info.wideRegistersSaved = c.wide;
        info.widestRegistersSaved = c.widest;
        EXPECT_EQ(CpuHasAvx512(info), c.expected) << std::hex << c.extended << " " << c.wide << c.widest;
    }
}
