// Streams of a compound file (the container of binary Office documents), read from its bytes.
// Every sector number, chain and size is checked, so damaged or hostile files only fail.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

class CompoundFile {
  public:
    // Nothing when the bytes are no compound file or its tables are damaged.
    static std::optional<CompoundFile> parse(std::string_view bytes);

    // A stream directly inside the root storage, when it exists, is intact and holds at most `limit` bytes.
    std::optional<std::string> rootStream(std::u16string_view name, uint64_t limit) const;

  private:
    struct Entry {
        std::u16string name;
        uint8_t type = 0;
        uint32_t left = 0, right = 0, child = 0;
        uint32_t start = 0;
        uint64_t size = 0;
    };

    explicit CompoundFile(std::string_view bytes) : bytes_(bytes) {}
    std::optional<std::string> regularChain(uint32_t start, std::optional<uint64_t> size) const;
    std::optional<std::string> miniChain(uint32_t start, uint64_t size) const;
    const char* sector(uint32_t number) const;

    std::string_view bytes_;
    uint32_t sectorSize_ = 512;
    uint32_t miniSectorSize_ = 64;
    uint32_t miniStreamCutoff_ = 4096;
    std::vector<uint32_t> fat_;
    std::vector<uint32_t> miniFat_;
    std::vector<Entry> entries_;
    std::string miniStream_;
};

} // namespace vistrel
