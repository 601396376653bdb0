#include "Search/TextFinder.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vistrel {

namespace {

bool holdsRest(const char* at, std::string_view text) {
    return text.size() < 2 || std::memcmp(at + 1, text.data() + 1, text.size() - 1) == 0;
}

#if defined(__SSE2__)
size_t byteSum(__m128i counts) {
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    return static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
}

size_t bitCount(unsigned mask) {
    size_t count = 0;
    for (; mask != 0; mask &= mask - 1)
        ++count;
    return count;
}
#endif

} // namespace

const char* TextFinder::findByBytes(const char* from, const char* to, size_t& nuls) const {
    const size_t n = text_.size();
    for (; size_t(to - from) >= n; ++from) {
        if (*from == text_[0] && holdsRest(from, text_)) return from;
        nuls += *from == 0;
    }
    return nullptr;
}

const char* TextFinder::find(const char* from, const char* to, size_t& nuls) const {
    const size_t n = text_.size();
    if (n == 0) return from;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i first = _mm_set1_epi8(text_[0]);
    const __m128i last = _mm_set1_epi8(text_[n - 1]);
    __m128i nulCounts = zero; // per byte lane, at most 255 blocks before they are summed
    unsigned blocks = 0;
    // Blocks of sixteen starting places whose last bytes, n - 1 further on, still lie before `to`.
    for (; size_t(to - from) >= n - 1 + 16; from += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n - 1));
        const __m128i isNul = _mm_cmpeq_epi8(starts, zero);
        auto candidates = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, last))));
        for (; candidates != 0; candidates &= candidates - 1) {
            const unsigned offset = static_cast<unsigned>(__builtin_ctz(candidates));
            if (!holdsRest(from + offset, text_)) continue;
            const auto nulsBefore = static_cast<unsigned>(_mm_movemask_epi8(isNul)) & ((1u << offset) - 1);
            nuls += byteSum(nulCounts) + bitCount(nulsBefore);
            return from + offset;
        }
        nulCounts = _mm_sub_epi8(nulCounts, isNul); // a NUL compares as -1
        if (++blocks == 255) {
            nuls += byteSum(nulCounts);
            nulCounts = zero;
            blocks = 0;
        }
    }
    nuls += byteSum(nulCounts);
#endif
    return findByBytes(from, to, nuls);
}

} // namespace vistrel
