/*
 * Assigns files to categories by extension, derives the day, week, month and year bounds that date
 * buckets compare against, and builds paths and file URLs. A name goes through extensionText,
 * which cuts the tail, then extractExtension, which lower-cases it to suit the exact lookup in
 * fileCategoryFrom. That lookup uses a table built once from the ordered extension sets, while
 * extensionInSet scans the sets themselves. DateThresholds reads the calendar fields of one
 * reference time and computes each bound on its own calendar copy. The other functions map enum
 * values to fixed strings; sort columns also map back.
 */
#include "Models/FileModels.h"

#include "Models/TextFolding.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vistrel {

namespace {

struct ExtensionSet {
    FileCategory category;
    std::vector<std::string_view> members;
};

// Lookup order matters: an extension in two sets takes the earlier one ("ts" is a video).
const std::vector<ExtensionSet>& extensionSets() {
    static const std::vector<ExtensionSet> sets = {
        {FileCategory::images,
         {"jpg", "jpeg", "png", "gif", "webp", "heic", "heif", "svg", "tiff", "tif", "bmp",
          "raw", "cr2",  "nef", "arw", "dng",  "ico",  "icns", "psd", "ai",   "eps", "avif"}},
        {FileCategory::videos,
         {"mp4", "mov", "mkv", "avi", "webm", "m4v", "wmv", "flv", "mpeg", "mpg", "3gp", "ts", "mts", "vob"}},
        {FileCategory::audio,
         {"mp3", "wav", "flac", "m4a", "aac", "ogg", "wma", "aiff", "aif", "alac", "mid", "midi", "opus",
          "caf"}},
        {FileCategory::documents,
         {"pdf",  "doc", "docx",     "xls",  "xlsx", "ppt",   "pptx",    "txt", "rtf",
          "rtfd", "md",  "markdown", "csv",  "tsv",  "pages", "numbers", "key", "keynote",
          "odt",  "ods", "odp",      "epub", "mobi", "tex",   "log"}},
        {FileCategory::code,
         {"swift", "py",   "js",   "mjs",   "cjs",        "ts",       "tsx",   "jsx",    "html",  "htm",
          "css",   "scss", "less", "json",  "jsonl",      "xml",      "plist", "yaml",   "yml",   "sh",
          "zsh",   "bash", "fish", "c",     "cc",         "cpp",      "cxx",   "h",      "hpp",   "m",
          "mm",    "rs",   "go",   "java",  "kt",         "kts",      "rb",    "php",    "sql",   "toml",
          "ini",   "cfg",  "conf", "env",   "dockerfile", "makefile", "vue",   "svelte", "astro", "dart",
          "lua",   "r",    "jl",   "scala", "cs",         "fs",       "zig"}},
        {FileCategory::archives,
         {"zip", "rar", "7z", "tar", "gz", "tgz", "bz2", "tbz2", "xz", "txz", "dmg", "iso", "pkg", "deb",
          "rpm", "jar", "war"}},
    };
    return sets;
}

// Built on the first call from the sets in their order. emplace leaves an existing key alone, so
// "ts" keeps videos when the code set offers it again. The keys view string literals, so they
// outlive the table.
const std::unordered_map<std::string_view, FileCategory>& categoryByExtension() {
    static const auto table = [] {
        std::unordered_map<std::string_view, FileCategory> map;
        for (const auto& set : extensionSets())
            for (auto ext : set.members)
                map.emplace(ext, set.category); // first set wins
        return map;
    }();
    return table;
}

} // namespace

// The cast relies on the values running from 0 to 8 without gaps: 8 gives `other`, 9 gives
// nullopt. A new category needs a higher bound here.
std::optional<FileCategory> fileCategoryFromRaw(unsigned raw) {
    if (raw > 8) return std::nullopt;
    return static_cast<FileCategory>(raw);
}

std::string_view systemImage(FileCategory category) {
    switch (category) {
    case FileCategory::all:
        return "square.grid.2x2";
    case FileCategory::folders:
        return "folder.fill";
    case FileCategory::documents:
        return "doc.text.fill";
    case FileCategory::images:
        return "photo.fill";
    case FileCategory::videos:
        return "film.fill";
    case FileCategory::audio:
        return "waveform";
    case FileCategory::code:
        return "chevron.left.forwardslash.chevron.right";
    case FileCategory::archives:
        return "archivebox.fill";
    case FileCategory::other:
        return "doc.fill";
    }
    return "doc.fill";
}

