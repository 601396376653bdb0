#include "Indexing/IndexCache.h"

#include "Indexing/IndexCacheLayout.h"
#include "Models/TextFolding.h"
#include "Platform/DebugLog.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <limits>
#include <utility>

namespace vistrel {

namespace {

using namespace cachelayout;

constexpr size_t recordsPerTask = 16 * 1024;
constexpr int32_t int32Max = std::numeric_limits<int32_t>::max();

// Gathers encoded bytes and hands them on a piece at a time, so that writing a large index never
// holds its whole file in memory (making and dropping that much memory stalled every other thread
// of the process that touched its own).
class CacheBytes {
  public:
    using Sink = std::function<bool(std::span<const uint8_t>)>;
    static constexpr size_t pieceSize = 1 << 20;

    explicit CacheBytes(Sink sink) : sink_(std::move(sink)) {
        bytes_.reserve(pieceSize + 2 * TextLength::maxBytes);
    }

    // Appends room for a record of `size` bytes and returns where it starts.
    uint8_t* appendRecord(size_t size) {
        bytes_.resize(bytes_.size() + size);
        return bytes_.data() + bytes_.size() - size;
    }
    void putText(std::string_view text) {
        const size_t length = std::min(text.size(), TextLength::maxBytes);
        write<TextLength::Length>(appendRecord(TextLength::size), static_cast<uint16_t>(length));
        bytes_.insert(bytes_.end(), text.begin(), text.begin() + ptrdiff_t(length));
    }
    // Hands the gathered bytes on once they fill a piece; false when the sink failed.
    bool passFullPiece() { return bytes_.size() < pieceSize || passRest(); }
    bool passRest() {
        const bool passed = bytes_.empty() || sink_(bytes_);
        bytes_.clear();
        return passed;
    }

