// The plain records and enumerations shared by the index, the search and the interface.
#pragma once

#include "Models/SharedText.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

// Raw values are stored in the cache file: they never change.
enum class FileCategory : uint8_t {
    all = 0,
    folders = 1,
    documents = 2,
    images = 3,
    videos = 4,
    audio = 5,
    code = 6,
    archives = 7,
    other = 8,
};

inline constexpr std::array<FileCategory, 9> allFileCategories = {
    FileCategory::all,    FileCategory::folders,  FileCategory::documents,
    FileCategory::images, FileCategory::videos,   FileCategory::audio,
    FileCategory::code,   FileCategory::archives, FileCategory::other};

// The chip row of the main window: every case but `other`.
inline constexpr std::array<FileCategory, 8> filterBarCases = {
    FileCategory::all,    FileCategory::folders, FileCategory::documents, FileCategory::images,
    FileCategory::videos, FileCategory::audio,   FileCategory::code,      FileCategory::archives};

std::optional<FileCategory> fileCategoryFromRaw(unsigned raw);
std::string_view systemImage(FileCategory category);
FileCategory fileCategoryFrom(std::string_view ext, bool isDirectory);

// The six extension sets, in lookup order (images, videos, audio, documents, code, archives).
bool extensionInSet(FileCategory set, std::string_view ext);

// Lower-case extensions of the files whose text the content search reads itself.
inline constexpr std::array<std::string_view, 34> fallbackContentExtensions = {
    "txt", "md",  "markdown", "csv", "tsv", "json", "xml", "yaml", "yml",   "html", "htm", "svg",
    "rtf", "tex", "log",      "ai",  "eps", "pdf",  "doc", "docx", "swift", "py",   "js",  "ts",
    "css", "sh",  "sql",      "c",   "cpp", "h",    "rs",  "go",   "java",  "php"};
// Word-processing documents, read through their own reader.
inline constexpr std::array<std::string_view, 4> richTextDocumentExtensions = {"doc", "docx", "rtf", "odt"};
// PDF and Illustrator files, read through the PDF reader.
inline constexpr std::array<std::string_view, 2> pdfLikeExtensions = {"pdf", "ai"};

enum class DateFieldMode : uint8_t { modified, created };
inline constexpr std::array<DateFieldMode, 2> allDateFieldModes = {DateFieldMode::modified,
                                                                   DateFieldMode::created};
std::string_view rawValue(DateFieldMode mode); // also its id
std::string_view shortLabel(DateFieldMode mode);
std::string_view icon(DateFieldMode mode);

enum class DateDivisionBucket : uint8_t { all, today, yesterday, last7Days, last30Days, thisYear, older };
inline constexpr std::array<DateDivisionBucket, 7> allDateBuckets = {
    DateDivisionBucket::all,       DateDivisionBucket::today,      DateDivisionBucket::yesterday,
    DateDivisionBucket::last7Days, DateDivisionBucket::last30Days, DateDivisionBucket::thisYear,
    DateDivisionBucket::older};
std::string_view rawValue(DateDivisionBucket bucket); // also its id

// Eight instants in whole seconds since 1970, from the local calendar of the reference time.
struct DateThresholds {
    int64_t now = 0;
    int64_t startOfToday = 0;
    int64_t startOfYesterday = 0;
    int64_t startOfThisWeek = 0;
    int64_t startOfThisMonth = 0;
    int64_t sevenDaysAgo = 0;
    int64_t thirtyDaysAgo = 0;
    int64_t startOfYear = 0;

    // referenceSeconds: seconds since 1970 (fractions are truncated toward zero).
    explicit DateThresholds(double referenceSeconds);
    static DateThresholds current();
};

// The exclusive bucket a time belongs to (never `all`). Inline: the search asks for every entry.
inline DateDivisionBucket bucketFor(int64_t t, const DateThresholds& th) {
    if (t >= th.startOfToday) return DateDivisionBucket::today;
    if (t >= th.startOfYesterday) return DateDivisionBucket::yesterday;
    if (t >= th.sevenDaysAgo) return DateDivisionBucket::last7Days;
    if (t >= th.thirtyDaysAgo) return DateDivisionBucket::last30Days;
    if (t < th.startOfYear) return DateDivisionBucket::older;
    return DateDivisionBucket::thisYear;
}

