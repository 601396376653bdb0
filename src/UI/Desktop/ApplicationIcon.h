// The icon of a desktop application as its desktop entry names it.
#pragma once

#include <QIcon>
#include <QString>

namespace vistrel {

// An absolute path names an icon file; anything else is a name in the icon theme. Empty: no icon.
QIcon applicationIcon(const QString& iconName);

} // namespace vistrel
