#include "Search/PatternMatcher.h"

#include <unicode/ustring.h>

namespace vistrel {

PatternMatcher::PatternMatcher(const SearchPattern& pattern, std::string_view glob)
    : compiled_(pattern.compiled) {
    if (!glob.empty()) glob_ = AsciiGlob::make(glob, pattern.caseSensitive);
    if (!compiled_) return;
    UErrorCode status = U_ZERO_ERROR;
    matcher_.reset(compiled_->matcher(status));
    if (U_SUCCESS(status) && matcher_) matcher_->setTimeLimit(matchTimeLimit, status);
    if (U_FAILURE(status)) matcher_.reset();
}

bool PatternMatcher::found(std::string_view utf8) {
    if (glob_ && AsciiGlob::handles(utf8)) return glob_->matches(utf8);
    if (!matcher_) return false;
    // UTF-8 never needs more UTF-16 units than it has bytes.
    if (utf16_.size() < utf8.size() + 1) utf16_.resize(utf8.size() + 1);
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(utf16_.data(), static_cast<int32_t>(utf16_.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return false;
    input_.setTo(false, utf16_.data(), length); // a read-only alias, no copy
    matcher_->reset(input_);
    const bool hit = matcher_->find(status);
    return hit && U_SUCCESS(status);
}

} // namespace vistrel
