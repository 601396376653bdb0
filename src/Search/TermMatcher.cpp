#include "Search/TermMatcher.h"

#include "Models/TextFolding.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cstring>

namespace vistrel {

namespace {

// Case folding follows the locale only where it differs: the dotted and dotless i of Turkic languages.
uint32_t currentLocaleFoldOptions() {
    const char* language = icu::Locale::getDefault().getLanguage();
    const bool turkic = std::strcmp(language, "tr") == 0 || std::strcmp(language, "az") == 0;
    return turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT;
}

void foldInPlace(DocumentText& text, uint32_t options) {
    text.foldCase(options);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || normalizer->isNormalized(text, status)) return;
    status = U_ZERO_ERROR;
    DocumentText composed = normalizer->normalize(text, status);
    if (U_SUCCESS(status)) text = std::move(composed);
}

bool containsWholeCharacters(const DocumentText& text, const DocumentText& term) {
    if (term.isEmpty()) return false;
    int32_t from = 0;
    while (true) {
        const int32_t at = text.indexOf(term, from);
        if (at < 0) return false;
        const int32_t end = at + term.length();
        if (end >= text.length() || !u_hasBinaryProperty(text.char32At(end), UCHAR_GRAPHEME_EXTEND))
            return true;
        from = at + 1;
    }
}

} // namespace

TermMatcher::TermMatcher(const std::vector<std::string>& terms) : foldOptions_(currentLocaleFoldOptions()) {
    foldedTerms_.reserve(terms.size());
    for (const std::string& term : terms) {
        DocumentText folded = DocumentText::fromUTF8(term);
        foldInPlace(folded, foldOptions_);
        foldedTerms_.push_back(std::move(folded));
    }
    if (foldOptions_ == U_FOLD_CASE_DEFAULT && std::all_of(terms.begin(), terms.end(), isAscii)) {
        asciiTerms_.emplace();
        for (const std::string& term : terms) {
            std::string lower(term.size(), '\0');
            std::transform(term.begin(), term.end(), lower.begin(), asciiLower);
            asciiTerms_->push_back(std::move(lower));
        }
    }
}

// ASCII text folds to its lower case, is already composed, and holds no mark that could extend a
// character past a match; so a plain search that ignores ASCII case answers as allIn does.
std::optional<bool> TermMatcher::allInAsciiText(std::string_view text) const {
    if (!asciiTerms_ || !isAscii(text)) return std::nullopt;
    for (const std::string& term : *asciiTerms_)
        if (term.empty() || !containsIgnoringAsciiCase(text, term)) return false;
    return true;
}

bool TermMatcher::allIn(DocumentText text) const {
    foldInPlace(text, foldOptions_);
    for (const DocumentText& term : foldedTerms_)
        if (!containsWholeCharacters(text, term)) return false;
    return true;
}

} // namespace vistrel
