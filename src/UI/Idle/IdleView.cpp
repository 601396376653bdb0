/*
 * Lays out the icon, greeting, index tiles and example chips in one centred column and keeps their
 * texts in step with the model. The constructor builds the widgets once; after that, a language
 * change runs retitle, and a change of the indexing state or of a total runs refreshTiles. Both
 * write through pointers stored by buildTiles, so it has to run before either of them. Clicks go
 * the other way: a chip passes its text to the model and changes nothing in the view.
 */
#include "UI/Idle/IdleView.h"

#include "AppModel/AppViewModel.h"
#include "Localization/Formatters.h"
#include "UI/Filters/ChipButton.h"
#include "UI/Filters/ViewStyle.h"
#include "UI/Idle/ApplicationIcon.h"
#include "UI/Theme/ThemeFonts.h"
#include "UI/Theme/VistrelTheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <array>

namespace vistrel {

namespace {

using ViewStyle::qtext;

// Each string is both the chip's text and the query it applies.
constexpr std::array<const char*, 4> exampleQueries{"*.pdf", "dm:today", "size:>100mb", "ext:jpg;png"};

// The folders tile's label is the view's own, not a shared interface text.
QString foldersLabel(AppLanguage language) {
    switch (language) {
    case AppLanguage::en:
        return QStringLiteral("Folders");
    case AppLanguage::it:
        return QStringLiteral("Cartelle");
    case AppLanguage::de:
        return QStringLiteral("Ordner");
    case AppLanguage::fr:
        return QStringLiteral("Dossiers");
    case AppLanguage::es:
        return QStringLiteral("Carpetas");
    }
    // Reached only by a value outside the cases above, which then gets the English word.
    return QStringLiteral("Folders");
}

} // namespace

IdleView::IdleView(AppViewModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* column = new QVBoxLayout(this);
    column->setSpacing(18);
    // This stretch and the one at the end share the spare height, which keeps the content centred
    // vertically.
    column->addStretch();

    QLabel* icon = makeApplicationIconLabel(68, {0.2, 6, 3}, this);
    column->addWidget(icon, 0, Qt::AlignHCenter);

    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(6);
    title_ = ViewStyle::makeLabel(QString(), ThemeFonts::system(20, QFont::Bold), this);
    title_->setAlignment(Qt::AlignCenter);
    subtitle_ = ViewStyle::makeLabel(QString(), ThemeFonts::system(13), this);
    subtitle_->setAlignment(Qt::AlignCenter);
    subtitle_->setWordWrap(true);
    // The fixed width decides where the text wraps, and retitle derives the label's height from
    // it.
    subtitle_->setFixedWidth(460);
    ViewStyle::setTextColour(subtitle_, ViewStyle::secondaryText(this));
    titleBlock->addWidget(title_, 0, Qt::AlignHCenter);
    titleBlock->addWidget(subtitle_, 0, Qt::AlignHCenter);
    column->addLayout(titleBlock);

    column->addWidget(buildTiles(), 0, Qt::AlignHCenter);
    column->addWidget(buildExamples(), 0, Qt::AlignHCenter);
    column->addStretch();

    connect(&model_, &AppViewModel::languageChanged, this, &IdleView::retitle);
    connect(&model_, &AppViewModel::isIndexingChanged, this, &IdleView::refreshTiles);
    connect(&model_, &AppViewModel::totalIndexedFilesChanged, this, &IdleView::refreshTiles);
    connect(&model_, &AppViewModel::totalIndexedFoldersChanged, this, &IdleView::refreshTiles);
    connect(&model_, &AppViewModel::totalIndexedBytesChanged, this, &IdleView::refreshTiles);
    // Signals report only later changes, so the first texts and numbers are filled in here.
    retitle();
    refreshTiles();
}

QWidget* IdleView::buildTiles() {
    struct Tile {
        const char* symbol;
        const char* label; // empty: the folders label of the language
    };
    // The order matters: refreshTiles writes the values by index, 0 for files, 1 for folders and 2
    // for the total size.
    constexpr std::array<Tile, 3> tiles{
        {{"doc.fill", "Files"}, {"folder.fill", ""}, {"internaldrive.fill", "Total"}}};

    // The row sits 4 lower than the column's spacing alone would put it.
    tiles_ = new QWidget(this);
    auto* row = new QHBoxLayout(tiles_);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(16);
    for (const Tile& tile : tiles) {
        auto* badge = new ShapedBox(tiles_);
        // Only radius and fill are given; the stroke keeps its transparent default, so the tile
        // has no outline.
        badge->setShape({9, ViewStyle::controlBackground(this)});
        auto* content = new QHBoxLayout(badge);
        content->setContentsMargins(14, 8, 14, 8);
        content->setSpacing(8);
        content->addWidget(ViewStyle::makeSymbolLabel(tile.symbol, 14, VistrelTheme::accent(), badge));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        QLabel* value = ViewStyle::makeLabel(QString(), ThemeFonts::monospaced(13, QFont::Bold), badge);
        QLabel* label = ViewStyle::makeLabel(QString::fromUtf8(tile.label), ThemeFonts::system(10.5), badge);
        ViewStyle::setTextColour(label, ViewStyle::secondaryText(this));
        // The empty label marks the folders tile, whose text retitle fills in; foldersLabel_ would
        // stay null if no tile had one.
        if (*tile.label == '\0') foldersLabel_ = label;
        texts->addWidget(value);
        texts->addWidget(label);
        content->addLayout(texts);
        row->addWidget(badge);
        tileValues_.push_back(value);
    }
    return tiles_;
}

QWidget* IdleView::buildExamples() {
    auto* examples = new QWidget(this);
    auto* row = new QHBoxLayout(examples);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(8);
    for (const char* query : exampleQueries) {
        const QString text = QString::fromUtf8(query);
        auto* chip = new ChipButton(text, ThemeFonts::monospaced(11.5, QFont::DemiBold),
                                    QMargins(10, 5, 10, 5), 0, examples);
        // The capsule radius follows the chip's height, so the ends stay round whatever the font
        // size.
        chip->setShape({RoundedShape::capsule, ViewStyle::controlBackground(this),
                        VistrelTheme::withOpacity(ViewStyle::secondaryText(this), 0.25), 1});
        chip->setContentColour(ViewStyle::primaryText(this));
        // The text is captured by value, since the loop's variable is gone by the time of a click.
        connect(chip, &ChipButton::clicked, this, [this, text] { model_.applyQuickQuery(text); });
        row->addWidget(chip);
        examples_.push_back(chip);
    }
    return examples;
}

// The texts are empty until refreshTiles has first shown the tiles, and keep their last numbers
// while the tiles are hidden.
QStringList IdleView::tileValues() const {
    QStringList values;
    for (const QLabel* value : tileValues_)
        values.append(value->text());
    return values;
}

void IdleView::refreshTiles() {
    // Files and folders count together: 0 files and 3 folders show the tiles, while 0 and 0, or a
    // running scan, hide them.
    const bool show = !model_.isIndexing() && model_.totalIndexedFiles() + model_.totalIndexedFolders() >= 1;
    tiles_->setVisible(show);
    // While hidden, the labels are left alone, so the totals that change during a scan cost no
    // formatting. The end of the scan changes isIndexing, which brings the current numbers in.
    if (!show) return;
    tileValues_[0]->setText(QString::fromStdString(Formatters::formatInt(model_.totalIndexedFiles())));
    tileValues_[1]->setText(QString::fromStdString(Formatters::formatInt(model_.totalIndexedFolders())));
    tileValues_[2]->setText(
        QString::fromStdString(Formatters::formatBytes(model_.totalIndexedBytes(), false)));
}

void IdleView::retitle() {
    const L10n l10n = model_.l10n();
    title_->setText(qtext(l10n.idleReadyTitle()));
    subtitle_->setText(qtext(l10n.idleReadySubtitle()));
    // A centred label in a column gets no height for its wrapped lines by itself.
    subtitle_->setFixedHeight(subtitle_->heightForWidth(subtitle_->width()));
    foldersLabel_->setText(foldersLabel(model_.language()));
}

void IdleView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The colour is read at each paint, so the background follows a palette change. Child widgets
    // paint on top afterwards.
    painter.fillRect(rect(), ViewStyle::textBackground(this));
}

} // namespace vistrel
