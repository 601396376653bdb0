/*
 * Lays out an orange-tinted strip with a symbol and title above a passage of at most three lines;
 * both texts stay empty until setContent sets them.
 */
#include "UI/Preview/MatchedSnippetBanner.h"

#include "UI/Theme/ThemeFonts.h"
#include "UI/Theme/VistrelTheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vistrel {

MatchedSnippetBanner::MatchedSnippetBanner(QWidget* parent)
    : FilledSection(VistrelTheme::withOpacity(VistrelTheme::systemOrange(), 0.1), parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(5);
    titleRow->addWidget(PreviewStyle::makeSymbolLabel("doc.text.magnifyingglass", 11, this));
    title_ = PreviewStyle::makeLabel({}, ThemeFonts::system(10, QFont::Bold), this);
    PreviewStyle::setTextColour(title_, VistrelTheme::systemOrange());
    titleRow->addWidget(title_);
    titleRow->addStretch();
    layout->addLayout(titleRow);
    passage_ = PreviewStyle::makeLabel({}, ThemeFonts::system(11.5, QFont::Medium), this);
    passage_->setObjectName(QStringLiteral("passageText"));
    passage_->setWordWrap(true);
    // A passage containing something like "<b>" is shown as written instead of being taken for
    // markup.
    passage_->setTextFormat(Qt::PlainText);
    passage_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The passage's own width is ignored, so a long one wraps within the pane instead of asking
    // for a wider one.
    passage_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Room for three lines in the label's font: a line spacing of 15 gives 47 pixels.
    passage_->setMaximumHeight(passage_->fontMetrics().lineSpacing() * 3 + 2);
    layout->addWidget(passage_);
}

void MatchedSnippetBanner::setContent(const L10n& texts, const QString& passage) {
    title_->setText(QString::fromUtf8(texts.foundInDocumentTitle()));
    passage_->setText(passage);
}

} // namespace vistrel
