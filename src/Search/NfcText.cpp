/*
 * Gives the NFC form of a text while avoiding work where it can: ASCII is returned at once, and
 * other text is rewritten only if ICU finds that it is not yet normalised. Should ICU fail at any
 * step, the text is returned as it came.
 */
#include "Search/NfcText.h"

#include "Models/TextFolding.h"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>

#include <cstring>

namespace vistrel {

NfcText::NfcText() {
    UErrorCode status = U_ZERO_ERROR;
    normalizer_ = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) normalizer_ = nullptr;
}

std::string_view NfcText::of(std::string_view text) {
    if (normalizer_ == nullptr || isAscii(text)) return text;
    const icu::StringPiece piece(text.data(), static_cast<int32_t>(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    if (normalizer_->isNormalizedUTF8(piece, status) || U_FAILURE(status)) return text;
    // The sink appends, so the previous text has to go first; clearing usually keeps the capacity
    // for reuse.
    storage_.clear();
    icu::StringByteSink<std::string> sink(&storage_);
    status = U_ZERO_ERROR;
    normalizer_->normalizeUTF8(0, piece, sink, nullptr, status);
    return U_SUCCESS(status) ? std::string_view(storage_) : text;
}

bool containsText(std::string_view haystack, std::string_view needle) {
    return needle.size() <= haystack.size() &&
           memmem(haystack.data(), haystack.size(), needle.data(), needle.size()) != nullptr;
}

} // namespace vistrel
