// The index cache file: a little-endian binary record of a snapshot, laid out as IndexCacheLayout.h
// says. What can be derived (ids, lower-case forms, extensions, categories of unknown raw values)
// is recomputed on reading.
#pragma once

#include "Indexing/IndexSnapshot.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vistrel {

// The file's bytes; none when the snapshot's counts do not fit the format.
std::optional<std::vector<uint8_t>> encodeIndexCache(const IndexSnapshot& snapshot);
// The snapshot held by the bytes; none when they are short, cut or inconsistent anywhere.
std::optional<IndexSnapshot> decodeIndexCache(std::span<const uint8_t> bytes);

// Replaces the file atomically (temporary file, then rename); on any failure the old file stays.
bool writeIndexCache(const IndexSnapshot& snapshot, const std::string& path);
std::optional<IndexSnapshot> readIndexCache(const std::string& path);
// A way to read the cache file at a path, such as readIndexCache or a read made ahead.
using IndexCacheReader = std::function<std::optional<IndexSnapshot>(const std::string& path)>;

} // namespace vistrel
