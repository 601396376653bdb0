// Small look helpers shared by the chips, rows, popovers and the wizard: colours by palette role
// (so a dark theme stays readable), symbols tinted in one colour, and labels in a design font.
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

#include <string_view>

class QLabel;
class QPushButton;
class QWidget;

namespace vistrel::ViewStyle {

// Roles of the design, mapped onto the widget's palette.
QColor windowBackground(const QWidget* widget);
QColor controlBackground(const QWidget* widget);
QColor textBackground(const QWidget* widget);
QColor primaryText(const QWidget* widget);
QColor secondaryText(const QWidget* widget);

// Named system colours, the same in light and dark themes (orange: VistrelTheme::systemOrange).
QColor green();
QColor red();

// A text of the core (UTF-8) as Qt text.
inline QString qtext(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
// A text shown on a push button or menu item, where "&" would otherwise mark a shortcut key.
inline QString buttonText(QString text) {
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// A symbol drawn as one flat shape in `colour`, `points` design points high, sharp on the screen.
QPixmap symbolPixmap(std::string_view symbolName, qreal points, const QColor& colour);
// The pixel size of a symbol drawn beside a font of `points` design points.
int symbolSize(qreal points);

// A label with a design font and a text colour; `text` may be empty.
QLabel* makeLabel(const QString& text, const QFont& font, QWidget* parent = nullptr);
void setTextColour(QLabel* label, const QColor& colour);
// A label that shows a tinted symbol.
QLabel* makeSymbolLabel(std::string_view symbolName, qreal points, const QColor& colour,
                        QWidget* parent = nullptr);

// A small bordered push button with a symbol before its text; the owner sets the text.
QPushButton* makeSmallButton(std::string_view symbolName, QWidget* parent);

// A thin vertical line `height` design points high, for the rows of chips.
QWidget* makeVerticalDivider(int height, QWidget* parent = nullptr);
// A thin full-width horizontal line.
QWidget* makeHorizontalDivider(QWidget* parent = nullptr);

} // namespace vistrel::ViewStyle
