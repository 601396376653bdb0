/*
 * Checks that columns updated in place after a batch of changes equal columns built from scratch.
 * Each round edits a copy of the index and records the edit, then patches the old columns with
 * that record and compares them with new ones. The result is the start of the next round, so the
 * edits pile up over 40 rounds.
 */
#include "Indexing/IndexSnapshot.h"
#include "Indexing/ListColumns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace vistrel;

// Random batches of changes, additions and removals, recorded as a live batch records them: the
// patched columns are the columns made afresh.
TEST(ListColumns, PatchedColumnsAreTheColumnsMadeAfresh) {
    std::mt19937 random(11);
    // Gives 0 to n - 1, so n must not be 0.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    // Includes a negative value, the largest 32-bit one and one beyond 32 bits, where a narrower
    // column would have to treat them specially.
    const int64_t values[] = {-5, 0, 7, int64_t(0xFFFFFFFF), int64_t(1) << 35, 1'700'000'000};
    auto anyValue = [&] { return values[pick(std::size(values))]; };
    const char* names[] = {"a.jpg", ".b", "C.PDF", "A.\xCE\xA3", "d"};
    SnapshotBuilder builder;
    for (int i = 0; i < 300; ++i)
        builder.add("/r", names[pick(std::size(names))], pick(4) == 0, anyValue(), anyValue(), anyValue());
    IndexSnapshot snapshot = builder.build();
    for (int round = 0; round < 40; ++round) {
        SnapshotData data = snapshot.mutableCopy();
        LiveEdit edit;
        // Taken before anything is appended: entries from this position on are the additions,
        // which are not recorded one by one.
        edit.previousSize = static_cast<uint32_t>(data.entries.size());
        auto newEntry = [&] {
            return data.makeEntry(names[pick(std::size(names))], 0, anyValue(), anyValue(), anyValue(),
                                  pick(4) == 0, pick(3) == 0);
        };
        for (size_t k = pick(6); k > 0; --k) {
            // Changes touch old entries only. The same position may come up twice and the list is
            // not sorted, so patching must cope with both.
            const auto at = static_cast<uint32_t>(pick(edit.previousSize));
            data.entries[at] = newEntry();
            edit.changed.push_back(at);
        }
        for (size_t k = pick(6); k > 0; --k)
            data.entries.push_back(newEntry());
        // Positions refer to the list after the additions and before any removal, in ascending
        // order as eraseSorted gets them. A changed or just added entry may be among them.
        std::vector<size_t> removed;
        for (size_t i = 0; i < data.entries.size(); ++i)
            if (pick(40) == 0) removed.push_back(i);
        data.entries.eraseSorted(removed);
        edit.removed.assign(removed.begin(), removed.end());
        const IndexSnapshot next(std::move(data));

        const KindAndSizeColumns patched =
            patchKindAndSizeColumns(makeKindAndSizeColumns(snapshot.entries()), edit, next.entries());
        const KindAndSizeColumns fresh = makeKindAndSizeColumns(next.entries());
        ASSERT_EQ(patched.kinds, fresh.kinds) << "round " << round;
        ASSERT_EQ(patched.sizes, fresh.sizes) << "round " << round;
        for (DateFieldMode mode : allDateFieldModes)
            ASSERT_EQ(patchTimeColumn(makeTimeColumn(snapshot.entries(), mode), edit, next.entries(), mode),
                      makeTimeColumn(next.entries(), mode))
                << "round " << round;
        snapshot = next;
    }
}
