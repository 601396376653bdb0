/*
 * Splits UTF-8 text into user-perceived characters, and trims and classifies text by code point
 * using ICU's Unicode data. CharacterView stores the result of userCharacters once and answers its
 * prefix, search and split questions from it. The pieces handed out are views into the caller's
 * text, which must therefore outlive them.
 */
#include "Search/QueryText.h"

#include "Models/TextFolding.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

namespace vistrel {

namespace {

// In ASCII text every byte is one character, except a CR LF pair.
void appendAsciiCharacters(std::string_view text, std::vector<std::string_view>& out) {
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t length = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        out.push_back(text.substr(i, length));
        // Skips the LF of a pair: at i = 0 the length is 2, i becomes 1, and the loop moves on to
        // 2.
        i += length - 1;
    }
}

// A break iterator carries its current text and position, so each thread has its own. The root
// locale keeps the splitting independent of the user's language. Null when ICU could not create
// it.
icu::BreakIterator* characterBreaks() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(created) : nullptr;
    }();
    return iterator.get();
}

// The result is negative for empty or ill-formed text, so callers test for c >= 0 before asking
// for a property.
UChar32 firstCodePoint(std::string_view text) {
    if (text.empty()) return U_SENTINEL;
    int32_t i = 0;
    UChar32 c;
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), i, static_cast<int32_t>(text.size()), c);
    return c;
}

// Removes matching code points from the front, then from the back. The second loop stops at start,
// so text made only of blanks ends up empty. An ill-formed byte gives a negative code point, which
// both predicates refuse, so trimming stops there and the byte is kept.
template <typename Predicate> std::string_view trimCodePoints(std::string_view text, Predicate isTrimmed) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t start = 0;
    int32_t end = static_cast<int32_t>(text.size());
    while (start < end) {
        int32_t next = start;
        UChar32 c;
        U8_NEXT(bytes, next, end, c);
        if (!isTrimmed(c)) break;
        start = next;
    }
    while (end > start) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV(bytes, start, previous, c);
        if (!isTrimmed(c)) break;
        end = previous;
    }
    return text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

bool isBlank(UChar32 c) {
    return c == '\t' || (c >= 0 && u_charType(c) == U_SPACE_SEPARATOR);
}

bool isWhitespaceOrNewline(UChar32 c) {
    if (c < 0) return false;
    if (c == '\t' || (c >= 0x0A && c <= 0x0D) || c == 0x85) return true;
    const int8_t type = u_charType(c);
    return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

} // namespace

std::vector<std::string_view> userCharacters(std::string_view utf8) {
    std::vector<std::string_view> characters;
    // Plain ASCII needs no ICU iterator, so the usual short query skips it.
    if (isAscii(utf8)) {
        appendAsciiCharacters(utf8, characters);
        return characters;
    }
    icu::BreakIterator* breaks = characterBreaks();
    UErrorCode status = U_ZERO_ERROR;
    UText text = UTEXT_INITIALIZER;
    utext_openUTF8(&text, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
    if (breaks == nullptr || U_FAILURE(status)) {
        characters.push_back(utf8); // cannot happen with ICU's own data; keep the text whole
        utext_close(&text);
        return characters;
    }
    // The thread's iterator still carries the text of the previous call, so the new one must be
    // set before first().
    breaks->setText(&text, status);
    // Boundaries in a UTF-8 UText are byte offsets, so they index utf8 directly.
    int32_t start = breaks->first();
    for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next())
        characters.push_back(utf8.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
    utext_close(&text);
    return characters;
}

bool CharacterView::beginsWith(std::string_view prefix) const {
    if (prefix.size() > characters_.size()) return false;
    // The size test matters: a ">" with a combining mark is longer than one byte and must not
    // count as ">".
    for (size_t i = 0; i < prefix.size(); ++i)
        if (characters_[i].size() != 1 || characters_[i][0] != prefix[i]) return false;
    return true;
}

bool CharacterView::contains(char character) const {
    return std::any_of(characters_.begin(), characters_.end(),
                       [&](std::string_view c) { return c.size() == 1 && c[0] == character; });
}

std::string_view CharacterView::dropFirst(size_t count) const {
    if (count >= characters_.size()) return {};
    // Works because each character is a view into text_, so the pointer difference is a byte
    // offset. In "é5" with a two-byte "é", dropping one character skips two bytes.
    return text_.substr(static_cast<size_t>(characters_[count].data() - text_.data()));
}

std::string_view CharacterView::after(char character) const {
    // Only the first match counts: after(':') on "a:b:c" gives "b:c".
    for (size_t i = 0; i < characters_.size(); ++i)
        if (characters_[i].size() == 1 && characters_[i][0] == character) return dropFirst(i + 1);
    return {};
}

std::vector<std::string_view> CharacterView::split(std::string_view separators) const {
    std::vector<std::string_view> pieces;
    size_t pieceStart = 0;
    auto flush = [&](size_t pieceEnd) {
        // Adjacent, leading and trailing separators produce no piece, so "2024--05" splits into
        // "2024" and "05".
        if (pieceEnd > pieceStart) pieces.push_back(text_.substr(pieceStart, pieceEnd - pieceStart));
    };
    for (std::string_view c : characters_) {
        if (c.size() == 1 && separators.find(c[0]) != std::string_view::npos) {
            const size_t offset = static_cast<size_t>(c.data() - text_.data());
            flush(offset);
            // A separator is a single byte, so the next piece begins one byte later.
            pieceStart = offset + 1;
        }
    }
    // The last piece has no separator behind it and must be added here.
    flush(text_.size());
    return pieces;
}

bool isWhiteSpaceCharacter(std::string_view character) {
    const UChar32 c = firstCodePoint(character);
    return c >= 0 && u_hasBinaryProperty(c, UCHAR_WHITE_SPACE);
}

std::string_view trimWhitespaceAndNewlines(std::string_view text) {
    return trimCodePoints(text, isWhitespaceOrNewline);
}

std::string_view trimBlanks(std::string_view text) {
    return trimCodePoints(text, isBlank);
}

// Wider than the ASCII digits: fractions and digits of other scripts count too, so a caller that
// needs a plain decimal must check further.
bool isNumericCharacter(std::string_view character) {
    const UChar32 c = firstCodePoint(character);
    return c >= 0 && u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

} // namespace vistrel
