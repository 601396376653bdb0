// The passage around a content term that the preview shows for a content hit.
#include "Search/ContentSearchEngine.h"

#include "Search/DocumentFormats.h"
#include "Search/Readers/PdfTextReader.h"
#include "Search/Readers/RawTextReader.h"
#include "Search/Readers/RichTextDocumentReader.h"

#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/stsearch.h>
#include <unicode/uchar.h>

#include <memory>

namespace vistrel {

namespace {

// Both limits count user-perceived characters, not UTF-16 units, so a letter with combining
// accents or an emoji uses up one step.
constexpr int charactersBeforeMatch = 70;
constexpr int charactersAfterMatch = 90;

// Half-open span of UTF-16 offsets into a DocumentText: start is included, end is not.
struct Range {
    int32_t start;
    int32_t end;
};

// First occurrence, ignoring case and accents, independent of the locale.
std::optional<Range> findIgnoringCaseAndAccents(const DocumentText& term, const DocumentText& text) {
    if (term.isEmpty() || text.isEmpty()) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    icu::StringSearch search(term, text, icu::Locale::getRoot(), nullptr, status);
    if (U_FAILURE(status)) return std::nullopt;
    // Primary strength compares base letters only, so "resume" finds "Résumé".
    search.getCollator()->setStrength(icu::Collator::PRIMARY);
    // ICU wants a reset after its collator's attributes change; without it the search could go on
    // using what it prepared for the term at the default strength, which tells case and accents
    // apart.
    search.reset();
    const int32_t start = search.first(status);
    if (U_FAILURE(status) || start == USEARCH_DONE) return std::nullopt;
    // The length comes from the match, not from the term: an accent stored as a separate combining
    // mark makes the matched text longer than what was typed.
    return Range{start, start + search.getMatchedLength()};
}

// The match widened by whole user-perceived characters on each side, as far as the text goes.
Range windowAround(Range match, const DocumentText& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // Without a break iterator the passage shrinks to the bare match instead of being lost.
    if (U_FAILURE(status)) return match;
    characters->setText(text);
    Range window = match;
    // Each step moves to the previous character boundary, and the test against 0 stops before the
    // iterator could return DONE as an offset. In a plain text of 500 letters, a match at 100 to
    // 105 gives the window 30 to 195.
    for (int i = 0; i < charactersBeforeMatch && window.start > 0; ++i)
        window.start = characters->preceding(window.start);
    for (int i = 0; i < charactersAfterMatch && window.end < text.length(); ++i)
        window.end = characters->following(window.end);
    return window;
}

// \s of the regular expressions: tab, line feed, form feed, carriage return and the separators.
bool isRegexSpace(UChar32 c) {
    if (c == '\t' || c == '\n' || c == '\f' || c == '\r') return true;
    const int8_t type = u_charType(c);
    return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

// Turns each run of white space into one space and trims both ends, so a passage that spans
// several lines reads as one.
DocumentText withFoldedWhiteSpace(const DocumentText& text) {
    DocumentText folded;
    bool inSpace = false;
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        if (isRegexSpace(c)) {
            if (!inSpace) folded.append(u' ');
            inSpace = true;
        } else {
            folded.append(c);
            inSpace = false;
        }
    }
    // The trim uses the wider Unicode white space test, so it also drops characters such as a
    // vertical tab, which the loop above copies unchanged.
    int32_t start = 0;
    int32_t end = folded.length();
    while (start < end && u_isUWhiteSpace(folded.char32At(start)))
        start += U16_LENGTH(folded.char32At(start));
    while (end > start && u_isUWhiteSpace(folded.char32At(end - 1)))
        end -= U16_LENGTH(folded.char32At(end - 1));
    return DocumentText(folded, start, end - start);
}

// The ellipses depend on the window, not on the match: one appears only on a side where text was
// left out, so a short text comes back whole and without them.
std::optional<std::string> passageAround(const DocumentText& term, const DocumentText& text) {
    const auto match = findIgnoringCaseAndAccents(term, text);
    if (!match) return std::nullopt;
    const Range window = windowAround(*match, text);
    std::string passage;
    if (window.start > 0) passage += "\u2026 ";
    withFoldedWhiteSpace(text.tempSubStringBetween(window.start, window.end)).toUTF8String(passage);
    if (window.end < text.length()) passage += " \u2026";
    return passage;
}

// Picks the reader by extension. A PDF that yields no page or no passage falls through to the raw
// bytes, as does a word-processing document that cannot be read.
std::optional<std::string> passageOfFile(const std::string& path, std::string_view ext,
                                         const std::string& term) {
    const DocumentText needle = DocumentText::fromUTF8(term);
    const DocumentReader reader = documentReaderFor(ext);
    if (reader == DocumentReader::pdf) {
        if (const auto page = findPdfPageWithTerm(path, term)) {
            if (auto passage = passageAround(needle, page->text))
                return "[Pag. " + std::to_string(page->pageIndex + 1) + "] " + *passage;
        }
    }
    if (reader == DocumentReader::richText) {
        // A document that reads gives its passage or none; its raw bytes are not tried.
        if (const auto text = readRichTextDocument(path)) return passageAround(needle, *text);
    }
    const auto raw = readRawText(path);
    return raw ? passageAround(needle, *raw) : std::nullopt;
}

} // namespace

// Only the first content term is used, even when the query has several. An exception thrown while
// reading or searching ends as no passage, so it does not reach the caller.
std::optional<std::string> ContentSearchEngine::extractSnippet(const SearchResultItem& item,
                                                               std::string_view rawQuery) {
    try {
        const auto terms = extractContentTerms(rawQuery);
        if (terms.empty()) return std::nullopt;
        return passageOfFile(item.fullPath(), item.ext, terms.front());
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::string> ContentSearchEngine::snippetAround(std::string_view term, std::string_view text) {
    try {
        return passageAround(
            DocumentText::fromUTF8(icu::StringPiece(term.data(), static_cast<int32_t>(term.size()))),
            DocumentText::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))));
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace vistrel