// The extension must already be lower-case: "jpg" gives images, "JPG" gives `other`. Folders are
// decided first, so a folder called "a.zip" is no archive.
FileCategory fileCategoryFrom(std::string_view ext, bool isDirectory) {
    if (isDirectory) return FileCategory::folders;
    if (ext.empty()) return FileCategory::other;
    const auto& table = categoryByExtension();
    auto it = table.find(ext);
    return it == table.end() ? FileCategory::other : it->second;
}

// Looks only in the named set, so "ts" is found under videos and under code alike, although
// fileCategoryFrom gives videos. Categories without a set, such as folders, give false.
bool extensionInSet(FileCategory set, std::string_view ext) {
    for (const auto& s : extensionSets())
        if (s.category == set)
            for (auto member : s.members)
                if (member == ext) return true;
    return false;
}

std::string_view rawValue(DateFieldMode mode) {
    return mode == DateFieldMode::created ? "Data Creazione" : "Data Modifica";
}
std::string_view shortLabel(DateFieldMode mode) {
    return mode == DateFieldMode::created ? "Creazione (dc:)" : "Modifica (dm:)";
}
std::string_view icon(DateFieldMode mode) {
    return mode == DateFieldMode::created ? "calendar.badge.plus" : "pencil.and.outline";
}

std::string_view rawValue(DateDivisionBucket bucket) {
    switch (bucket) {
    case DateDivisionBucket::all:
        return "Tutte le date";
    case DateDivisionBucket::today:
        return "Oggi";
    case DateDivisionBucket::yesterday:
        return "Ieri";
    case DateDivisionBucket::last7Days:
        return "Ultimi 7 giorni";
    case DateDivisionBucket::last30Days:
        return "Ultimi 30 giorni";
    case DateDivisionBucket::thisYear:
        return "Quest'anno";
    case DateDivisionBucket::older:
        return "Più vecchi";
    }
    return "";
}

namespace {

int64_t toSeconds(UDate millis) {
    return static_cast<int64_t>(std::trunc(millis / 1000.0));
}

// Runs one calendar computation on a fresh copy; a failure yields the fallback.
template <typename Step> int64_t calendarStep(const icu::Calendar& base, int64_t fallback, Step step) {
    // The clone keeps the base at the reference time, so no step sees fields that another step
    // cleared or set.
    std::unique_ptr<icu::Calendar> cal(base.clone());
    UErrorCode status = U_ZERO_ERROR;
    step(*cal, status);
    // The fields set by the step are only turned into an instant here, so this is where a calendar
    // failure shows up.
    UDate result = cal->getTime(status);
    return U_SUCCESS(status) ? toSeconds(result) : fallback;
}

} // namespace

DateThresholds::DateThresholds(double referenceSeconds) {
    now = static_cast<int64_t>(std::trunc(referenceSeconds));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> cal(icu::Calendar::createInstance(status));
    // Without a calendar all eight instants equal `now`; bucketFor then knows only today, from
    // `now` on, and older.
    if (U_FAILURE(status) || !cal) {
        startOfToday = startOfYesterday = startOfThisWeek = startOfThisMonth = sevenDaysAgo = thirtyDaysAgo =
            startOfYear = now;
        return;
    }
    cal->setTime(referenceSeconds * 1000.0, status);
    // One status runs through all the reads: ICU calls do nothing once it holds a failure, so the
    // single check after them covers each one.
    const int32_t year = cal->get(UCAL_YEAR, status);
    const int32_t month = cal->get(UCAL_MONTH, status);
    const int32_t day = cal->get(UCAL_DATE, status);
    // The week's year can differ from the calendar year: 30 December 2024 lies in week 1 of 2025.
    // Pairing that week with 2024 would put the start of the week almost a year too early.
    const int32_t weekYear = cal->get(UCAL_YEAR_WOY, status);
    const int32_t week = cal->get(UCAL_WEEK_OF_YEAR, status);
    if (U_FAILURE(status)) {
        startOfToday = startOfYesterday = startOfThisWeek = startOfThisMonth = sevenDaysAgo = thirtyDaysAgo =
            startOfYear = now;
        return;
    }

    // A day whose midnight is skipped by a clock change starts at the first instant that exists.
    auto startOfDay = [&](icu::Calendar& c, UErrorCode&) {
        // Clearing first drops the reference time's own fields, so that no leftover hour or
        // millisecond feeds into the result.
        c.clear();
        c.set(year, month, day, 0, 0, 0);
    };
    startOfToday = calendarStep(*cal, now, startOfDay);

    // Each earlier day starts at its own midnight, also when today's midnight was skipped and today
    // starts later: counting back from today's start would carry that later hour along.
    auto daysBeforeToday = [&](int32_t days) {
        // The day may drop to zero or below; the lenient calendar carries it into the month
        // before. On 3 March, seven days back is March -4, which resolves to 24 February in a
        // common year. Going by date also keeps midnight across clock changes, where subtracting
        // 86400 seconds per day would not.
        return calendarStep(*cal, startOfToday, [&](icu::Calendar& c, UErrorCode&) {
            c.clear();
            c.set(year, month, day - days, 0, 0, 0);
        });
    };
    startOfYesterday = daysBeforeToday(1);
    sevenDaysAgo = daysBeforeToday(7);
    thirtyDaysAgo = daysBeforeToday(30);

    // The calendar's locale decides the first weekday, so the week may start on Sunday or Monday.
    startOfThisWeek = calendarStep(*cal, startOfToday, [&](icu::Calendar& c, UErrorCode&) {
        c.clear();
        c.set(UCAL_YEAR_WOY, weekYear);
        c.set(UCAL_WEEK_OF_YEAR, week);
        c.set(UCAL_DAY_OF_WEEK, c.getFirstDayOfWeek());
    });
    startOfThisMonth = calendarStep(*cal, startOfToday, [&](icu::Calendar& c, UErrorCode&) {
        c.clear();
        c.set(year, month, 1);
    });
    // With just the year set, the cleared fields take their defaults: 1 January at midnight.
    startOfYear = calendarStep(*cal, startOfToday, [&](icu::Calendar& c, UErrorCode&) {
        c.clear();
        c.set(UCAL_YEAR, year);
    });
}

