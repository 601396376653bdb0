// Which selected files the pane reads as text, and how a text excerpt is read and decoded. The
// reads are bounded so that browsing large files stays quick; safe to call from any thread.
#pragma once

#include "Models/FileModels.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vistrel {

inline constexpr int64_t maxTextPreviewFileBytes = 5'242'880;
inline constexpr size_t textPreviewReadBytes = 65'536;
inline constexpr size_t binaryProbeBytes = 1'024;

// Code, a listed text extension or a dot-file, with a recorded size of at most 5 MiB.
bool qualifiesForTextPreview(const SearchResultItem& item);

// The first `limit` bytes decoded as UTF-8, else as ISO Latin-1 (a character cut at the limit makes
// the UTF-8 decoding fail: no repair). Nothing for an unreadable or empty file, or one with a NUL
// byte among its first 1,024 bytes.
std::optional<QString> readTextExcerpt(const std::string& path, size_t limit = textPreviewReadBytes);

// The decoding step of readTextExcerpt, on bytes already read.
std::optional<QString> decodeTextExcerpt(const QByteArray& bytes);

} // namespace vistrel
