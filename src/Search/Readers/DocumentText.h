// The text of a document as the readers hand it over, and the budget that bounds it.
#pragma once

#include <unicode/unistr.h>

#include <cstddef>
#include <cstdint>

namespace vistrel {

using DocumentText = icu::UnicodeString;

// Bytes of a file read as plain text; also the most UTF-16 units a reader keeps of a document.
inline constexpr size_t rawTextByteLimit = 4'194'304;
inline constexpr int32_t documentTextLimit = static_cast<int32_t>(rawTextByteLimit);

} // namespace vistrel
