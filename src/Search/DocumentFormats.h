// Which reader a document's lower-case extension calls for.
#pragma once

#include "Search/ContentSearchEngine.h"

#include <algorithm>
#include <string_view>

namespace vistrel {

// PDF and Illustrator files: read through the PDF reader.
inline bool isPdfLikeExtension(std::string_view ext) {
    return ext == "pdf" || ext == "ai";
}

// doc, docx, rtf and odt: read through the word-processing document reader.
inline bool isRichTextDocumentExtension(std::string_view ext) {
    const auto& extensions = ContentSearchEngine::richTextDocumentExtensions;
    return std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
}

} // namespace vistrel
