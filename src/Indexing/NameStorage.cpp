/*
 * Packs name bytes into shared chunks, filling one current chunk per stream, and lets other
 * storages hold those chunks too. Borrowed chunks go in front of a storage's own, and sharing
 * relies on that order.
 */
#include "Indexing/NameStorage.h"

#include <algorithm>
#include <cstring>

namespace vistrel {

std::string_view NameStorage::store(std::string_view text, Stream stream) {
    if (text.empty()) return {};
    const auto s = static_cast<size_t>(stream);
    // What is left of the old chunk stays unused; a text longer than chunkSize_ gets a chunk of
    // exactly its size.
    if (text.size() > remaining_[s]) {
        const size_t size = std::max(chunkSize_, text.size());
        chunks_.push_back(Chunk{std::shared_ptr<char[]>(new char[size]), size});
        ++ownChunks_;
        cursor_[s] = chunks_.back().bytes.get();
        remaining_[s] = size;
        reserved_ += size;
    }
    std::memcpy(cursor_[s], text.data(), text.size());
    std::string_view stored(cursor_[s], text.size());
    cursor_[s] += text.size();
    remaining_[s] -= text.size();
    return stored;
}

void NameStorage::adopt(const NameStorage& other) {
    // Our own chunks stay at the end, so new text keeps filling the current one.
    chunks_.insert(chunks_.end() - ptrdiff_t(ownChunks_), other.chunks_.begin(), other.chunks_.end());
    reserved_ += other.reserved_;
}

void NameStorage::shareNewChunks(NameStorage& target) {
    // With 5 chunks, 3 of them own and 1 of those shared, this starts at index 3.
    for (size_t i = chunks_.size() - (ownChunks_ - ownChunksShared_); i < chunks_.size(); ++i) {
        target.chunks_.insert(target.chunks_.end() - ptrdiff_t(target.ownChunks_), chunks_[i]);
        target.reserved_ += chunks_[i].size;
    }
    ownChunksShared_ = ownChunks_;
}

} // namespace vistrel
