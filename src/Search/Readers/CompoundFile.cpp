/*
 * Extracts named streams that sit directly under the root of a compound file. parse() loads the
 * FAT, then the directory, then the mini FAT and mini stream, in that order because each is
 * reached through the ones before it. rootStream() then looks up an entry and collects its data
 * through miniChain or regularChain, depending on its size. Sector numbers, chain lengths and
 * sizes from the file are checked before use, and a broken chain gives no result rather than
 * partial data.
 */
#include "Search/Readers/CompoundFile.h"

#include <cstring>

namespace vistrel {

namespace {

constexpr std::string_view signature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
// Larger numbers are marks such as endOfChain and noStream, not positions in the file.
constexpr uint32_t lastRegularSector = 0xFFFFFFF9;
constexpr uint32_t endOfChain = 0xFFFFFFFE;
constexpr uint32_t noStream = 0xFFFFFFFF;
// These 109 four-byte numbers start at 0x4C and fill the header exactly to byte 512.
constexpr size_t headerFatEntries = 109;
constexpr size_t entrySize = 128;

// Each byte goes through uint8_t because char may be signed, and a byte of 0x80 or more would
// otherwise set the upper bits. The bytes 34 12 give 0x1234.
uint16_t le16(const char* p) {
    return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | static_cast<uint8_t>(p[1]) << 8);
}
uint32_t le32(const char* p) {
    return le16(p) | static_cast<uint32_t>(le16(p + 2)) << 16;
}
uint64_t le64(const char* p) {
    return le32(p) | static_cast<uint64_t>(le32(p + 4)) << 32;
}

void appendEntries(std::vector<uint32_t>& table, const char* sector, size_t count) {
    for (size_t i = 0; i < count; ++i)
        table.push_back(le32(sector + 4 * i));
}

} // namespace

// The header takes the place of one sector, hence the + 1: with 512-byte sectors, sector 0 starts
// at byte 512. The 64-bit product cannot wrap, and a sector cut off by the end of the file gives
// null, so a non-null result has sectorSize_ readable bytes.
const char* CompoundFile::sector(uint32_t number) const {
    if (number > lastRegularSector) return nullptr;
    const uint64_t offset = (static_cast<uint64_t>(number) + 1) * sectorSize_;
    if (offset + sectorSize_ > bytes_.size()) return nullptr;
    return bytes_.data() + offset;
}

// Follows a chain of regular sectors to its end mark, or until `size` bytes are gathered. A chain longer
// than the table has a cycle.
std::optional<std::string> CompoundFile::regularChain(uint32_t start, std::optional<uint64_t> size) const {
    std::string data;
    uint32_t current = start;
    for (size_t steps = 0; !size || data.size() < *size; ++steps) {
        // Without a size, only the end mark finishes the chain. With a size, meeting the mark too
        // early fails below, as sector() refuses it.
        if (!size && current == endOfChain) return data;
        const char* bytes = sector(current);
        if (!bytes || current >= fat_.size() || steps >= fat_.size()) return std::nullopt;
        data.append(bytes, sectorSize_);
        current = fat_[current];
    }
    // The last sector is usually only partly used: 700 bytes take two 512-byte sectors, and the
    // 1024 gathered bytes are cut back to 700.
    data.resize(*size);
    return data;
}

// Like regularChain, but over the mini stream, which has no header in front: with 64-byte mini
// sectors, number 3 starts at byte 192. A size of zero reads nothing and gives an empty string.
std::optional<std::string> CompoundFile::miniChain(uint32_t start, uint64_t size) const {
    std::string data;
    uint32_t current = start;
    for (size_t steps = 0; data.size() < size; ++steps) {
        const uint64_t offset = static_cast<uint64_t>(current) * miniSectorSize_;
        if (current >= miniFat_.size() || steps >= miniFat_.size() ||
            offset + miniSectorSize_ > miniStream_.size())
            return std::nullopt;
        data.append(miniStream_, offset, miniSectorSize_);
        current = miniFat_[current];
    }
    data.resize(size);
    return data;
}

