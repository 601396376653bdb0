// The block loop with AVX2, compiled with -mavx2 -mpopcnt and chosen only where the processor has
// both. Where the build leaves those out, there is only the SSE2 loop. Nothing here may run before
// that choice: whatever this file compiles may use AVX2.
#include "Search/TextBlocks.h"

#if defined(__AVX2__) && defined(__POPCNT__)
#include <immintrin.h>

namespace vistrel::textblocks {

namespace {

// A block as two registers of 32 bytes.
class Avx2Lanes {
  public:
    struct Block {
        __m256i nul0, nul1;
        __m256i agree0, agree1; // where the proven bytes agree
    };

    Avx2Lanes(char first, char second, char last)
        : first_(_mm256_set1_epi8(first)), second_(_mm256_set1_epi8(second)), last_(_mm256_set1_epi8(last)) {}

    template <size_t proven> Block compare(const char* from, size_t n) const {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i starts0 = bytesAt(from), starts1 = bytesAt(from + 32);
        const auto agreeing = [&](__m256i starts, const char* at) {
            __m256i agree = _mm256_cmpeq_epi8(starts, first_);
            if constexpr (proven > 1)
                agree = _mm256_and_si256(agree, _mm256_cmpeq_epi8(bytesAt(at + n - 1), last_));
            if constexpr (proven > 2)
                agree = _mm256_and_si256(agree, _mm256_cmpeq_epi8(bytesAt(at + 1), second_));
            return agree;
        };
        return {_mm256_cmpeq_epi8(starts0, zero), _mm256_cmpeq_epi8(starts1, zero), agreeing(starts0, from),
                agreeing(starts1, from + 32)};
    }
    static bool anyAgree(const Block& b) { return any(b.agree0, b.agree1); }
    static bool anyNul(const Block& b) { return any(b.nul0, b.nul1); }
    static uint64_t agreeBits(const Block& b) { return bits(b.agree0, b.agree1); }
    static uint64_t nulBits(const Block& b) { return bits(b.nul0, b.nul1); }
    static size_t bitCount(uint64_t bits) { return static_cast<size_t>(__builtin_popcountll(bits)); }

    // The NULs counted in the lanes and not yet handed out.
    size_t countedNuls() const {
        const __m256i sums = _mm256_sad_epu8(nulCounts_, _mm256_setzero_si256());
        return static_cast<size_t>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                                   _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
    }
    // A NUL compares as -1; a lane gets at most 2 a block, so 127 blocks fit a byte.
    static constexpr unsigned blocksPerSum = 127;
    void countNuls(const Block& b) { nulCounts_ = _mm256_sub_epi8(nulCounts_, _mm256_add_epi8(b.nul0, b.nul1)); }
    size_t takeCountedNuls() {
        const size_t counted = countedNuls();
        nulCounts_ = _mm256_setzero_si256();
        return counted;
    }

  private:
    static __m256i bytesAt(const char* at) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    }
    static bool any(__m256i a, __m256i b) {
        const __m256i both = _mm256_or_si256(a, b);
        return !_mm256_testz_si256(both, both);
    }
    static uint64_t bits(__m256i a, __m256i b) {
        return uint64_t(static_cast<unsigned>(_mm256_movemask_epi8(a))) |
               uint64_t(static_cast<unsigned>(_mm256_movemask_epi8(b))) << 32;
    }

    __m256i first_, second_, last_;
    __m256i nulCounts_ = _mm256_setzero_si256();
};

} // namespace

size_t findInBlocksWithAvx2(Text text, Place& place, TextFinder::Hit* hits, size_t room) {
    return findInBlocksOf<Avx2Lanes>(text, place, hits, room);
}

const bool avx2BlocksBuilt = true;

} // namespace vistrel::textblocks

#else

namespace vistrel::textblocks {

size_t findInBlocksWithAvx2(Text text, Place& place, TextFinder::Hit* hits, size_t room) {
    return findInBlocksWithSse2(text, place, hits, room);
}

const bool avx2BlocksBuilt = false;

} // namespace vistrel::textblocks

#endif
