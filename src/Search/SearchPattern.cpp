/*
 * Converts a UTF-8 expression to UTF-16 for ICU and compiles it, giving nullopt when ICU reports
 * an error.
 */
#include "Search/SearchPattern.h"

namespace vistrel {

std::optional<SearchPattern> SearchPattern::compile(std::string_view source, bool caseSensitive) {
    // Ill-formed UTF-8 becomes U+FFFD here instead of failing, while the stored source keeps the
    // original bytes.
    const icu::UnicodeString pattern =
        icu::UnicodeString::fromUTF8(icu::StringPiece(source.data(), static_cast<int32_t>(source.size())));
    UParseError parseError;
    // ICU calls return at once if status already holds a failure, so it must start as success.
    UErrorCode status = U_ZERO_ERROR;
    std::shared_ptr<const icu::RegexPattern> compiled(
        icu::RegexPattern::compile(pattern, caseSensitive ? 0 : UREGEX_CASE_INSENSITIVE, parseError, status));
    if (U_FAILURE(status) || !compiled) return std::nullopt;
    return SearchPattern{std::string(source), caseSensitive, std::move(compiled)};
}

} // namespace vistrel
