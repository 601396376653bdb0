/*
 * Makes the labels, icons and lines of the preview pane and paints its filled backgrounds. A
 * FilledSection looks up its palette role while painting and so follows a theme change by itself.
 * A colour given to setTextColour is stored in the widget's palette instead, and the caller has to
 * set it again.
 */
#include "UI/Preview/PreviewStyle.h"

#include "UI/Theme/SymbolIcons.h"
#include "UI/Theme/VistrelTheme.h"

#include <QFrame>
#include <QPainter>
#include <QPainterPath>

namespace vistrel::PreviewStyle {

QColor secondary(const QPalette& palette) {
    return VistrelTheme::withOpacity(palette.color(QPalette::WindowText), 0.6);
}

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

QLabel* makeLabel(const QString& text, const QFont& font, QWidget* parent) {
    auto* label = new TextLabel(text, parent);
    label->setFont(font);
    return label;
}

QLabel* makeSymbolLabel(std::string_view symbolName, qreal points, QWidget* parent) {
    auto* label = new QLabel(parent);
    // The box is a fifth larger than the point size: 10 points give a side of 12.
    const int side = qRound(points * 1.2);
    label->setPixmap(iconPixmap(symbolIcon(symbolName), side, parent));
    label->setFixedSize(side, side);
    return label;
}

QPixmap iconPixmap(const QIcon& icon, int side, const QWidget* shownOn) {
    const qreal ratio = shownOn ? shownOn->devicePixelRatioF() : 1.0;
    // At side 20 and ratio 1.5 the pixmap holds 30 by 30 pixels, yet once the ratio is set the
    // painter works in 20 by 20 units.
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    icon.paint(&painter, QRect(0, 0, side, side));
    return pixmap;
}

QFrame* makeDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

} // namespace vistrel::PreviewStyle

namespace vistrel {

FilledSection::FilledSection(QPalette::ColorRole role, qreal alpha, QWidget* parent)
    : QWidget(parent), role_(role), alpha_(alpha) {}

FilledSection::FilledSection(QColor fixed, QWidget* parent) : QWidget(parent), fixed_(fixed) {}

void FilledSection::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A default QColor is invalid, which is how the role constructor selects the palette branch.
    painter.fillRect(rect(),
                     fixed_.isValid() ? fixed_ : VistrelTheme::withOpacity(palette().color(role_), alpha_));
}

CapsuleLabel::CapsuleLabel(QWidget* parent) : TextLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CapsuleLabel::setColours(const QColor& fill, const QColor& text) {
    fill_ = fill;
    PreviewStyle::setTextColour(this, text);
    // A change of the fill alone leaves the palette equal, so setTextColour may cause no repaint.
    update();
}

void CapsuleLabel::paintEvent(QPaintEvent* event) {
    if (!text().isEmpty()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath capsule;
        // Half a pixel off each side keeps the smoothed edge inside the widget. A height of 18
        // gives a box of 17 and end radii of 8.5.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.fillPath(capsule, fill_);
    }
    TextLabel::paintEvent(event);
}

} // namespace vistrel
