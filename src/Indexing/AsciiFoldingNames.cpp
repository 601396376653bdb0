/*
 * Finds names in which a non-ASCII character can stand for ASCII text in a case-insensitive match.
 * A set of such characters is built from ICU's property data on first use and then only read.
 * nameFoldsToAscii scans one name against it, and findNamesFoldingToAscii applies that scan to
 * ranges of entries and collects the positions that hit.
 */
#include "Indexing/AsciiFoldingNames.h"

#include "Indexing/ParallelParts.h"

#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace vistrel {

namespace {

bool holdsAscii(const UChar* text, int32_t length) {
    return std::any_of(text, text + length, [](UChar unit) { return unit < 0x80; });
}

icu::UnicodeSet makeFoldingToAscii() {
    // Both property sets share this status; ICU does nothing once it holds a failure, so one
    // failed set leads to the catch-all range at the end.
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeSet found;
    // Case folds that hold ASCII, with the default and the Turkic rules.
    const icu::UnicodeSet changing(icu::UnicodeString(u"[:Changes_When_Casefolded:]"), status);
    for (int32_t i = 0; U_SUCCESS(status) && i < changing.size(); ++i) {
        const UChar32 c = changing.charAt(i);
        if (c < 0x80) continue;
        UChar source[2];
        int32_t sourceLength = 0;
        U16_APPEND_UNSAFE(source, sourceLength, c);
        for (uint32_t options : {U_FOLD_CASE_DEFAULT, U_FOLD_CASE_EXCLUDE_SPECIAL_I}) {
            UChar folded[8];
            UErrorCode foldStatus = U_ZERO_ERROR;
            const int32_t length = u_strFoldCase(folded, 8, source, sourceLength, options, &foldStatus);
            if (U_SUCCESS(foldStatus) && holdsAscii(folded, length)) found.add(c);
        }
    }
    // Letters that match ASCII letters case-insensitively without folding to them.
    icu::UnicodeSet letters(u'A', u'Z');
    letters.add(u'a', u'z');
    letters.closeOver(USET_CASE_INSENSITIVE);
    // The scan skips ASCII bytes before it consults the set, so the plain letters are not needed.
    letters.remove(0, 0x7F);
    found.addAll(letters);
    // Marks that may compose with the character before them.
    const icu::UnicodeSet composing(icu::UnicodeString(u"[:NFC_Quick_Check=Maybe:]"), status);
    if (U_SUCCESS(status)) found.addAll(composing);
    // Without the property data, every non-ASCII character counts: slower, never wrong.
    if (U_FAILURE(status)) found.add(0x80, 0x10FFFF);
    // Freezing makes the set immutable, so the workers can read it at once without a lock.
    found.freeze();
    return found;
}

const icu::UnicodeSet& foldingToAscii() {
    static const icu::UnicodeSet set = makeFoldingToAscii();
    return set;
}

} // namespace

bool nameFoldsToAscii(std::string_view utf8) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    const icu::UnicodeSet& set = foldingToAscii();
    for (int32_t i = 0; i < length;) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        // U8_NEXT gives a negative value for ill-formed bytes yet still moves on, so broken UTF-8
        // is skipped and the loop ends.
        if (c >= 0 && set.contains(c)) return true;
    }
    return false;
}

std::vector<uint32_t> findNamesFoldingToAscii(const EntryArray& entries) {
    return gatherInParts<uint32_t>(entries.size(), 16, [&](size_t begin, size_t end, auto& positions) {
        for (size_t i = begin; i < end; ++i)
            if (nameFoldsToAscii(entries[i].name())) positions.push_back(static_cast<uint32_t>(i));
    });
}

} // namespace vistrel
