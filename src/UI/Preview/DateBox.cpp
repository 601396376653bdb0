/*
 * Draws a rounded, clickable box around three labels and a symbol. The owner pushes content in
 * with setContent(), and a click goes out through the callback given at construction. The
 * highlight flag is the only state kept beside the widgets: applyColours() turns it into label
 * colours and paintEvent() into the border, so a change of the flag needs both a recolouring and a
 * repaint.
 */
#include "UI/Preview/DateBox.h"

#include "Localization/Formatters.h"
#include "Models/FileModels.h"
#include "UI/Preview/PreviewStyle.h"
#include "UI/Theme/SymbolIcons.h"
#include "UI/Theme/ThemeFonts.h"
#include "UI/Theme/VistrelTheme.h"
#include "UI/Widgets/ElidedLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vistrel {

// onClick must hold a callable, because a click invokes it without a test.
DateBox::DateBox(std::string_view symbolName, std::function<void()> onClick, QWidget* parent)
    : QFrame(parent), onClick_(std::move(onClick)) {
    setToolTip(QStringLiteral("Clicca per usare questa data come filtro temporale attivo"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->setSpacing(3);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(4);
    symbol_ = new QLabel(this);
    symbol_->setFixedSize(12, 12);
    symbol_->setPixmap(PreviewStyle::iconPixmap(symbolIcon(symbolName), 12, this));
    titleRow->addWidget(symbol_);
    // A narrow pane cuts the title with an ellipsis rather than mid-letter.
    title_ = new ElidedLabel(this);
    title_->setFont(ThemeFonts::system(9.5, QFont::Bold));
    title_->setObjectName(QStringLiteral("dateTitle"));
    titleRow->addWidget(title_);
    titleRow->addStretch();
    age_ = new CapsuleLabel(this);
    age_->setObjectName(QStringLiteral("relativeAge"));
    age_->setFont(ThemeFonts::system(9.5, QFont::DemiBold));
    age_->setContentsMargins(5, 1, 5, 1);
    titleRow->addWidget(age_);
    layout->addLayout(titleRow);
    date_ = PreviewStyle::makeLabel({}, ThemeFonts::monospaced(11.5, QFont::Medium), this);
    date_->setObjectName(QStringLiteral("fullDate"));
    layout->addWidget(date_);
    // Needed although setContent() follows: the flag starts as false, so a first setContent()
    // without highlight returns before it would colour anything.
    applyColours();
}

void DateBox::setContent(const QString& title, int64_t timestamp, const DateThresholds& thresholds,
                         bool isHighlighted) {
    title_->setText(title);
    age_->setText(QString::fromStdString(Formatters::formatRelativeTimestamp(timestamp, thresholds)));
    date_->setText(QString::fromStdString(Formatters::formatTimestamp(timestamp)));
    // The texts above change on every call, but colours and border depend only on the flag, so the
    // rest is skipped while it stays the same.
    if (isHighlighted == isHighlighted_) return;
    isHighlighted_ = isHighlighted;
    applyColours();
    update();
}

// Passes the labels finished colours mixed from the current palette, so it has to run again
// whenever the flag or the palette changes. The title and the age share one tint; the capsule
// behind the age is a fainter shade.
void DateBox::applyColours() {
    const QColor secondary = PreviewStyle::secondary(palette());
    const QColor tint = isHighlighted_ ? VistrelTheme::accentLight() : secondary;
    PreviewStyle::setTextColour(title_, tint);
    age_->setColours(isHighlighted_ ? VistrelTheme::withOpacity(VistrelTheme::accent(), 0.16)
                                    : VistrelTheme::withOpacity(secondary, 0.12),
                     tint);
}

void DateBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // A pen one pixel wide is centred on its path, so the path is drawn in by half a pixel: in a
    // box 100 wide it runs from 0.5 to 99.5 and the stroke fills the outermost pixels instead of
    // being clipped.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    painter.fillPath(box, palette().color(QPalette::Base));
    painter.setPen(QPen(isHighlighted_ ? VistrelTheme::withOpacity(VistrelTheme::accent(), 0.55)
                                       : VistrelTheme::withOpacity(PreviewStyle::secondary(palette()), 0.15),
                        1));
    painter.drawPath(box);
}

void DateBox::mouseReleaseEvent(QMouseEvent* event) {
    // Qt delivers the release to the widget that was pressed even if the pointer has left it.
    // Testing the position lets the user cancel by dragging out before letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onClick_();
}

void DateBox::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // Only the labels hold colours from the old palette; paintEvent() reads the palette afresh
    // each time.
    if (event->type() == QEvent::PaletteChange) applyColours();
}

} // namespace vistrel
