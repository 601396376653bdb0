// Append-only byte storage for entry names. Chunks never move, so a FileEntry may point into
// them for as long as a snapshot holds the chunk. Lower-cased names go to chunks of their own, so
// that the names entries get one after another lie end to end and a search can stream over them.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace vistrel {

class NameStorage {
  public:
    static constexpr size_t defaultChunkSize = size_t(1) << 20;

    explicit NameStorage(size_t chunkSize = defaultChunkSize) : chunkSize_(chunkSize) {}

    enum class Stream { names, lowerNames };

    // Copies the text and returns a view that stays valid while any holder of the chunk lives.
    std::string_view store(std::string_view text, Stream stream = Stream::names);
    // Keeps every chunk of `other` alive here too; new text still goes to chunks of our own.
    void adopt(const NameStorage& other);
    // Lets `target` hold the chunks this storage made since the last call, so that text stored
    // so far can travel to another thread while this storage keeps filling its current chunk.
    void shareNewChunks(NameStorage& target);
    size_t bytesReserved() const { return reserved_; }

  private:
    struct Chunk {
        std::shared_ptr<char[]> bytes;
        size_t size;
    };
    std::vector<Chunk> chunks_;
    size_t ownChunksShared_ = 0; // chunks of our own (at the end of chunks_) already shared
    size_t ownChunks_ = 0;
    char* cursor_[2] = {nullptr, nullptr}; // by stream
    size_t remaining_[2] = {0, 0};
    size_t chunkSize_;
    size_t reserved_ = 0;
};

} // namespace vistrel
