#include "Search/ContentSearchEngine.h"

#include "Indexing/BackgroundPriority.h"
#include "Platform/DebugLog.h"
#include "Search/DocumentFormats.h"
#include "Search/ListFilters.h"
#include "Search/Readers/PdfTextReader.h"
#include "Search/Readers/RawTextReader.h"
#include "Search/Readers/RichTextDocumentReader.h"
#include "Search/TermMatcher.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>

namespace vistrel {

namespace {

constexpr int64_t maxCandidateBytes = 26'214'400;
constexpr size_t maxCandidates = 600;
constexpr int maxPdfPages = 80;

// An extension of up to eight bytes as one number: the content search tests every file of the
// index against the list, and numbers compare without a call per extension.
constexpr uint64_t packedExtension(std::string_view ext) {
    uint64_t packed = 0;
    for (size_t i = 0; i < ext.size(); ++i)
        packed |= uint64_t(uint8_t(ext[i])) << (8 * i);
    return packed;
}

constexpr auto packedFallbackExtensions = [] {
    const auto& extensions = ContentSearchEngine::fallbackContentExtensions;
    std::array<uint64_t, extensions.size()> packed{};
    for (size_t i = 0; i < extensions.size(); ++i)
        packed[i] = extensions[i].size() <= 8 ? packedExtension(extensions[i]) : 0;
    return packed;
}();
static_assert(std::find(packedFallbackExtensions.begin(), packedFallbackExtensions.end(), 0) ==
                  packedFallbackExtensions.end(),
              "every extension read directly fits in eight bytes");

bool isFallbackContentExtension(std::string_view ext) {
    if (ext.empty() || ext.size() > 8) return false;
    const uint64_t packed = packedExtension(ext);
    return std::find(packedFallbackExtensions.begin(), packedFallbackExtensions.end(), packed) !=
           packedFallbackExtensions.end();
}

// The rule of joinPath, written into a reused buffer so that the walk does not allocate per entry.
void assignFullPath(std::string& path, const FileEntry& entry, const IndexSnapshot& snapshot) {
    const std::string_view parent = snapshot.parentPaths()[entry.parentID];
    path.clear();
    if (parent != "/") path += parent;
    path += '/';
    path += entry.name();
}

// Which folders of the index hold a path the metadata index found, by parent id. Only their entries'
// paths need building and looking up: building every entry's path took tens of milliseconds.
std::vector<char> foldersHoldingAny(const std::unordered_set<std::string>& paths,
                                    const IndexSnapshot& snapshot) {
    std::unordered_set<std::string_view> folders;
    for (const std::string& path : paths) {
        // The inverse of assignFullPath: a file of the root folder is "/" and its name.
        if (const size_t slash = path.rfind('/'); slash != std::string::npos)
            folders.insert(slash == 0 ? std::string_view("/") : std::string_view(path).substr(0, slash));
    }
    const auto& parents = snapshot.parentPaths();
    std::vector<char> holding(parents.size());
    for (size_t id = 0; id < parents.size(); ++id)
        holding[id] = folders.contains(parents[id]);
    return holding;
}

bool rawTextContains(const std::string& path, const TermMatcher& matcher) {
    const auto bytes = readRawBytes(path);
    if (!bytes) return false;
    if (const std::optional<bool> answer = matcher.allInAsciiText(*bytes)) return *answer;
    return matcher.allIn(decodeUTF8OrLatin1(*bytes));
}

// A document its reader rejects only loses the hit; a developer sees it in the content log.
void reportRejected(const std::string& path, std::string_view reader) {
    debuglog::report(debuglog::Area::content,
                     [&] { return "the " + std::string(reader) + " rejected " + path; });
}

// Reads one file by its format. Any failure, an exhausted allocation included, only loses the hit.
bool documentContains(const std::string& path, std::string_view ext, const TermMatcher& matcher) noexcept {
    try {
        switch (documentReaderFor(ext)) {
        case DocumentReader::pdf: {
            auto text = readPdfText(path, maxPdfPages);
            if (!text) reportRejected(path, "PDF reader");
            if (text && !text->isEmpty() && matcher.allIn(std::move(*text))) return true;
            // Illustrator files keep their own text beside the PDF view of the artwork.
            return ext == "ai" && rawTextContains(path, matcher);
        }
        case DocumentReader::richText: {
            auto text = readRichTextDocument(path);
            if (!text) reportRejected(path, "document reader");
            return text && matcher.allIn(std::move(*text));
        }
        case DocumentReader::plainText:
            break;
        }
        return rawTextContains(path, matcher);
    } catch (...) {
        reportRejected(path, "reader (out of memory or damaged data)");
        return false;
    }
}

} // namespace

ContentSearchEngine::ContentSearchEngine(TextContentQuery metadataQuery)
    : metadataQuery_(std::move(metadataQuery)) {}

std::vector<SearchResultItem> ContentSearchEngine::findMatchingPaths(
    const std::vector<std::string>& terms, const std::vector<std::string>& roots,
    const IndexSnapshot& snapshot, std::span<const int32_t> alreadyMatchedIDs, const SearchOptions& options,
    const std::function<bool()>& isCancelled) const {
    if (terms.empty() || isCancelled()) return {};
    std::unordered_set<std::string> metadataPaths;
    if (metadataQuery_) metadataPaths = metadataQuery_(terms, roots);
    if (isCancelled()) return {};

    const DateThresholds thresholds = DateThresholds::current();
    const auto& entries = snapshot.entries();
    const std::vector<char> metadataFolders = foldersHoldingAny(metadataPaths, snapshot);
    // The listed ids as bits: they are tested for hundreds of thousands of files.
    int32_t largestListed = -1;
    for (int32_t id : alreadyMatchedIDs)
        largestListed = std::max(largestListed, id);
    std::vector<bool> listed(size_t(largestListed + 1));
    for (int32_t id : alreadyMatchedIDs)
        if (id >= 0) listed[size_t(id)] = true;
    const auto isListed = [&](int32_t id) { return id >= 0 && id <= largestListed && listed[size_t(id)]; };
    std::vector<SearchResultItem> hits;
    std::vector<size_t> candidates;
    candidates.reserve(1024);
    std::string path;
    for (size_t i = 0; i < entries.size(); ++i) {
        const FileEntry& entry = entries[i];
        if (entry.isDirectory) continue;
        // Most entries can be neither a hit of the metadata index nor a file to read; they are
        // passed over before the costlier tests.
        const bool inMetadataFolder = !metadataPaths.empty() && metadataFolders[size_t(entry.parentID)];
        const bool readable =
            entry.size >= 1 && entry.size <= maxCandidateBytes && isFallbackContentExtension(entry.ext());
        if (!inMetadataFolder && !readable) continue;
        if (isListed(entry.id) || !passesListFilters(entry, options) ||
            !bucketMatches(options.dateBucket, entry.timestamp(options.dateFieldMode), thresholds))
            continue;
        if (inMetadataFolder) {
            assignFullPath(path, entry, snapshot);
            // Erasing the path lets only the first entry of a shared path match.
            if (metadataPaths.erase(path) > 0) {
                hits.push_back(makeResultItem(entry, snapshot, true));
                continue;
            }
        }
        if (readable) candidates.push_back(i);
    }
    if (isCancelled()) return hits;

    // The newest files first, in index order among equal times; only the first few hundred of
    // hundreds of thousands are read, so only those are put in order.
    const size_t kept = std::min(candidates.size(), maxCandidates);
    std::partial_sort(candidates.begin(), candidates.begin() + ptrdiff_t(kept), candidates.end(),
                      [&](size_t a, size_t b) {
                          return entries[a].modifiedAt != entries[b].modifiedAt
                                     ? entries[a].modifiedAt > entries[b].modifiedAt
                                     : a < b;
                      });
    candidates.resize(kept);
    if (candidates.empty()) return hits;

    const TermMatcher matcher(terms);
    std::mutex hitsLock;
    // Reading takes milliseconds a file and slows whatever runs beside it: it runs on the
    // background threads, which leave the search workers free and hold back while a keystroke's
    // search runs and its results are shown.
    forEachInBackground(candidates.size(), [&](size_t k) {
        if (isCancelled()) return;
        const FileEntry& entry = entries[candidates[k]];
        std::string candidatePath;
        assignFullPath(candidatePath, entry, snapshot);
        if (!documentContains(candidatePath, entry.ext(), matcher)) return;
        SearchResultItem hit = makeResultItem(entry, snapshot, true);
        const std::lock_guard lock(hitsLock);
        hits.push_back(std::move(hit));
    });
    return hits;
}

bool ContentSearchEngine::fileContainsTerms(const std::string& fullPath, std::string_view ext,
                                            const std::vector<std::string>& terms) {
    return documentContains(fullPath, ext, TermMatcher(terms));
}

bool ContentSearchEngine::rawBytesContainTerms(const std::string& path,
                                               const std::vector<std::string>& terms) {
    try {
        return rawTextContains(path, TermMatcher(terms));
    } catch (...) {
        return false;
    }
}

} // namespace vistrel
