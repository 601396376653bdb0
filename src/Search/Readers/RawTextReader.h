// A file read as plain text.
#pragma once

#include "Search/Readers/DocumentText.h"

#include <optional>
#include <string>
#include <string_view>

namespace vistrel {

// The first 4 MiB of the file. Nothing when the file cannot be read or is empty.
std::optional<std::string> readRawBytes(const std::string& path);
// Those bytes decoded as UTF-8, or as ISO Latin-1 when that fails (for instance a character cut at
// the limit).
std::optional<DocumentText> readRawText(const std::string& path);
// The decoding rule alone.
DocumentText decodeUTF8OrLatin1(std::string_view bytes);

} // namespace vistrel
