// libFuzzer target: no query text may crash, hang or exhaust memory in the parser or in the matching
// of its conditions, and the search (which streams over the names for a text every match holds)
// must count exactly the entries that testing each one finds. Built with clang (see CMakeLists.txt)
// and run for a bounded time by ctest.
#include "Indexing/IndexSnapshot.h"
#include "Search/ParsedKorvaneQuery.h"
#include "Search/QueryMatcher.h"
#include "Search/SearchEngine.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace vistrel;

namespace {

const IndexSnapshot& sampleSnapshot() {
    static const IndexSnapshot snapshot =
        SnapshotBuilder()
            .add("/home/u/Work", "Report 2024.PDF", false, 2000000, 1, 1700000000)
            .add("/home/u/Caf\xC3\xA9", "Cafe\xCC\x81 menu.txt", false, 5, 2, 3)
            .add("/", "IMG_0001.jpg", false, 3000, 4, 5)
            .add("/home/u", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!", false, 1, 6, 7)
            .add("/home/u", "line\nbreak", true, 0, 8, 9)
            .build();
    return snapshot;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t switches = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool caseSensitive = switches & 1;

    DateThresholds thresholds(1700000000);
    const ParsedKorvaneQuery query(text, caseSensitive, switches & 2, switches & 4, thresholds);
    QueryMatcher matcher(query, sampleSnapshot());
    for (const FileEntry& entry : sampleSnapshot().entries())
        matcher.matches(entry);

    SearchOptions options;
    options.query = std::string(text);
    options.caseSensitive = caseSensitive;
    options.useRegex = switches & 2;
    options.matchFullPath = switches & 4;
    options.showHiddenFiles = true;
    const SearchExecutionResult result = SearchEngine().search(sampleSnapshot(), options);
    // The same query as the search parses it, with today's dates.
    const ParsedKorvaneQuery today(text, caseSensitive, switches & 2, switches & 4, DateThresholds::current());
    QueryMatcher each(today, sampleSnapshot());
    int64_t found = 0;
    for (const FileEntry& entry : sampleSnapshot().entries())
        found += each.matches(entry);
    if (found != result.totalMatchedCount) __builtin_trap();

    ParsedKorvaneQuery::tokenize(text);
    ParsedKorvaneQuery::wildcardToRegex(text, caseSensitive);
    ParsedKorvaneQuery::parseSizeExpression(text);
    ParsedKorvaneQuery::parseByteString(text);
    ParsedKorvaneQuery::parseDateExpression(text, thresholds);
    ParsedKorvaneQuery::parseISODate(text, switches & 8);
    return 0;
}
