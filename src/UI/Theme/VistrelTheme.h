// The fixed accent colours of the window, the results table and the preview (sRGB).
#pragma once

#include <QColor>

namespace vistrel::VistrelTheme {

// Chips, buttons, badges and highlights; the tint of the detached preview window.
const QColor& accent();
// Secondary highlights of the window and the preview.
const QColor& accentLight();
// The results table's accent.
const QColor& nsAccent();
// The results table's light accent: a touch warmer than accentLight.
const QColor& nsAccentLight();
// The results table's selected-row background.
const QColor& nsRowSelection();
// The system orange of badges, warnings and yesterday's dates.
const QColor& systemOrange();

// The colour with its opacity multiplied by `opacity`.
QColor withOpacity(QColor colour, qreal opacity);

} // namespace vistrel::VistrelTheme
