// The text of a document as the readers hand it over, and the budget that bounds it.
#pragma once

#include <unicode/unistr.h>

#include <cstddef>
#include <cstdint>

namespace vistrel {

using DocumentText = icu::UnicodeString;

// Bytes of a file read as plain text.
inline constexpr size_t rawTextByteLimit = 4'194'304;
// The most decoded text a document reader keeps, in bytes, so that the readers running in parallel
// stay bounded in memory. A document within the content search's size bound is read whole unless
// its text is larger than this.
inline constexpr size_t documentTextByteLimit = 32 * 1024 * 1024;
// The same bound in UTF-16 units, as the readers count their text.
inline constexpr int32_t documentTextLimit = static_cast<int32_t>(documentTextByteLimit / sizeof(char16_t));

} // namespace vistrel
