/*
 * Checks a text handle whose copies refer to the same characters. Equal addresses prove the
 * sharing, while comparisons go by content, so separately built handles can be equal too. The last
 * test copies and drops handles on several threads to put the sharing under load.
 */
#include "Models/SharedText.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace vistrel;

TEST(SharedText, CopiesShareOneTextThatOutlivesTheOriginal) {
    // Held by pointer so that the original can be destroyed while its copy is still in use.
    auto original = std::make_unique<SharedText>(std::string("/home/u/Documents/Projects"));
    SharedText copy = *original;
    EXPECT_EQ(copy.address(), original->address());
    original.reset();
    EXPECT_EQ(copy, "/home/u/Documents/Projects");

    SharedText assigned("/tmp");
    assigned = copy;
    assigned = assigned; // self-assignment keeps the text
    EXPECT_EQ(assigned.view(), "/home/u/Documents/Projects");
    SharedText moved = std::move(assigned);
    // A moved-from handle must read as empty, a firmer promise than std::string makes.
    EXPECT_TRUE(assigned.empty());
    EXPECT_EQ(moved.address(), copy.address());
    EXPECT_EQ(std::string(moved.view().data()), "/home/u/Documents/Projects"); // NUL-terminated
}

TEST(SharedText, ComparesByContentWithEveryStringForm) {
    const SharedText text("/a/b");
    EXPECT_EQ(text, SharedText("/a/b"));
    EXPECT_EQ(text, std::string("/a/b"));
    EXPECT_EQ(text, std::string_view("/a/b"));
    EXPECT_EQ(text, "/a/b");
    EXPECT_NE(text, "/a/b/");
    EXPECT_LT(text, SharedText("/a/c"));
    EXPECT_EQ(SharedText(), "");
    EXPECT_EQ(SharedText(""), SharedText());
    const std::string converted = text;
    EXPECT_EQ(converted, "/a/b");
}

// Results of one folder are made and dropped on several threads at once.
TEST(SharedText, CopiesMadeAndDroppedOnManyThreadsLeaveTheTextIntact) {
    const SharedText folder("/home/u/Pictures/Holidays");
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&folder] {
            for (int i = 0; i < 20000; ++i) {
                SharedText copy = folder;
                SharedText other = copy;
                // Drops this share while other still holds the text; other goes at the end of the
                // round. Eight threads doing 20000 rounds make 320000 copies in all.
                copy = SharedText();
            }
        });
    for (auto& thread : threads)
        thread.join();
    // Read only after every thread has joined, so a share released once too often would already
    // have freed the text.
    SharedText last = folder;
    EXPECT_EQ(last, "/home/u/Pictures/Holidays");
}
