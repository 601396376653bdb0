// Pieces of plain ASCII text that every match of a regular expression must contain. Testing them
// with a substring search first leaves the regular expression engine only the texts that hold them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

// The runs of ASCII characters that stand in `pattern` (ICU syntax) outside any group, class or
// alternation, each without a quantifier, longest first; lower-cased unless caseSensitive. Nothing
// when the pattern holds constructs that could change what the runs mean (inline flags, quoting,
// escapes other than punctuation and the common classes, a top-level alternation).
std::vector<std::string> requiredLiterals(std::string_view pattern, bool caseSensitive);

// Whether a match of a pattern with these literals is impossible in `text`: true only when a literal
// is missing and the pattern engine would agree. Case-sensitive matching compares code points, so
// ASCII bytes decide for any text; case-insensitive matching folds some non-ASCII characters to
// ASCII ("ß" to "ss"), so there only ASCII texts are decided. `lowerText`, the text lower-cased, is
// searched instead when it has the text's length (as it has for ASCII text), else the text is
// searched ignoring ASCII case.
bool literalsRuleOut(const std::vector<std::string>& literals, bool caseSensitive, std::string_view text,
                     std::string_view lowerText);

} // namespace vistrel
