/*
 * Turns the text of the search field into conditions. The constructor repairs and trims the text,
 * then either compiles it whole as one regular expression or splits it into tokens, each of which
 * adds at most one condition. A token is tested for keywords first, then for alternatives, then
 * for wildcards, and what is left becomes a plain substring. That order matters, because a
 * keyword's value may itself hold the signs that the later tests look for.
 */
#include "Search/ParsedKorvaneQuery.h"

#include "Models/TextFolding.h"
#include "Search/QueryText.h"

#include <algorithm>

namespace vistrel {

namespace {

// Condition texts are compared with NFC texts: lower-cased ones, or the names as stored.
std::string foldedText(std::string_view text, bool caseSensitive) {
    return caseSensitive ? nfc(text) : lowerCased(text);
}

bool isAnyOf(std::string_view text, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), text) != words.end();
}

// Expects a list that is already lower-cased. Dots are stripped from both ends of a piece but kept
// inside it, so ".png;jpg,.jpg" gives jpg and png.
std::vector<std::string> extensionSet(std::string_view list) {
    std::vector<std::string> extensions;
    for (std::string_view piece : CharacterView(list).split(";,")) {
        const std::vector<std::string_view> characters = userCharacters(piece);
        auto isDot = [](std::string_view c) { return c == "."; };
        auto first = std::find_if_not(characters.begin(), characters.end(), isDot);
        auto last = std::find_if_not(characters.rbegin(), characters.rend(), isDot).base();
        // A piece that is empty or made only of dots leaves the two ends met or crossed, and there
        // is no last character to read.
        if (first >= last) continue;
        const std::string_view& back = *(last - 1);
        // The characters are views into one buffer, so the extension runs from the first one's
        // start to the last one's end.
        extensions.emplace_back(first->data(),
                                static_cast<size_t>(back.data() + back.size() - first->data()));
    }
    std::sort(extensions.begin(), extensions.end());
    extensions.erase(std::unique(extensions.begin(), extensions.end()), extensions.end());
    return extensions;
}

} // namespace

ParsedKorvaneQuery::ParsedKorvaneQuery(std::string_view rawQuery, bool caseSensitive, bool forceRegex,
                                       bool matchFullPath, const DateThresholds& thresholds)
    : caseSensitive(caseSensitive), matchFullPath(matchFullPath) {
    const std::string query = validUTF8(rawQuery);
    const std::string_view trimmed = trimWhitespaceAndNewlines(query);
    if (trimmed.empty()) return;
    // The whole text is the pattern here, with its spaces, quotes and keywords. One that does not
    // compile leaves the list of conditions empty.
    if (forceRegex) {
        if (auto pattern = SearchPattern::compile(trimmed, caseSensitive))
            conditions.push_back(Regex{std::move(*pattern), false});
        return;
    }
    for (const std::string& token : tokenize(trimmed))
        addCondition(token, thresholds);
}

std::vector<std::string> ParsedKorvaneQuery::tokenize(std::string_view text) {
    std::vector<std::string> tokens;
    std::string current;
    bool insideQuotes = false;
    for (std::string_view character : userCharacters(text)) {
        if (character == "\"") {
            // A quote does not end a token, so a"b c"d is the single token ab cd. An unclosed
            // quote keeps the rest of the text together.
            insideQuotes = !insideQuotes;
        } else if (!insideQuotes && isWhiteSpaceCharacter(character)) {
            if (!current.empty()) tokens.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before the next token
            // begins.
            current.clear();
        } else {
            current += character;
        }
    }
    if (!current.empty()) tokens.push_back(std::move(current));
    return tokens;
}

std::optional<SearchPattern> ParsedKorvaneQuery::wildcardToRegex(std::string_view token, bool caseSensitive) {
    static constexpr std::string_view escaped = ".+()[]{}^$\\|";
    std::string pattern = "^";
    for (std::string_view character : userCharacters(token)) {
        if (character == "*") {
            pattern += ".*";
        } else if (character == "?") {
            pattern += '.';
        } else {
            // Signs with a meaning in regular expressions are escaped to stand for themselves:
            // "a+b*.tx?" becomes "^a\+b.*\.tx.$".
            if (character.size() == 1 && escaped.find(character[0]) != std::string_view::npos)
                pattern += '\\';
            pattern += character;
        }
    }
    pattern += '$';
    return SearchPattern::compile(pattern, caseSensitive);
}

