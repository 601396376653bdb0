/*
 * Checks the index cache in two layers: encoding to and decoding from bytes in memory, and writing
 * and reading those bytes as a file. The byte tests encode a small known index, overwrite or cut
 * chosen bytes, and expect the decoder either to refuse the whole or to give an index whose parent
 * ids are valid. The file tests work in a temporary folder of their own and look at what is left
 * there after a write that succeeds, replaces or fails. Several offsets are worked out by hand
 * from the sample index, so changing its paths or its first name means changing them too.
 */
#include "Indexing/IndexCache.h"

#include "TempTree.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

using namespace vistrel;

namespace {

// For inputs that must encode: value() throws when there is no result, which fails the test at
// once.
std::vector<uint8_t> encoded(const IndexSnapshot& snapshot) {
    return encodeIndexCache(snapshot).value();
}

// Four entries in three parent folders, the folders numbered in order of first use. The set mixes
// a folder, a hidden parent, upper case and names beyond ASCII, and its time has a fraction that
// the file can't hold.
IndexSnapshot sampleSnapshot() {
    return SnapshotBuilder()
        .add("/home/u", "Documents", true, 0, 100, 200)
        .add("/home/u/Documents", "Relazione finale.PDF", false, 12'345, 1'700'000'000, 1'700'000'100)
        .add("/home/u/.config", "settings.json", false, 77, 5, 6)
        .add("/home/u/Documents", "Ünïcödé Naïve.txt", false, 3, 7, 8)
        .indexedAt(1'750'000'000.75)
        .build();
}

// An index whose file is written in several pieces.
IndexSnapshot largeSnapshot() {
    // A record here takes at least 69 bytes (2 for the length, 37 or more of name, 30 fixed), so
    // 40,000 of them come to more than 2.7 million bytes.
    SnapshotBuilder builder;
    for (int i = 0; i < 40'000; ++i)
        builder.add("/home/u/folder " + std::to_string(i % 300),
                    "a long enough file name, number " + std::to_string(i) + ".txt", false, i, i, i);
    return builder.build();
}

// A file that can't be opened gives an empty vector, which then fails the comparison with the
// expected bytes.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Compares stored and derived fields alike. Ids and indexedAt are left out: the file keeps neither
// the original ids nor the fraction of a second.
void expectSameIndex(const IndexSnapshot& a, const IndexSnapshot& b) {
    // Must come first and end the helper on a mismatch, since the loop below indexes both lists by
    // the size of a.
    ASSERT_EQ(a.entries().size(), b.entries().size());
    EXPECT_EQ(a.parentPaths(), b.parentPaths());
    EXPECT_EQ(a.parentPathsLower(), b.parentPathsLower());
    EXPECT_EQ(a.totalFilesCount(), b.totalFilesCount());
    EXPECT_EQ(a.totalFoldersCount(), b.totalFoldersCount());
    EXPECT_EQ(a.totalBytes(), b.totalBytes());
    for (size_t i = 0; i < a.entries().size(); ++i) {
        const FileEntry& x = a.entries()[i];
        const FileEntry& y = b.entries()[i];
        EXPECT_EQ(x.name(), y.name());
        EXPECT_EQ(x.nameLower(), y.nameLower());
        EXPECT_EQ(x.ext(), y.ext());
        EXPECT_EQ(x.parentID, y.parentID);
        EXPECT_EQ(x.size, y.size);
        EXPECT_EQ(x.createdAt, y.createdAt);
        EXPECT_EQ(x.modifiedAt, y.modifiedAt);
        EXPECT_EQ(x.category, y.category);
        EXPECT_EQ(x.isDirectory, y.isDirectory);
        EXPECT_EQ(x.isHidden, y.isHidden);
    }
}

// Overwrites sizeof(T) bytes in the machine's own byte order. memcpy is used because fields follow
// texts of any length and so may be unaligned. The caller keeps offset + sizeof(T) within the
// vector.
template <typename T> void patch(std::vector<uint8_t>& bytes, size_t offset, T value) {
    std::memcpy(&bytes[offset], &value, sizeof(T));
}

} // namespace

TEST(IndexCache, LayoutOfTheSmallestIndex) {
    const auto snapshot =
        SnapshotBuilder().add("/a/b/cde", "x.txt", false, 9, 1, 2).indexedAt(1000.9).build();
    const auto bytes = encoded(snapshot);
    // The header takes 40 bytes, each text has a 2-byte length before it, and a record ends in 30
    // fixed bytes: parent id 4, size and two times 8 each, category 1, flags 1.
    ASSERT_EQ(bytes.size(), 87u); // 40 + (2 + 8) + (2 + 5 + 30)
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4),
              (std::vector<uint8_t>{0x32, 0x4D, 0x52, 0x4B}));
    int64_t indexedAt = 0;
    std::memcpy(&indexedAt, &bytes[32], 8);
    // The time is stored as whole seconds, cut and not rounded: 1000.9 becomes 1000.
    EXPECT_EQ(indexedAt, 1000);
    EXPECT_EQ(bytes[85], uint8_t(FileCategory::documents));
    EXPECT_EQ(bytes[86], 0); // neither folder nor hidden
}

TEST(IndexCache, RoundTripKeepsEntriesPathsAndTotals) {
    const auto original = sampleSnapshot();
    const auto loaded = decodeIndexCache(encoded(original));
    ASSERT_TRUE(loaded);
    expectSameIndex(original, *loaded);
    EXPECT_EQ(loaded->indexedAt(), 1'750'000'000);
}

// Covers a lone lead byte at the end of the folder path, and stray bytes and a newline inside the
// name. Lengths mark where a text ends, so no byte value is special.
TEST(IndexCache, NamesThatAreNotUTF8ComeBackAsTheSameBytes) {
    // A Linux name is bytes: they must come back exactly, or the file could not be opened again.
    const std::string name = "caf\xE9\n\xFF.txt";
    const auto loaded = decodeIndexCache(encoded(SnapshotBuilder().add("/r/\xC3", name).build()));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->entries()[0].name(), name);
    EXPECT_EQ(loaded->parentPaths()[0], "/r/\xC3");
}

TEST(IndexCache, IdsAreRenumberedAndDerivedFieldsRecomputed) {
    SnapshotData data = sampleSnapshot().mutableCopy();
    // Ids that don't match the positions, and a hidden flag that contradicts the path, must not
    // survive the round trip: loading numbers entries 0, 1, 2, 3 and works out isHidden again.
    data.entries[0].id = 40;
    data.entries[1].id = 7;
    data.entries[2].isHidden = false; // its parent path holds "/."
    auto bytes = encoded(IndexSnapshot(std::move(data)));
    // The category byte of the last record (second to last byte) set to an unknown value.
    bytes[bytes.size() - 2] = 9;
    const auto loaded = decodeIndexCache(bytes);
    ASSERT_TRUE(loaded);
    for (size_t i = 0; i < loaded->entries().size(); ++i)
        EXPECT_EQ(loaded->entries()[i].id, int32_t(i));
    EXPECT_TRUE(loaded->entries()[2].isHidden);
    // A category value the program doesn't know falls back to other instead of making the whole
    // file unreadable.
    EXPECT_EQ(loaded->entries()[3].category, FileCategory::other);
}

TEST(IndexCache, EveryCutFileIsRefusedWhole) {
    const auto bytes = encoded(sampleSnapshot());
    // Takes every proper prefix, from no bytes at all to all but the last one, so each field and
    // each text gets cut somewhere.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(decodeIndexCache(std::span(bytes.data(), length))) << "cut at " << length;
    auto longer = bytes;
    // The counts in the header say where the data ends, which is why a tail does no harm while a
    // missing byte does.
    longer.insert(longer.end(), {1, 2, 3}); // bytes after the last record are ignored
    EXPECT_TRUE(decodeIndexCache(longer));
}

TEST(IndexCache, InconsistentHeadersAndRecordsAreRefused) {
    const auto good = encoded(sampleSnapshot());
    // 40 + 9 + 19 + 17 = 85: the header, then "/home/u", "/home/u/Documents" and
    // "/home/u/.config", each with its 2-byte length. The parent id follows the name, at 85 + 2 +
    // 9 = 96.
    const size_t firstEntry = 40 + 2 + 7 + 2 + 17 + 2 + 15; // after the three parent paths
    const size_t firstParentID = firstEntry + 2 + 9;        // after "Documents"
    struct Case {
        const char* what;
        size_t offset;
        int64_t value;
        size_t width;
    };
    // Values sit just past what is valid where that matters: the sample has four entries, so 5 is
    // one too many, and three parents numbered 0 to 2, so id 3 is the first one out of range.
    const Case cases[] = {
        {"wrong magic", 0, 0x4B524D33, 4},
        {"no entries", 8, 0, 4},
        {"negative entry count", 8, -1, 4},
        {"negative parent count", 4, -5, 4},
        {"huge parent count", 4, 0x7FFFFFFF, 4},
        {"more entries than the file holds", 8, 5, 4},
        {"parent id out of range", firstParentID, 3, 4},
        {"negative parent id", firstParentID, -1, 4},
        {"name longer than the file", firstEntry, 0xFFFF, 2},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh good copy, so a refusal is owed to that one field.
        auto bytes = good;
        if (c.width == 4)
            patch<int32_t>(bytes, c.offset, int32_t(c.value));
        else
            patch<uint16_t>(bytes, c.offset, uint16_t(c.value));
        EXPECT_FALSE(decodeIndexCache(bytes)) << c.what;
    }
    // An index without entries can be encoded, giving a bare header, but is refused on reading. A
    // caller therefore can't tell an empty index from a missing cache.
    auto emptyIndex = encodeIndexCache(IndexSnapshot());
    ASSERT_TRUE(emptyIndex);
    EXPECT_EQ(emptyIndex->size(), 40u);
    EXPECT_FALSE(decodeIndexCache(*emptyIndex));
}

TEST(IndexCache, RandomCorruptionNeverYieldsAnInconsistentIndex) {
    const auto good = encoded(sampleSnapshot());
    // The fixed seed gives the same damage on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        auto bytes = good;
        const int flips = 1 + int(random() % 8);
        for (int i = 0; i < flips; ++i)
            bytes[random() % bytes.size()] = uint8_t(random());
        if (round % 10 == 0) bytes.resize(random() % (bytes.size() + 1)); // some cut as well
        const auto loaded = decodeIndexCache(bytes);
        // Both outcomes are fine: damage to a name or a date can't be noticed. What must hold is
        // that each parent id of an accepted index is a valid position, because parentPaths() is
        // indexed with it directly.
        if (!loaded) continue;
        for (const auto& entry : loaded->entries()) {
            ASSERT_GE(entry.parentID, 0);
            ASSERT_LT(size_t(entry.parentID), loaded->parentPaths().size());
        }
    }
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> noise(random() % 400);
        for (auto& byte : noise)
            byte = uint8_t(random());
        const auto loaded = decodeIndexCache(noise);
        if (loaded) {
            // The cast turns a negative id into a huge number, so this one comparison catches ids
            // below zero as well.
            for (const auto& entry : loaded->entries())
                ASSERT_LT(size_t(entry.parentID), loaded->parentPaths().size());
        }
    }
}

