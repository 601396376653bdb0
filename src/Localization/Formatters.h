// The text forms of sizes, counts, dates, relative ages and paths shared by every view. Dates and
// counts are Italian whatever the interface language; sizes follow the user's number conventions.
// Every function is safe to call from any thread.
#pragma once

#include "Localization/ByteCountFormatter.h"
#include "Models/FileModels.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vistrel::Formatters {

// The shared size formatter, made once with the user's number locale.
const ByteCountFormatter& byteFormatter();

// "--" for a folder, "0 B" for zero, otherwise the size text (a negative count included).
std::string formatBytes(int64_t bytes, bool isDirectory);
// "dd/MM/yyyy HH:mm" in local time for t seconds after 1970; "--" when t is below 1.
std::string formatTimestamp(int64_t t);
// Italian digit grouping: 1.000.
std::string formatInt(int64_t n);
// The home folder, or a path inside it, written from "~"; any other path unchanged.
std::string compactPath(std::string_view path, std::string_view home);
// The same against the user's home folder.
std::string compactPath(std::string_view path);
// The Italian age of t relative to the thresholds' now ("Adesso", "5 min fa", "Ieri", ...);
// empty when t is below 1.
std::string formatRelativeTimestamp(int64_t t, const DateThresholds& thresholds);

} // namespace vistrel::Formatters
