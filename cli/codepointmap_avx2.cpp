// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion loop with 32-byte blocks; this file is built for AVX2 (and POPCNT, BMI).
#include "cli/codepointmap_loop.h"

#if defined(__AVX2__) && defined(__POPCNT__)
#include <immintrin.h>

namespace lumaret::cliio {
namespace {

struct Avx2Blocks {
    static constexpr std::size_t kWidth = 32;
    [[gnu::always_inline]] static std::size_t CopyAscii(const unsigned char *in, unsigned char *out,
                                                        std::size_t &lineFeeds) noexcept {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out), v);
        const auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
        const std::uint32_t run = high ? static_cast<std::uint32_t>(__builtin_ctz(high)) : 32u;
        const auto lf = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n'))));
        const std::uint64_t before = (std::uint64_t{1} << run) - 1;
        lineFeeds += static_cast<std::size_t>(__builtin_popcountll(lf & before));
        return run;
    }
};

} // namespace

MapResult detail::MapAvx2(const CodePointTable &table, const unsigned char *in, std::size_t size,
                          unsigned char *out, bool lossy) noexcept {
    return MapLoop<Avx2Blocks>(table, in, size, out, lossy);
}

} // namespace lumaret::cliio
#endif
