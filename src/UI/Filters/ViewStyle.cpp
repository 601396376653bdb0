/*
 * Reads colours by role from a widget's palette, or from the application's when the widget is
 * null, and builds the small labels, buttons and dividers that use them. Symbol pixmaps and button
 * icons share symbolSize, so they keep one proportion to the text beside them. The colour
 * functions return plain values as of the call; a label or pixmap given one keeps it until it is
 * set again.
 */
#include "UI/Filters/ViewStyle.h"

#include "UI/Theme/SymbolIcons.h"
#include "UI/Theme/ThemeFonts.h"
#include "UI/Theme/VistrelTheme.h"
#include "UI/Widgets/TextLabel.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

#include <cmath>

namespace vistrel::ViewStyle {

namespace {

QPalette paletteOf(const QWidget* widget) {
    return widget ? widget->palette() : QGuiApplication::palette();
}

} // namespace

QColor windowBackground(const QWidget* widget) {
    return paletteOf(widget).color(QPalette::Window);
}

// Lists and controls sit on the base colour, a step apart from the window's own background.
QColor controlBackground(const QWidget* widget) {
    return paletteOf(widget).color(QPalette::Base);
}

QColor textBackground(const QWidget* widget) {
    return paletteOf(widget).color(QPalette::Base);
}

QColor primaryText(const QWidget* widget) {
    return paletteOf(widget).color(QPalette::WindowText);
}

// Half of the primary colour, as secondary labels are on either theme.
QColor secondaryText(const QWidget* widget) {
    return VistrelTheme::withOpacity(primaryText(widget), 0.5);
}

QColor green() {
    return QColor(52, 199, 89);
}

QColor red() {
    return QColor(255, 59, 48);
}

int symbolSize(qreal points) {
    // Rounds up to whole units: 11 points give 13.2, so 14, and 14 points give 16.8, so 17.
    return int(std::ceil(points * 1.2));
}

QPixmap symbolPixmap(std::string_view symbolName, qreal points, const QColor& colour) {
    // The application's ratio is the highest of its screens, so the symbol is sharp on the densest
    // one. Without an application object the ratio is 1.
    return tintedSymbol(symbolName, symbolSize(points), colour, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}

QLabel* makeLabel(const QString& text, const QFont& font, QWidget* parent) {
    auto* label = new TextLabel(text, parent);
    label->setFont(font);
    // Qt's automatic detection would render a text that looks like HTML as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void setTextColour(QLabel* label, const QColor& colour) {
    // Inside a button a label would otherwise draw in the button's text role, not in this colour.
    label->setForegroundRole(QPalette::WindowText);
    QPalette palette = label->palette();
    // Setting a palette sends a change event and repaints, so an unchanged colour stops here.
    if (palette.color(QPalette::WindowText) == colour) return;
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QLabel* makeSymbolLabel(std::string_view symbolName, qreal points, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(symbolPixmap(symbolName, points, colour));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QPushButton* makeSmallButton(std::string_view symbolName, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setFont(ThemeFonts::system(11));
    button->setIcon(symbolIcon(symbolName));
    button->setIconSize(QSize(symbolSize(11), symbolSize(11)));
    // Reachable by Tab, but a click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

QWidget* makeVerticalDivider(int height, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    // A plain frame line is drawn in the foreground role, so this picks its colour from the
    // palette.
    line->setForegroundRole(QPalette::Mid);
    line->setFixedSize(1, height);
    return line;
}

QWidget* makeHorizontalDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    line->setFixedHeight(1);
    return line;
}

} // namespace vistrel::ViewStyle
