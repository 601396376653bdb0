/*
 * Lays the magnifier, the field and the clear button in a row and paints the rounded box behind
 * them. The query lives in the model: the button empties it there, and the model's change signal
 * then updates both the field and the button's visibility. The two symbols are pixmaps with their
 * colour and pixel ratio baked in, so they are made again when the palette or the screen changes.
 */
#include "UI/Search/SearchBox.h"

#include "AppModel/AppViewModel.h"
#include "UI/Search/SearchField.h"
#include "UI/Theme/SymbolIcons.h"
#include "UI/Theme/VistrelTheme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace vistrel {

namespace {

constexpr qreal cornerRadius = 8;
constexpr qreal outlineWidth = 1.2;
constexpr qreal outlineOpacity = 0.45;
constexpr int magnifierSize = 17;
constexpr int clearMarkSize = 14;

} // namespace

SearchBox::SearchBox(AppViewModel& model, QWidget* parent)
    : QWidget(parent), model_(model), magnifier_(new QLabel(this)), field_(new SearchField(model, this)),
      clearButton_(new QToolButton(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 10, 5);
    row->setSpacing(8);
    row->addWidget(magnifier_);
    row->addWidget(field_, 1);
    row->addWidget(clearButton_);

    clearButton_->setAutoRaise(true);
    // A click leaves the keyboard focus where it was, so typing can go on in the field.
    clearButton_->setFocusPolicy(Qt::NoFocus);
    clearButton_->setCursor(Qt::ArrowCursor);
    clearButton_->setIconSize(QSize(clearMarkSize, clearMarkSize));
    clearButton_->setStyleSheet(
        QStringLiteral("QToolButton { border: none; padding: 0; background: transparent; }"));
    clearButton_->setAccessibleName(QStringLiteral("Clear"));
    // Both are called once here because the signal and the events that call them later report
    // changes only, not the starting state.
    paintSymbols();
    showClearButtonForQuery();

    connect(clearButton_, &QToolButton::clicked, this, [this] { model_.setSearchText(QString()); });
    connect(&model_, &AppViewModel::searchTextChanged, this, &SearchBox::showClearButtonForQuery);
}

// Any character counts, blanks included.
void SearchBox::showClearButtonForQuery() {
    clearButton_->setVisible(!model_.searchText().isEmpty());
}

void SearchBox::paintSymbols() {
    const qreal ratio = devicePixelRatioF();
    magnifier_->setPixmap(tintedSymbol("magnifyingglass", magnifierSize, VistrelTheme::accent(), ratio));
    clearButton_->setIcon(
        tintedSymbol("xmark.circle.fill", clearMarkSize, palette().color(QPalette::PlaceholderText), ratio));
}

void SearchBox::changeEvent(QEvent* event) {
    // A move to another screen may bring another pixel ratio, at which the old pixmaps would look
    // blurred.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ScreenChangeInternal)
        paintSymbols();
    QWidget::changeEvent(event);
}

void SearchBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A stroke is centred on its path, so the box is drawn in by half the width, 0.6 on each side;
    // otherwise the outer half of the outline would be clipped at the widget's edge.
    const qreal inset = outlineWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QColor outline = VistrelTheme::accent();
    outline.setAlphaF(outlineOpacity);
    painter.setPen(QPen(outline, outlineWidth));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(box, cornerRadius, cornerRadius);
}

} // namespace vistrel
