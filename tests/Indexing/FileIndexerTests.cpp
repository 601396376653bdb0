/*
 * Runs the file indexer over temporary trees and checks what it publishes from its cache, its
 * scans and file system events. A Recorder stores each callback, and tests either wait for a
 * snapshot that meets a condition or look at the calls made by one batch. The plain tests cover
 * starting, the cache and destruction. Those built on IndexedTree begin with a finished scan, then
 * pass changed paths straight to the indexer or let the real event stream report them.
 */
#include "Indexing/FileIndexer.h"

#include "Indexing/EntryOrder.h"
#include "Indexing/IndexCache.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <optional>

using namespace vistrel;
using fixtures::TempTree;

namespace {

struct Call {
    IndexSnapshot snapshot;
    bool isIndexing;
    // Tells the sources of an update apart in these tests: 0 comes from a batch of events, 0.05
    // from a cached start, and another value from a finished scan.
    double seconds;
};

// Records every update callback; tests wait for the calls they expect.
class Recorder {
public:
    FileIndexer::SnapshotCallback callback() {
        // The callback holds a plain pointer to the recorder, so the recorder has to outlive the
        // indexer. The tests declare it first for that reason.
        return [this](const IndexSnapshot& snapshot, bool isIndexing, double seconds) {
            {
                // The lock ends before the notification, so a woken test can take the mutex at
                // once.
                std::lock_guard lock(mutex_);
                calls_.push_back({snapshot, isIndexing, seconds});
            }
            changed_.notify_all();
        };
    }
    // Returns a copy, so a test can go through the calls while the indexer's threads add more.
    std::vector<Call> calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // Waits (at most a generous while, so a broken build fails instead of hanging) for a call that
    // satisfies `wanted`.
    std::optional<Call> waitFor(const std::function<bool(const Call&)>& wanted,
                                std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        std::unique_lock lock(mutex_);
        std::optional<Call> found;
        // The condition is tested before the first wait, so a call that came earlier counts too.
        // The loop has no early exit: when several calls match, the latest is returned.
        changed_.wait_for(lock, timeout, [&] {
            for (const auto& call : calls_)
                if (wanted(call)) found = call;
            return found.has_value();
        });
        return found;
    }
    std::optional<Call> waitForScanEnd() {
        // Leaves out event batches (0) and the cached snapshot (0.05), which also arrive with
        // isIndexing false.
        return waitFor([](const Call& c) { return !c.isIndexing && c.seconds != 0 && c.seconds != 0.05; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Call> calls_;
};

// An entry stores its folder as an index into parentPaths, so a match needs both the name and the
// text of the parent path.
std::optional<FileEntry> find(const IndexSnapshot& snapshot, const std::string& parent,
                              std::string_view name) {
    for (const auto& entry : snapshot.entries())
        if (entry.name() == name && snapshot.parentPaths()[size_t(entry.parentID)] == parent) return entry;
    return std::nullopt;
}

int32_t largestID(const IndexSnapshot& snapshot) {
    // An empty snapshot gives -1, so that the next id, one more than the largest, would be 0.
    int32_t largest = -1;
    for (const auto& entry : snapshot.entries())
        largest = std::max(largest, entry.id);
    return largest;
}

// An indexer over a fixture tree, with its first scan finished.
class IndexedTree : public ::testing::Test {
protected:
    void SetUp() override {
        const char* home = std::getenv("HOME");
        // getenv returns null when HOME is not set, and a std::string must not be made from null.
        savedHome_ = home ? home : "";
        setenv("HOME", tree.path("home").c_str(), 1);
        tree.file("home/Documents/notes.txt", 10);
        tree.file("home/Documents/Old/keep.txt", 4);
        tree.file("home/photo.jpg", 100);
    }
    void TearDown() override {
        // The indexer goes first, so its threads are done before the environment changes and the
        // tree is removed.
        indexer.reset();
        setenv("HOME", savedHome_.c_str(), 1);
    }
    void startIndexer() {
        indexer = std::make_unique<FileIndexer>(std::nullopt);
        indexer->setOnSnapshotUpdated(recorder.callback());
        // There is no cache and the start is forced, so the first result is a real scan of the
        // fixture files.
        indexer->start({tree.path("home")}, true);
        ASSERT_TRUE(recorder.waitForScanEnd());
    }
    // The monitor sets its watches in the background while the scan runs, so a test that relies on
    // real events first waits until a file made in each of these folders is reported.
    void waitUntilWatched(const std::vector<std::string>& folders) {
        // A file made before its folder is watched may never be reported, so each attempt makes
        // files with new names. Waiting a second for each of 60 attempts bounds the whole at about
        // a minute.
        for (int attempt = 0; attempt < 60; ++attempt) {
            std::vector<std::string> probes;
            for (const auto& folder : folders) {
                const std::string name = "probe-" + std::to_string(attempt) + ".txt";
                tree.file(folder + "/" + name);
                probes.push_back(name);
            }
            const auto seen = recorder.waitFor(
                [&](const Call& call) {
                    // One snapshot must hold the probes of all folders from this attempt. A single
                    // missing one means that a watch may not be set yet.
                    for (size_t i = 0; i < folders.size(); ++i)
                        if (!find(call.snapshot, tree.path(folders[i]), probes[i])) return false;
                    return true;
                },
                std::chrono::seconds(1));
            if (seen) return;
        }
        FAIL() << "the event stream never reported the probe files";
    }
    // Applies one batch and returns the calls it caused.
    std::vector<Call> apply(const std::vector<std::string>& paths) {
        // Remembers how many calls there were, so that only later ones are returned: with three
        // before and one from the batch, the result is the fourth. This relies on
        // handleFileSystemEvents making its callback before it returns.
        const size_t before = recorder.calls().size();
        indexer->handleFileSystemEvents(paths);
        auto calls = recorder.calls();
        return {calls.begin() + ptrdiff_t(before), calls.end()};
    }

    // Members are destroyed in reverse order, so the indexer goes before the recorder it calls and
    // the tree it reads.
    TempTree tree;
    Recorder recorder;
    std::unique_ptr<FileIndexer> indexer;
    std::string savedHome_;
};

} // namespace

TEST(FileIndexer, FirstStartScansAndWritesTheCache) {
    TempTree tree;
    tree.file("root/a/b.txt", 3);
    const std::string cache = tree.path("index_v4.cache");
    Recorder recorder;
    {
        FileIndexer indexer(cache);
        indexer.setOnSnapshotUpdated(recorder.callback());
        indexer.start({tree.path("root")}, false);
        const auto end = recorder.waitForScanEnd();
        ASSERT_TRUE(end);
        EXPECT_EQ(recorder.calls().front().seconds, end->seconds) << "no cached snapshot was published first";
        EXPECT_TRUE(find(end->snapshot, tree.path("root/a"), "b.txt"));
        // The two entries are the folder "a" and "b.txt". A scan does not list the root itself.
        EXPECT_EQ(indexer.currentSnapshot().entries().size(), 2u);
    } // the destructor lets the cache write finish
    const auto cached = readIndexCache(cache);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->entries().size(), 2u);
}

TEST(FileIndexer, ValidCacheIsPublishedBeforeStartReturns) {
    TempTree tree;
    tree.file("root/real.txt");
    const std::string cache = tree.path("index_v4.cache");
    // The cached name does not exist on disk, so a snapshot that holds it can only come from the
    // cache.
    ASSERT_TRUE(writeIndexCache(SnapshotBuilder().add(tree.path("root"), "cached-only.txt").build(), cache));
    Recorder recorder;
    FileIndexer indexer(cache);
    indexer.setOnSnapshotUpdated(recorder.callback());
    indexer.start({tree.path("root")}, false);

    // Read without waiting: the cached snapshot has to be recorded by the time start returns.
    const auto first = recorder.calls().at(0);
    EXPECT_FALSE(first.isIndexing);
    EXPECT_EQ(first.seconds, 0.05);
    EXPECT_TRUE(find(first.snapshot, tree.path("root"), "cached-only.txt"));

    const auto end = recorder.waitForScanEnd();
    ASSERT_TRUE(end);
    // The scan replaces the cached entries and does not merge with them.
    EXPECT_FALSE(find(end->snapshot, tree.path("root"), "cached-only.txt"));
    EXPECT_TRUE(find(end->snapshot, tree.path("root"), "real.txt"));
    for (const auto& call : recorder.calls())
        EXPECT_FALSE(call.isIndexing) << "the index was not empty";
}

// The scan that follows a cached start waits a moment; roots asked for meanwhile are the ones it reads.
TEST(FileIndexer, ScanAfterACachedStartReadsTheRootsAskedForWhileItWaited) {
    TempTree tree;
    tree.file("first/old.txt");
    tree.file("second/new.txt");
    const std::string cache = tree.path("index_v4.cache");
    ASSERT_TRUE(writeIndexCache(SnapshotBuilder().add(tree.path("first"), "old.txt").build(), cache));
    Recorder recorder;
    FileIndexer indexer(cache);
    indexer.setOnSnapshotUpdated(recorder.callback());
    indexer.start({tree.path("first")}, false);
    // Called while the first scan is still waiting, so it changes the roots of that scan and does
    // not add another. The total of two calls below depends on this.
    indexer.rescanAll({tree.path("second")});

    const auto end = recorder.waitForScanEnd();
    ASSERT_TRUE(end);
    EXPECT_TRUE(find(end->snapshot, tree.path("second"), "new.txt"));
    EXPECT_FALSE(find(end->snapshot, tree.path("first"), "old.txt"));
    EXPECT_EQ(recorder.calls().size(), 2u) << "one cached snapshot, then one scan";
}

TEST(FileIndexer, ForcedStartIgnoresTheCacheAndNoCacheStillWorks) {
    TempTree tree;
    tree.file("root/real.txt");
    const std::string cache = tree.path("index_v4.cache");
    ASSERT_TRUE(writeIndexCache(SnapshotBuilder().add(tree.path("root"), "cached-only.txt").build(), cache));
    // The first round has a cache but forces the scan, the second has no cache and does not force
    // it. The same flag, location.has_value(), serves both.
    for (const std::optional<std::string>& location :
         {std::optional<std::string>(cache), std::optional<std::string>()}) {
        Recorder recorder;
        FileIndexer indexer(location);
        indexer.setOnSnapshotUpdated(recorder.callback());
        indexer.start({tree.path("root")}, location.has_value());
        const auto end = recorder.waitForScanEnd();
        ASSERT_TRUE(end);
        for (const auto& call : recorder.calls())
            EXPECT_NE(call.seconds, 0.05);
        EXPECT_EQ(end->snapshot.entries().size(), 1u);
    }
}

TEST(FileIndexer, DestroyedWhileScanningCallsNothingAfterwards) {
    TempTree tree;
    // Two hundred folders, each with a subfolder and a file, give the scan enough work that it is
    // likely to be running when the indexer is destroyed.
    for (int i = 0; i < 200; ++i)
        tree.file("root/f" + std::to_string(i) + "/x/y.txt");
    Recorder recorder;
    {
        FileIndexer indexer(tree.path("index_v4.cache"));
        indexer.setOnSnapshotUpdated(recorder.callback());
        indexer.start({tree.path("root")}, true);
        indexer.rescanAll({tree.path("root")}); // a running scan only records the roots
    }
    const size_t calls = recorder.calls().size();
    // The scan may have published once before the destructor took effect, but the second request
    // must not have led to another result.
    EXPECT_LE(calls, 1u);
    // Gives a thread left behind the time to make a late call, which the next check would then
    // count.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(recorder.calls().size(), calls);
}

TEST_F(IndexedTree, NewFileGetsTheNextIdAndRaisesTheTotals) {
    startIndexer();
    const auto before = indexer->currentSnapshot();
    const std::string report = tree.file("home/Documents/report.pdf", 7);
    // The batch names the new file twice, once with a trailing slash, and a path that does not
    // exist. It still has to give one call and one new entry.
    const auto calls = apply({report, report + "/", tree.path("home/Documents/absent.txt")});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].isIndexing);
    EXPECT_EQ(calls[0].seconds, 0);
    const auto& after = calls[0].snapshot;
    const auto entry = find(after, tree.path("home/Documents"), "report.pdf");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->id, largestID(before) + 1);
    EXPECT_EQ(entry->category, FileCategory::documents);
    EXPECT_EQ(entry->size, 7);
    EXPECT_EQ(after.entries().size(), before.entries().size() + 1);
    EXPECT_EQ(after.totalFilesCount(), before.totalFilesCount() + 1);
    EXPECT_EQ(after.totalBytes(), before.totalBytes() + 7);
    EXPECT_EQ(indexer->currentSnapshot().entries().size(), after.entries().size());
}

