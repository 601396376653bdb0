// Which reader a document's lower-case extension calls for.
#pragma once

#include <string_view>

namespace vistrel {

// PDF and Illustrator files: read through the PDF reader.
inline bool isPdfLikeExtension(std::string_view ext) {
    return ext == "pdf" || ext == "ai";
}

// doc, docx, rtf and odt: read through the word-processing document reader.
inline bool isRichTextDocumentExtension(std::string_view ext) {
    return ext == "doc" || ext == "docx" || ext == "rtf" || ext == "odt";
}

} // namespace vistrel
