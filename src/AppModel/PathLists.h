// Conversions between the model's path lists (Qt) and the core's (UTF-8 strings).
#pragma once

#include <QStringList>

#include <string>
#include <vector>

namespace vistrel {

inline std::vector<std::string> toStdPaths(const QStringList& paths) {
    std::vector<std::string> converted;
    converted.reserve(paths.size());
    for (const QString& path : paths)
        converted.push_back(path.toStdString());
    return converted;
}

} // namespace vistrel
