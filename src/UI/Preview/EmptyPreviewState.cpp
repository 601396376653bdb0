/*
 * Shows a centred column of a dimmed symbol, a title and a subtitle. The labels stay blank until
 * the owner calls setTexts(), which it repeats on a change of language; colours are mixed from the
 * palette at construction and again when the palette changes.
 */
#include "UI/Preview/EmptyPreviewState.h"

#include "UI/Preview/PreviewStyle.h"
#include "UI/Theme/SymbolIcons.h"
#include "UI/Theme/ThemeFonts.h"
#include "UI/Theme/VistrelTheme.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QVBoxLayout>

namespace vistrel {

EmptyPreviewState::EmptyPreviewState(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(24, 0, 24, 0);
    // This stretch and its twin at the end share the spare height, which keeps the column in the
    // vertical middle.
    layout->addStretch();
    symbol_ = new QLabel(this);
    symbol_->setPixmap(PreviewStyle::iconPixmap(symbolIcon("eye.square"), 48, this));
    // A text colour would not affect a pixmap, so the symbol is faded by an effect at half
    // opacity. setGraphicsEffect() gives the label ownership of it.
    auto* dimmed = new QGraphicsOpacityEffect(symbol_);
    dimmed->setOpacity(0.5);
    symbol_->setGraphicsEffect(dimmed);
    title_ = PreviewStyle::makeLabel({}, ThemeFonts::system(13, QFont::Medium), this);
    subtitle_ = PreviewStyle::makeLabel({}, ThemeFonts::system(11), this);
    subtitle_->setWordWrap(true);
    for (QLabel* label : {symbol_, title_, subtitle_})
        label->setAlignment(Qt::AlignCenter);
    layout->addWidget(symbol_, 0, Qt::AlignHCenter);
    layout->addWidget(title_, 0, Qt::AlignHCenter);
    // The wrapped text takes the full width: an aligned item would be given the height of its
    // unwrapped width and cut off its second line.
    layout->addWidget(subtitle_);
    layout->addStretch();
    applyColours();
}

void EmptyPreviewState::setTexts(const L10n& texts) {
    title_->setText(QString::fromUtf8(texts.emptyPreviewTitle()));
    subtitle_->setText(QString::fromUtf8(texts.emptyPreviewSubtitle()));
}

void EmptyPreviewState::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) applyColours();
}

// The subtitle takes the title's colour at 80 per cent opacity, so it stays the fainter of the two
// in any palette.
void EmptyPreviewState::applyColours() {
    const QColor secondary = PreviewStyle::secondary(palette());
    PreviewStyle::setTextColour(title_, secondary);
    PreviewStyle::setTextColour(subtitle_, VistrelTheme::withOpacity(secondary, 0.8));
}

} // namespace vistrel
