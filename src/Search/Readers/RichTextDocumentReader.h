// The reader of word-processing documents (doc, docx, rtf, odt). Like a document reader that chooses
// the type itself, it looks at the file's bytes, not its name: a zip package is read as docx or odt,
// "{\rtf" as RTF, a compound file as binary Word. Anything else fails like an unreadable document.
#pragma once

#include "Search/Readers/DocumentText.h"

#include <optional>
#include <string>

namespace vistrel {

std::optional<DocumentText> readRichTextDocument(const std::string& path);

} // namespace vistrel
