#include "platform/Cpu.h"

#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#define TOVA_HAVE_CPUID 1
#endif

namespace platform {

namespace {

CpuInfo ReadCpu() {
    CpuInfo info;
#ifdef TOVA_HAVE_CPUID
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(0, &a, &b, &c, &d)) {
        info.hasCpuid = true;
        char vendor[13];
        std::memcpy(vendor + 0, &b, 4);
        std::memcpy(vendor + 4, &d, 4);
        std::memcpy(vendor + 8, &c, 4);
        vendor[12] = '\0';
        info.vendor = vendor;
        if (a >= 1 && __get_cpuid(1, &a, &b, &c, &d)) {
            uint32_t baseFamily = (a >> 8) & 0xF;
            uint32_t baseModel = (a >> 4) & 0xF;
            info.family = baseFamily == 0xF ? baseFamily + ((a >> 20) & 0xFF) : baseFamily;
            info.model = (baseFamily == 0x6 || baseFamily == 0xF) ? (((a >> 16) & 0xF) << 4) | baseModel : baseModel;
            info.features = d;
            // AVX (bit 28) and OSXSAVE (bit 27) of ECX, then the system's
            // XCR0: bits 1 and 2 say it saves XMM and YMM state.
            constexpr unsigned kAvxAndXsave = (1u << 28) | (1u << 27);
            if ((c & kAvxAndXsave) == kAvxAndXsave) {
                unsigned lo = 0, hi = 0;
                __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
                info.wideRegistersSaved = (lo & 6u) == 6u;
                // Bits 5 to 7: the mask registers and the upper halves and
                // upper sixteen of the 512-bit registers.
                info.widestRegistersSaved = (lo & 0xE6u) == 0xE6u;
            }
            if (__get_cpuid_max(0, nullptr) >= 7 && __get_cpuid_count(7, 0, &a, &b, &c, &d)) info.extendedFeatures = b;
        }
        return info;
    }
#endif
    info.vendor = "Unknown";
    info.family = 6;
    info.features = 0;
    return info;
}

}  // namespace

const CpuInfo& Cpu() {
    static const CpuInfo info = ReadCpu();
    return info;
}

}  // namespace platform
