// The processor's vector instructions (SSE2, AVX2) as compiler intrinsics,
// for kernels that pick a set at start from what the processor reports.
#pragma once

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#define TOVA_HAS_X86_VECTORS 1
#endif
