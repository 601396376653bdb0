/*
 * Loads the icon from its resource on the first call and returns that same icon afterwards.
 */
#include "UI/Theme/AppIcon.h"

namespace vistrel {

QIcon appIcon() {
    static const QIcon icon(QStringLiteral(":/vistrel/vistrel.svg"));
    return icon;
}

} // namespace vistrel
