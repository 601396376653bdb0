/*
 * Reads the start of a file and turns it into UTF-16 text. The whole buffer is validated as UTF-8
 * first, and a single malformed sequence switches all of it to Latin-1, so the two decodings are
 * never mixed.
 */
#include "Search/Readers/RawTextReader.h"

#include "Search/Readers/ReadOnlyFile.h"

#include <unicode/utf8.h>

namespace vistrel {

namespace {

bool isValidUTF8(std::string_view bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto length = static_cast<int32_t>(bytes.size());
    int32_t i = 0;
    while (i < length) {
        if (data[i] < 0x80) {
            ++i;
            continue;
        }
        // U8_NEXT moves i past the sequence and makes c negative when it is malformed or cut off
        // by the end, as with a final lone 0xC3.
        UChar32 c;
        U8_NEXT(data, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

} // namespace

DocumentText decodeUTF8OrLatin1(std::string_view bytes) {
    if (isValidUTF8(bytes))
        return DocumentText::fromUTF8(icu::StringPiece(bytes.data(), static_cast<int32_t>(bytes.size())));
    DocumentText text;
    char16_t* units = text.getBuffer(static_cast<int32_t>(bytes.size()));
    // The unsigned cast keeps byte 0xE9 as U+00E9; a sign-extended char would become U+FFE9.
    for (size_t i = 0; i < bytes.size(); ++i)
        units[i] = static_cast<unsigned char>(bytes[i]);
    text.releaseBuffer(static_cast<int32_t>(bytes.size()));
    return text;
}

std::optional<std::string> readRawBytes(const std::string& path) {
    const auto file = ReadOnlyFile::open(path);
    if (!file) return std::nullopt;
    auto bytes = file->readPrefix(rawTextByteLimit);
    if (!bytes || bytes->empty()) return std::nullopt;
    return bytes;
}

std::optional<DocumentText> readRawText(const std::string& path) {
    const auto bytes = readRawBytes(path);
    if (!bytes) return std::nullopt;
    return decodeUTF8OrLatin1(*bytes);
}

} // namespace vistrel
