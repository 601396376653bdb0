// Colours and small building blocks shared by the views of the preview pane. Colours come from
// the palette's roles (so a dark theme stays readable) or from the theme's fixed accents.
#pragma once

#include "UI/Widgets/TextLabel.h"

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <string_view>

class QFrame;

namespace vistrel::PreviewStyle {

// The secondary text colour: the window text, dimmed.
QColor secondary(const QPalette& palette);

// The label's text colour.
void setTextColour(QWidget* widget, const QColor& colour);
QLabel* makeLabel(const QString& text, const QFont& font, QWidget* parent);
// A label showing a symbol at `points` design points.
QLabel* makeSymbolLabel(std::string_view symbolName, qreal points, QWidget* parent);
// The icon drawn at `side` design pixels on a transparent pixmap (some icon engines leave the
// pixmap they are asked for unfilled).
QPixmap iconPixmap(const QIcon& icon, int side, const QWidget* shownOn);
// A one-pixel horizontal line between sections.
QFrame* makeDivider(QWidget* parent);

} // namespace vistrel::PreviewStyle

namespace vistrel {

// A section painted with one colour over whatever lies below it: a palette role at an opacity, or
// a fixed colour.
class FilledSection : public QWidget {
  public:
    FilledSection(QPalette::ColorRole role, qreal alpha, QWidget* parent = nullptr);
    FilledSection(QColor fixed, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPalette::ColorRole role_ = QPalette::Window;
    qreal alpha_ = 1.0;
    QColor fixed_;
};

// A short text on a filled capsule (the kind chip, the relative age of a date).
class CapsuleLabel : public TextLabel {
  public:
    explicit CapsuleLabel(QWidget* parent = nullptr);
    void setColours(const QColor& fill, const QColor& text);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor fill_;
};

} // namespace vistrel
