/*
 * Stacks an icon, a file name and a line of facts in the middle of the available space. setFile()
 * replaces all three together, so nothing of the previous file remains.
 */
#include "UI/Preview/FileIconView.h"

#include "Localization/Formatters.h"
#include "UI/Preview/PreviewStyle.h"
#include "UI/Theme/ThemeFonts.h"
#include "UI/Widgets/TextLabel.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace vistrel {

FileIconView::FileIconView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(10);
    layout->addStretch();
    icon_ = new QLabel(this);
    name_ = new TextLabel(this);
    name_->setWordWrap(true);
    name_->setFont(ThemeFonts::system(14, QFont::DemiBold));
    // By default a label guesses the format, and a file named "<b>a</b>.txt" could be shown as
    // bold text. Plain text shows the name as it is.
    name_->setTextFormat(Qt::PlainText);
    // Ignoring the width hint keeps a long name from widening the pane; it wraps at the width it
    // is given.
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    facts_ = PreviewStyle::makeLabel({}, ThemeFonts::system(11.5), this);
    facts_->setObjectName(QStringLiteral("fileFacts"));
    for (QLabel* label : {icon_, name_, facts_}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    layout->addStretch();
    PreviewStyle::setTextColour(facts_, PreviewStyle::secondary(palette()));
}

// An empty kind leaves the size alone, without the dash; the kind "Text" gives "Text — " followed
// by the size.
void FileIconView::setFile(const QIcon& icon, const QString& name, const QString& kind, int64_t size) {
    icon_->setPixmap(PreviewStyle::iconPixmap(icon, 128, this));
    name_->setText(name);
    const QString sizeText = QString::fromStdString(Formatters::formatBytes(size, false));
    facts_->setText(kind.isEmpty() ? sizeText : kind + QStringLiteral(" — ") + sizeText);
}

void FileIconView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The facts colour was computed from the old palette, so it is computed again.
    if (event->type() == QEvent::PaletteChange)
        PreviewStyle::setTextColour(facts_, PreviewStyle::secondary(palette()));
}

} // namespace vistrel
