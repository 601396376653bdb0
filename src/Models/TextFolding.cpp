/*
 * Lower-cases and normalizes UTF-8 text and searches it without regard to ASCII case. isAscii
 * picks the path: pure ASCII is handled as bytes, while other text goes through ICU's UTF-16
 * strings, is lower-cased where asked, and is then composed by toNFC. ICU's conversion from UTF-8
 * also replaces invalid sequences, which validUTF8 uses for repair.
 */
#include "Models/TextFolding.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstring>

namespace vistrel {

bool isAscii(std::string_view text) {
    // Eight bytes at a time: it runs for most names in a pattern search.
    uint64_t high = 0;
    // Bytes outside ASCII have their top bit set. OR-ing everything together keeps such a bit, and
    // the mask tests all eight positions at once; the tail bytes land in the lowest one.
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        high |= word;
    }
    for (; i < text.size(); ++i)
        high |= static_cast<unsigned char>(text[i]);
    return (high & 0x8080808080808080ULL) == 0;
}

// The length test comes first because the unsigned subtraction below would wrap. For "Report.PDF"
// and "pdf" the last start is 10 - 3 = 7: the "p" at 2 fails on its next byte, and 7 matches.
bool containsIgnoringAsciiCase(std::string_view text, std::string_view lowerTerm) {
    if (lowerTerm.size() > text.size()) return false;
    if (lowerTerm.empty()) return true;
    // Most places fail on their first byte, tested in both cases without a call.
    const char first = lowerTerm[0];
    const char firstUpper = first >= 'a' && first <= 'z' ? static_cast<char>(first - ('a' - 'A')) : first;
    for (size_t at = 0, last = text.size() - lowerTerm.size(); at <= last; ++at) {
        if (text[at] != first && text[at] != firstUpper) continue;
        size_t matched = 1;
        while (matched < lowerTerm.size() && asciiLower(text[at + matched]) == lowerTerm[matched])
            ++matched;
        if (matched == lowerTerm.size()) return true;
    }
    return false;
}

namespace {

// If ICU fails, the text comes back as it was, not normalized.
icu::UnicodeString toNFC(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return text;
    icu::UnicodeString result = normalizer->normalize(text, status);
    return U_SUCCESS(status) ? result : text;
}

} // namespace

void appendLowerCased(std::string_view utf8, std::string& out) {
    if (isAscii(utf8)) {
        // Text already in `out` is left alone; only the appended bytes are mapped.
        const size_t start = out.size();
        out.append(utf8);
        for (size_t i = start; i < out.size(); ++i)
            if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] + ('a' - 'A'));
        return;
    }
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), int32_t(utf8.size())));
    // The root locale keeps "I" becoming "i" everywhere; Turkish rules would give a dotless one.
    text.toLower(icu::Locale::getRoot());
    toNFC(text).toUTF8String(out);
}

std::string lowerCased(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    appendLowerCased(utf8, out);
    return out;
}

std::string nfc(std::string_view utf8) {
    if (isAscii(utf8)) return std::string(utf8);
    std::string out;
    toNFC(icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), int32_t(utf8.size()))))
        .toUTF8String(out);
    return out;
}

std::string validUTF8(std::string_view bytes) {
    int32_t i = 0;
    const int32_t length = static_cast<int32_t>(bytes.size());
    bool valid = true;
    while (i < length && valid) {
        UChar32 c;
        // U8_NEXT advances `i` past one character and sets `c` negative for an invalid sequence,
        // which ends the loop.
        U8_NEXT(reinterpret_cast<const uint8_t*>(bytes.data()), i, length, c);
        valid = c >= 0;
    }
    if (valid) return std::string(bytes);
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(bytes.data(), length)).toUTF8String(out);
    return out;
}

} // namespace vistrel
