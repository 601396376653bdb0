/*
 * Lays out a button's symbol, title and badge as child widgets in one row. The symbol is a pixmap
 * painted in the content colour, so its name and size are kept and it is painted again when the
 * colour changes. The setters for title, font, colour and badge text return early when nothing
 * changes, so owners can call them on each refresh. A new text or font is followed by
 * updateGeometry, because the chip's size depends on it.
 */
#include "UI/Filters/ChipButton.h"

#include "UI/Filters/ViewStyle.h"

#include <QHBoxLayout>
#include <QLabel>

namespace vistrel {

ChipButton::ChipButton(const QString& title, const QFont& font, QMargins insets, int spacing, QWidget* parent)
    : ShapedButton(parent), row_(new QHBoxLayout(this)), title_(ViewStyle::makeLabel(title, font, this)) {
    row_->setContentsMargins(insets);
    row_->setSpacing(spacing);
    row_->addWidget(title_, 0, Qt::AlignVCenter);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ChipButton::setSymbol(std::string_view symbolName, qreal points, bool afterTitle) {
    // A later call reuses the label and its position, so afterTitle counts only the first time.
    if (!symbol_) {
        symbol_ = new QLabel(this);
        row_->insertWidget(afterTitle ? row_->indexOf(title_) + 1 : 0, symbol_, 0, Qt::AlignVCenter);
    }
    symbolName_ = symbolName;
    symbolPoints_ = points;
    // Without a content colour nothing is painted yet; setContentColour does it once the colour is
    // known.
    if (contentColour_.isValid())
        symbol_->setPixmap(ViewStyle::symbolPixmap(symbolName_, symbolPoints_, contentColour_));
}

void ChipButton::addBadge(const QFont& font, QMargins insets) {
    badge_ = new ShapedBox(this);
    auto* badgeRow = new QHBoxLayout(badge_);
    badgeRow->setContentsMargins(insets);
    badgeText_ = ViewStyle::makeLabel(QString(), font, badge_);
    badgeRow->addWidget(badgeText_);
    row_->addWidget(badge_, 0, Qt::AlignVCenter);
}

QString ChipButton::title() const {
    return title_->text();
}

void ChipButton::setTitle(const QString& title) {
    if (title_->text() == title) return;
    title_->setText(title);
    setAccessibleName(title);
    updateGeometry();
}

void ChipButton::setTitleFont(const QFont& font) {
    if (title_->font() == font) return;
    title_->setFont(font);
    updateGeometry();
}

void ChipButton::setContentColour(const QColor& colour) {
    // The colour starts out invalid, so the first valid one passes this test.
    if (colour == contentColour_) return;
    contentColour_ = colour;
    ViewStyle::setTextColour(title_, colour);
    if (badgeText_) ViewStyle::setTextColour(badgeText_, colour);
    if (symbol_) symbol_->setPixmap(ViewStyle::symbolPixmap(symbolName_, symbolPoints_, colour));
}

void ChipButton::setBadgeText(const QString& text) {
    // Has no effect before addBadge has made the label.
    if (badgeText_ && badgeText_->text() != text) {
        badgeText_->setText(text);
        setAccessibleDescription(text);
        updateGeometry();
    }
}

void ChipButton::setBadgeFill(const QColor& fill) {
    if (badge_) badge_->setShape({RoundedShape::capsule, fill});
}

} // namespace vistrel
