#include "Search/AsciiGlob.h"

#include "Models/TextFolding.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace vistrel {

namespace {

bool isLineTerminator(UChar32 c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The BMP characters beyond ASCII whose full case folding holds an ASCII character ("ß" folds to
// "ss", the Kelvin sign to "k"), taken from ICU's own data once.
const std::vector<UChar32>& foldingToAscii() {
    static const std::vector<UChar32> characters = [] {
        std::vector<UChar32> found;
        for (UChar32 c = 0x80; c <= 0xFFFF; ++c) {
            if (U_IS_SURROGATE(c)) continue;
            const UChar source = static_cast<UChar>(c);
            UChar folded[8];
            UErrorCode status = U_ZERO_ERROR;
            const int32_t length = u_strFoldCase(folded, 8, &source, 1, U_FOLD_CASE_DEFAULT, &status);
            if (U_SUCCESS(status) &&
                std::any_of(folded, folded + std::min(length, 8), [](UChar u) { return u < 0x80; }))
                found.push_back(c);
        }
        return found;
    }();
    return characters;
}

enum class TextKind { ascii, readAsIs, other };

TextKind kindOf(std::string_view text, bool caseSensitive) {
    bool ascii = true;
    for (unsigned char c : text) {
        if (c >= 0x80 || (c >= 0x0A && c <= 0x0D)) {
            ascii = false;
            break;
        }
    }
    if (ascii) return TextKind::ascii;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0 || isLineTerminator(c)) return TextKind::other;
        if (!caseSensitive && c >= 0x80) {
            const auto& folding = foldingToAscii();
            if (c > 0xFFFF || std::binary_search(folding.begin(), folding.end(), c)) return TextKind::other;
        }
    }
    return TextKind::readAsIs;
}

// Whether `piece` (with "?" for any one byte) matches text at offset; the caller checks the length.
bool pieceMatchesAt(std::string_view piece, std::string_view text, size_t offset) {
    for (size_t i = 0; i < piece.size(); ++i)
        if (piece[i] != '?' && piece[i] != text[offset + i]) return false;
    return true;
}

} // namespace

std::optional<AsciiGlob> AsciiGlob::make(std::string_view glob, bool caseSensitive) {
    if (!isAscii(glob)) return std::nullopt;
    std::vector<Piece> segments(1);
    std::vector<std::string> literals(1);
    for (char c : glob) {
        if (c == '*') segments.emplace_back();
        if (c == '*' || c == '?') {
            segments.back().hasAnyCharacter |= c == '?';
            if (c == '?') segments.back().text += c;
            if (!literals.back().empty()) literals.emplace_back();
            continue;
        }
        const char folded = caseSensitive ? c : asciiLower(c);
        segments.back().text += folded;
        literals.back() += folded;
    }
    if (literals.back().empty()) literals.pop_back();
    return AsciiGlob(std::move(segments), std::move(literals), caseSensitive);
}

std::optional<bool> AsciiGlob::match(std::string_view text, std::string_view lowerText) const {
    switch (kindOf(text, caseSensitive_)) {
    case TextKind::ascii:
        return matchesAscii(caseSensitive_ ? text : lowerText);
    case TextKind::readAsIs:
        if (!literalsAppearIn(text)) return false;
        return std::nullopt;
    case TextKind::other:
        return std::nullopt;
    }
    return std::nullopt;
}

bool AsciiGlob::matchesAscii(std::string_view text) const {
    const Piece& first = segments_.front();
    if (segments_.size() == 1) return text.size() == first.text.size() && pieceMatchesAt(first.text, text, 0);
    const Piece& last = segments_.back();
    if (text.size() < first.text.size() + last.text.size()) return false;
    if (!pieceMatchesAt(first.text, text, 0) ||
        !pieceMatchesAt(last.text, text, text.size() - last.text.size()))
        return false;
    // Between the fixed ends, the leftmost place of each middle piece leaves the most room for the
    // pieces after it, so a greedy scan is exact.
    size_t offset = first.text.size();
    const std::string_view middle = text.substr(0, text.size() - last.text.size());
    for (size_t s = 1; s + 1 < segments_.size(); ++s) {
        const Piece& piece = segments_[s];
        if (!piece.hasAnyCharacter) {
            offset = middle.find(piece.text, offset);
            if (offset == std::string_view::npos) return false;
        } else {
            while (offset + piece.text.size() <= middle.size() && !pieceMatchesAt(piece.text, middle, offset))
                ++offset;
            if (offset + piece.text.size() > middle.size()) return false;
        }
        offset += piece.text.size();
    }
    return true;
}

// Without characters that fold to ASCII, a literal ASCII run matches only the same ASCII run (up
// to ASCII case), so a match needs each run somewhere in the text.
bool AsciiGlob::literalsAppearIn(std::string_view text) const {
    auto sameByte = [this](char t, char p) { return (caseSensitive_ ? t : asciiLower(t)) == p; };
    return std::all_of(literals_.begin(), literals_.end(), [&](const std::string& literal) {
        return std::search(text.begin(), text.end(), literal.begin(), literal.end(), sameByte) != text.end();
    });
}

} // namespace vistrel