// Whether bucketFor puts every time in the same bucket under both (the bounds move once a day;
// `now` every second).
inline bool sameBucketBounds(const DateThresholds& a, const DateThresholds& b) {
    return a.startOfToday == b.startOfToday && a.startOfYesterday == b.startOfYesterday &&
           a.sevenDaysAgo == b.sevenDaysAgo && a.thirtyDaysAgo == b.thirtyDaysAgo &&
           a.startOfYear == b.startOfYear;
}

// The cumulative filter rule of a bucket.
inline bool bucketMatches(DateDivisionBucket bucket, int64_t t, const DateThresholds& th) {
    switch (bucket) {
    case DateDivisionBucket::all:
        return true;
    case DateDivisionBucket::today:
        return t >= th.startOfToday;
    case DateDivisionBucket::yesterday:
        return t >= th.startOfYesterday && t < th.startOfToday;
    case DateDivisionBucket::last7Days:
        return t >= th.sevenDaysAgo;
    case DateDivisionBucket::last30Days:
        return t >= th.thirtyDaysAgo;
    case DateDivisionBucket::thisYear:
        return t >= th.startOfYear;
    case DateDivisionBucket::older:
        return t < th.startOfYear;
    }
    return false;
}

// One indexed file or folder. The strings live in the snapshot's name storage, so an entry is a
// small fixed-size record that is only valid together with the snapshot that holds it. The
// extension is the tail of the lower-cased name; in the rare case where lower-casing the tail
// alone gives other text, the storage holds it right after the lower-cased name.
struct FileEntry {
    int64_t size = 0;
    int64_t createdAt = 0;
    int64_t modifiedAt = 0;
    const char* namePtr = "";
    const char* nameLowerPtr = "";
    int32_t id = 0;
    int32_t parentID = 0;
    uint16_t nameLen = 0;
    uint16_t nameLowerLen = 0;
    uint16_t extLen = 0;
    FileCategory category = FileCategory::other;
    bool isDirectory : 1 = false;
    bool isHidden : 1 = false;
    bool extFollowsLowerName : 1 = false;

    std::string_view name() const { return {namePtr, nameLen}; }
    std::string_view nameLower() const { return {nameLowerPtr, nameLowerLen}; }
    std::string_view ext() const {
        const char* start = nameLowerPtr + nameLowerLen;
        return {extFollowsLowerName ? start : start - extLen, extLen};
    }
    int64_t timestamp(DateFieldMode mode) const {
        return mode == DateFieldMode::created ? createdAt : modifiedAt;
    }
};

// The extension rule: empty for folders and for names whose last dot is first, last or absent;
// otherwise the lower-cased text after the last dot.
std::string extractExtension(std::string_view name, bool isDirectory);
// The text after the last dot by the same rule, as it stands in the name (not lower-cased).
std::string_view extensionText(std::string_view name, bool isDirectory);
// Hidden: the name begins with "." or the parent path holds "/." anywhere.
bool isHiddenEntry(std::string_view name, std::string_view parentPath);

// One listed result.
struct SearchResultItem {
    int32_t id = 0;
    std::string name;
    std::string ext;
    SharedText parentPath; // shared with the index and the other results in the folder
    int64_t size = 0;
    int64_t createdAt = 0;
    int64_t modifiedAt = 0;
    FileCategory category = FileCategory::other;
    bool isDirectory = false;
    bool isHidden = false;
    bool matchedInContent = false;

    std::string fullPath() const;
    // file:// URL of fullPath, percent-encoded, with a trailing slash for folders.
    std::string fileURL() const;
    int64_t timestamp(DateFieldMode mode) const {
        return mode == DateFieldMode::created ? createdAt : modifiedAt;
    }
    bool operator==(const SearchResultItem&) const = default;
};

// A published list of results, shared read-only by whoever shows it.
using SharedResults = std::shared_ptr<const std::vector<SearchResultItem>>;

std::string joinPath(std::string_view parentPath, std::string_view name);
std::string fileURLFromPath(std::string_view path, bool isDirectory);

enum class SortColumn : uint8_t { name, path, size, modifiedAt, createdAt, ext };
inline constexpr std::array<SortColumn, 6> allSortColumns = {SortColumn::name,      SortColumn::path,
                                                             SortColumn::size,      SortColumn::modifiedAt,
                                                             SortColumn::createdAt, SortColumn::ext};
std::string_view rawValue(SortColumn column);
std::optional<SortColumn> sortColumnFromRaw(std::string_view raw);

} // namespace vistrel
