/*
 * Extracts text from PDF files through poppler. Both public functions get their document from
 * openPdf, which mutes poppler's messages, checks the file and refuses locked documents. One then
 * gathers text page by page until the page limit or the text budget is reached, while the other
 * stops at the first page matching a term and returns only that page's text.
 */
#include "Search/Readers/PdfTextReader.h"

#include "Search/Readers/ReadOnlyFile.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <memory>

namespace vistrel {

namespace {

void ignorePopplerMessage(const std::string&, void*) {}

// Damaged documents make poppler complain on stderr; the search stays silent.
void silencePoppler() {
    // The initialiser of a function-local static runs once, even when several threads open
    // documents at the same time.
    static const bool silenced = [] {
        poppler::set_debug_error_function(ignorePopplerMessage, nullptr);
        return true;
    }();
    (void)silenced;
}

// The document is opened through the descriptor of a regular file, so a FIFO or device with a PDF name
// is never opened by poppler.
std::unique_ptr<poppler::document> openPdf(const std::string& path) {
    silencePoppler();
    const auto file = ReadOnlyFile::open(path);
    if (!file) return nullptr;
    // `file` has to stay open during this call, because the path names its descriptor.
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(file->procPath()));
    if (!document || document->is_locked()) return nullptr;
    return document;
}

DocumentText textOf(const poppler::ustring& text) {
    return DocumentText(reinterpret_cast<const char16_t*>(text.data()), static_cast<int32_t>(text.size()));
}

} // namespace

std::optional<DocumentText> readPdfText(const std::string& path, int maxPages) {
    const auto document = openPdf(path);
    if (!document) return std::nullopt;
    DocumentText text;
    const int pages = std::min(document->pages(), maxPages);
    // The budget is checked before each page, so the last page may overshoot it; the truncate
    // below cuts the excess.
    for (int i = 0; i < pages && text.length() < documentTextLimit; ++i) {
        const std::unique_ptr<poppler::page> page(document->create_page(i));
        if (!page) continue;
        const poppler::ustring pageText = page->text();
        if (pageText.empty()) continue;
        text.append(textOf(pageText)).append(u'\n');
    }
    text.truncate(documentTextLimit);
    return text;
}

std::optional<PdfPageText> findPdfPageWithTerm(const std::string& path, std::string_view term) {
    const auto document = openPdf(path);
    if (!document) return std::nullopt;
    const poppler::ustring needle = poppler::ustring::from_utf8(term.data(), static_cast<int>(term.size()));
    for (int i = 0; i < document->pages(); ++i) {
        const std::unique_ptr<poppler::page> page(document->create_page(i));
        poppler::rectf found;
        if (!page || !page->search(needle, found, poppler::page::search_from_top, poppler::case_insensitive))
            continue;
        DocumentText text = textOf(page->text());
        // A matching page without extractable text ends the search with nothing; later pages are
        // not tried.
        if (text.isEmpty()) return std::nullopt;
        return PdfPageText{i, std::move(text)};
    }
    return std::nullopt;
}

} // namespace vistrel