// Scan order decides which entry holds the largest id, so the expectation follows the snapshot
// that the new entry joins.
TEST_F(IndexedTree, RemovalThenAdditionNumbersFromTheLargestIdPresent) {
    startIndexer();
    const auto before = indexer->currentSnapshot();
    std::filesystem::remove(tree.path("home/photo.jpg"));
    // The batch carries only a path, not the kind of change. The indexer looks at the disk, finds
    // the file gone and removes its entry.
    apply({tree.path("home/photo.jpg")});
    const auto removed = indexer->currentSnapshot();
    EXPECT_FALSE(find(removed, tree.path("home"), "photo.jpg"));
    EXPECT_EQ(removed.totalBytes(), before.totalBytes() - 100);
    EXPECT_EQ(removed.totalFilesCount(), before.totalFilesCount() - 1);

    apply({tree.file("home/new.txt")});
    const auto added = find(indexer->currentSnapshot(), tree.path("home"), "new.txt");
    ASSERT_TRUE(added);
    // If the photo held the largest id, that id is used again: with ids 0 to 4 and the photo at 4,
    // removal leaves 3 as the largest and the new file gets 4. Ids are therefore not unique over
    // time.
    EXPECT_EQ(added->id, largestID(removed) + 1);
}

TEST_F(IndexedTree, DeletedFolderLeavesItsContentsUntilTheNextScan) {
    startIndexer();
    std::filesystem::remove_all(tree.path("home/Documents/Old"));
    apply({tree.path("home/Documents/Old")});
    const auto after = indexer->currentSnapshot();
    // An event for a folder removes only that folder's own entry. "keep.txt" stays in the index
    // under a parent that no longer exists, because nothing reported its own path.
    EXPECT_FALSE(find(after, tree.path("home/Documents"), "Old"));
    EXPECT_TRUE(find(after, tree.path("home/Documents/Old"), "keep.txt"));
}

