// The application's logging categories, and the bridge that hands the core's failure reports to
// them. Every line is a debug message, so the categories are silent by default;
// QT_LOGGING_RULES="vistrel.*=true" (or one category, such as "vistrel.index=true") switches them on.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(vistrelIndexLog)   // "vistrel.index": scans, live updates, the cache file
Q_DECLARE_LOGGING_CATEGORY(vistrelSearchLog)  // "vistrel.search": the name search
Q_DECLARE_LOGGING_CATEGORY(vistrelContentLog) // "vistrel.content": content search, readers, Tracker
Q_DECLARE_LOGGING_CATEGORY(vistrelAppLog)     // "vistrel.app": the shell (windows, tray, hot key)

namespace vistrel {

// Connects the core's reports to the categories above. Called once at start, before the model.
void installDebugLog();

} // namespace vistrel
