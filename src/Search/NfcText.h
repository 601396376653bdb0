// NFC forms of stored texts for the case-sensitive conditions, which compare names as stored.
// Normalises into storage that is reused from one entry to the next, so matching allocates only
// while that storage grows.
#pragma once

#include <unicode/normalizer2.h>

#include <string>
#include <string_view>

namespace vistrel {

class NfcText {
  public:
    NfcText();
    // The NFC form of text: the text itself when it is already NFC, else a view of our storage that
    // stays valid until the next call.
    std::string_view of(std::string_view text);

  private:
    const icu::Normalizer2* normalizer_;
    std::string storage_;
};

// Whether haystack holds needle as a contiguous byte sequence (both NFC, so canonically
// equivalent spellings compare equal).
bool containsText(std::string_view haystack, std::string_view needle);

} // namespace vistrel
