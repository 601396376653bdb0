// The interface texts of one language. Every text exists in all five languages, so no text ever
// falls back to another language. The texts are static: the returned views never dangle.
#pragma once

#include "Localization/AppLanguage.h"
#include "Models/FileModels.h"

#include <string_view>

namespace vistrel {

class L10n {
  public:
    explicit L10n(AppLanguage lang) : lang(lang) {}

    AppLanguage lang;

    // One accessor per text key, e.g. actionOpen().
#define VISTREL_L10N_TEXT(key, ...) std::string_view key() const;
#include "Localization/L10nTexts.inc"
#undef VISTREL_L10N_TEXT

    std::string_view categoryTitle(FileCategory category) const;
    std::string_view dateFieldTitle(DateFieldMode mode) const;
    std::string_view dateBucketTitle(DateDivisionBucket bucket) const;
};

} // namespace vistrel
