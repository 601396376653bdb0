#include "Search/TextFinder.h"

#include "Search/TextBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace vistrel;

namespace {

// `length` bytes drawn from `alphabet`.
std::string randomText(std::mt19937& random, const std::string& alphabet, size_t length) {
    std::string out;
    for (size_t i = 0; i < length; ++i)
        out += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random)];
    return out;
}

} // namespace

// Random texts over a small alphabet with NULs, so that hits, near misses (first and last bytes
// agree, the middle does not) and hits across the sixteen-byte blocks all occur, and the counted
// NULs can be checked against a plain count.
TEST(TextFinder, FindsWhatFindFindsAndCountsTheNulsBefore) {
    std::mt19937 random(11);
    const std::string alphabet = std::string("abr\0", 4) + "\xC3\xA9";
    auto text = [&](size_t length) { return randomText(random, alphabet, length); };
    for (int round = 0; round < 4000; ++round) {
        const std::string haystack = text(std::uniform_int_distribution<size_t>(0, 90)(random));
        const std::string needle = text(std::uniform_int_distribution<size_t>(1, 5)(random));
        const size_t from = std::uniform_int_distribution<size_t>(0, haystack.size())(random);
        const std::string_view searched = std::string_view(haystack).substr(from);
        size_t nuls = 0;
        const char* hit = TextFinder(needle).find(searched.data(), searched.data() + searched.size(), nuls);
        const size_t expected = searched.find(needle);
        ASSERT_EQ(hit == nullptr, expected == std::string_view::npos) << round;
        if (hit == nullptr) continue;
        ASSERT_EQ(size_t(hit - searched.data()), expected) << round;
        EXPECT_EQ(nuls, size_t(std::count(searched.begin(), searched.begin() + expected, '\0'))) << round;
    }
    // A hit after thousands of blocks: the per-lane NUL counts must not overflow on the way.
    for (const char* needle : {"z", "zq"}) {
        const std::string haystack = text(9000) + "zq";
        size_t nuls = 0;
        const char* hit = TextFinder(needle).find(haystack.data(), haystack.data() + haystack.size(), nuls);
        ASSERT_EQ(hit, haystack.data() + 9000);
        EXPECT_EQ(nuls, size_t(std::count(haystack.begin(), haystack.end(), '\0')));
    }
}

// The stream's way: every name's first hit, many names to a block, the scan going on over several
// calls with the least room. Names of one byte, hits at the ends of blocks, a last name without its
// NUL and whole blocks without a NUL all occur among the random texts.
TEST(TextFinder, FindsTheFirstHitOfEachNameOverSeveralCalls) {
    std::mt19937 random(5);
    auto text = [&](const std::string& alphabet, size_t length) {
        return randomText(random, alphabet, length);
    };
    for (int round = 0; round < 3000; ++round) {
        // Few NULs in some rounds, so that names run over several blocks.
        const std::string alphabet =
            std::string(round % 3 == 0 ? "abrabrabrabr\0" : "abr\0", round % 3 == 0 ? 13 : 4);
        const std::string haystack = text(alphabet, std::uniform_int_distribution<size_t>(0, 400)(random));
        const std::string needle = text("abr", std::uniform_int_distribution<size_t>(1, 4)(random));
        std::vector<std::pair<size_t, size_t>> expected; // (NULs before, offset)
        size_t nuls = 0;
        for (size_t start = 0; start <= haystack.size(); ++nuls) {
            const size_t nul = std::min(haystack.find('\0', start), haystack.size());
            const size_t at = std::string_view(haystack).substr(start, nul - start).find(needle);
            if (at != std::string_view::npos) expected.emplace_back(nuls, start + at);
            start = nul + 1;
        }
        std::vector<std::pair<size_t, size_t>> found;
        const TextFinder finder(needle);
        TextFinder::Scan scan(haystack.data(), haystack.data() + haystack.size());
        std::array<TextFinder::Hit, TextFinder::blockHits> hits;
        while (const size_t count = finder.findInEachName(scan, hits))
            for (size_t k = 0; k < count; ++k)
                found.emplace_back(hits[k].nuls, size_t(hits[k].at - haystack.data()));
        ASSERT_EQ(found, expected) << round << " " << needle;
    }
}

// The loop the processor runs is chosen at run time: the AVX2 one must find what the SSE2 one finds,
// place for place, and stop where it stops.
TEST(TextFinder, BothBlockLoopsFindTheSamePlaces) {
    if (!textblocks::processorRunsAvx2Blocks()) GTEST_SKIP() << "the processor has no AVX2";
    std::mt19937 random(17);
    auto text = [&](const std::string& alphabet, size_t length) {
        return randomText(random, alphabet, length);
    };
    for (int round = 0; round < 2000; ++round) {
        const std::string haystack =
            text(std::string("abrr\0", 5), std::uniform_int_distribution<size_t>(0, 700)(random));
        const std::string needle = text("abr", std::uniform_int_distribution<size_t>(1, 5)(random));
        const textblocks::Text searched{needle.data(), needle.size()};
        textblocks::Place sse2{haystack.data(), haystack.data() + haystack.size(), 0, round % 2 == 0};
        textblocks::Place avx2 = sse2;
        std::array<TextFinder::Hit, TextFinder::blockHits + 13> sse2Hits, avx2Hits;
        for (;;) {
            const size_t count =
                textblocks::findInBlocksWithSse2(searched, sse2, sse2Hits.data(), sse2Hits.size());
            ASSERT_EQ(textblocks::findInBlocksWithAvx2(searched, avx2, avx2Hits.data(), avx2Hits.size()),
                      count)
                << round;
            for (size_t k = 0; k < count; ++k) {
                ASSERT_EQ(avx2Hits[k].nuls, sse2Hits[k].nuls) << round;
                ASSERT_EQ(avx2Hits[k].at, sse2Hits[k].at) << round;
            }
            ASSERT_EQ(avx2.from, sse2.from) << round;
            ASSERT_EQ(avx2.nuls, sse2.nuls) << round;
            ASSERT_EQ(avx2.skipping, sse2.skipping) << round;
            if (count == 0) break;
        }
    }
}
