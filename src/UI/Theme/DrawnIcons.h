// Plain drawn icons for a desktop without an icon theme. They paint on demand, so they can be
// made before the application object exists.
#pragma once

#include <QIcon>

namespace vistrel {

QIcon drawnFolderIcon();
QIcon drawnDocumentIcon();

} // namespace vistrel
