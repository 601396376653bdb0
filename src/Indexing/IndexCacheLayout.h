// The layout of the index cache file, written down once: the fixed header and the fixed part of an
// entry record as named fields with their offsets and sizes. The reader and the writer go through
// these names only. All integers are little-endian, like the host; a text (a parent path, or the
// name that opens each entry record) is an unsigned 16-bit byte length and that many UTF-8 bytes.
//
//   header | parent path texts | entry records (name text, then EntryRecord's fixed fields)
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vistrel::cachelayout {

template <typename T, size_t Offset> struct Field {
    using Type = T;
    static constexpr size_t offset = Offset;
    static constexpr size_t size = sizeof(T);
    static constexpr size_t end = Offset + sizeof(T);
};

struct Header {
    using Magic = Field<uint32_t, 0>; // "2MRK" on disk
    using ParentPathCount = Field<int32_t, 4>;
    using EntryCount = Field<int32_t, 8>;
    using FileCount = Field<int32_t, 12>;
    using FolderCount = Field<int32_t, 16>;
    using Reserved = Field<uint32_t, 20>; // written as zero, ignored on reading
    using TotalBytes = Field<int64_t, 24>;
    using IndexedAt = Field<int64_t, 32>; // whole seconds since 1970
    static constexpr size_t size = IndexedAt::end;
    static constexpr uint32_t magic = 0x4B524D32;
};
static_assert(Header::size == 40);

struct TextLength {
    using Length = Field<uint16_t, 0>;
    static constexpr size_t size = Length::end;
    static constexpr size_t maxBytes = 0xFFFF; // longer texts are cut
};

// What follows an entry's name.
struct EntryRecord {
    using ParentID = Field<int32_t, 0>;
    using Size = Field<int64_t, 4>;
    using CreatedAt = Field<int64_t, 12>;
    using ModifiedAt = Field<int64_t, 20>;
    using Category = Field<uint8_t, 28>; // the FileCategory raw value
    using Flags = Field<uint8_t, 29>;
    static constexpr size_t fixedSize = Flags::end;
    static constexpr uint8_t directoryFlag = 1;
    static constexpr uint8_t hiddenFlag = 2;
};
static_assert(EntryRecord::fixedSize == 30);

// A field of the record that starts at `record`.
template <typename F> typename F::Type read(const uint8_t* record) {
    typename F::Type value;
    std::memcpy(&value, record + F::offset, F::size);
    return value;
}
template <typename F> void write(uint8_t* record, typename F::Type value) {
    std::memcpy(record + F::offset, &value, F::size);
}

} // namespace vistrel::cachelayout