  private:
    Sink sink_;
    std::vector<uint8_t> bytes_;
};

// Reads one length-prefixed text at `offset`, advancing it; none when it runs past the end.
std::optional<std::string_view> takeText(std::span<const uint8_t> bytes, size_t& offset) {
    if (bytes.size() - offset < TextLength::size) return std::nullopt;
    const size_t length = read<TextLength::Length>(&bytes[offset]);
    offset += TextLength::size;
    if (bytes.size() - offset < length) return std::nullopt;
    std::string_view text(reinterpret_cast<const char*>(&bytes[offset]), length);
    offset += length;
    return text;
}

bool fitsInt32(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= int32Max;
}

bool writeAll(int file, std::span<const uint8_t> bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(file, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += size_t(n);
    }
    return true;
}

bool fitsCacheFormat(const IndexSnapshot& snapshot) {
    return snapshot.entries().size() <= size_t(int32Max) &&
           snapshot.parentPaths().size() <= size_t(int32Max) && fitsInt32(snapshot.totalFilesCount()) &&
           fitsInt32(snapshot.totalFoldersCount());
}

// The file's bytes in order, handed to `out`'s sink; false when the sink failed.
bool encodeInPieces(const IndexSnapshot& snapshot, CacheBytes& out) {
    const auto& entries = snapshot.entries();
    const auto& paths = snapshot.parentPaths();
    uint8_t* header = out.appendRecord(Header::size);
    write<Header::Magic>(header, Header::magic);
    write<Header::ParentPathCount>(header, static_cast<int32_t>(paths.size()));
    write<Header::EntryCount>(header, static_cast<int32_t>(entries.size()));
    write<Header::FileCount>(header, static_cast<int32_t>(snapshot.totalFilesCount()));
    write<Header::FolderCount>(header, static_cast<int32_t>(snapshot.totalFoldersCount()));
    write<Header::Reserved>(header, 0);
    write<Header::TotalBytes>(header, snapshot.totalBytes());
    write<Header::IndexedAt>(header, static_cast<int64_t>(snapshot.indexedAt()));
    for (const auto& path : paths) {
        out.putText(path);
        if (!out.passFullPiece()) return false;
    }
    for (const auto& entry : entries) {
        out.putText(entry.name());
        uint8_t* record = out.appendRecord(EntryRecord::fixedSize);
        write<EntryRecord::ParentID>(record, entry.parentID);
        write<EntryRecord::Size>(record, entry.size);
        write<EntryRecord::CreatedAt>(record, entry.createdAt);
        write<EntryRecord::ModifiedAt>(record, entry.modifiedAt);
        write<EntryRecord::Category>(record, static_cast<uint8_t>(entry.category));
        write<EntryRecord::Flags>(record,
                                  static_cast<uint8_t>((entry.isDirectory ? EntryRecord::directoryFlag : 0) |
                                                       (entry.isHidden ? EntryRecord::hiddenFlag : 0)));
        if (!out.passFullPiece()) return false;
    }
    return out.passRest();
}

// Decodes the entry records in [begin, end) starting at byte `offset` into `entries`.
bool decodeEntries(std::span<const uint8_t> bytes, size_t offset, size_t begin, size_t end,
                   const std::vector<char>& parentHidden, EntryArray& entries, NameStorage& names) {
    const auto parentCount = static_cast<int64_t>(parentHidden.size());
    for (size_t index = begin; index < end; ++index) {
        const auto name = takeText(bytes, offset);
        if (!name || bytes.size() - offset < EntryRecord::fixedSize) return false;
        const uint8_t* record = &bytes[offset];
        offset += EntryRecord::fixedSize;
        const int32_t parentID = read<EntryRecord::ParentID>(record);
        if (parentID < 0 || parentID >= parentCount) return false;
        const uint8_t category = read<EntryRecord::Category>(record);
        const uint8_t flags = read<EntryRecord::Flags>(record);

        FileEntry& entry = entries[index];
        entry.id = static_cast<int32_t>(index);
        entry.parentID = parentID;
        entry.size = read<EntryRecord::Size>(record);
        entry.createdAt = read<EntryRecord::CreatedAt>(record);
        entry.modifiedAt = read<EntryRecord::ModifiedAt>(record);
        entry.isDirectory = (flags & EntryRecord::directoryFlag) != 0;
        entry.isHidden = (flags & EntryRecord::hiddenFlag) != 0 || parentHidden[size_t(parentID)];
        storeEntryNames(entry, *name, names);
        entry.category = category < 8 ? static_cast<FileCategory>(category) : FileCategory::other;
    }
    return true;
}

} // namespace

std::optional<std::vector<uint8_t>> encodeIndexCache(const IndexSnapshot& snapshot) {
    if (!fitsCacheFormat(snapshot)) return std::nullopt;
    std::vector<uint8_t> file;
    CacheBytes out([&file](std::span<const uint8_t> piece) {
        file.insert(file.end(), piece.begin(), piece.end());
        return true;
    });
    encodeInPieces(snapshot, out);
    return file;
}

std::optional<IndexSnapshot> decodeIndexCache(std::span<const uint8_t> bytes) {
    if (bytes.size() <= Header::size) return std::nullopt;
    const uint8_t* header = bytes.data();
    const auto pathCount = read<Header::ParentPathCount>(header);
    const auto entryCount = read<Header::EntryCount>(header);
    if (read<Header::Magic>(header) != Header::magic || entryCount < 1 || pathCount < 0) return std::nullopt;
    // Every record takes at least its length field (and an entry its fixed bytes): counts that
    // cannot fit are refused before anything is reserved for them.
    if (size_t(pathCount) > (bytes.size() - Header::size) / TextLength::size) return std::nullopt;

    SnapshotData data;
    data.totalFilesCount = read<Header::FileCount>(header);
    data.totalFoldersCount = read<Header::FolderCount>(header);
    data.totalBytes = read<Header::TotalBytes>(header);
    data.indexedAt = static_cast<double>(read<Header::IndexedAt>(header));

    size_t offset = Header::size;
    for (int32_t i = 0; i < pathCount; ++i) {
        const auto path = takeText(bytes, offset);
        if (!path) return std::nullopt;
        data.parentPaths.push_back(SharedText(*path));
    }
    std::vector<char> parentHidden(static_cast<size_t>(pathCount));
    data.parentPathsLower.resize(size_t(pathCount));
    tbb::parallel_for(size_t(0), size_t(pathCount), [&](size_t i) {
        const SharedText& path = std::as_const(data.parentPaths)[i];
        parentHidden[i] = path.view().find("/.") != std::string_view::npos;
        // Where the path is lower-case already, both arrays hold the one text.
        std::string lower = lowerCased(path);
        data.parentPathsLower[i] = lower == path ? path : SharedText(lower);
    });
    if (size_t(entryCount) > (bytes.size() - offset) / (TextLength::size + EntryRecord::fixedSize))
        return std::nullopt;

    // One quick pass finds where each task's records begin; the tasks then decode in parallel.
    std::vector<size_t> taskOffsets;
    for (size_t index = 0; index < size_t(entryCount); ++index) {
        if (index % recordsPerTask == 0) taskOffsets.push_back(offset);
        if (!takeText(bytes, offset) || bytes.size() - offset < EntryRecord::fixedSize) return std::nullopt;
        offset += EntryRecord::fixedSize;
    }

    data.entries.resize(size_t(entryCount));
    std::vector<NameStorage> taskNames(taskOffsets.size(), NameStorage(64 * 1024));
    std::atomic<bool> valid = true;
    tbb::parallel_for(size_t(0), taskOffsets.size(), [&](size_t task) {
        const size_t begin = task * recordsPerTask;
        const size_t end = std::min(begin + recordsPerTask, size_t(entryCount));
        if (!decodeEntries(bytes, taskOffsets[task], begin, end, parentHidden, data.entries, taskNames[task]))
            valid = false;
    });
    if (!valid) return std::nullopt;
    for (const auto& names : taskNames)
        data.names.adopt(names);
    return IndexSnapshot(std::move(data));
}

namespace {

// A process killed while it wrote the cache leaves its temporary file behind, as large as the cache.
// One not written to for an hour has no writer any more.
void removeAbandonedTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    constexpr size_t suffixLength = 6; // the XXXXXX of mkostemp
    const fs::path cache(path);
    const std::string prefix = cache.filename().string() + '.';
    const auto abandonedBefore = fs::file_time_type::clock::now() - std::chrono::hours(1);
    std::error_code error;
    for (fs::directory_iterator it(cache.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + suffixLength || !name.starts_with(prefix)) continue;
        std::error_code fileError;
        if (it->is_regular_file(fileError) && it->last_write_time(fileError) < abandonedBefore && !fileError)
            fs::remove(it->path(), fileError);
    }
}

} // namespace