TEST(IndexCache, AFileWrittenInPiecesHoldsTheEncodedBytes) {
    fixtures::TempTree tree;
    const std::string path = tree.path("index_v4.cache");
    const IndexSnapshot snapshot = largeSnapshot();
    ASSERT_TRUE(writeIndexCache(snapshot, path));
    const std::vector<uint8_t> bytes = encoded(snapshot);
    // Guards the test itself: with a much smaller index the file might go out in one piece and the
    // comparison would prove little.
    ASSERT_GT(bytes.size(), 2'000'000u);
    EXPECT_EQ(fileBytes(path), bytes);
}

TEST(IndexCache, FileWriteReplacesAndReadsBack) {
    fixtures::TempTree tree;
    const std::string path = tree.path("index_v4.cache");
    EXPECT_FALSE(readIndexCache(path)); // missing
    ASSERT_TRUE(writeIndexCache(sampleSnapshot(), path));
    // The second index is much smaller than the first, so bytes left over from the old file would
    // show up as a wrong size or content.
    ASSERT_TRUE(writeIndexCache(SnapshotBuilder().add("/x", "only.md").build(), path));
    const auto loaded = readIndexCache(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->entries().size(), 1u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.root()), {}), 1)
        << "no temporary file left";
}

// What a writer killed half-way left behind goes with the next write; what may still be written
// to, and files of other names, stay.
TEST(IndexCache, WriteRemovesAbandonedTemporaryFiles) {
    fixtures::TempTree tree;
    const std::string path = tree.path("index_v4.cache");
    const std::string abandoned = tree.path("index_v4.cache.Ab12Cd");
    const std::string recent = tree.path("index_v4.cache.Ef34Gh");
    const std::string other = tree.path("index_v4.cache.backup-copy");
    for (const std::string& file : {abandoned, recent, other})
        std::ofstream(file) << "partial";
    // Age and name both count. The first two files have a six-character suffix and differ in age;
    // the third is just as old as the abandoned one, so only its name can save it.
    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
    std::filesystem::last_write_time(abandoned, longAgo);
    std::filesystem::last_write_time(other, longAgo);

    ASSERT_TRUE(writeIndexCache(sampleSnapshot(), path));
    EXPECT_FALSE(std::filesystem::exists(abandoned));
    EXPECT_TRUE(std::filesystem::exists(recent));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_TRUE(readIndexCache(path));
}

