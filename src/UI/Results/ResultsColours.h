// The text colours of the results table, taken from the palette's roles so that a dark theme stays
// readable: the label colour and its quieter secondary and tertiary forms, the system orange of the
// content badge and the colours of the date periods.
#pragma once

#include "Models/FileModels.h"

#include <QColor>
#include <QPalette>

namespace vistrel::ResultsColours {

QColor label(const QPalette& palette);
QColor secondaryLabel(const QPalette& palette);
QColor tertiaryLabel(const QPalette& palette);
QColor systemOrange(const QPalette& palette);
// Today in the light accent, yesterday orange, the last 7 days in the accent, then quieter.
QColor bucket(DateDivisionBucket bucket, const QPalette& palette);

} // namespace vistrel::ResultsColours
