#include "Search/AsciiGlob.h"

#include "Models/TextFolding.h"

namespace vistrel {

namespace {

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

} // namespace

std::optional<AsciiGlob> AsciiGlob::make(std::string_view glob, bool caseSensitive) {
    if (!isAscii(glob)) return std::nullopt;
    std::vector<std::string> segments(1);
    for (char c : glob) {
        if (c == '*') {
            segments.emplace_back();
        } else {
            segments.back() += caseSensitive ? c : asciiLower(c);
        }
    }
    return AsciiGlob(std::move(segments), caseSensitive);
}

bool AsciiGlob::handles(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80 || (c >= 0x0A && c <= 0x0D)) return false;
    return true;
}

bool AsciiGlob::segmentMatchesAt(const std::string& segment, std::string_view text, size_t offset) const {
    for (size_t i = 0; i < segment.size(); ++i) {
        const char p = segment[i];
        const char t = caseSensitive_ ? text[offset + i] : asciiLower(text[offset + i]);
        if (p != '?' && p != t) return false;
    }
    return true;
}

bool AsciiGlob::matches(std::string_view text) const {
    const std::string& first = segments_.front();
    if (segments_.size() == 1) return text.size() == first.size() && segmentMatchesAt(first, text, 0);
    const std::string& last = segments_.back();
    if (text.size() < first.size() + last.size()) return false;
    if (!segmentMatchesAt(first, text, 0) || !segmentMatchesAt(last, text, text.size() - last.size()))
        return false;
    // Between the fixed ends, the leftmost place of each middle piece leaves the most room for the
    // pieces after it, so a greedy scan is exact.
    size_t offset = first.size();
    const size_t limit = text.size() - last.size();
    for (size_t s = 1; s + 1 < segments_.size(); ++s) {
        const std::string& segment = segments_[s];
        bool placed = false;
        for (; offset + segment.size() <= limit; ++offset) {
            if (segmentMatchesAt(segment, text, offset)) {
                placed = true;
                break;
            }
        }
        if (!placed) return false;
        offset += segment.size();
    }
    return true;
}

} // namespace vistrel