bool writeIndexCache(const IndexSnapshot& snapshot, const std::string& path) {
    // A failed write keeps the old file and is otherwise ignored; a developer sees it in the log.
    auto failed = [&path](const char* step, int error) {
        debuglog::report(debuglog::Area::index, [&] {
            return "could not write the cache file " + path + " (" + step +
                   "): " + debuglog::errorText(error);
        });
        return false;
    };
    if (!fitsCacheFormat(snapshot)) return failed("too many entries", EOVERFLOW);
    removeAbandonedTemporaries(path);
    std::string temporary = path + ".XXXXXX";
    const int file = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (file < 0) return failed("create", errno);
    CacheBytes out([file](std::span<const uint8_t> piece) { return writeAll(file, piece); });
    const bool written = encodeInPieces(snapshot, out) && ::fsync(file) == 0;
    int error = written ? 0 : errno;
    const bool closed = ::close(file) == 0;
    if (written && !closed) error = errno;
    if (written && closed && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
    if (error == 0) error = errno;
    ::unlink(temporary.c_str());
    return failed(written && closed ? "rename" : "write", error);
}

std::optional<IndexSnapshot> readIndexCache(const std::string& path) {
    // Non-blocking, so that a pipe put in the cache's place cannot hold the start up.
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) return std::nullopt;
    struct stat attributes;
    const bool regular =
        ::fstat(file, &attributes) == 0 && S_ISREG(attributes.st_mode) && attributes.st_size > 0;
    // Mapped rather than read: the bytes are only looked at once, and names are copied out.
    void* mapped =
        regular ? ::mmap(nullptr, size_t(attributes.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, file, 0)
                : MAP_FAILED;
    ::close(file);
    if (mapped == MAP_FAILED) return std::nullopt;
    auto snapshot =
        decodeIndexCache(std::span(static_cast<const uint8_t*>(mapped), size_t(attributes.st_size)));
    ::munmap(mapped, size_t(attributes.st_size));
    return snapshot;
}

} // namespace vistrel
