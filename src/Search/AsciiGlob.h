// A fast matcher for "*" and "?" patterns of ASCII characters. It gives the answer of the anchored
// ICU pattern that wildcardToRegex makes wherever the two provably agree, and otherwise leaves the
// text to ICU:
// - ASCII text without line terminators (where ICU's "." stops) is matched here in full;
// - other text that ICU reads as it stands and whose characters cannot fold to ASCII letters is
//   rejected here when a literal piece of the pattern is missing from it, else left to ICU;
// - everything else (invalid UTF-8, line terminators, characters such as the Kelvin sign or "ß"
//   that case-insensitive matching folds to ASCII) goes to ICU.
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

    // The answer for `text`, or nothing when ICU must decide. `lowerText` is the text lower-cased
    // (read only when the match is case-insensitive and the text is ASCII).
    std::optional<bool> match(std::string_view text, std::string_view lowerText) const;

  private:
    struct Piece {
        std::string text;             // lower-case unless case-sensitive
        bool hasAnyCharacter = false; // holds "?"
    };
    AsciiGlob(std::vector<Piece> segments, std::vector<std::string> literals, bool caseSensitive)
        : segments_(std::move(segments)), literals_(std::move(literals)), caseSensitive_(caseSensitive) {}

    bool matchesAscii(std::string_view text) const;
    bool literalsAppearIn(std::string_view text) const;

    std::vector<Piece> segments_;       // the pieces between "*"
    std::vector<std::string> literals_; // the runs without "*" and "?", lower-case unless case-sensitive
    bool caseSensitive_;
};

} // namespace vistrel
