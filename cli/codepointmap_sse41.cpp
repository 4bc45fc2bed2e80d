// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion loop with 16-byte blocks; this file is built for SSE4.1 and POPCNT.
#include "cli/codepointmap_letters.h"
#include "cli/codepointmap_loop.h"

#if defined(__SSE4_1__) && defined(__POPCNT__)
#include <immintrin.h>

namespace lumaret::cliio {
namespace {

struct Sse41Blocks {
    static constexpr std::size_t kWidth = 16;
    static constexpr bool kLetterRuns = true;
    [[gnu::always_inline]] static std::size_t MapLetters(const LetterPlanes &letters,
                                                         const unsigned char *in, std::size_t left,
                                                         unsigned char *&out,
                                                         std::size_t &lineFeeds) noexcept {
        return MapLetters16(letters, in, left, out, lineFeeds);
    }
    [[gnu::always_inline]] static std::size_t CopyAscii(const unsigned char *in, unsigned char *out,
                                                        std::size_t &lineFeeds) noexcept {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), v);
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
        const unsigned run = high ? static_cast<unsigned>(__builtin_ctz(high)) : 16u;
        const unsigned lf =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
        lineFeeds += static_cast<std::size_t>(__builtin_popcount(lf & ((1u << run) - 1)));
        return run;
    }
};

} // namespace

MapResult detail::MapSse41(const CodePointTable &table, const unsigned char *in, std::size_t size,
                           unsigned char *out, bool lossy) noexcept {
    return MapLoop<Sse41Blocks>(table, in, size, out, lossy);
}

} // namespace lumaret::cliio
#endif
