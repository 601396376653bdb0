// "Contains every term" for document text: a case-insensitive contains in the current locale in which
// accents still count, canonically equivalent sequences match, and a match never ends inside a
// user-perceived character.
#pragma once

#include "Search/Readers/DocumentText.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

class TermMatcher {
  public:
    explicit TermMatcher(const std::vector<std::string>& terms);

    // Terms are tested in order; the test stops at the first missing one.
    bool allIn(DocumentText text) const;
    // The same answer for a text of ASCII characters only, found without decoding, folding or
    // normalising it: most files read directly are ASCII, and searching their bytes takes less than
    // half the time. Nothing when the text is not ASCII, or when a term is not or folds otherwise
    // (in a Turkic locale, I does not fold to i).
    std::optional<bool> allInAsciiText(std::string_view text) const;

  private:
    uint32_t foldOptions_;
    std::vector<DocumentText> foldedTerms_;
    // The terms in ASCII lower case, when every term is ASCII and ASCII folds to its lower case.
    std::optional<std::vector<std::string>> asciiTerms_;
};

} // namespace vistrel
