/*
 * Builds small indexes in memory and checks what is derived from a name and its folder, and who
 * owns the text behind it. Entries refer to their folder by parentID, a position valid in both
 * parentPaths() and parentPathsLower(). Copies of an index share storage, while a change goes
 * through mutableCopy() and becomes a new index. Several tests compare addresses instead of
 * contents, because sharing is what they are about.
 */
#include "Indexing/IndexSnapshot.h"

#include <gtest/gtest.h>

using namespace vistrel;

TEST(IndexSnapshot, BuilderDerivesNamesAndTotals) {
    auto snapshot = SnapshotBuilder()
                        .add("/home/u", "Docs", true)
                        .add("/home/u/Docs", "Report.PDF", false, 1200, 10, 20)
                        .add("/home/u/.cache", "x.tar.GZ", false, 30)
                        .build();
    ASSERT_EQ(snapshot.entries().size(), 3u);
    const auto& report = snapshot.entries()[1];
    EXPECT_EQ(report.id, 1);
    EXPECT_EQ(report.name(), "Report.PDF");
    EXPECT_EQ(report.nameLower(), "report.pdf");
    EXPECT_EQ(report.ext(), "pdf");
    EXPECT_EQ(report.category, FileCategory::documents);
    EXPECT_EQ(snapshot.parentPaths()[report.parentID], "/home/u/Docs");
    EXPECT_EQ(snapshot.parentPathsLower()[report.parentID], "/home/u/docs");
    // x.tar.GZ has no leading dot; it is hidden because its folder /home/u/.cache is. Its
    // extension is what follows the last dot, in lower case.
    EXPECT_TRUE(snapshot.entries()[2].isHidden);
    EXPECT_EQ(snapshot.entries()[2].ext(), "gz");
    EXPECT_EQ(snapshot.entries()[0].category, FileCategory::folders);
    EXPECT_EQ(snapshot.totalFilesCount(), 2);
    EXPECT_EQ(snapshot.totalFoldersCount(), 1);
    // 1200 + 30: the folder adds nothing to the bytes.
    EXPECT_EQ(snapshot.totalBytes(), 1230);
}

TEST(IndexSnapshot, CopiesShareStorageAndMutableCopiesDoNotLeak) {
    auto original = SnapshotBuilder().add("/a", "one.txt").build();
    IndexSnapshot copy = original;
    // Equal addresses show that copying an index doesn't copy its entries.
    EXPECT_EQ(copy.entries().data(), original.entries().data());

    SnapshotData changed = original.mutableCopy();
    // The new entry's parent is 0, the position of "/a", the one folder this index has.
    changed.entries.push_back(changed.makeEntry("Two.MD", 0, 5, 1, 1, false, false));
    IndexSnapshot next(std::move(changed));
    EXPECT_EQ(original.entries().size(), 1u);
    ASSERT_EQ(next.entries().size(), 2u);
    EXPECT_EQ(next.entries()[0].name(), "one.txt"); // shared chunk still alive
    EXPECT_EQ(next.entries()[1].nameLower(), "two.md");
    // Letting go of both older indexes leaves next as the last owner of the text of one.txt. If it
    // merely pointed into theirs, the read below would touch freed memory.
    original = IndexSnapshot();
    copy = IndexSnapshot();
    EXPECT_EQ(next.entries()[0].name(), "one.txt");
}

// A result holds its folder's path without copying it, and a path already in lower case is kept
// once for both forms.
TEST(IndexSnapshot, ResultsAndLowerCasedPathsShareTheFoldersText) {
    const auto snapshot = SnapshotBuilder()
                              .add("/data/Docs", "a.txt")
                              .add("/data/Docs", "b.txt")
                              .add("/data/x", "c.txt")
                              .build();
    const auto& entries = snapshot.entries();
    const SearchResultItem a = makeResultItem(entries[0], snapshot, false);
    const SearchResultItem b = makeResultItem(entries[1], snapshot, false);
    EXPECT_EQ(a.parentPath, "/data/Docs");
    // Both results and the index point to one stored path, so a long result list costs no path
    // text per row.
    EXPECT_EQ(a.parentPath.address(), b.parentPath.address());
    EXPECT_EQ(a.parentPath.address(), snapshot.parentPaths()[entries[0].parentID].address());

    const size_t lowerFolder = size_t(entries[2].parentID);
    // "/data/x" is its own lower-case form and shares storage; "/data/Docs" is not, so its
    // lower-case form needs text of its own.
    EXPECT_EQ(snapshot.parentPathsLower()[lowerFolder].address(),
              snapshot.parentPaths()[lowerFolder].address());
    EXPECT_NE(snapshot.parentPathsLower()[size_t(entries[0].parentID)].address(), a.parentPath.address());
}

TEST(IndexSnapshot, EmptyValueHasAFixedTime) {
    EXPECT_TRUE(IndexSnapshot().isEmpty());
    // Two empty values made one after the other agree, so the time can't come from the clock.
    EXPECT_EQ(IndexSnapshot().indexedAt(), IndexSnapshot().indexedAt());
    // Pins the memory cost per entry: at 56 bytes, a million entries take 56 MB before their
    // names. A new field that changes this should be a deliberate choice.
    EXPECT_EQ(sizeof(FileEntry), 56u);
}

TEST(IndexSnapshot, ExtensionIsTheLowerCasedTailEvenWhenContextChangesIt) {
    // Lower-casing the whole name gives a final sigma; the extension alone lower-cases to sigma.
    auto snapshot = SnapshotBuilder()
                        .add("/a", "A.\xCE\xA3")
                        .add("/a", "Photo.JPG")
                        .add("/a", "\xC3\x89t\xC3\xA9.PDF")
                        .add("/a", "Dir.d", true)
                        .build();
    const auto entries = snapshot.entries();
    EXPECT_EQ(entries[0].nameLower(), "a.\xCF\x82");
    // Because the two forms differ, the extension can't simply be taken as the tail of
    // nameLower(): that would give the final sigma.
    EXPECT_EQ(entries[0].ext(), "\xCF\x83");
    EXPECT_EQ(entries[1].ext(), "jpg");
    EXPECT_EQ(entries[1].nameLower(), "photo.jpg");
    EXPECT_EQ(entries[2].ext(), "pdf");
    EXPECT_EQ(entries[2].category, FileCategory::documents);
    // A folder has no extension, even when its name contains a dot.
    EXPECT_EQ(entries[3].ext(), "");
    EXPECT_EQ(entries[3].nameLower(), "dir.d");
}
