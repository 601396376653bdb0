#include "Indexing/IndexCache.h"

#include "Indexing/MemoryAdvice.h"
#include "Models/TextFolding.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>

namespace vistrel {

namespace {

constexpr uint32_t magic = 0x4B524D32; // "2MRK" on disk
constexpr size_t headerSize = 40;
constexpr size_t fixedEntryBytes = 30;
constexpr size_t maxStoredLength = 0xFFFF;
constexpr size_t recordsPerTask = 16 * 1024;
constexpr int32_t int32Max = std::numeric_limits<int32_t>::max();

template <typename T> void put(std::vector<uint8_t>& out, T value) {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T)); // the host is little-endian, like the file
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

void putText(std::vector<uint8_t>& out, std::string_view text) {
    const size_t length = std::min(text.size(), maxStoredLength);
    put<uint16_t>(out, static_cast<uint16_t>(length));
    out.insert(out.end(), text.begin(), text.begin() + ptrdiff_t(length));
}

template <typename T> T get(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

// Reads one length-prefixed text at `offset`, advancing it; none when it runs past the end.
std::optional<std::string_view> takeText(std::span<const uint8_t> bytes, size_t& offset) {
    if (bytes.size() - offset < 2) return std::nullopt;
    const size_t length = get<uint16_t>(&bytes[offset]);
    offset += 2;
    if (bytes.size() - offset < length) return std::nullopt;
    std::string_view text(reinterpret_cast<const char*>(&bytes[offset]), length);
    offset += length;
    return text;
}

bool fitsInt32(int64_t value) { return value >= std::numeric_limits<int32_t>::min() && value <= int32Max; }

bool writeAll(int file, const std::vector<uint8_t>& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(file, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += size_t(n);
    }
    return true;
}

// Decodes the entry records in [begin, end) starting at byte `offset` into `entries`.
bool decodeEntries(std::span<const uint8_t> bytes, size_t offset, size_t begin, size_t end,
                   const std::vector<char>& parentHidden, std::vector<FileEntry>& entries,
                   NameStorage& names) {
    const auto parentCount = static_cast<int64_t>(parentHidden.size());
    for (size_t index = begin; index < end; ++index) {
        const auto name = takeText(bytes, offset);
        if (!name || bytes.size() - offset < fixedEntryBytes) return false;
        const uint8_t* fixed = &bytes[offset];
        offset += fixedEntryBytes;
        const int32_t parentID = get<int32_t>(fixed);
        if (parentID < 0 || parentID >= parentCount) return false;
        const uint8_t category = fixed[28];
        const uint8_t flags = fixed[29];

        FileEntry& entry = entries[index];
        entry.id = static_cast<int32_t>(index);
        entry.parentID = parentID;
        entry.size = get<int64_t>(fixed + 4);
        entry.createdAt = get<int64_t>(fixed + 12);
        entry.modifiedAt = get<int64_t>(fixed + 20);
        entry.isDirectory = (flags & 1) != 0;
        entry.isHidden = (flags & 2) != 0 || parentHidden[size_t(parentID)];
        storeEntryNames(entry, *name, names);
        entry.category = category < 8 ? static_cast<FileCategory>(category) : FileCategory::other;
    }
    return true;
}

} // namespace

std::optional<std::vector<uint8_t>> encodeIndexCache(const IndexSnapshot& snapshot) {
    const auto entries = snapshot.entries();
    const auto& paths = snapshot.parentPaths();
    if (entries.size() > size_t(int32Max) || paths.size() > size_t(int32Max) ||
        !fitsInt32(snapshot.totalFilesCount()) || !fitsInt32(snapshot.totalFoldersCount()))
        return std::nullopt;

    std::vector<uint8_t> out;
    out.reserve(headerSize + entries.size() * 48);
    put<uint32_t>(out, magic);
    put<uint32_t>(out, static_cast<uint32_t>(paths.size()));
    put<uint32_t>(out, static_cast<uint32_t>(entries.size()));
    put<int32_t>(out, static_cast<int32_t>(snapshot.totalFilesCount()));
    put<int32_t>(out, static_cast<int32_t>(snapshot.totalFoldersCount()));
    put<uint32_t>(out, 0);
    put<int64_t>(out, snapshot.totalBytes());
    put<int64_t>(out, static_cast<int64_t>(snapshot.indexedAt()));
    for (const auto& path : paths)
        putText(out, path);
    for (const auto& entry : entries) {
        putText(out, entry.name());
        put<int32_t>(out, entry.parentID);
        put<int64_t>(out, entry.size);
        put<int64_t>(out, entry.createdAt);
        put<int64_t>(out, entry.modifiedAt);
        put<uint8_t>(out, static_cast<uint8_t>(entry.category));
        put<uint8_t>(out, static_cast<uint8_t>((entry.isDirectory ? 1 : 0) | (entry.isHidden ? 2 : 0)));
    }
    return out;
}

std::optional<IndexSnapshot> decodeIndexCache(std::span<const uint8_t> bytes) {
    if (bytes.size() <= headerSize) return std::nullopt;
    const auto pathCount = get<int32_t>(&bytes[4]);
    const auto entryCount = get<int32_t>(&bytes[8]);
    if (get<uint32_t>(&bytes[0]) != magic || entryCount < 1 || pathCount < 0) return std::nullopt;
    // Every record takes at least its length field (and an entry its fixed bytes): counts that
    // cannot fit are refused before anything is reserved for them.
    if (size_t(pathCount) > (bytes.size() - headerSize) / 2) return std::nullopt;

    SnapshotData data;
    data.totalFilesCount = get<int32_t>(&bytes[12]);
    data.totalFoldersCount = get<int32_t>(&bytes[16]);
    data.totalBytes = get<int64_t>(&bytes[24]);
    data.indexedAt = static_cast<double>(get<int64_t>(&bytes[32]));

    size_t offset = headerSize;
    data.parentPaths.reserve(size_t(pathCount));
    for (int32_t i = 0; i < pathCount; ++i) {
        const auto path = takeText(bytes, offset);
        if (!path) return std::nullopt;
        data.parentPaths.emplace_back(*path);
    }
    std::vector<char> parentHidden(static_cast<size_t>(pathCount));
    data.parentPathsLower.resize(size_t(pathCount));
    tbb::parallel_for(size_t(0), size_t(pathCount), [&](size_t i) {
        parentHidden[i] = data.parentPaths[i].find("/.") != std::string::npos;
        data.parentPathsLower[i] = lowerCased(data.parentPaths[i]);
    });
    if (size_t(entryCount) > (bytes.size() - offset) / (2 + fixedEntryBytes)) return std::nullopt;

    // One quick pass finds where each task's records begin; the tasks then decode in parallel.
    std::vector<size_t> taskOffsets;
    for (size_t index = 0; index < size_t(entryCount); ++index) {
        if (index % recordsPerTask == 0) taskOffsets.push_back(offset);
        if (!takeText(bytes, offset) || bytes.size() - offset < fixedEntryBytes) return std::nullopt;
        offset += fixedEntryBytes;
    }

    reallocateOnHugePages(data.entries, size_t(entryCount));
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

bool writeIndexCache(const IndexSnapshot& snapshot, const std::string& path) {
    const auto bytes = encodeIndexCache(snapshot);
    if (!bytes) return false;
    std::string temporary = path + ".XXXXXX";
    const int file = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (file < 0) return false;
    const bool written = writeAll(file, *bytes) && ::fsync(file) == 0;
    const bool closed = ::close(file) == 0;
    if (written && closed && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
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