TEST_F(IndexedTree, FileReplacedByFolderKeepsItsId) {
    startIndexer();
    const auto before = indexer->currentSnapshot();
    const auto file = find(before, tree.path("home"), "photo.jpg");
    std::filesystem::remove(tree.path("home/photo.jpg"));
    tree.folder("home/photo.jpg");
    apply({tree.path("home/photo.jpg")});
    const auto after = indexer->currentSnapshot();
    const auto folder = find(after, tree.path("home"), "photo.jpg");
    ASSERT_TRUE(folder);
    // The entry is changed in place: same path and id, new kind, category and size.
    EXPECT_EQ(folder->id, file->id);
    EXPECT_TRUE(folder->isDirectory);
    EXPECT_EQ(folder->category, FileCategory::folders);
    // A live replacement leaves both counts as they were, although a file has become a folder.
    // Only the bytes follow, down by the 100 of the photo.
    EXPECT_EQ(after.totalFilesCount(), before.totalFilesCount());
    EXPECT_EQ(after.totalFoldersCount(), before.totalFoldersCount());
    EXPECT_EQ(after.totalBytes(), before.totalBytes() - 100);
}

TEST_F(IndexedTree, LiveFiltersFollowTheDeepFolderSwitch) {
    startIndexer();
    struct Case {
        const char* path;
        bool addedWhenShallow;
    };
    const Case cases[] = {
        {"home/app/node_modules/new.js", true}, // only the parent tests apply to a file's folder
        {"home/Logs", false},                   // a skipped folder name, even for a file
        {"home/Library/Prefs/x.plist", false},
        {"home/Library/CloudStorage/Drive/y.txt", true},
        {"home/repo/.github/ci.yml", false}, // the parent holds "/.git"
        {"home/Documents/.tmp/z", false},
    };
    // Both rounds use one index, and the shallow one comes first. Paths accepted then are still
    // there in the deep round, so that round tells most about the paths turned away before.
    for (const bool deep : {false, true}) {
        indexer->setIncludeSystemLibraryAndNodeModules(deep);
        for (const auto& c : cases) {
            const std::string path = tree.file(c.path);
            apply({path});
            const auto split = std::filesystem::path(path);
            const bool added =
                find(indexer->currentSnapshot(), split.parent_path().string(), split.filename().string())
                    .has_value();
            // With the deep switch on, each path must be present. With it off, the table decides.
            EXPECT_EQ(added, deep || c.addedWhenShallow) << c.path << (deep ? " (deep)" : "");
        }
    }
}

