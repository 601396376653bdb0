/*
 * Drives a text search in two stages: full blocks go through the AVX2 or SSE2 loop, and the tail
 * is checked place by place. Both stages advance the same Place, so the NUL count and the skipping
 * flag carry over from one to the other. findInEachName copies that state out of the Scan and
 * back, which lets a later call go on where the hit buffer filled up. find makes one such call and
 * keeps the first hit.
 */
#include "Search/TextFinder.h"

#include "Search/TextBlocks.h"

#include <array>
#include <cstdint>

namespace vistrel {

using namespace textblocks;

namespace {

// The last places of a scan, one by one.
size_t findInLastPlaces(Text text, Place& place, std::span<TextFinder::Hit> hits) {
    size_t count = 0;
    for (; size_t(place.to - place.from) >= text.size; ++place.from) {
        if (!place.skipping && *place.from == text.bytes[0] && holdsRest(text, place.from)) {
            // Leaves before place moves or skipping is set, so the next call finds this same hit
            // again instead of losing it.
            if (count == hits.size()) break;
            hits[count++] = {place.nuls, place.from};
            place.skipping = true;
        }
        // Runs after the match test, so a NUL ends the skipping from the next place on.
        if (*place.from == 0) {
            ++place.nuls;
            place.skipping = false;
        }
    }
    return count;
}

} // namespace

bool textblocks::processorRunsAvx2Blocks() {
#if defined(__x86_64__)
    static const bool runs = [] {
        __builtin_cpu_init();
        return avx2BlocksBuilt && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    }();
    return runs;
#else
    return false;
#endif
}

const char* TextFinder::find(const char* from, const char* to, size_t& nuls) const {
    // An empty text must not reach findInEachName, where text.size - 1 would wrap around.
    if (text_.empty()) return from;
    std::array<Hit, blockHits> hits;
    Scan scan(from, to);
    if (findInEachName(scan, hits) == 0) return nullptr;
    nuls += hits[0].nuls;
    return hits[0].at;
}

size_t TextFinder::findInEachName(Scan& scan, std::span<Hit> hits) const {
    const Text text{text_.data(), text_.size()};
    Place place{scan.from_, scan.to_, scan.nuls_, scan.skipping_};
    size_t count = 0;
#if defined(__SSE2__)
    // A block of starting places for a 3-byte text needs 2 + 64 = 66 bytes; with fewer left, the
    // tail search takes over.
    count = processorRunsAvx2Blocks() ? findInBlocksWithAvx2(text, place, hits.data(), hits.size())
                                      : findInBlocksWithSse2(text, place, hits.data(), hits.size());
    // Out of room with blocks left: they come first next time.
    if (size_t(place.to - place.from) < text.size - 1 + blockBytes)
#endif
        count += findInLastPlaces(text, place, hits.subspan(count));
    scan.from_ = place.from;
    scan.nuls_ = place.nuls;
    scan.skipping_ = place.skipping;
    return count;
}

} // namespace vistrel