std::optional<CompoundFile> CompoundFile::parse(std::string_view bytes) {
    // The fixed header reads below reach up to byte 512, so shorter input must stop here.
    if (bytes.size() < 512 || !bytes.starts_with(signature)) return std::nullopt;
    CompoundFile file(bytes);
    const char* header = bytes.data();
    const uint16_t majorVersion = le16(header + 0x1A);
    const uint16_t sectorShift = le16(header + 0x1E);
    const uint16_t miniSectorShift = le16(header + 0x20);
    // Version 3 goes with 512-byte sectors and version 4 with 4096-byte ones; mini sectors are 64
    // bytes in both.
    if (!((majorVersion == 3 && sectorShift == 9) || (majorVersion == 4 && sectorShift == 12)) ||
        miniSectorShift != 6)
        return std::nullopt;
    file.sectorSize_ = 1u << sectorShift;
    file.miniSectorSize_ = 1u << miniSectorShift;
    file.miniStreamCutoff_ = le32(header + 0x38);
    const uint32_t fatSectors = le32(header + 0x2C);
    const uint32_t firstDirectorySector = le32(header + 0x30);
    const uint32_t firstMiniFatSector = le32(header + 0x3C);
    uint32_t difatSector = le32(header + 0x44);
    const size_t sectorCount = bytes.size() / file.sectorSize_;
    // A FAT cannot have more sectors than the file holds; this also bounds the tables built below.
    if (fatSectors > sectorCount) return std::nullopt;

    // The FAT's own sectors: the first 109 are listed in the header, the rest in a chain of DIFAT sectors.
    std::vector<uint32_t> fatSectorNumbers;
    appendEntries(fatSectorNumbers, header + 0x4C, headerFatEntries);
    // The last number in a DIFAT sector links to the next one, so a 512-byte sector lists 127 FAT
    // sectors, not 128.
    const size_t perDifatSector = file.sectorSize_ / 4 - 1;
    for (size_t steps = 0; fatSectorNumbers.size() < fatSectors && difatSector <= lastRegularSector;
         ++steps) {
        const char* difat = file.sector(difatSector);
        if (!difat || steps > sectorCount) return std::nullopt;
        appendEntries(fatSectorNumbers, difat, perDifatSector);
        difatSector = le32(difat + 4 * perDifatSector);
    }
    if (fatSectorNumbers.size() < fatSectors) return std::nullopt;
    // The header contributes 109 slots whether used or not; a file with two FAT sectors keeps the
    // first two.
    fatSectorNumbers.resize(fatSectors);
    for (uint32_t number : fatSectorNumbers) {
        const char* fat = file.sector(number);
        if (!fat) return std::nullopt;
        // The tables must be joined in list order, since fat_[n] is the sector that follows sector
        // n.
        appendEntries(file.fat_, fat, file.sectorSize_ / 4);
    }

    const auto directory = file.regularChain(firstDirectorySector, std::nullopt);
    if (!directory || directory->size() < entrySize) return std::nullopt;
    for (size_t offset = 0; offset + entrySize <= directory->size(); offset += entrySize) {
        const char* raw = directory->data() + offset;
        Entry entry;
        // The name field has 64 bytes, so a larger stored length must not read into the fields
        // behind it.
        const size_t nameBytes = std::min<size_t>(le16(raw + 0x40), 64);
        for (size_t i = 0; i + 1 < nameBytes; i += 2)
            entry.name += static_cast<char16_t>(le16(raw + i));
        // Drops the stored terminator, which would otherwise make the comparison in rootStream
        // fail.
        while (!entry.name.empty() && entry.name.back() == u'\0')
            entry.name.pop_back();
        entry.type = static_cast<uint8_t>(raw[0x42]);
        entry.left = le32(raw + 0x44);
        entry.right = le32(raw + 0x48);
        entry.child = le32(raw + 0x4C);
        entry.start = le32(raw + 0x74);
        // Version 3 uses only the low half of the size field, so the upper half is ignored.
        entry.size = majorVersion == 3 ? le32(raw + 0x78) : le64(raw + 0x78);
        // Entries of every type are kept, because the left, right and child links are positions in
        // this list.
        file.entries_.push_back(std::move(entry));
    }
    const Entry& root = file.entries_.front();
    // rootStream starts from the child link of entry 0, so that entry must be the root.
    if (root.type != 5) return std::nullopt;

    // Small streams live in the mini stream, which the root entry holds, chained by the mini FAT.
    if (firstMiniFatSector <= lastRegularSector) {
        const auto miniFat = file.regularChain(firstMiniFatSector, std::nullopt);
        if (!miniFat) return std::nullopt;
        appendEntries(file.miniFat_, miniFat->data(), miniFat->size() / 4);
        // Checked before the chain is followed, so a false size cannot make it gather more than
        // the file's length.
        if (root.size > bytes.size()) return std::nullopt;
        auto miniStream = file.regularChain(root.start, root.size);
        if (!miniStream) return std::nullopt;
        file.miniStream_ = std::move(*miniStream);
    }
    return file;
}

// Compares names exactly and visits siblings without relying on their sort order. Child links of
// other entries are not followed, so streams in nested storages are not found. A stream larger
// than limit gives the same empty result as a missing one.
std::optional<std::string> CompoundFile::rootStream(std::u16string_view name, uint64_t limit) const {
    // The root's children form a tree through their left and right links; a link seen twice is a cycle.
    std::vector<bool> seen(entries_.size(), false);
    std::vector<uint32_t> pending = {entries_.front().child};
    while (!pending.empty()) {
        const uint32_t id = pending.back();
        pending.pop_back();
        if (id == noStream || id >= entries_.size() || seen[id]) continue;
        seen[id] = true;
        const Entry& entry = entries_[id];
        if (entry.type == 2 && entry.name == name) {
            if (entry.size > limit || entry.size > bytes_.size()) return std::nullopt;
            // Streams below the cutoff are stored in the mini stream, so their start number counts
            // mini sectors; at the cutoff or above it counts regular ones.
            return entry.size < miniStreamCutoff_ ? miniChain(entry.start, entry.size)
                                                  : regularChain(entry.start, entry.size);
        }
        pending.push_back(entry.left);
        pending.push_back(entry.right);
    }
    return std::nullopt;
}

} // namespace vistrel
