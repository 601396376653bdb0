// Character-level helpers of the query language. A "character" is a user-perceived character
// (an extended grapheme cluster), so a quote or "!" followed by a combining mark is not a quote
// or "!" at all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

// The user-perceived characters of UTF-8 text, as views into it.
std::vector<std::string_view> userCharacters(std::string_view utf8);

// Text seen as a sequence of user-perceived characters. Holds views into text it does not own.
class CharacterView {
  public:
    explicit CharacterView(std::string_view text) : text_(text), characters_(userCharacters(text)) {}

    size_t count() const { return characters_.size(); }
    // Whether the first characters are exactly the (ASCII) characters of prefix.
    bool beginsWith(std::string_view prefix) const;
    // Whether one character is exactly `character` (a single ASCII character).
    bool contains(char character) const;
    // The text after its first `count` characters.
    std::string_view dropFirst(size_t count) const;
    // The text after the first character equal to `character`; empty when there is none.
    std::string_view after(char character) const;
    // Pieces between the characters listed in `separators`; empty pieces are left out.
    std::vector<std::string_view> split(std::string_view separators) const;
    const std::vector<std::string_view>& characters() const { return characters_; }

  private:
    std::string_view text_;
    std::vector<std::string_view> characters_;
};

// Whether a user-perceived character is white space (its first code point has the Unicode
// White_Space property; newlines included).
bool isWhiteSpaceCharacter(std::string_view character);
// The text without white space and newlines (Z* categories, tab, U+000A to U+000D, U+0085) at
// either end.
std::string_view trimWhitespaceAndNewlines(std::string_view text);
// The text without blanks (Zs and tab) at either end.
std::string_view trimBlanks(std::string_view text);
// Whether the first code point of a character has a Unicode numeric type.
bool isNumericCharacter(std::string_view character);

} // namespace vistrel
