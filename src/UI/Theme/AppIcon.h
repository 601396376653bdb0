// The application's own icon (a magnifier with a spark), for the windows, the tray item and the
// idle view; compiled into the window library as the resource ":/vistrel/vistrel.svg".
#pragma once

#include <QIcon>

namespace vistrel {

QIcon appIcon();

} // namespace vistrel
