#include "Search/TextFinder.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vistrel {

namespace {

size_t bitCount(uint64_t bits) {
    bits -= (bits >> 1) & 0x5555555555555555;
    bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<size_t>((bits * 0x0101010101010101) >> 56);
}

#if defined(__SSE2__)
size_t byteSum(__m128i counts) {
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    return static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
}

// One bit per byte of four registers of bytes that are all ones or all zeros.
uint64_t byteBits(__m128i a, __m128i b, __m128i c, __m128i d) {
    const auto bits = [](__m128i bytes) { return uint64_t(static_cast<unsigned>(_mm_movemask_epi8(bytes))); };
    return bits(a) | bits(b) << 16 | bits(c) << 32 | bits(d) << 48;
}

__m128i bytesAt(const char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}
#endif

} // namespace

bool TextFinder::holdsRest(const char* at) const {
    return text_.size() < 2 || std::memcmp(at + 1, text_.data() + 1, text_.size() - 1) == 0;
}

bool TextFinder::holdsMiddle(const char* at) const {
    // Most texts are short words: a loop of a few bytes beats a call.
    if (text_.size() > 16) return holdsRest(at);
    for (size_t k = 2; k + 1 < text_.size(); ++k)
        if (at[k] != text_[k]) return false;
    return true;
}

const char* TextFinder::find(const char* from, const char* to, size_t& nuls) const {
    if (text_.empty()) return from;
    std::array<Hit, blockHits> hits;
    Scan scan(from, to);
    if (findInEachName(scan, hits) == 0) return nullptr;
    nuls += hits[0].nuls;
    return hits[0].at;
}

#if defined(__SSE2__)
template <size_t proven> size_t TextFinder::findInBlocks(Scan& scan, std::span<Hit> hits) const {
    const size_t n = proven == 1 ? 1 : text_.size();
    const char* from = scan.from_;
    const char* const to = scan.to_;
    size_t nuls = scan.nuls_;
    bool skipping = scan.skipping_;
    size_t count = 0;
    const __m128i zero = _mm_setzero_si128();
    const __m128i first = _mm_set1_epi8(text_[0]);
    const __m128i second = _mm_set1_epi8(text_[proven > 2 ? 1 : 0]);
    const __m128i last = _mm_set1_epi8(text_[n - 1]);
    __m128i nulCounts = zero; // per byte lane, at most 4 a block and 63 blocks before they are summed
    unsigned blocks = 0;
    // Blocks of 64 starting places whose last bytes, n - 1 further on, still lie before `to`.
    for (; size_t(to - from) >= n - 1 + blockBytes && hits.size() - count >= blockHits; from += blockBytes) {
        const __m128i starts0 = bytesAt(from), starts1 = bytesAt(from + 16), starts2 = bytesAt(from + 32),
                      starts3 = bytesAt(from + 48);
        const __m128i nul0 = _mm_cmpeq_epi8(starts0, zero), nul1 = _mm_cmpeq_epi8(starts1, zero),
                      nul2 = _mm_cmpeq_epi8(starts2, zero), nul3 = _mm_cmpeq_epi8(starts3, zero);
        // Where the proven bytes agree.
        const auto agreeing = [&](__m128i starts, const char* at) {
            __m128i agree = _mm_cmpeq_epi8(starts, first);
            if constexpr (proven > 1) agree = _mm_and_si128(agree, _mm_cmpeq_epi8(bytesAt(at + n - 1), last));
            if constexpr (proven > 2) agree = _mm_and_si128(agree, _mm_cmpeq_epi8(bytesAt(at + 1), second));
            return agree;
        };
        const __m128i agree0 = agreeing(starts0, from), agree1 = agreeing(starts1, from + 16),
                      agree2 = agreeing(starts2, from + 32), agree3 = agreeing(starts3, from + 48);
        const __m128i anyAgree = _mm_or_si128(_mm_or_si128(agree0, agree1), _mm_or_si128(agree2, agree3));
        uint64_t candidates = 0;
        if (_mm_movemask_epi8(anyAgree) != 0) {
            candidates = byteBits(agree0, agree1, agree2, agree3);
            if (n > proven) {
                for (uint64_t unsure = candidates; unsure != 0; unsure &= unsure - 1) {
                    const auto offset = static_cast<unsigned>(__builtin_ctzll(unsure));
                    if (!holdsMiddle(from + offset)) candidates &= ~(uint64_t(1) << offset);
                }
            }
        }
        if (candidates == 0) {
            const __m128i anyNul = _mm_or_si128(_mm_or_si128(nul0, nul1), _mm_or_si128(nul2, nul3));
            skipping = skipping && _mm_movemask_epi8(anyNul) == 0;
        } else {
            const uint64_t nulBits = byteBits(nul0, nul1, nul2, nul3);
            // The first hit of each name, without a branch per name: subtracting a bit at each
            // name's start borrows up to the first hit or NUL at or after it and clears just that
            // bit. A name left without a hit borrows out of the block and is searched in the next.
            const uint64_t nameStarts = (nulBits << 1) | (skipping ? 0 : 1);
            const uint64_t stops = candidates | nulBits;
            uint64_t firsts = candidates & ~(stops - nameStarts);
            skipping = stops >= nameStarts && (nulBits >> 63) == 0;
            const size_t nulsBefore = nuls + byteSum(nulCounts);
            for (; firsts != 0; firsts &= firsts - 1) {
                const auto offset = static_cast<unsigned>(__builtin_ctzll(firsts));
                hits[count++] = {nulsBefore + bitCount(nulBits & ((uint64_t(1) << offset) - 1)),
                                 from + offset};
            }
        }
        // A NUL compares as -1.
        nulCounts = _mm_sub_epi8(_mm_sub_epi8(nulCounts, _mm_add_epi8(nul0, nul1)), _mm_add_epi8(nul2, nul3));
        if (++blocks == 63) {
            nuls += byteSum(nulCounts);
            nulCounts = zero;
            blocks = 0;
        }
    }
    nuls += byteSum(nulCounts);
    scan.from_ = from;
    scan.nuls_ = nuls;
    scan.skipping_ = skipping;
    return count;
}
#endif

size_t TextFinder::findInLastPlaces(Scan& scan, std::span<Hit> hits) const {
    const size_t n = text_.size();
    const char* from = scan.from_;
    size_t count = 0;
    for (; size_t(scan.to_ - from) >= n; ++from) {
        if (!scan.skipping_ && *from == text_[0] && holdsRest(from)) {
            if (count == hits.size()) break;
            hits[count++] = {scan.nuls_, from};
            scan.skipping_ = true;
        }
        if (*from == 0) {
            ++scan.nuls_;
            scan.skipping_ = false;
        }
    }
    scan.from_ = from;
    return count;
}

size_t TextFinder::findInEachName(Scan& scan, std::span<Hit> hits) const {
#if defined(__SSE2__)
    const size_t n = text_.size();
    const size_t count = n == 1   ? findInBlocks<1>(scan, hits)
                         : n == 2 ? findInBlocks<2>(scan, hits)
                                  : findInBlocks<3>(scan, hits);
    // Out of room with blocks left: they come first next time.
    if (size_t(scan.to_ - scan.from_) >= text_.size() - 1 + blockBytes) return count;
    return count + findInLastPlaces(scan, hits.subspan(count));
#else
    return findInLastPlaces(scan, hits);
#endif
}

} // namespace vistrel
