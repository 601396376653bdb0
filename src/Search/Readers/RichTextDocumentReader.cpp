#include "Search/Readers/RichTextDocumentReader.h"

#include "Search/Readers/ReadOnlyFile.h"
#include "Search/Readers/RtfTextReader.h"
#include "Search/Readers/WordBinaryReader.h"
#include "Search/Readers/ZipXmlDocumentReader.h"

namespace vistrel {

namespace {

// RTF keeps pictures inline, so a document may be far larger than its text; beyond this the rest of
// an RTF file is not read, and a larger binary Word file is not read at all.
constexpr size_t documentByteLimit = 32 * 1024 * 1024;
constexpr std::string_view compoundFileSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

} // namespace

std::optional<DocumentText> readRichTextDocument(const std::string& path) {
    auto file = ReadOnlyFile::open(path);
    if (!file) return std::nullopt;
    const auto signature = file->readPrefix(compoundFileSignature.size());
    if (!signature) return std::nullopt;
    if (signature->starts_with("PK\x03\x04")) return readZipXmlDocument(std::move(*file));
    const bool isRtf = signature->starts_with("{\\rtf");
    if (!isRtf && *signature != compoundFileSignature) return std::nullopt;
    const auto bytes = file->readPrefix(documentByteLimit + 1);
    if (!bytes) return std::nullopt;
    if (isRtf) return rtfText(std::string_view(*bytes).substr(0, documentByteLimit));
    return bytes->size() <= documentByteLimit ? wordBinaryDocumentText(*bytes) : std::nullopt;
}

} // namespace vistrel
