/*
 * Checks the content search against small real files and hand-built snapshots. The
 * findMatchingPaths tests give the engine a snapshot and, where metadata hits matter, a lambda in
 * place of the metadata query; a default-constructed engine leaves the reading of files to produce
 * the hits. Entries are added in a known order, because results and ids are compared with that
 * order. The RawText tests leave the snapshot out and call the file reader or TermMatcher
 * directly, down to the byte limit and the choice of decoding.
 */
#include "Search/ContentSearchEngine.h"

#include "ContentFixtures.h"
#include "Search/TermMatcher.h"

#include <unicode/locid.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <random>
#include <sys/stat.h>

namespace vistrel {
namespace {

using testing::TempFolder;

// Read once, so the times given to entries and the bounds checked later rest on the same value
// even if the clock moves on during a test.
const int64_t now = static_cast<int64_t>(std::time(nullptr));

std::vector<std::string> namesOf(const std::vector<SearchResultItem>& hits) {
    std::vector<std::string> names;
    for (const auto& hit : hits)
        names.push_back(hit.name);
    return names;
}

// For checks where only the set of hits matters, not their order.
std::vector<std::string> sortedNamesOf(const std::vector<SearchResultItem>& hits) {
    auto names = namesOf(hits);
    std::sort(names.begin(), names.end());
    return names;
}

const std::function<bool()> never = [] { return false; };

// A folder of text files and a snapshot that lists them with the sizes on disk.
struct TextTree {
    TempFolder folder;
    SnapshotBuilder builder;

