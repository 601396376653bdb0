/*
 * Works out the table's text colours afresh at each call from the palette and the theme's accents.
 * The quieter labels are the text colour at a lower opacity, so they follow it in light and dark
 * themes alike.
 */
#include "UI/Results/ResultsColours.h"

#include "UI/Theme/VistrelTheme.h"

namespace vistrel::ResultsColours {

namespace {

bool isDark(const QPalette& palette) {
    // Lightness runs from 0 to 255, so a base of 30 counts as dark and one of 245 as light.
    return palette.color(QPalette::Base).lightness() < 128;
}

QColor withAlpha(QColor colour, float alpha) {
    // Replaces the colour's own opacity rather than multiplying it.
    colour.setAlphaF(alpha);
    return colour;
}

} // namespace

QColor label(const QPalette& palette) {
    return palette.color(QPalette::Text);
}

QColor secondaryLabel(const QPalette& palette) {
    return withAlpha(label(palette), isDark(palette) ? 0.55f : 0.5f);
}

QColor tertiaryLabel(const QPalette& palette) {
    return withAlpha(label(palette), isDark(palette) ? 0.25f : 0.26f);
}

QColor systemOrange(const QPalette& palette) {
    return isDark(palette) ? QColor(255, 159, 10) : VistrelTheme::systemOrange();
}

QColor bucket(DateDivisionBucket bucket, const QPalette& palette) {
    switch (bucket) {
    case DateDivisionBucket::today:
        return VistrelTheme::nsAccentLight();
    case DateDivisionBucket::yesterday:
        return systemOrange(palette);
    case DateDivisionBucket::last7Days:
        return VistrelTheme::nsAccent();
    case DateDivisionBucket::last30Days:
    case DateDivisionBucket::thisYear:
        return secondaryLabel(palette);
    case DateDivisionBucket::older:
    case DateDivisionBucket::all:
        break;
    }
    // The older and all periods end up here.
    return tertiaryLabel(palette);
}

} // namespace vistrel::ResultsColours
