// Case folding shared by the index and the search: every lower-cased text is in NFC, so that
// canonically equivalent names compare equal byte for byte.
#pragma once

#include <string>
#include <string_view>

namespace vistrel {

// The full Unicode lower-case mapping (locale-independent), then NFC. Invalid UTF-8 becomes U+FFFD.
std::string lowerCased(std::string_view utf8);
// Appends lowerCased(utf8) to out; allocation-free for ASCII text when out has room.
void appendLowerCased(std::string_view utf8, std::string& out);
// NFC form of the text. Invalid UTF-8 becomes U+FFFD.
std::string nfc(std::string_view utf8);
// Whether the bytes are all ASCII (then lower-casing is a byte map and NFC is the identity).
bool isAscii(std::string_view text);
// The ASCII lower case of a byte; any other byte as it is.
inline char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}
// Whether the text holds `lowerTerm`, written in ASCII lower case, with its ASCII letters in either
// case; searched in place, without a lower-cased copy of the text.
bool containsIgnoringAsciiCase(std::string_view text, std::string_view lowerTerm);
// The text as valid UTF-8: invalid sequences become U+FFFD; valid input is returned unchanged.
std::string validUTF8(std::string_view bytes);

} // namespace vistrel
