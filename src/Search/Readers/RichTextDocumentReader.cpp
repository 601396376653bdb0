#include "Search/Readers/RichTextDocumentReader.h"

#include "Search/Readers/ReadOnlyFile.h"
#include "Search/Readers/RtfTextReader.h"
#include "Search/Readers/ZipXmlDocumentReader.h"

namespace vistrel {

namespace {

// RTF keeps pictures inline, so a document may be far larger than its text; beyond this the rest of
// the file is not read.
constexpr size_t rtfByteLimit = 32 * 1024 * 1024;

} // namespace

std::optional<DocumentText> readRichTextDocument(const std::string& path) {
    auto file = ReadOnlyFile::open(path);
    if (!file) return std::nullopt;
    const auto signature = file->readPrefix(5);
    if (!signature) return std::nullopt;
    if (signature->starts_with("PK\x03\x04")) return readZipXmlDocument(std::move(*file));
    if (*signature == "{\\rtf") {
        const auto rtf = file->readPrefix(rtfByteLimit);
        return rtf ? rtfText(*rtf) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace vistrel
