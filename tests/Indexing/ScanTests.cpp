/*
 * Checks the rules for what a scan skips, then runs real scans over small temporary trees. The
 * scan tests build a tree, call scan() and look entries up by name and exact parent path, or count
 * them where a duplicate or an unwanted visit would show. Expected totals are counted by hand from
 * the files created, so adding a file to a tree changes them.
 */
#include "Indexing/ParallelScan.h"
#include "Indexing/ScanRules.h"

#include "Models/TextFolding.h"
#include "TempTree.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>

using namespace vistrel;
using fixtures::TempTree;

namespace {

// Runs a whole scan and hands over its result; takeSnapshot() comes after run() has returned. The
// flag is never set and the callback does nothing. The default home lies outside the temporary
// trees, so rules tied to the home folder don't apply unless a test passes one.
IndexSnapshot scan(const std::vector<std::string>& roots, bool includeDeep = false,
                   const std::string& home = "/nohome") {
    const std::atomic<bool> notCancelled = false;
    ParallelScan parallelScan(roots, includeDeep, home);
    parallelScan.run(notCancelled, [] {});
    return parallelScan.takeSnapshot();
}

// The parent must match as text, byte for byte, so "top/sub" and "top/sub/" are different folders
// here. A parent is needed because several tests use one name in more than one folder.
std::optional<FileEntry> find(const IndexSnapshot& snapshot, const std::string& parent,
                              std::string_view name) {
    for (const auto& entry : snapshot.entries())
        if (entry.name() == name && snapshot.parentPaths()[size_t(entry.parentID)] == parent) return entry;
    return std::nullopt;
}

// Counts over all folders, which shows both entries that should be missing and entries recorded
// twice.
size_t countNamed(const IndexSnapshot& snapshot, std::string_view name) {
    size_t count = 0;
    for (const auto& entry : snapshot.entries())
        count += entry.name() == name;
    return count;
}

} // namespace

