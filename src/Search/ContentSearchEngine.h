// Finds documents whose text holds every content term of a query, and cuts the passage around a term
// that the preview shows for a content hit.
#pragma once

#include "Indexing/IndexSnapshot.h"
#include "Models/FileModels.h"
#include "Search/SearchOptions.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vistrel {

class ContentSearchEngine {
  public:
    // Extensions of the files that are read directly, and of those read through the word-processing
    // document reader (the lists of the records).
    static constexpr const auto& fallbackContentExtensions = vistrel::fallbackContentExtensions;
    static constexpr const auto& richTextDocumentExtensions = vistrel::richTextDocumentExtensions;

    // The system's metadata index: full paths of files under `roots` whose text holds every term.
    using TextContentQuery = std::function<std::unordered_set<std::string>(
        const std::vector<std::string>& terms, const std::vector<std::string>& roots)>;

    // Without a metadata index only the direct reading finds documents.
    explicit ContentSearchEngine(TextContentQuery metadataQuery = {});

    static std::vector<std::string> extractContentTerms(std::string_view query);

    // Synchronous; `isCancelled` is polled from the calling thread and from worker threads.
    std::vector<SearchResultItem>
    findMatchingPaths(const std::vector<std::string>& terms, const std::vector<std::string>& roots,
                      const IndexSnapshot& snapshot, std::span<const int32_t> alreadyMatchedIDs,
                      const SearchOptions& options, const std::function<bool()>& isCancelled) const;

    // Reads one file by its format (the entry's lower-case extension) and tests every term.
    static bool fileContainsTerms(const std::string& fullPath, std::string_view ext,
                                  const std::vector<std::string>& terms);
    // Reads the first 4 MiB of a file as UTF-8, else ISO Latin-1, and tests every term.
    static bool rawBytesContainTerms(const std::string& path, const std::vector<std::string>& terms);

    // The passage around the first content term of the query in the item's file, or nothing.
    static std::optional<std::string> extractSnippet(const SearchResultItem& item, std::string_view rawQuery);
    // The window of text around the first occurrence of the term (case and accents ignored).
    static std::optional<std::string> snippetAround(std::string_view term, std::string_view text);

  private:
    TextContentQuery metadataQuery_;
};

} // namespace vistrel
