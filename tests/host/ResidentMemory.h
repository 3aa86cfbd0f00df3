// The resident memory of this process, for checks that a long run does not grow.
#pragma once

namespace hosttest {

// Resident memory this process has allocated (heap, stacks, the driver's buffers and code), in
// kilobytes from /proc/self/statm; 0 when it cannot be read. Resident pages of mapped files (the
// driver's libraries) are left out: how many of those are mapped follows the page cache, which
// other processes using the same libraries fill, not anything this process allocates.
long anonymousResidentKilobytes();

// How far resident memory may move after a warm-up without counting as growth: the C library's
// heap keeps freed blocks and the driver keeps the shader variants and buffers it made, both of
// which shift with the allocation pattern but do not grow with the number of frames.
inline constexpr long kResidentToleranceKilobytes = 4096;

// The address sanitiser keeps freed blocks in quarantine (256 MB by default), so resident memory
// says nothing about growth in that build.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kResidentMemoryShowsGrowth = false;
#else
inline constexpr bool kResidentMemoryShowsGrowth = true;
#endif

}  // namespace hosttest