TEST_F(IndexedTree, LinkToFolderAndRootEventsAndUnchangedBatches) {
    startIndexer();
    tree.symlink(tree.path("home/Documents"), "home/docs-link");
    apply({tree.path("home/docs-link")});
    const auto link = find(indexer->currentSnapshot(), tree.path("home"), "docs-link");
    ASSERT_TRUE(link);
    // The kind comes from the link's target, a folder, while the size stays 0.
    EXPECT_TRUE(link->isDirectory);
    EXPECT_EQ(link->size, 0);

    // Scanning does not list the root, but an event for it adds an entry under the folder above.
    apply({tree.path("home")});
    EXPECT_TRUE(find(indexer->currentSnapshot(), tree.root(), "home")) << "the root itself becomes an entry";

    // A batch that changes nothing in the index makes no callback at all, not one with an equal
    // snapshot.
    EXPECT_TRUE(apply({tree.path("home/never-existed"), tree.path("home/.DS_Store"), "/"}).empty());
}

TEST_F(IndexedTree, EventStreamFollowsNewFilesAndFolders) {
    startIndexer();
    waitUntilWatched({"home", "home/Documents", "home/Documents/Old"});
    tree.file("home/Documents/Old/fresh.txt", 3);
    // Two folders and a file appear in quick succession, so the file may exist before its folder
    // is watched. It has to be found even then.
    tree.file("home/NewFolder/Inner/nested.md", 2);
    std::filesystem::rename(tree.path("home/Documents/notes.txt"), tree.path("home/Documents/renamed.txt"));
    // All changes must show in one snapshot, and the rename has to appear as both the new name
    // arriving and the old one leaving. Seconds of 0 restricts the match to event updates.
    const auto updated = recorder.waitFor([&](const Call& call) {
        return call.seconds == 0 && find(call.snapshot, tree.path("home/Documents/Old"), "fresh.txt") &&
               find(call.snapshot, tree.path("home/NewFolder/Inner"), "nested.md") &&
               find(call.snapshot, tree.path("home/Documents"), "renamed.txt") &&
               !find(call.snapshot, tree.path("home/Documents"), "notes.txt");
    });
    EXPECT_TRUE(updated);

    // The new folder is watched too.
    tree.file("home/NewFolder/Inner/later.txt");
    EXPECT_TRUE(recorder.waitFor([&](const Call& call) {
        return find(call.snapshot, tree.path("home/NewFolder/Inner"), "later.txt").has_value();
    }));
}

