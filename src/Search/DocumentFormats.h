// Which reader a document's lower-case extension calls for.
#pragma once

#include "Models/FileModels.h"

#include <algorithm>
#include <string_view>

namespace vistrel {

enum class DocumentReader {
    pdf,       // pdf and ai: the PDF reader
    richText,  // doc, docx, rtf and odt: the word-processing document reader
    plainText, // anything else: the file's bytes as text
};

inline DocumentReader documentReaderFor(std::string_view ext) {
    auto listed = [ext](const auto& extensions) {
        return std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
    };
    if (listed(pdfLikeExtensions)) return DocumentReader::pdf;
    if (listed(richTextDocumentExtensions)) return DocumentReader::richText;
    return DocumentReader::plainText;
}

} // namespace vistrel