TEST(IndexCache, WhatIsNotARegularFileIsNoCache) {
    fixtures::TempTree tree;
    // A pipe would block an ordinary open until some writer came; the start must not wait for one.
    const std::string pipe = tree.path("index_v4.cache");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(readIndexCache(pipe));
    // A folder can be opened for reading on Linux, so a successful open alone doesn't prove that
    // there is a cache.
    EXPECT_FALSE(readIndexCache(tree.folder("folder.cache")));
}

// A write that fails part-way, in its last piece or in an earlier one, keeps the old file whole.
TEST(IndexCache, FailedWriteLeavesTheOldFile) {
    for (const IndexSnapshot& snapshot : {sampleSnapshot(), largeSnapshot()}) {
        fixtures::TempTree tree;
        const std::string path = tree.path("index_v4.cache");
        ASSERT_TRUE(writeIndexCache(SnapshotBuilder().add("/x", "old.md").build(), path));

        // A file-size limit below the new file's size makes the write fail part-way, even for root.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit original{};
        getrlimit(RLIMIT_FSIZE, &original);
        // Copied so that the hard limit stays as it was; otherwise an unprivileged process could
        // not raise the soft limit again.
        rlimit limited = original;
        // With SIGXFSZ ignored, a write beyond the limit returns an error instead of ending the
        // process. Half the encoded size makes sure that some bytes go out first.
        limited.rlim_cur = encoded(snapshot).size() / 2;
        setrlimit(RLIMIT_FSIZE, &limited);
        const bool written = writeIndexCache(snapshot, path);
        // Restored before any check, so that a failed assertion can't leave the limit in force for
        // later tests.
        setrlimit(RLIMIT_FSIZE, &original);

        EXPECT_FALSE(written);
        const auto loaded = readIndexCache(path);
        ASSERT_TRUE(loaded);
        ASSERT_EQ(loaded->entries().size(), 1u);
        EXPECT_EQ(loaded->entries()[0].name(), "old.md");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.root()), {}), 1)
            << "no temporary file left";
    }
}