TEST_F(IndexedTree, RenamedFolderReportsUnderItsNewPath) {
    startIndexer();
    waitUntilWatched({"home/Documents", "home/Documents/Old"});
    std::filesystem::rename(tree.path("home/Documents/Old"), tree.path("home/Documents/Older"));
    // Waits until the index knows the new name, so the next file is made only after the rename has
    // been handled.
    ASSERT_TRUE(recorder.waitFor([&](const Call& call) {
        return find(call.snapshot, tree.path("home/Documents"), "Older").has_value();
    }));
    tree.file("home/Documents/Older/after.txt");
    const auto updated = recorder.waitFor([&](const Call& call) {
        return find(call.snapshot, tree.path("home/Documents/Older"), "after.txt").has_value();
    });
    ASSERT_TRUE(updated);
    // The folder was first watched under its old name. Events from inside it must no longer be
    // reported with that path.
    EXPECT_FALSE(find(updated->snapshot, tree.path("home/Documents/Old"), "after.txt"));
    EXPECT_FALSE(find(updated->snapshot, tree.path("home/Documents"), "Old"));
}

// Every order the index keeps follows each batch: additions, changes, a file that becomes a folder
// and removals end up where a fresh sort of the new index puts them.
TEST_F(IndexedTree, LiveBatchesPatchTheKeptOrders) {
    startIndexer();
    // The results are dropped on purpose: asking makes the index keep the order, and the batches
    // that follow then have every column and direction to bring up to date.
    for (SortColumn column : allSortColumns)
        for (bool ascending : {false, true})
            indexer->currentSnapshot().order(column, ascending);
    auto expectKeptOrdersFresh = [&](const char* step) {
        const IndexSnapshot snapshot = indexer->currentSnapshot();
        for (SortColumn column : allSortColumns) {
            for (bool ascending : {false, true}) {
                // keptOrder does not build anything, so an empty result means that the batch lost
                // the order instead of carrying it over.
                const auto kept = snapshot.keptOrder(column, ascending);
                ASSERT_TRUE(kept) << step;
                EXPECT_EQ(*kept, buildEntryOrder(snapshot, column, ascending))
                    << step << ": " << rawValue(column) << (ascending ? " ascending" : " descending");
            }
        }
    };
    // The sizes cause ties with entries already there: 10 with "notes.txt" and 100 with
    // "photo.jpg". The new entries therefore have to be placed by the later sort keys too.
    apply({tree.file("home/Report 10.pdf", 3), tree.file("home/report 9.pdf", 3),
           tree.file("home/Documents/a.txt", 10), tree.file("home/Documents/Zed.txt", 100)});
    expectKeptOrdersFresh("additions");
    // "notes.txt" shrinks from 10 bytes to 1, so an entry already in the orders has to move, while
    // "new.md" ties with "a.txt" at 10.
    apply({tree.file("home/Documents/notes.txt", 1), tree.file("home/new.md", 10)});
    expectKeptOrdersFresh("a change and an addition");
    std::filesystem::remove(tree.path("home/photo.jpg"));
    tree.folder("home/photo.jpg");
    std::filesystem::remove(tree.path("home/Documents/a.txt"));
    std::filesystem::remove(tree.path("home/report 9.pdf"));
    // One batch replaces, removes and adds. Removals shift the positions of later entries, so the
    // kept orders must be renumbered as well as shortened.
    apply({tree.path("home/photo.jpg"), tree.path("home/Documents/a.txt"), tree.path("home/report 9.pdf"),
           tree.file("home/Documents/Old/b.txt", 4)});
    expectKeptOrdersFresh("a file become a folder, removals and an addition");
}
