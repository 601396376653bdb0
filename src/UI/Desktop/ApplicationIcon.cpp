/*
 * Tests for an empty name, then an absolute path, before trying the theme.
 */
#include "UI/Desktop/ApplicationIcon.h"

#include <QDir>

namespace vistrel {

QIcon applicationIcon(const QString& iconName) {
    if (iconName.isEmpty()) return {};
    if (QDir::isAbsolutePath(iconName)) return QIcon(iconName);
    return QIcon::fromTheme(iconName);
}

} // namespace vistrel