DateThresholds DateThresholds::current() {
    using namespace std::chrono;
    const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
    return DateThresholds(seconds);
}

// "a.tar.gz" gives "gz", ".config.json" gives "json", and ".bashrc" and "name." give nothing. The
// result views into `name` and must not outlive its characters.
std::string_view extensionText(std::string_view name, bool isDirectory) {
    if (isDirectory) return {};
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return {};
    return name.substr(dot + 1);
}

std::string extractExtension(std::string_view name, bool isDirectory) {
    return lowerCased(extensionText(name, isDirectory));
}

// The parent test makes everything below a hidden folder hidden too: "x" in "/home/u/.cache"
// counts.
bool isHiddenEntry(std::string_view name, std::string_view parentPath) {
    return (!name.empty() && name.front() == '.') || parentPath.find("/.") != std::string_view::npos;
}

// The root already ends in a slash, so "/" and "etc" give "/etc", not "//etc". Any other parent is
// expected without a trailing slash, since none is removed.
std::string joinPath(std::string_view parentPath, std::string_view name) {
    std::string path;
    if (parentPath == "/") {
        path.reserve(1 + name.size());
        path += '/';
    } else {
        path.reserve(parentPath.size() + 1 + name.size());
        path += parentPath;
        path += '/';
    }
    path += name;
    return path;
}

std::string SearchResultItem::fullPath() const {
    return joinPath(parentPath, name);
}

// Works byte by byte, so a UTF-8 "é" (C3 A9) becomes "%C3%A9". Slashes stay as they are to keep
// separating the path's parts.
std::string fileURLFromPath(std::string_view path, bool isDirectory) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    url.reserve(url.size() + path.size() + 8);
    // Unsigned bytes matter: a negative char would give a negative index into `hex`.
    for (unsigned char c : path) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (unreserved) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 0xF];
        }
    }
    if (isDirectory && (url.empty() || url.back() != '/')) url += '/';
    return url;
}

std::string SearchResultItem::fileURL() const {
    return fileURLFromPath(fullPath(), isDirectory);
}

std::string_view rawValue(SortColumn column) {
    switch (column) {
    case SortColumn::name:
        return "name";
    case SortColumn::path:
        return "path";
    case SortColumn::size:
        return "size";
    case SortColumn::modifiedAt:
        return "modifiedAt";
    case SortColumn::createdAt:
        return "createdAt";
    case SortColumn::ext:
        return "ext";
    }
    return "";
}

// Inverse of rawValue, by exact and case-sensitive comparison. A new column is found only once it
// is in allSortColumns and has its own text above.
std::optional<SortColumn> sortColumnFromRaw(std::string_view raw) {
    for (auto column : allSortColumns)
        if (rawValue(column) == raw) return column;
    return std::nullopt;
}

} // namespace vistrel
