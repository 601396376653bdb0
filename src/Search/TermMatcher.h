// "Contains every term" for document text: a case-insensitive contains in the current locale in which
// accents still count, canonically equivalent sequences match, and a match never ends inside a
// user-perceived character.
#pragma once

#include "Search/Readers/DocumentText.h"

#include <string>
#include <vector>

namespace vistrel {

class TermMatcher {
  public:
    explicit TermMatcher(const std::vector<std::string>& terms);

    // Terms are tested in order; the test stops at the first missing one.
    bool allIn(DocumentText text) const;

  private:
    uint32_t foldOptions_;
    std::vector<DocumentText> foldedTerms_;
};

} // namespace vistrel
