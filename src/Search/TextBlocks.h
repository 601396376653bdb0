// The block loop of TextFinder, built twice from the template below: with SSE2, which every x86-64
// processor has (TextBlocksSse2.cpp), and with AVX2 (TextBlocksAvx2.cpp, a file compiled for that
// instruction set), chosen at run time where the processor has it. Both find the same places.
// Everything here but the two entries has internal linkage, so that no copy compiled for AVX2 can
// stand in for one that the SSE2 build calls.
#pragma once

#include "Search/TextFinder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vistrel::textblocks {

// Where a scan stands, in locals of the loops that move it on.
struct Place {
    const char* from;
    const char* to;
    size_t nuls;
    bool skipping; // past a hit, before the NUL that ends its name
};

// The text the blocks look for, as pointer and size (no library templates cross the two builds).
struct Text {
    const char* bytes;
    size_t size;
};

// Whole blocks of the scan while `room` (at least TextFinder::blockHits) hits fit; how many hits it
// put. The AVX2 one only where processorRunsAvx2Blocks().
size_t findInBlocksWithSse2(Text text, Place& place, TextFinder::Hit* hits, size_t room);
size_t findInBlocksWithAvx2(Text text, Place& place, TextFinder::Hit* hits, size_t room);
extern const bool avx2BlocksBuilt; // whether the build holds the AVX2 loop
bool processorRunsAvx2Blocks();

namespace {

constexpr size_t blockBytes = TextFinder::blockBytes;

inline bool holdsRest(Text text, const char* at) {
    return text.size < 2 || std::memcmp(at + 1, text.bytes + 1, text.size - 1) == 0;
}

// Whether the text stands at `at`, where its first, second and last bytes are known to stand.
inline bool holdsMiddle(Text text, const char* at) {
    // Most texts are short words: a loop of a few bytes beats a call.
    if (text.size > 16) return holdsRest(text, at);
    for (size_t k = 2; k + 1 < text.size; ++k)
        if (at[k] != text.bytes[k]) return false;
    return true;
}

// Whole blocks of 64 starting places, whose last bytes, n - 1 further on, still lie before the end,
// while `room` hits fit. `proven`: the bytes that the blocks compare, the first, the last and the
// second, as many as the text has; the rest are compared at each place where those agree. `Lanes`
// compares a block's bytes, gives a bit per byte and counts the NULs passed in per-byte lanes; those
// are summed and cleared every `Lanes::blocksPerSum` blocks, before a lane could overflow.
template <size_t proven, class Lanes>
size_t findInBlocks(Text text, Place& place, TextFinder::Hit* hits, size_t room) {
    const size_t n = proven == 1 ? 1 : text.size;
    const char* from = place.from;
    const char* const to = place.to;
    size_t nuls = place.nuls;
    bool skipping = place.skipping;
    size_t count = 0;
    unsigned blocksCounted = 0;
    Lanes lanes(text.bytes[0], text.bytes[proven > 2 ? 1 : 0], text.bytes[n - 1]);
    for (; size_t(to - from) >= n - 1 + blockBytes && room - count >= blockBytes; from += blockBytes) {
        const typename Lanes::Block block = lanes.template compare<proven>(from, n);
        uint64_t candidates = 0;
        if (Lanes::anyAgree(block)) {
            candidates = Lanes::agreeBits(block);
            if (n > proven) {
                for (uint64_t unsure = candidates; unsure != 0; unsure &= unsure - 1) {
                    const auto offset = static_cast<unsigned>(__builtin_ctzll(unsure));
                    if (!holdsMiddle(text, from + offset)) candidates &= ~(uint64_t(1) << offset);
                }
            }
        }
        if (candidates == 0) {
            skipping = skipping && !Lanes::anyNul(block);
        } else {
            const uint64_t nulBits = Lanes::nulBits(block);
            // The first hit of each name, without a branch per name: subtracting a bit at each
            // name's start borrows up to the first hit or NUL at or after it and clears just that
            // bit. A name left without a hit borrows out of the block and is searched in the next.
            const uint64_t nameStarts = (nulBits << 1) | (skipping ? 0 : 1);
            const uint64_t stops = candidates | nulBits;
            const uint64_t firsts = candidates & ~(stops - nameStarts);
            skipping = stops >= nameStarts && (nulBits >> 63) == 0;
            const size_t nulsBefore = nuls + lanes.countedNuls();
            const auto hitAt = [&](uint64_t bits) -> TextFinder::Hit {
                // The lowest bit, or the top one when there is none (a hit that is not counted).
                const auto offset = static_cast<unsigned>(__builtin_ctzll(bits | uint64_t(1) << 63));
                return {nulsBefore + Lanes::bitCount(nulBits & ((uint64_t(1) << offset) - 1)), from + offset};
            };
            // Most blocks hold no more than two hits, in no order: those two are put in place and
            // counted without a branch, which a loop's end would mispredict. There is room for them.
            const uint64_t second = firsts & (firsts - 1);
            hits[count] = hitAt(firsts);
            hits[count + 1] = hitAt(second);
            count += size_t(firsts != 0) + size_t(second != 0);
            for (uint64_t more = second & (second - 1); more != 0; more &= more - 1)
                hits[count++] = hitAt(more);
        }
        lanes.countNuls(block);
        if (++blocksCounted == Lanes::blocksPerSum) {
            nuls += lanes.takeCountedNuls();
            blocksCounted = 0;
        }
    }
    place = {from, to, nuls + lanes.countedNuls(), skipping};
    return count;
}

template <class Lanes> size_t findInBlocksOf(Text text, Place& place, TextFinder::Hit* hits, size_t room) {
    switch (text.size) {
    case 1:
        return findInBlocks<1, Lanes>(text, place, hits, room);
    case 2:
        return findInBlocks<2, Lanes>(text, place, hits, room);
    default:
        return findInBlocks<3, Lanes>(text, place, hits, room);
    }
}

} // namespace

} // namespace vistrel::textblocks