void ParsedKorvaneQuery::addCondition(std::string_view typed, const DateThresholds& thresholds) {
    const CharacterView typedCharacters(typed);
    // A lone "!" is not a negation but text to look for.
    const bool negated = typedCharacters.beginsWith("!") && typedCharacters.count() >= 2;
    const std::string_view token = negated ? typedCharacters.dropFirst(1) : typed;
    const CharacterView tokenCharacters(token);
    const std::string lower = lowerCased(token);
    const CharacterView copy(lower);

    // The keyword tests read the lower-cased copy, so "EXT:" works as "ext:" does. Each branch
    // returns even if its value gave no condition; otherwise a half-typed "size:" would be
    // searched for as a name.
    if (copy.beginsWith("content:")) {
        conditions.push_back(Substring{std::string(contentOnlyMarker), false});
        return;
    }
    if (copy.beginsWith("ext:")) {
        std::vector<std::string> extensions = extensionSet(copy.dropFirst(4));
        if (!extensions.empty()) conditions.push_back(Extensions{std::move(extensions), negated});
        return;
    }
    if (isAnyOf(lower, {"folder:", "folders:", "type:folder"})) {
        // Negation swaps the two kinds, so neither condition needs a flag for it.
        conditions.push_back(negated ? Condition(OnlyFiles{}) : Condition(OnlyFolders{}));
        return;
    }
    if (isAnyOf(lower, {"file:", "files:", "type:file"})) {
        conditions.push_back(negated ? Condition(OnlyFolders{}) : Condition(OnlyFiles{}));
        return;
    }
    if (copy.beginsWith("path:") || copy.beginsWith("parent:")) {
        // The value is cut from the token as typed, because the lower-cased copy would lose the
        // case that a case-sensitive search compares.
        const std::string_view value = tokenCharacters.after(':');
        if (!value.empty()) conditions.push_back(PathSubstring{foldedText(value, caseSensitive)});
        return;
    }
    if (copy.beginsWith("regex:")) {
        // The pattern also comes from the typed token: lower-casing would turn \D, a non-digit,
        // into \d, a digit.
        if (auto pattern = SearchPattern::compile(tokenCharacters.dropFirst(6), caseSensitive))
            conditions.push_back(Regex{std::move(*pattern), negated});
        return;
    }
    if (copy.beginsWith("size:")) {
        if (auto bytes = parseSizeExpression(copy.dropFirst(5))) conditions.push_back(SizeRange{*bytes});
        return;
    }
    if (copy.beginsWith("dm:") || copy.beginsWith("dc:")) {
        const DateFieldMode field = copy.beginsWith("dc:") ? DateFieldMode::created : DateFieldMode::modified;
        if (auto seconds = parseDateExpression(copy.dropFirst(3), thresholds))
            conditions.push_back(DateRange{field, *seconds});
        return;
    }
    const bool hasWildcard = tokenCharacters.contains('*') || tokenCharacters.contains('?');
    // With a wildcard in the token the "|" is no alternative; it goes into the pattern, where it
    // is escaped and matches itself.
    if (tokenCharacters.contains('|') && !hasWildcard) {
        std::vector<std::string> texts;
        for (std::string_view piece : tokenCharacters.split("|"))
            texts.push_back(foldedText(piece, caseSensitive));
        // Fewer than two texts are no choice, so the token goes on to be a plain substring.
        if (texts.size() >= 2) {
            conditions.push_back(OrSubstrings{std::move(texts)});
            return;
        }
    }
    if (hasWildcard) {
        // A "*." followed by plain text is stored as an extension, which needs no regular
        // expression: "*.JPG" becomes the set with jpg. "*.t?t" still has a wildcard and takes the
        // pattern below.
        if (tokenCharacters.beginsWith("*.")) {
            const std::string_view rest = tokenCharacters.dropFirst(2);
            const CharacterView restCharacters(rest);
            if (!rest.empty() && !restCharacters.contains('*') && !restCharacters.contains('?')) {
                conditions.push_back(Extensions{{lowerCased(rest)}, negated});
                return;
            }
        }
        if (auto pattern = wildcardToRegex(token, caseSensitive)) {
            conditions.push_back(Wildcard{std::string(token), std::move(*pattern), negated});
            return;
        }
    }
    // Also reached by a wildcard token whose pattern did not compile; it is then looked for
    // literally.
    conditions.push_back(Substring{caseSensitive ? nfc(token) : lower, negated});
}

} // namespace vistrel
