// The rule that turns a query into content terms.
#include "Search/ContentSearchEngine.h"

#include "Models/TextFolding.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

namespace vistrel {

namespace {

// Pieces of UTF-8 text separated by runs of Unicode white space.
std::vector<std::string_view> whiteSpaceSeparatedPieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t pieceStart = -1;
    int32_t i = 0;
    while (i < length) {
        const int32_t at = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        const bool space = c >= 0 && u_isUWhiteSpace(c);
        if (space && pieceStart >= 0) {
            pieces.push_back(text.substr(pieceStart, at - pieceStart));
            pieceStart = -1;
        } else if (!space && pieceStart < 0) {
            pieceStart = at;
        }
    }
    if (pieceStart >= 0) pieces.push_back(text.substr(pieceStart));
    return pieces;
}

std::string_view trimmingQuotes(std::string_view text) {
    const size_t first = text.find_first_not_of('"');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of('"') - first + 1);
}

// User-perceived characters (extended grapheme clusters), counted up to `enough`. In ASCII text
// every byte is one but for a carriage return before a line feed, so the break iterator, costly to
// make on each keystroke, is only made for other text.
int32_t characterCount(std::string_view text, int32_t enough) {
    const auto plainASCII = [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\r'; };
    if (std::all_of(text.begin(), text.end(), plainASCII))
        return static_cast<int32_t>(std::min<size_t>(text.size(), size_t(enough)));
    UErrorCode status = U_ZERO_ERROR;
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    int32_t count = 0;
    if (U_SUCCESS(status)) {
        characters->setText(utext, status);
        while (count < enough && characters->next() != icu::BreakIterator::DONE)
            ++count;
    }
    utext_close(utext);
    return count;
}

void keepTermOfTwoCharactersOrMore(std::string_view candidate, std::vector<std::string>& terms) {
    const std::string_view term = trimmingQuotes(candidate);
    if (characterCount(term, 2) >= 2) terms.emplace_back(term);
}

// The prefix "content:" is ASCII, so its eight characters are its eight bytes.
constexpr std::string_view contentPrefix = "content:";

bool beginsWithContentPrefix(std::string_view piece) {
    if (piece.size() < contentPrefix.size()) return false;
    for (size_t i = 0; i < contentPrefix.size(); ++i)
        if (asciiLower(piece[i]) != contentPrefix[i]) return false;
    return true;
}

} // namespace

std::vector<std::string> ContentSearchEngine::extractContentTerms(std::string_view query) {
    std::vector<std::string> terms;
    for (const std::string_view piece : whiteSpaceSeparatedPieces(query)) {
        if (beginsWithContentPrefix(piece)) {
            keepTermOfTwoCharactersOrMore(piece.substr(contentPrefix.size()), terms);
        } else if (piece.front() == '!' || piece.find_first_of(":*?|") != std::string_view::npos) {
            continue; // negations, keywords, patterns and alternatives are not content terms
        } else {
            keepTermOfTwoCharactersOrMore(piece, terms);
        }
    }
    return terms;
}

} // namespace vistrel
