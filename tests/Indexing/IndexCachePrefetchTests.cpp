// The cache read ahead at start-up: taken once, by a read of its own file; anything else sees the
// files as they are.
#include "Indexing/IndexCachePrefetch.h"

#include "Indexing/IndexCache.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace vistrel;

namespace {

// A missing index, or one without exactly one entry, turns into a text that no test expects, so a
// wrong read shows as a readable mismatch instead of an access to an empty optional.
std::string onlyName(const std::optional<IndexSnapshot>& snapshot) {
    if (!snapshot || snapshot->entries().size() != 1) return "(no index of one entry)";
    return std::string(snapshot->entries()[0].name());
}

// ASSERT_TRUE returns from this helper alone. After a failed write the calling test runs on, and
// its later checks fail too.
void writeOneEntry(const std::string& path, const std::string& name) {
    ASSERT_TRUE(writeIndexCache(SnapshotBuilder().add("/x", name).build(), path));
}

} // namespace

TEST(IndexCachePrefetch, TheReadAheadIsTakenOnceByItsOwnFile) {
    fixtures::TempTree tree;
    const std::string path = tree.path("index_v4.cache");
    const std::string other = tree.path("other.cache");
    writeOneEntry(path, "first.md");
    writeOneEntry(other, "other.md");

    IndexCachePrefetch prefetch(path);
    // Asking for another file must neither hand out what was read ahead for path nor use it up.
    EXPECT_EQ(onlyName(prefetch.read(other)), "other.md");
    EXPECT_EQ(onlyName(prefetch.read(path)), "first.md");
    writeOneEntry(path, "second.md");
    // The file changed after the first read of path, so a read-ahead served twice would still say
    // first.md here.
    EXPECT_EQ(onlyName(prefetch.read(path)), "second.md");
    std::filesystem::remove(path);
    EXPECT_FALSE(prefetch.read(path));
}

TEST(IndexCachePrefetch, ADroppedOrMissingReadAheadLeavesTheFileAsItIs) {
    fixtures::TempTree tree;
    const std::string path = tree.path("index_v4.cache");
    writeOneEntry(path, "first.md");

    IndexCachePrefetch dropped(path);
    // The drop comes before the rewrite: a read-ahead that outlived it could answer first.md
    // below.
    dropped.drop();
    writeOneEntry(path, "second.md");
    EXPECT_EQ(onlyName(dropped.read(path)), "second.md");

    // With no path there is nothing to read ahead. Reads go to the file, and drop() must still be
    // harmless.
    IndexCachePrefetch none(std::nullopt);
    EXPECT_EQ(onlyName(none.read(path)), "second.md");
    none.drop();

    IndexCachePrefetch missing(tree.path("missing.cache"));
    EXPECT_FALSE(missing.read(tree.path("missing.cache")));
}
