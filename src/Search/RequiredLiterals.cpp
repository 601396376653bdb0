#include "Search/RequiredLiterals.h"

#include "Models/TextFolding.h"

#include <algorithm>
#include <cstring>

namespace vistrel {

namespace {

bool isAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Escapes of one letter that stand for a class or an assertion, never for text.
bool isSingleLetterClass(char c) {
    return std::strchr("dDwWsSbBhHvVRXAzZG", c) != nullptr;
}

// Index just past the class that opens at `at`, or npos when it does not close or opens with a "]"
// (whose meaning there varies between engines). Classes nest.
size_t skipClass(std::string_view pattern, size_t at) {
    int depth = 0;
    for (size_t i = at; i < pattern.size(); ++i) {
        if (pattern[i] == '\\') {
            ++i;
        } else if (pattern[i] == '[') {
            ++depth;
            const size_t first = i + 1 < pattern.size() && pattern[i + 1] == '^' ? i + 2 : i + 1;
            if (first < pattern.size() && pattern[first] == ']') return std::string_view::npos;
        } else if (pattern[i] == ']' && --depth == 0) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// Index just past the group that opens at `at`, or npos when it does not close.
size_t skipGroup(std::string_view pattern, size_t at) {
    int depth = 0;
    for (size_t i = at; i < pattern.size(); ++i) {
        if (pattern[i] == '\\') {
            ++i;
        } else if (pattern[i] == '[') {
            const size_t end = skipClass(pattern, i);
            if (end == std::string_view::npos) return end;
            i = end - 1;
        } else if (pattern[i] == '(') {
            ++depth;
        } else if (pattern[i] == ')' && --depth == 0) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

} // namespace

std::vector<std::string> requiredLiterals(std::string_view pattern, bool caseSensitive) {
    if (pattern.find("(?") != std::string_view::npos) return {};
    std::vector<std::string> literals;
    std::string run;
    auto endRun = [&] {
        if (!run.empty()) literals.push_back(std::move(run));
        run.clear();
    };
    bool lastAtomInRun = false; // the atom just read is the last character of `run`
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '*' || c == '+' || c == '?' || c == '{') {
            // A quantified character may be absent or repeated: it is no part of a run.
            if (lastAtomInRun) run.pop_back();
            endRun();
            if (c == '{') {
                const size_t close = pattern.find('}', i);
                if (close == std::string_view::npos) return {};
                i = close + 1;
            } else {
                ++i;
            }
            if (i < pattern.size() && (pattern[i] == '?' || pattern[i] == '+')) ++i; // lazy, possessive
            lastAtomInRun = false;
            continue;
        }
        lastAtomInRun = false;
        if (c == '|' || c == ')') return {};
        if (c == '\\') {
            if (i + 1 >= pattern.size()) return {};
            const char escaped = pattern[i + 1];
            if (static_cast<unsigned char>(escaped) >= 0x80) return {};
            if (!isAsciiAlnum(escaped)) {
                run += caseSensitive ? escaped : asciiLower(escaped);
                lastAtomInRun = true;
            } else if (isSingleLetterClass(escaped)) {
                endRun();
            } else {
                return {};
            }
            i += 2;
        } else if (c == '[' || c == '(') {
            endRun();
            i = c == '[' ? skipClass(pattern, i) : skipGroup(pattern, i);
            if (i == std::string_view::npos) return {};
        } else if (c == '.' || c == '^' || c == '$' || static_cast<unsigned char>(c) >= 0x80 ||
                   static_cast<unsigned char>(c) < 0x20) {
            endRun();
            ++i;
        } else {
            run += caseSensitive ? c : asciiLower(c);
            lastAtomInRun = true;
            ++i;
        }
    }
    endRun();
    std::stable_sort(literals.begin(), literals.end(),
                     [](const std::string& x, const std::string& y) { return x.size() > y.size(); });
    return literals;
}

bool literalsRuleOut(const std::vector<std::string>& literals, bool caseSensitive, std::string_view text,
                     std::string_view lowerText) {
    // For non-ASCII text a missing literal decides nothing, so an unusual lowerText cannot mislead.
    const bool searchLower = !caseSensitive && lowerText.size() == text.size();
    for (const std::string& literal : literals) {
        const bool present = caseSensitive || searchLower
                                 ? (searchLower ? lowerText : text).find(literal) != std::string_view::npos
                                 : containsIgnoringAsciiCase(text, literal);
        if (!present) return caseSensitive || isAscii(text);
    }
    return false;
}

} // namespace vistrel
