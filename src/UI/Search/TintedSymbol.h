// A symbol drawn in one colour, for symbols that carry a colour of their own (the accent
// magnifier, the secondary clear mark) whatever the icon theme paints them in.
#pragma once

#include <QColor>
#include <QPixmap>

#include <string_view>

namespace vistrel {

// The symbol's silhouette filled with `colour`, `size` design pixels square, at the device ratio.
QPixmap tintedSymbol(std::string_view symbolName, int size, const QColor& colour, qreal devicePixelRatio);

} // namespace vistrel
