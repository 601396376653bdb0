/*
 * Turns RTF into plain text in a single pass over the bytes. RtfParser::parse hands braces to the
 * group stack, backslashes to controlSequence and other bytes to textByte. Bytes that need the
 * code page wait in pendingBytes_, and whatever adds text or changes group or code page calls
 * flushBytes first, which keeps the output in document order. Skipped groups are still parsed in
 * full, so that their nesting and binary data are followed correctly.
 */
#include "Search/Readers/RtfTextReader.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace vistrel {

namespace {

// Deeper nesting makes the whole parse fail, which bounds the memory of the group stack.
constexpr size_t maxGroupDepth = 1024;

// Destinations whose contents are not document text.
constexpr std::array<std::string_view, 28> skippedDestinations = {"fonttbl",    "colortbl",
                                                                  "stylesheet", "info",
                                                                  "pict",       "object",
                                                                  "header",     "headerl",
                                                                  "headerr",    "headerf",
                                                                  "footer",     "footerl",
                                                                  "footerr",    "footerf",
                                                                  "listtable",  "listoverridetable",
                                                                  "revtbl",     "rsidtbl",
                                                                  "generator",  "xmlnstbl",
                                                                  "themedata",  "colorschememapping",
                                                                  "datastore",  "latentstyles",
                                                                  "fldinst",    "filetbl",
                                                                  "private",    "userprops"};

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter openCodePage(const std::string& name) {
    // ICU reports an unknown name through the status; the caller then gets null.
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name.c_str(), &status));
    return U_SUCCESS(status) ? std::move(converter) : nullptr;
}