    // Writes the text and adds an entry with the same byte count, so snapshot and disk agree. The
    // time fills both time arguments of add. Returning the tree lets calls be chained, and the
    // order of calls becomes the snapshot order.
    TextTree& file(const std::string& name, const std::string& text, int64_t modifiedAt = now) {
        folder.write(name, text);
        builder.add(folder.path(), name, false, static_cast<int64_t>(text.size()), modifiedAt, modifiedAt);
        return *this;
    }
};

TEST(ContentSearch, DirectReadingNeedsEveryTermCaseInsensitivelyWithAccentsCounting) {
    TextTree tree;
    tree.file("both.txt", "Fattura ROSSI del 2024")
        .file("one.md", "fattura soltanto")
        .file("accent.txt", "Fàttura rossi")
        .file("order.log", "rossi poi fattura")
        .file("image.png", "fattura rossi") // not a readable extension
        .file("empty.txt", "");
    const IndexSnapshot snapshot = tree.builder.build();
    const ContentSearchEngine engine;
    // accent.txt fails because "Fàttura" does not match "fattura", and one.md because it lacks the
    // second term; order.log shows that the order of the terms does not matter.
    const auto hits =
        engine.findMatchingPaths({"fattura", "Rossi"}, {}, snapshot, {}, SearchOptions{}, never);
    EXPECT_EQ(sortedNamesOf(hits), (std::vector<std::string>{"both.txt", "order.log"}));
    for (const auto& hit : hits) {
        EXPECT_TRUE(hit.matchedInContent);
        EXPECT_EQ(hit.parentPath, tree.folder.path());
    }
}

TEST(ContentSearch, NoTermsRunNoQuery) {
    int queries = 0;
    // The answer names a path that is in the snapshot, so a query made in spite of the missing
    // terms would show both in the count and as a hit.
    const ContentSearchEngine engine([&](const auto&, const auto&) {
        ++queries;
        return std::unordered_set<std::string>{"/r/a.txt"};
    });
    const IndexSnapshot snapshot = SnapshotBuilder().add("/r", "a.txt", false, 10).build();
    EXPECT_TRUE(engine.findMatchingPaths({}, {"/r"}, snapshot, {}, SearchOptions{}, never).empty());
    EXPECT_EQ(queries, 0);
}

TEST(ContentSearch, MetadataHitsFollowTheEntryRules) {
    std::vector<std::string> askedTerms, askedRoots;
    // Records what the engine asks for, then gives a fixed answer that mixes acceptable paths with
    // ones the engine must drop, among them a path that the snapshot does not hold.
    const ContentSearchEngine engine([&](const auto& terms, const auto& roots) {
        askedTerms = terms;
        askedRoots = roots;
        return std::unordered_set<std::string>{
            "/r/notes.odt",   "/r/empty.txt", "/r/huge.txt",   "/r/listed.odt",          "/r/folder",
            "/r/.secret.odt", "/r/twin.odt",  "/r/sheet.xlsx", "/elsewhere/unknown.odt", "/only-root.odt"};
    });
    // Ids follow the order of adding, from 0: notes.odt is 0, listed.odt 3, the two twin.odt
    // entries 6 and 7. huge.txt is one byte over 25 MiB and empty.txt has no bytes, yet both stay
    // hits, since a metadata hit does not depend on the size.
    const IndexSnapshot snapshot = SnapshotBuilder()
                                       .add("/r", "notes.odt", false, 100, now, now)
                                       .add("/r", "empty.txt", false, 0, now, now)
                                       .add("/r", "huge.txt", false, 26'214'401, now, now)
                                       .add("/r", "listed.odt", false, 100, now, now)
                                       .add("/r", "folder", true, 0, now, now)
                                       .add("/r", ".secret.odt", false, 100, now, now)
                                       .add("/r", "twin.odt", false, 100, now, now)
                                       .add("/r", "twin.odt", false, 100, now, now)
                                       .add("/r", "sheet.xlsx", false, 100, now, now - 400 * 86400)
                                       .add("/", "only-root.odt", false, 100, now, now)
                                       .build();
    // Position 3 is listed.odt; entries passed here are not reported a second time.
    const std::vector<int32_t> listed = {3};
    const auto hits =
        engine.findMatchingPaths({"alpha", "beta"}, {"/r"}, snapshot, listed, SearchOptions{}, never);
    EXPECT_EQ(askedTerms, (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_EQ(askedRoots, (std::vector<std::string>{"/r"}));
    // Snapshot order; the folder, the listed and the hidden entry are left out; a shared path matches once.
    EXPECT_EQ(namesOf(hits), (std::vector<std::string>{"notes.odt", "empty.txt", "huge.txt", "twin.odt",
                                                       "sheet.xlsx", "only-root.odt"}));
    // Of the two entries that share the path, the first one, id 6, stands for both.
    EXPECT_EQ(hits[3].id, 6);
    // An entry directly under the root has the path "/only-root.odt", with a single slash, and
    // must still be found by it.
    EXPECT_EQ(hits[5].parentPath, "/");

    // With hidden files shown .secret.odt joins the hits, while sheet.xlsx, whose last time is 400
    // days back, drops out under the category and date filters.
    SearchOptions options;
    options.showHiddenFiles = true;
    options.category = FileCategory::documents;
    options.dateBucket = DateDivisionBucket::last30Days;
    const auto filtered = engine.findMatchingPaths({"alpha"}, {}, snapshot, listed, options, never);
    EXPECT_EQ(namesOf(filtered), (std::vector<std::string>{"notes.odt", "empty.txt", "huge.txt",
                                                           ".secret.odt", "twin.odt", "only-root.odt"}));
}

// File i gets the time now - 700 + i, so the 600 newest are i = 100 to 699, with times from now -
// 600 to now - 1. The lower bound checked for each hit is therefore exactly the oldest time that
// may be read.
TEST(ContentSearch, ReadsOnlyTheSixHundredNewestCandidates) {
    TextTree tree;
    for (int i = 0; i < 700; ++i)
        tree.file("file" + std::to_string(i) + ".txt", "needle", now - 700 + i);
    const IndexSnapshot snapshot = tree.builder.build();
    const auto hits =
        ContentSearchEngine().findMatchingPaths({"needle"}, {}, snapshot, {}, SearchOptions{}, never);
    ASSERT_EQ(hits.size(), 600u);
    for (const auto& hit : hits)
        EXPECT_GE(hit.modifiedAt, now - 600) << hit.name;
}

// With 601 equal times the bound has to cut by snapshot order: f0 to f599 are read and f600, added
// last, is left out.
TEST(ContentSearch, EqualTimesKeepSnapshotOrderAtTheCandidateBound) {
    TextTree tree;
    for (int i = 0; i < 601; ++i)
        tree.file("f" + std::to_string(i) + ".txt", "needle", now);
    const auto hits = ContentSearchEngine().findMatchingPaths({"needle"}, {}, tree.builder.build(), {},
                                                              SearchOptions{}, never);
    ASSERT_EQ(hits.size(), 600u);
    EXPECT_EQ(std::count_if(hits.begin(), hits.end(), [](const auto& h) { return h.name == "f600.txt"; }), 0);
}

// isCancelled answers false for its first `falseCalls` calls, then true.
struct CancelAfter {
    int falseCalls;
    // Shared, because std::function copies the functor and the copies must go on counting
    // together; atomic, because the parallel step may ask from several threads.
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
    // fetch_add returns the count before this call: with falseCalls = 2 the calls see 0, 1 and 2,
    // and the third is the first to answer true.
    bool operator()() const { return calls->fetch_add(1) >= falseCalls; }
};

// meta.txt lacks the term in its text and can only come from the query, while read.txt can only
// come from reading, so the hits show how far the search got. In the full run meta.txt comes first
// although it was added second: metadata hits precede the read ones.
TEST(ContentSearch, CancellationAtEachPoint) {
    TextTree tree;
    tree.file("read.txt", "needle").file("meta.txt", "nothing here");
    const std::string metaPath = tree.folder.path() + "/meta.txt";
    const IndexSnapshot snapshot = tree.builder.build();
    int queries = 0;
    const ContentSearchEngine engine([&](const auto&, const auto&) {
        ++queries;
        return std::unordered_set<std::string>{metaPath};
    });
    struct Case {
        int falseCalls;
        int expectedQueries;
        std::vector<std::string> hits;
    };
    const std::vector<Case> cases = {
        {0, 0, {}},           // before the metadata query
        {1, 1, {}},           // right after it
        {2, 1, {"meta.txt"}}, // after the walk: the metadata hits so far
        {3, 1, {"meta.txt"}}, // in the parallel step: no candidate begins
        {100, 1, {"meta.txt", "read.txt"}},
    };
    for (const auto& c : cases) {
        // One engine serves all cases, so the count starts again for each.
        queries = 0;
        const auto hits = engine.findMatchingPaths({"needle"}, {}, snapshot, {}, SearchOptions{},
                                                   CancelAfter{c.falseCalls});
        EXPECT_EQ(queries, c.expectedQueries) << c.falseCalls;
        EXPECT_EQ(namesOf(hits), c.hits) << c.falseCalls;
    }
}

TEST(RawText, ContainsEveryTermWithFoldedCaseAndCanonicalEquivalence) {
    TempFolder folder;
    // The a of "Citta" is followed by a combining grave, which composes to "à". No single
    // character exists for x with acute, so that pair stays two code points, and a match for "x"
    // alone would end between them.
    const std::string file = folder.write("t.txt", "Die STRASSE in Citta\u0300 \u2014 x\u0301y");
    struct Case {
        std::vector<std::string> terms;
        bool found;
    };
    const std::vector<Case> cases = {
        {{"straße"}, true}, // full case folding
        {{"città"}, true},  // NFC term, NFD text
        {{"citta"}, false}, // accents count
        {{"die", "strasse"}, true},
        {{"die", "absent"}, false},
        {{"x"}, false}, // a match may not end inside a user-perceived character
        {{"x\u0301y"}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContentSearchEngine::rawBytesContainTerms(file, c.terms), c.found) << c.terms[0];
}

// An ASCII text read directly is searched as bytes; every answer must be the one its decoded,
// folded and composed form gives.
TEST(RawText, AsciiTextIsAnsweredAsItsDecodedForm) {
    // A fixed seed gives the same texts and terms on each run, so a failing round can be repeated.
    std::mt19937 random(11);
    const std::string alphabet = "aAbBkKsSiI .-_0";
    const auto randomText = [&](size_t length) {
        std::string text;
        for (size_t i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        return text;
    };
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string> terms;
        // Draws one or two terms of one to three characters. The count is drawn once in the loop
        // header; drawing it in the condition would change the limit during the loop.
        for (unsigned t = 0, count = 1 + random() % 2; t < count; ++t)
            terms.push_back(randomText(1 + random() % 3));
        const TermMatcher matcher(terms);
        const std::string text = randomText(random() % 40);
        // The quick path returns an optional: a value is its answer, no value means that the full
        // rule must decide. For pure ASCII input it has to give a value, which is then compared
        // with the result on the decoded text.
        const std::optional<bool> quick = matcher.allInAsciiText(text);
        ASSERT_TRUE(quick.has_value());
        EXPECT_EQ(*quick, matcher.allIn(DocumentText::fromUTF8(text))) << text << " / " << terms[0];
    }
    // A text or a term that is not ASCII (ß folds to ss), and a Turkic locale, are left to the full rule.
    EXPECT_FALSE(TermMatcher({"ss"}).allInAsciiText("Stra\u00dfe"));
    // EXPECT_FALSE on the optional checks that it holds no value; an answer of false would not
    // pass.
    EXPECT_FALSE(TermMatcher({"stra\u00dfe"}).allInAsciiText("STRASSE"));
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("tr_TR"), status);
    // Built while the Turkish locale is the default and asked after the default is en_US again:
    // the matcher must keep what held at its construction, as Turkic rules do not pair "I" with
    // "i". The default locale is process-wide, hence the switch back.
    const TermMatcher turkic({"i"});
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    EXPECT_FALSE(turkic.allInAsciiText("I"));
}

TEST(RawText, ReadsTheFirstFourMiBAndFallsBackToLatin1) {
    TempFolder folder;
    std::string bytes = "naïve ";
    // Fills up to one byte short of 4 MiB (4,194,304), so the first byte of "é" is the last one
    // read and its second byte is cut off.
    bytes.resize(4'194'303, 'a');
    bytes += "é"; // its second byte lies beyond the limit
    bytes += "tail";
    const std::string file = folder.write("big.txt", bytes);
    // The cut character makes the bytes read invalid UTF-8, so they are taken as Latin-1: the two
    // bytes of "ï", C3 and AF, become "Ã" and "¯", and only that spelling is found.
    EXPECT_FALSE(ContentSearchEngine::rawBytesContainTerms(file, {"naïve"}));
    EXPECT_TRUE(ContentSearchEngine::rawBytesContainTerms(file, {"na\u00c3\u00afve"}));
    EXPECT_FALSE(ContentSearchEngine::rawBytesContainTerms(file, {"tail"}));
}

TEST(RawText, UnreadableFilesAreNoHits) {
    TempFolder folder;
    const std::string fifo = folder.path() + "/pipe.txt";
    // A plain blocking open of a pipe for reading waits until a writer comes, and none does here,
    // so the reader must turn it down without waiting.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path :
         {folder.write("empty.txt", ""), folder.path() + "/missing.txt", fifo, folder.path()}) {
        EXPECT_FALSE(ContentSearchEngine::rawBytesContainTerms(path, {"x"})) << path;
        EXPECT_FALSE(ContentSearchEngine::fileContainsTerms(path, "txt", {"x"})) << path;
    }
}

} // namespace
} // namespace vistrel
