// The renderer the user asks for in the pane's mode picker, and the extension lists that decide
// between the text view and the system preview.
#pragma once

#include <QString>

#include <array>
#include <string_view>

namespace vistrel {

enum class PreviewDisplayMode { automatic, quickLook, textCode };
inline constexpr std::array<PreviewDisplayMode, 3> allPreviewDisplayModes = {
    PreviewDisplayMode::automatic, PreviewDisplayMode::quickLook, PreviewDisplayMode::textCode};

// The picker label, the same in every interface language.
QString rawValue(PreviewDisplayMode mode);

inline constexpr std::array<std::string_view, 34> textPreviewExtensions = {
    "txt", "md",   "markdown", "csv", "tsv", "log", "json", "jsonl", "xml", "yaml", "yml",  "toml",
    "ini", "conf", "cfg",      "env", "sh",  "zsh", "py",   "swift", "js",  "ts",   "html", "css",
    "sql", "c",    "cpp",      "h",   "rs",  "go",  "java", "rb",    "php", "plist"};
// Shown by the system preview in the automatic mode even when their text was read.
inline constexpr std::array<std::string_view, 14> quickLookFirstExtensions = {
    "pdf", "html", "htm", "svg",  "rtf",   "doc",     "docx",
    "xls", "xlsx", "ppt", "pptx", "pages", "numbers", "key"};

bool isTextPreviewExtension(std::string_view ext);
bool isQuickLookFirstExtension(std::string_view ext);

// Whether the content area shows the text view rather than the system preview.
bool shouldShowTextPreview(PreviewDisplayMode mode, bool hasText, std::string_view ext);

} // namespace vistrel