TEST(ScanRules, WhichFoldersAreEntered) {
    struct Case {
        const char* name;
        const char* parent;
        bool includeDeep;
        bool skipped;
    };
    // The first four are skipped even in a deep scan. Library is skipped only directly below the
    // home folder, here "/h", and only when the scan is not deep. Names such as node_modules or
    // Pods are skipped anywhere, but a deep scan enters the two where it is tried.
    const Case cases[] = {
        {".Trash", "/h", true, true},
        {".tmp", "/h/x", true, true},
        {"Family.PhotosLibrary", "/h/Pictures", true, true},
        {"a.theater", "/h", true, true},
        {"Library", "/h", false, true},
        {"Library", "/h", true, false},
        {"Library", "/h/Projects", false, false},
        {"node_modules", "/h/app", false, true},
        {"node_modules", "/h/app", true, false},
        {"Pods", "/h/ios", false, true},
        {".git", "/h/repo", false, true},
        {"__pycache__", "/h/py", false, true},
        {"Caches", "/h/x", false, true},
        {"caches", "/h/x", false, false}, // exact names only
        {"Documents", "/h", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shouldSkipDirectory(c.name, c.parent, c.includeDeep, "/h"), c.skipped)
            << c.name << " in " << c.parent << (c.includeDeep ? " (deep)" : "");
}

TEST(ScanRules, SkippedNamesAndTimeFallback) {
    for (const char* name :
         {".DS_Store", ".localized", "data.db-wal", "data.db-shm", "x-journal", "build.tmp"})
        EXPECT_TRUE(isSkippedName(name)) << name;
    // Near misses: the suffix is compared with its case, and "journal" and "wal" lack the part
    // before the word that the rule asks for.
    for (const char* name : {"build.TMP", "journal", ".DS_Store2", "wal"})
        EXPECT_FALSE(isSkippedName(name)) << name;

    // A time of zero or below counts as unknown and is replaced by the other one; two usable times
    // stay as they are.
    EXPECT_EQ(entryTimes(0, 50).createdAt, 50);
    EXPECT_EQ(entryTimes(40, 0).modifiedAt, 40);
    EXPECT_EQ(entryTimes(-3, 50).createdAt, 50);
    EXPECT_EQ(entryTimes(40, 50).createdAt, 40);
    EXPECT_EQ(entryTimes(40, 50).modifiedAt, 50);
}

TEST(ScanRules, ProgressOnlyForAFirstScanFrom15000EntriesEvery035Seconds) {
    struct Case {
        bool hadEntries;
        size_t entries;
        double seconds;
        bool due;
    };
    // Both limits are inclusive: 15,000 entries at 0.35 seconds is due, while 14,999 entries or
    // 0.349 seconds is not. An index that already had entries gets no partial result, however
    // large the scan.
    const Case cases[] = {
        {false, 15'000, 0.35, true},   {false, 400'000, 2.0, true}, {false, 14'999, 5.0, false},
        {false, 15'000, 0.349, false}, {true, 400'000, 2.0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(progressSnapshotDue(c.hadEntries, c.entries, c.seconds), c.due)
            << c.entries << " entries after " << c.seconds << " s"
            << (c.hadEntries ? ", index not empty" : "");
}

TEST(ParallelScan, RecordsChildrenOfTheRootsWithTheirFacts) {
    TempTree tree;
    tree.file("Documents/Report.PDF", 5);
    tree.file("Documents/Archive/old.tar.gz", 11);
    tree.file(".config/settings");
    const auto snapshot = scan({tree.root()});

    // A root is where the reading starts and is not an entry itself; only what lies below it is
    // recorded.
    EXPECT_EQ(countNamed(snapshot, std::filesystem::path(tree.root()).filename().string()), 0u);
    const auto documents = find(snapshot, tree.root(), "Documents");
    ASSERT_TRUE(documents);
    EXPECT_TRUE(documents->isDirectory);
    EXPECT_EQ(documents->category, FileCategory::folders);
    EXPECT_EQ(documents->size, 0);

    const auto report = find(snapshot, tree.path("Documents"), "Report.PDF");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->size, 5);
    EXPECT_EQ(report->ext(), "pdf");
    EXPECT_EQ(report->category, FileCategory::documents);
    // The file system's own answer, so the test needn't know when the file was made. The index
    // keeps whole seconds only.
    struct stat facts;
    ASSERT_EQ(stat(tree.path("Documents/Report.PDF").c_str(), &facts), 0);
    EXPECT_EQ(report->modifiedAt, facts.st_mtim.tv_sec);
    EXPECT_GT(report->createdAt, 0);

    const auto settings = find(snapshot, tree.path(".config"), "settings");
    ASSERT_TRUE(settings);
    // Hidden through its folder .config, though its own name has no dot in front.
    EXPECT_TRUE(settings->isHidden);
    EXPECT_TRUE(find(snapshot, tree.root(), ".config")->isHidden);
    EXPECT_FALSE(report->isHidden);

    // Files: Report.PDF, old.tar.gz and settings. Folders: Documents, Archive and .config. Bytes:
    // 5 + 11 + 0 = 16.
    EXPECT_EQ(snapshot.totalFilesCount(), 3);
    EXPECT_EQ(snapshot.totalFoldersCount(), 3);
    EXPECT_EQ(snapshot.totalBytes(), 16);
    for (size_t i = 0; i < snapshot.entries().size(); ++i)
        EXPECT_EQ(snapshot.entries()[i].id, int32_t(i));
    EXPECT_EQ(snapshot.parentPathsLower()[size_t(report->parentID)], lowerCased(tree.path("Documents")));
}

TEST(ParallelScan, SkippedNamesAndFoldersListedButNotEntered) {
    TempTree tree;
    const std::string home = tree.folder("home");
    // The last name makes a folder, cache.tmp, to show that a skipped name hides folders as well
    // as files.
    for (const char* name : {".DS_Store", ".localized", "data.db-wal", "data.db-shm", "x-journal",
                             "build.tmp", "cache.tmp/inside.txt"})
        tree.file(std::string("home/") + name);
    // Each folder gets an inner.txt, so the number of those found tells how many of the six were
    // entered.
    for (const char* folder :
         {"node_modules", "app/Pods", "Library", ".Trash", "Fam.photoslibrary", "Work/Library"})
        tree.file(std::string("home/") + folder + "/inner.txt");

    // Home is passed as well as scanned, so home/Library falls under the home rule while
    // home/Work/Library is an ordinary folder.
    const auto shallow = scan({home}, false, home);
    for (const char* name :
         {".DS_Store", ".localized", "data.db-wal", "data.db-shm", "x-journal", "build.tmp", "cache.tmp"})
        EXPECT_EQ(countNamed(shallow, name), 0u) << name;
    for (const char* folder : {"node_modules", "Library", ".Trash", "Fam.photoslibrary"})
        EXPECT_TRUE(find(shallow, home, folder)) << folder << " is listed";
    EXPECT_TRUE(find(shallow, home + "/app", "Pods"));
    EXPECT_EQ(countNamed(shallow, "inner.txt"), 1u); // only the one below Work/Library
    EXPECT_TRUE(find(shallow, home + "/Work/Library", "inner.txt"));

    const auto deep = scan({home}, true, home);
    // The four are below node_modules, app/Pods, Library and Work/Library.
    EXPECT_EQ(countNamed(deep, "inner.txt"), 4u); // never below .Trash or the photo library
    EXPECT_FALSE(find(deep, home + "/.Trash", "inner.txt"));
    EXPECT_FALSE(find(deep, home + "/Fam.photoslibrary", "inner.txt"));
}

TEST(ParallelScan, LinksAreFilesAndNeverFollowed) {
    TempTree tree;
    tree.file("real/inside.txt");
    tree.symlink(tree.path("real"), "linkToFolder");
    // If links were followed, this one would lead back to the top and the scan would go round in
    // circles. The pair a and b below point at each other and have no real target.
    tree.symlink(tree.root(), "real/loopToRoot");
    tree.symlink(tree.path("b"), "a");
    tree.symlink(tree.path("a"), "b");
    tree.symlink(tree.path("missing"), "dangling");
    const auto snapshot = scan({tree.root()});

    const auto link = find(snapshot, tree.root(), "linkToFolder");
    ASSERT_TRUE(link);
    EXPECT_FALSE(link->isDirectory);
    EXPECT_EQ(link->size, int64_t(tree.path("real").size())); // the link's own data: its target
    EXPECT_EQ(countNamed(snapshot, "inside.txt"), 1u);
    for (const char* name : {"a", "b", "dangling"})
        EXPECT_TRUE(find(snapshot, tree.root(), name)) << name;
    EXPECT_TRUE(find(snapshot, tree.path("real"), "loopToRoot"));
    // real, inside.txt, loopToRoot, linkToFolder, a, b and dangling. A followed link would add
    // more, a dropped one would leave fewer.
    EXPECT_EQ(snapshot.entries().size(), 7u);
}

TEST(ParallelScan, OddNamesAreKeptAsBytes) {
    TempTree tree;
    // Covers bytes that are not UTF-8, a name of 255 bytes, the usual Linux maximum, a newline,
    // and capitals beyond ASCII.
    const std::vector<std::string> names = {"not-utf8-\xFF\xFE.txt", std::string(255, 'n'), "two\nlines.md",
                                            "Ünïcödé ÉTÉ.TXT"};
    for (const auto& name : names)
        tree.file("odd/" + name);
    tree.file("odd/" + std::string(250, 'd') + "/x"); // a folder with a long name, entered
    const auto snapshot = scan({tree.root()});
    for (const auto& name : names)
        EXPECT_TRUE(find(snapshot, tree.path("odd"), name)) << name;
    EXPECT_EQ(find(snapshot, tree.path("odd"), "Ünïcödé ÉTÉ.TXT")->nameLower(), "ünïcödé été.txt");
    // The name keeps its raw bytes, but the lower-case form is valid text: each bad byte becomes
    // one replacement character.
    EXPECT_EQ(find(snapshot, tree.path("odd"), "not-utf8-\xFF\xFE.txt")->nameLower(),
              "not-utf8-\uFFFD\uFFFD.txt");
    EXPECT_TRUE(find(snapshot, tree.path("odd/" + std::string(250, 'd')), "x"));
}

TEST(ParallelScan, RootsThatCannotBeReadAndOverlappingRoots) {
    TempTree tree;
    tree.file("top/sub/deep.txt");
    const std::string file = tree.file("plain.txt");
    // A missing root and a root that is a plain file add nothing and don't stop the others from
    // being read.
    const auto snapshot =
        scan({tree.path("missing"), file, tree.path("top"), tree.path("top/sub"), tree.path("top/sub/")});
    // deep.txt is found below top, below top/sub and below top/sub/. The folder sub is an entry
    // once, as a child of top, since the other two roots are not recorded themselves.
    EXPECT_EQ(countNamed(snapshot, "deep.txt"), 3u); // overlapping roots are read each time
    EXPECT_EQ(countNamed(snapshot, "sub"), 1u);
    EXPECT_TRUE(find(snapshot, tree.path("top/sub/"), "deep.txt")); // the root path as given
    EXPECT_TRUE(scan({}).isEmpty());
}

TEST(ParallelScan, ManyFoldersAcrossWorkers) {
    TempTree tree;
    for (int a = 0; a < 30; ++a)
        for (int b = 0; b < 10; ++b)
            tree.file("f" + std::to_string(a) + "/g" + std::to_string(b) + "/leaf.txt", 1);
    const auto snapshot = scan({tree.root()});
    // 30 x 10 = 300 leaves of one byte each, in 30 outer and 300 inner folders. A folder lost or
    // read twice by the workers would change these sums.
    EXPECT_EQ(snapshot.totalFilesCount(), 300);
    EXPECT_EQ(snapshot.totalFoldersCount(), 330);
    EXPECT_EQ(snapshot.totalBytes(), 300);
    for (const auto& entry : snapshot.entries()) {
        const std::string& parent = snapshot.parentPaths()[size_t(entry.parentID)];
        // Puts each path together again from its parent id. An id that points to the wrong level,
        // such as leaf.txt filed under f3, gives a path that doesn't exist.
        EXPECT_TRUE(std::filesystem::exists(
            std::filesystem::symlink_status(parent + "/" + std::string(entry.name()))))
            << parent << "/" << entry.name();
    }
}

// The child reports by exit code: 0 when all three lookups come out right, 1 when one doesn't, 2
// when it couldn't give up root. The group is changed before the user, because afterwards the
// right to do so is gone.
TEST(ParallelScan, UnreadableFolderIsListedAndTheRestIsRead) {
    TempTree tree;
    // The folder loses all its permissions once its file is in place. The root of the tree is
    // opened to other users so that the child can still get in, and the locked folder gets its
    // permissions back at the end so the tree can be removed.
    tree.file("locked/secret.txt");
    tree.file("open/visible.txt");
    ::chmod(tree.path("locked").c_str(), 0);
    ::chmod(tree.root().c_str(), 0755);
    // Root reads every folder, so the scan runs in a child process without that privilege.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(2);
            const auto snapshot = scan({tree.root()});
            const bool ok = find(snapshot, tree.root(), "locked") &&
                            !find(snapshot, tree.path("locked"), "secret.txt") &&
                            find(snapshot, tree.path("open"), "visible.txt");
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    ::chmod(tree.path("locked").c_str(), 0755);
}
