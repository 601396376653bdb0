#include "Search/TextFinder.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vistrel {

namespace {

using Hit = TextFinder::Hit;

// Where a scan stands, in locals of the loops that move it on.
struct Place {
    const char* from;
    const char* to;
    size_t nuls;
    bool skipping; // past a hit, before the NUL that ends its name
};

bool holdsRest(std::string_view text, const char* at) {
    return text.size() < 2 || std::memcmp(at + 1, text.data() + 1, text.size() - 1) == 0;
}

// Whether the text stands at `at`, where its first, second and last bytes are known to stand.
bool holdsMiddle(std::string_view text, const char* at) {
    // Most texts are short words: a loop of a few bytes beats a call.
    if (text.size() > 16) return holdsRest(text, at);
    for (size_t k = 2; k + 1 < text.size(); ++k)
        if (at[k] != text[k]) return false;
    return true;
}

size_t bitCount(uint64_t bits) {
    bits -= (bits >> 1) & 0x5555555555555555;
    bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<size_t>((bits * 0x0101010101010101) >> 56);
}

// The last places of a scan, one by one.
size_t findInLastPlaces(std::string_view text, Place& place, std::span<Hit> hits) {
    const size_t n = text.size();
    size_t count = 0;
    for (; size_t(place.to - place.from) >= n; ++place.from) {
        if (!place.skipping && *place.from == text[0] && holdsRest(text, place.from)) {
            if (count == hits.size()) break;
            hits[count++] = {place.nuls, place.from};
            place.skipping = true;
        }
        if (*place.from == 0) {
            ++place.nuls;
            place.skipping = false;
        }
    }
    return count;
}

#if defined(__SSE2__)
constexpr size_t blockBytes = TextFinder::blockBytes;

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

// Whole blocks of a scan while there is room for their hits. `proven`: the bytes that the blocks
// compare, the first, the last and the second, as many as the text has; the rest are compared at
// each place where those agree.
template <size_t proven> size_t findInBlocks(std::string_view text, Place& place, std::span<Hit> hits) {
    const size_t n = proven == 1 ? 1 : text.size();
    const char* from = place.from;
    const char* const to = place.to;
    size_t nuls = place.nuls;
    bool skipping = place.skipping;
    size_t count = 0;
    const __m128i zero = _mm_setzero_si128();
    const __m128i first = _mm_set1_epi8(text[0]);
    const __m128i second = _mm_set1_epi8(text[proven > 2 ? 1 : 0]);
    const __m128i last = _mm_set1_epi8(text[n - 1]);
    __m128i nulCounts = zero; // per byte lane, at most 4 a block and 63 blocks before they are summed
    unsigned blocks = 0;
    // Blocks of 64 starting places whose last bytes, n - 1 further on, still lie before `to`.
    for (; size_t(to - from) >= n - 1 + blockBytes && hits.size() - count >= blockBytes; from += blockBytes) {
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
                    if (!holdsMiddle(text, from + offset)) candidates &= ~(uint64_t(1) << offset);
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
    place = {from, to, nuls, skipping};
    return count;
}

size_t findInBlocks(std::string_view text, Place& place, std::span<Hit> hits) {
    switch (text.size()) {
    case 1:
        return findInBlocks<1>(text, place, hits);
    case 2:
        return findInBlocks<2>(text, place, hits);
    default:
        return findInBlocks<3>(text, place, hits);
    }
}
#endif

} // namespace

const char* TextFinder::find(const char* from, const char* to, size_t& nuls) const {
    if (text_.empty()) return from;
    std::array<Hit, blockHits> hits;
    Scan scan(from, to);
    if (findInEachName(scan, hits) == 0) return nullptr;
    nuls += hits[0].nuls;
    return hits[0].at;
}

size_t TextFinder::findInEachName(Scan& scan, std::span<Hit> hits) const {
    Place place{scan.from_, scan.to_, scan.nuls_, scan.skipping_};
    size_t count = 0;
#if defined(__SSE2__)
    count = findInBlocks(text_, place, hits);
    // Out of room with blocks left: they come first next time.
    if (size_t(place.to - place.from) < text_.size() - 1 + blockBytes)
#endif
        count += findInLastPlaces(text_, place, hits.subspan(count));
    scan.from_ = place.from;
    scan.nuls_ = place.nuls;
    scan.skipping_ = place.skipping;
    return count;
}

} // namespace vistrel
