// Plain text of Rich Text Format documents.
#pragma once

#include "Search/Readers/DocumentText.h"

#include <optional>
#include <string_view>

namespace vistrel {

// The visible text: groups, control words, \'hh and \uN escapes (with \ucN fallbacks skipped) and
// code pages are honoured; font tables, pictures, fields' instructions and other destinations are
// skipped. Unbalanced groups end or are ignored. Nothing when the bytes are not RTF.
std::optional<DocumentText> rtfText(std::string_view rtf);

} // namespace vistrel
