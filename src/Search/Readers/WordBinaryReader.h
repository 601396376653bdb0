// Body text of binary Word documents (Word 97 to 2003, ".doc").
#pragma once

#include "Search/Readers/DocumentText.h"

#include <optional>
#include <string_view>

namespace vistrel {

// The main document's text from the piece table: paragraphs and breaks become line feeds, table cells
// tabs; field instructions and object anchors are left out. Nothing for older or encrypted documents
// and for damaged ones.
std::optional<DocumentText> wordBinaryDocumentText(std::string_view fileBytes);

} // namespace vistrel
