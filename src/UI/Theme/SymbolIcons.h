// The window's symbols by the names the design uses ("magnifyingglass", "xmark.circle.fill", ...).
// Each maps to a freedesktop icon name; on a desktop whose theme lacks it, a drawn glyph stands in,
// so every symbol shows on a bare system.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

#include <string_view>

namespace vistrel {

// The symbol's icon; an unknown name gives a drawn question mark, never a null icon.
QIcon symbolIcon(std::string_view symbolName);

// The symbol's silhouette filled with one colour, `side` design pixels square at the device
// ratio, whatever colours the icon theme paints it in.
QPixmap tintedSymbol(std::string_view symbolName, int side, const QColor& colour, qreal devicePixelRatio);

// Outside a desktop session Qt knows no icon theme: then the freedesktop names are looked up in
// Adwaita, when it is installed, before the drawn glyphs stand in.
void installIconThemeFallback();

} // namespace vistrel