// Settings that a closing brace restores. The code page is not among them: it stays in force after
// the group that chose it.
struct GroupState {
    bool skipped = false;
    int unicodeFallbackLength = 1; // \ucN: characters that stand in for each \uN
};

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class RtfParser {
  public:
    explicit RtfParser(std::string_view rtf) : rtf_(rtf), codePage_(openCodePage("windows-1252")) {}

    // Call once per parser, since the text is moved out. Groups still open at the end need no
    // handling; what was gathered so far is returned.
    std::optional<DocumentText> parse() {
        while (pos_ < rtf_.size() && text_.length() < documentTextLimit) {
            const char c = rtf_[pos_++];
            if (c == '{') {
                if (!openGroup()) return std::nullopt;
            } else if (c == '}') {
                closeGroup();
            } else if (c == '\\') {
                controlSequence();
            } else if (c != '\r' && c != '\n') {
                // Raw line breaks never get here because they only wrap the source; paragraphs
                // come from control words.
                textByte(static_cast<unsigned char>(c), false);
            }
        }
        flushBytes();
        // A flush can append many units at once, so the text may have passed the limit.
        text_.truncate(documentTextLimit);
        return std::move(text_);
    }

  private:
    bool openGroup() {
        if (groups_.size() >= maxGroupDepth) return false;
        flushBytes();
        // The new group inherits a copy of the current state, so everything nested in a skipped
        // group is skipped too.
        groups_.push_back(state_);
        return true;
    }

    void closeGroup() {
        flushBytes();
        // Fallback characters do not reach past the end of their group, so the next text is not
        // swallowed.
        pendingFallback_ = 0;
        if (groups_.empty()) return; // an unbalanced closing brace is ignored
        state_ = groups_.back();
        groups_.pop_back();
    }

    void controlSequence() {
        if (pos_ >= rtf_.size()) return;
        const char c = rtf_[pos_];
        if (isLetter(c)) return controlWord();
        ++pos_;
        switch (c) {
        case '\'':
            return hexEscape();
        case '*':
            // Marks a destination that readers may ignore. Its whole group is dropped until the
            // closing brace, even when its control word is unknown here.
            state_.skipped = true;
            return;
        case '~':
            return character(u'\u00a0');
        case '_':
            return character(u'\u2011');
        case '\\':
        case '{':
        case '}':
            return textByte(static_cast<unsigned char>(c), false);
        case '\r':
        case '\n':
            return character(u'\n');
        default:
            return; // optional hyphen and other symbols add nothing
        }
    }

    void controlWord() {
        const size_t start = pos_;
        while (pos_ < rtf_.size() && isLetter(rtf_[pos_]) && pos_ - start < 32)
            ++pos_;
        const std::string_view word = rtf_.substr(start, pos_ - start);
        bool negative = false;
        if (pos_ < rtf_.size() && rtf_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        long parameter = 0;
        bool hasParameter = false;
        // Digits after the tenth are consumed but not added, which keeps the value below
        // 10,000,000,000.
        for (int digits = 0; pos_ < rtf_.size() && isDigit(rtf_[pos_]); ++pos_, ++digits)
            if (digits < 10) {
                parameter = parameter * 10 + (rtf_[pos_] - '0');
                hasParameter = true;
            }
        if (negative) parameter = -parameter;
        // One space after a control word is its delimiter and not text; a second space would be
        // kept.
        if (pos_ < rtf_.size() && rtf_[pos_] == ' ') ++pos_;
        apply(word, hasParameter, parameter);
    }

    void apply(std::string_view word, bool hasParameter, long parameter) {
        // Tested first and in skipped groups as well: the raw bytes may contain braces or
        // backslashes that would upset the parsing.
        if (word == "bin") return skipBinary(hasParameter ? parameter : 0);
        if (std::find(skippedDestinations.begin(), skippedDestinations.end(), word) !=
            skippedDestinations.end()) {
            state_.skipped = true;
            return;
        }
        if (word == "u" && hasParameter) return unicodeCharacter(parameter);
        if (word == "uc" && hasParameter) {
            // The upper bound of 16 stops a damaged count from swallowing long stretches of text.
            state_.unicodeFallbackLength = static_cast<int>(std::clamp(parameter, 0L, 16L));
            return;
        }
        if (word == "ansicpg" && hasParameter) return useCodePage("windows-" + std::to_string(parameter));
        if (word == "mac") return useCodePage("macintosh");
        if (word == "pc") return useCodePage("ibm-437");
        if (word == "pca") return useCodePage("ibm-850");
        if (word == "par" || word == "line" || word == "sect" || word == "page" || word == "row")
            return character(u'\n');
        if (word == "tab" || word == "cell") return character(u'\t');
        if (word == "emdash") return character(u'\u2014');
        if (word == "endash") return character(u'\u2013');
        if (word == "lquote") return character(u'\u2018');
        if (word == "rquote") return character(u'\u2019');
        if (word == "ldblquote") return character(u'\u201c');
        if (word == "rdblquote") return character(u'\u201d');
        if (word == "bullet") return character(u'\u2022');
        if (pendingFallback_ > 0)
            --pendingFallback_; // any other control word counts as one fallback character
    }

    void useCodePage(const std::string& name) {
        flushBytes();
        // An unknown code page leaves the current converter in place. The flush above comes first
        // because the gathered bytes belong to the old page.
        if (Converter converter = openCodePage(name)) codePage_ = std::move(converter);
    }

    void skipBinary(long length) {
        flushBytes();
        // The count is held between zero and the bytes that remain, so pos_ never moves backwards
        // or past the end.
        pos_ += static_cast<size_t>(std::clamp(length, 0L, static_cast<long>(rtf_.size() - pos_)));
    }

    void hexEscape() {
        int value = -1;
        if (pos_ + 1 < rtf_.size()) {
            const int high = hexValue(rtf_[pos_]);
            const int low = hexValue(rtf_[pos_ + 1]);
            if (high >= 0 && low >= 0) value = high * 16 + low;
        }
        // A malformed escape consumes nothing after the apostrophe; what follows is parsed as
        // usual.
        if (value < 0) return;
        pos_ += 2;
        textByte(static_cast<unsigned char>(value), true);
    }

    void unicodeCharacter(long value) {
        flushBytes();
        if (value < 0) value += 65536;
        if (!state_.skipped && value >= 0 && value <= 0xffff) text_.append(static_cast<char16_t>(value));
        pendingFallback_ = state_.unicodeFallbackLength;
    }

    void character(char16_t c) {
        flushBytes();
        // A character written by a control word ends a fallback that is still pending.
        pendingFallback_ = 0;
        if (!state_.skipped) text_.append(c);
    }

    // Bytes of the document's code page gather until something else comes, so that double-byte code
    // pages decode whole characters.
    void textByte(unsigned char byte, bool escaped) {
        // An escaped byte counts as one fallback character, just like a plain one.
        if (pendingFallback_ > 0) {
            --pendingFallback_;
            return;
        }
        if (state_.skipped) return;
        // Escaped bytes below 0x80 are gathered too, since they can be the second half of a
        // double-byte character: \'83\'5c is one character in code page 932.
        if (byte < 0x80 && !escaped) {
            flushBytes();
            text_.append(static_cast<char16_t>(byte));
        } else {
            pendingBytes_ += static_cast<char>(byte);
        }
    }

    void flushBytes() {
        if (pendingBytes_.empty()) return;
        // Without a converter the gathered bytes are dropped.
        if (codePage_) {
            UErrorCode status = U_ZERO_ERROR;
            text_.append(DocumentText(pendingBytes_.data(), static_cast<int32_t>(pendingBytes_.size()),
                                      codePage_.get(), status));
        }
        pendingBytes_.clear();
    }

    std::string_view rtf_;
    size_t pos_ = 0;
    Converter codePage_;
    GroupState state_;
    std::vector<GroupState> groups_;
    int pendingFallback_ = 0;
    std::string pendingBytes_;
    DocumentText text_;
};

} // namespace

std::optional<DocumentText> rtfText(std::string_view rtf) {
    // Leading spaces or a byte order mark also count as not being RTF.
    if (!rtf.starts_with("{\\rtf")) return std::nullopt;
    return RtfParser(rtf).parse();
}

} // namespace vistrel
