#include "Search/ContentSearchEngine.h"

#include "Platform/DebugLog.h"
#include "Search/DocumentFormats.h"
#include "Search/ListFilters.h"
#include "Search/Readers/PdfTextReader.h"
#include "Search/Readers/RawTextReader.h"
#include "Search/Readers/RichTextDocumentReader.h"
#include "Search/TermMatcher.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <mutex>

namespace vistrel {

namespace {

constexpr int64_t maxCandidateBytes = 26'214'400;
constexpr size_t maxCandidates = 600;
constexpr int maxPdfPages = 80;

bool isFallbackContentExtension(std::string_view ext) {
    const auto& extensions = ContentSearchEngine::fallbackContentExtensions;
    return std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
}

// The rule of joinPath, written into a reused buffer so that the walk does not allocate per entry.
void assignFullPath(std::string& path, const FileEntry& entry, const IndexSnapshot& snapshot) {
    const std::string& parent = snapshot.parentPaths()[entry.parentID];
    path.clear();
    if (parent != "/") path += parent;
    path += '/';
    path += entry.name();
}

bool rawTextContains(const std::string& path, const TermMatcher& matcher) {
    auto text = readRawText(path);
    return text && matcher.allIn(std::move(*text));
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
    const IndexSnapshot& snapshot, const std::unordered_set<int32_t>& alreadyMatchedIDs,
    const SearchOptions& options, const std::function<bool()>& isCancelled) const {
    if (terms.empty() || isCancelled()) return {};
    std::unordered_set<std::string> metadataPaths;
    if (metadataQuery_) metadataPaths = metadataQuery_(terms, roots);
    if (isCancelled()) return {};

    const DateThresholds thresholds = DateThresholds::current();
    const auto& entries = snapshot.entries();
    std::vector<SearchResultItem> hits;
    std::vector<size_t> candidates;
    candidates.reserve(1024);
    std::string path;
    for (size_t i = 0; i < entries.size(); ++i) {
        const FileEntry& entry = entries[i];
        if (entry.isDirectory || alreadyMatchedIDs.contains(entry.id)) continue;
        if (!passesListFilters(entry, options) ||
            !bucketMatches(options.dateBucket, entry.timestamp(options.dateFieldMode), thresholds))
            continue;
        if (!metadataPaths.empty()) {
            assignFullPath(path, entry, snapshot);
            // Erasing the path lets only the first entry of a shared path match.
            if (metadataPaths.erase(path) > 0) {
                hits.push_back(makeResultItem(entry, snapshot, true));
                continue;
            }
        }
        if (isFallbackContentExtension(entry.ext()) && entry.size >= 1 && entry.size <= maxCandidateBytes)
            candidates.push_back(i);
    }
    if (isCancelled()) return hits;

    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](size_t a, size_t b) { return entries[a].modifiedAt > entries[b].modifiedAt; });
    if (candidates.size() > maxCandidates) candidates.resize(maxCandidates);
    if (candidates.empty()) return hits;

    const TermMatcher matcher(terms);
    std::mutex hitsLock;
    tbb::parallel_for(tbb::blocked_range<size_t>(0, candidates.size(), 1),
                      [&](const tbb::blocked_range<size_t>& range) {
                          std::string candidatePath;
                          for (size_t k = range.begin(); k != range.end(); ++k) {
                              if (isCancelled()) return;
                              const FileEntry& entry = entries[candidates[k]];
                              assignFullPath(candidatePath, entry, snapshot);
                              if (!documentContains(candidatePath, entry.ext(), matcher)) continue;
                              SearchResultItem hit = makeResultItem(entry, snapshot, true);
                              const std::lock_guard lock(hitsLock);
                              hits.push_back(std::move(hit));
                          }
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
