/*
 * Shows a summary of the selection beside a copy button; the numbers come in through setSelection
 * and the copying itself is left to the callback given at construction.
 */
#include "UI/Preview/MultiSelectionBanner.h"

#include "Localization/Formatters.h"
#include "UI/Theme/ThemeFonts.h"
#include "UI/Theme/VistrelTheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace vistrel {

// A free function, so the text can be had without a banner. The count is put in as it is, with no
// special wording for 0 or 1.
QString selectionSummaryText(size_t count, int64_t totalBytes) {
    return QString::number(count) + QStringLiteral(" selected • ") +
           QString::fromStdString(Formatters::formatBytes(totalBytes, false));
}

// The summary stays empty until the first setSelection. onCopyAll is called without a check, so it
// must not be empty.
MultiSelectionBanner::MultiSelectionBanner(std::function<void()> onCopyAll, QWidget* parent)
    : FilledSection(VistrelTheme::withOpacity(VistrelTheme::accent(), 0.14), parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(8);
    layout->addWidget(PreviewStyle::makeSymbolLabel("checkmark.circle.fill", 13, this));
    summary_ = PreviewStyle::makeLabel({}, ThemeFonts::system(11.5, QFont::Bold), this);
    summary_->setObjectName(QStringLiteral("selectionSummary"));
    PreviewStyle::setTextColour(summary_, VistrelTheme::accentLight());
    layout->addWidget(summary_);
    layout->addStretch();
    auto* copyAll = new QPushButton(QStringLiteral("⌘C Copy All"), this);
    copyAll->setObjectName(QStringLiteral("copyAllButton"));
    copyAll->setFont(ThemeFonts::system(10.5, QFont::DemiBold));
    // A click leaves the keyboard focus where it was, such as in the results.
    copyAll->setFocusPolicy(Qt::NoFocus);
    connect(copyAll, &QPushButton::clicked, this, [onCopyAll = std::move(onCopyAll)] { onCopyAll(); });
    layout->addWidget(copyAll);
}

void MultiSelectionBanner::setSelection(size_t count, int64_t totalBytes) {
    summary_->setText(selectionSummaryText(count, totalBytes));
}

} // namespace vistrel
