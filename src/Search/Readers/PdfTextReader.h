// Text of PDF (and Illustrator) files through poppler.
#pragma once

#include "Search/Readers/DocumentText.h"

#include <optional>
#include <string>
#include <string_view>

namespace vistrel {

// The text of the first `maxPages` pages, each followed by a line feed (a page without text adds
// nothing), within the document text budget. Nothing when the document does not open.
std::optional<DocumentText> readPdfText(const std::string& path, int maxPages);

struct PdfPageText {
    int pageIndex = 0; // from 0
    DocumentText text;
};

// The first page of the whole document on which a case-insensitive search finds the term.
std::optional<PdfPageText> findPdfPageWithTerm(const std::string& path, std::string_view term);

} // namespace vistrel
