// Runs inside a private session bus (see run-with-private-tracker.sh): VISTREL_TRACKER_FIXTURE names
// the folder that Tracker's file miner indexes; VISTREL_TRACKER_SERVICE says whether the bus can start
// the miner at all.
#include "Platform/TrackerTextIndex.h"
#include "Search/ContentSearchEngine.h"

#include "../Search/DocumentFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace vistrel::platform {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The miner starts on the first query and indexes in the background: ask until the answer comes.
std::unordered_set<std::string> waitForAnswer(const std::vector<std::string>& terms,
                                              const std::vector<std::string>& roots) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (true) {
        auto paths = queryTrackerTextContent(terms, roots);
        if (!paths.empty() || std::chrono::steady_clock::now() > deadline) return paths;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
}

TEST(TrackerTextIndex, FindsDocumentTextThroughTheFileMiner) {
    const std::string folder = environment("VISTREL_TRACKER_FIXTURE");
    ASSERT_FALSE(folder.empty());
    const std::string odt = folder + "/verbale riunione.odt";
    writeFile(odt, testing::odtWithText(
                       "<text:p>Il Consiglio della Università approva la delibera Zanzibarite</text:p>"));
    writeFile(folder + "/other.txt", "nothing to see");

    // Case and accents are ignored; every term must be present; words may be given by their beginning.
    EXPECT_EQ(waitForAnswer({"ZANZIBARITE", "universita"}, {folder}), (std::unordered_set<std::string>{odt}));
    EXPECT_EQ(queryTrackerTextContent({"zanzib", "delibera"}, {}), (std::unordered_set<std::string>{odt}));
    EXPECT_TRUE(queryTrackerTextContent({"zanzibarite", "assente"}, {folder}).empty());
    EXPECT_TRUE(queryTrackerTextContent({"zanzibarite"}, {folder + "/elsewhere"}).empty());
    EXPECT_TRUE(queryTrackerTextContent({"zanzibarite"}, {"relative/root"}).empty());
    // Terms stay literal: quotes and operators cannot widen the query.
    EXPECT_TRUE(queryTrackerTextContent({"assente", "x\" OR \"zanzibarite"}, {folder}).empty());
    EXPECT_TRUE(queryTrackerTextContent({"\"} } UNION { ?x ?y ?z } #", "\\"}, {folder}).empty());
    EXPECT_TRUE(queryTrackerTextContent({"*"}, {folder}).empty());

    // Through the content search, the odt file (never read directly) is a hit.
    const IndexSnapshot snapshot = SnapshotBuilder()
                                       .add(folder, "other.txt", false, 14)
                                       .add(folder, "verbale riunione.odt", false, 600)
                                       .build();
    const auto hits = ContentSearchEngine(queryTrackerTextContent)
                          .findMatchingPaths({"zanzibarite"}, {folder}, snapshot, {}, SearchOptions{},
                                             [] { return false; });
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].fullPath(), odt);
}

TEST(TrackerTextIndex, NoServiceGivesAnEmptyAnswer) {
    EXPECT_TRUE(queryTrackerTextContent({"zanzibarite"}, {}).empty());
}

} // namespace
} // namespace vistrel::platform
