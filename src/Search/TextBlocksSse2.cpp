// The block loop with SSE2, which every x86-64 processor has.
#include "Search/TextBlocks.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace vistrel::textblocks {

namespace {

// A block as four registers of sixteen bytes.
class Sse2Lanes {
  public:
    struct Block {
        __m128i nul0, nul1, nul2, nul3;
        __m128i agree0, agree1, agree2, agree3; // where the proven bytes agree
    };

    Sse2Lanes(char first, char second, char last)
        : first_(_mm_set1_epi8(first)), second_(_mm_set1_epi8(second)), last_(_mm_set1_epi8(last)) {}

    // Tests 64 starting places at once. With proven above 1 the loads reach up to from + 48 + (n -
    // 1) + 15, so the caller must have 64 + n - 1 readable bytes: 68 for n = 5.
    template <size_t proven> Block compare(const char* from, size_t n) const {
        const __m128i zero = _mm_setzero_si128();
        const __m128i starts0 = bytesAt(from), starts1 = bytesAt(from + 16), starts2 = bytesAt(from + 32),
                      starts3 = bytesAt(from + 48);
        const auto agreeing = [&](__m128i starts, const char* at) {
            __m128i agree = _mm_cmpeq_epi8(starts, first_);
            // Lane i of the load at at + n - 1 holds the last byte of a text that starts at at +
            // i. For n = 5, lane 3 pairs at[3] with at[7].
            if constexpr (proven > 1)
                agree = _mm_and_si128(agree, _mm_cmpeq_epi8(bytesAt(at + n - 1), last_));
            if constexpr (proven > 2) agree = _mm_and_si128(agree, _mm_cmpeq_epi8(bytesAt(at + 1), second_));
            return agree;
        };
        return {_mm_cmpeq_epi8(starts0, zero), _mm_cmpeq_epi8(starts1, zero), _mm_cmpeq_epi8(starts2, zero),
                _mm_cmpeq_epi8(starts3, zero), agreeing(starts0, from),       agreeing(starts1, from + 16),
                agreeing(starts2, from + 32),  agreeing(starts3, from + 48)};
    }
    static bool anyAgree(const Block& b) { return any(b.agree0, b.agree1, b.agree2, b.agree3); }
    static bool anyNul(const Block& b) { return any(b.nul0, b.nul1, b.nul2, b.nul3); }
    static uint64_t agreeBits(const Block& b) { return bits(b.agree0, b.agree1, b.agree2, b.agree3); }
    static uint64_t nulBits(const Block& b) { return bits(b.nul0, b.nul1, b.nul2, b.nul3); }
    // Counts set bits by arithmetic, as SSE2 has no instruction for it: sums per pair of bits, per
    // four, then per byte. The byte 0xFF goes through 0xAA and 0x44 to 0x08.
    static size_t bitCount(uint64_t bits) {
        bits -= (bits >> 1) & 0x5555555555555555;
        bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);
        bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
        // The multiplication gathers the eight byte sums in the top byte, where their total of at
        // most 64 fits.
        return static_cast<size_t>((bits * 0x0101010101010101) >> 56);
    }

    // The NULs counted in the lanes and not yet handed out.
    size_t countedNuls() const { return byteSum(nulCounts_); }
    // A NUL compares as -1; a lane gets at most 4 a block, so 63 blocks fit a byte.
    static constexpr unsigned blocksPerSum = 63;
    // Subtracting -1 adds one. Lanes wrap at 256, so the counts must be taken after at most
    // blocksPerSum blocks: 63 * 4 = 252 fits, 64 * 4 would wrap to 0.
    void countNuls(const Block& b) {
        nulCounts_ = _mm_sub_epi8(_mm_sub_epi8(nulCounts_, _mm_add_epi8(b.nul0, b.nul1)),
                                  _mm_add_epi8(b.nul2, b.nul3));
    }
    // Clears the lanes, so that no NUL is handed out twice.
    size_t takeCountedNuls() {
        const size_t counted = countedNuls();
        nulCounts_ = _mm_setzero_si128();
        return counted;
    }

  private:
    static __m128i bytesAt(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
    static bool any(__m128i a, __m128i b, __m128i c, __m128i d) {
        return _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0;
    }
    // One bit per byte of four registers of bytes that are all ones or all zeros.
    static uint64_t bits(__m128i a, __m128i b, __m128i c, __m128i d) {
        const auto of = [](__m128i bytes) {
            return uint64_t(static_cast<unsigned>(_mm_movemask_epi8(bytes)));
        };
        // Bit k stands for byte k of the block: a match in lane 4 of b becomes bit 20.
        return of(a) | of(b) << 16 | of(c) << 32 | of(d) << 48;
    }
    static size_t byteSum(__m128i counts) {
        // Sums the eight counts of each half into that half's low bits. A sum is at most 8 * 255 =
        // 2040, so word 4 holds the upper one whole.
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        return static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
    }

    __m128i first_, second_, last_;
    __m128i nulCounts_ = _mm_setzero_si128();
};

} // namespace

size_t findInBlocksWithSse2(Text text, Place& place, TextFinder::Hit* hits, size_t room) {
    return findInBlocksOf<Sse2Lanes>(text, place, hits, room);
}

} // namespace vistrel::textblocks
#endif
