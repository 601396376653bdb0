#include "Indexing/NameStorage.h"

#include <algorithm>
#include <cstring>

namespace vistrel {

std::string_view NameStorage::store(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > remaining_) {
        const size_t size = std::max(chunkSize_, text.size());
        chunks_.push_back(std::shared_ptr<char[]>(new char[size]));
        cursor_ = chunks_.back().get();
        remaining_ = size;
        reserved_ += size;
    }
    std::memcpy(cursor_, text.data(), text.size());
    std::string_view stored(cursor_, text.size());
    cursor_ += text.size();
    remaining_ -= text.size();
    return stored;
}

void NameStorage::adopt(const NameStorage& other) {
    // Our current chunk stays the last one, so new text keeps filling it.
    chunks_.insert(chunks_.begin(), other.chunks_.begin(), other.chunks_.end());
    reserved_ += other.reserved_;
}

} // namespace vistrel
