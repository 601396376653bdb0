/*
 * Checks the sort orders built for an index snapshot. The built order of each column and direction
 * has to equal a slow reference, a stable sort that uses only the pairwise comparison, over
 * entries chosen to tie often. A second test checks that a snapshot keeps an order once asked for
 * and hands it on to its copies.
 */
#include "Indexing/EntryOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

using namespace vistrel;

namespace {

// The order a stable sort by the pairwise comparison gives.
std::vector<uint32_t> bruteForceOrder(const IndexSnapshot& snapshot, SortColumn column, bool ascending) {
    std::vector<uint32_t> positions(snapshot.entries().size());
    std::iota(positions.begin(), positions.end(), 0u);
    const EntryOrder order(snapshot, column, ascending);
    // Entries that compare equal in both directions stay in position order, which gives the
    // reference a single defined result even for identical entries.
    std::stable_sort(positions.begin(), positions.end(),
                     [&](uint32_t x, uint32_t y) { return order.before(x, y); });
    return positions;
}

} // namespace

// Names that tie in the collation (case), digit runs, accents, equal keys and shared folders: the
// built order of every column and direction is the brute-force one.
TEST(EntryOrder, BuiltOrdersMatchTheBruteForceSort) {
    const char* names[] = {"Report.pdf",
                           "report.pdf",
                           "REPORT.PDF",
                           "file2.txt",
                           "file10.txt",
                           "file1.txt",
                           "\xC3\xA9t\xC3\xA9.jpg",
                           "ete.jpg",
                           "Ete.JPG",
                           "a",
                           "b.tar.gz",
                           ".hidden",
                           "z",
                           "Zeta.md",
                           "zeta.md",
                           "10",
                           "9",
                           "img_0001.jpg"};
    const char* parents[] = {"/home/u", "/home/U", "/home/u/Docs", "/", "/home/u/docs"};
    // Five folders and 18 names make 90 paths, so 3000 entries must repeat many of them. Sizes and
    // times come from a few values as well, which sends most comparisons on to the later sort
    // keys.
    std::mt19937 random(7);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    SnapshotBuilder builder;
    for (int i = 0; i < 3000; ++i)
        builder.add(parents[pick(std::size(parents))], names[pick(std::size(names))], pick(5) == 0,
                    static_cast<int64_t>(pick(4) * 100), static_cast<int64_t>(pick(3)),
                    static_cast<int64_t>(pick(6)));
    const IndexSnapshot snapshot = builder.build();
    for (SortColumn column : allSortColumns)
        for (bool ascending : {false, true})
            EXPECT_EQ(buildEntryOrder(snapshot, column, ascending),
                      bruteForceOrder(snapshot, column, ascending))
                << rawValue(column) << (ascending ? " ascending" : " descending");
}

// The order a snapshot keeps is made once and shared by its copies.
TEST(EntryOrder, SnapshotKeepsEachOrderItWasAskedFor) {
    const IndexSnapshot snapshot =
        SnapshotBuilder().add("/a", "b.txt", false, 1, 0, 5).add("/a", "A.txt", false, 2, 0, 5).build();
    // keptOrder only looks up what is there, while order makes the missing one and keeps it.
    EXPECT_FALSE(snapshot.keptOrder(SortColumn::modifiedAt, false));
    const auto order = snapshot.order(SortColumn::modifiedAt, false);
    // Both entries have the same times, yet position 1, "A.txt", comes ahead of position 0,
    // "b.txt": a tie is not left in the order of adding.
    EXPECT_EQ(*order, (std::vector<uint32_t>{1, 0}));
    const IndexSnapshot copy = snapshot;
    EXPECT_EQ(copy.keptOrder(SortColumn::modifiedAt, false), order);
    // Directions are kept separately, so asking for the descending order does not bring the
    // ascending one.
    EXPECT_FALSE(copy.keptOrder(SortColumn::modifiedAt, true));
}
