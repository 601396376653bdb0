// A fast matcher for "*" and "?" patterns that gives the answer of the anchored ICU pattern made by
// wildcardToRegex, for the texts where the two provably agree: an ASCII pattern against ASCII text
// without line terminators (where ICU's "." stops). Other texts go to ICU.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

class AsciiGlob {
  public:
    // Nothing when the pattern is not ASCII.
    static std::optional<AsciiGlob> make(std::string_view glob, bool caseSensitive);
    // Whether the text is one that this matcher may answer for.
    static bool handles(std::string_view text);
    // The pattern must cover the whole text.
    bool matches(std::string_view text) const;

  private:
    AsciiGlob(std::vector<std::string> segments, bool caseSensitive)
        : segments_(std::move(segments)), caseSensitive_(caseSensitive) {}
    bool segmentMatchesAt(const std::string& segment, std::string_view text, size_t offset) const;

    std::vector<std::string> segments_; // the pieces between "*"; lower-case unless case-sensitive
    bool caseSensitive_;
};

} // namespace vistrel
