/*
 * Builds the status line as a row of labels and groups, then keeps them in step with the model.
 * Each show method reads its values from the model afresh and writes only its own labels, so it
 * does not matter which signal called it. The constructor runs them all once before connecting
 * them. Labels in the secondary colour are gathered in a list as they are made, because a palette
 * change has to recolour them one by one.
 */
#include "UI/Status/StatusLine.h"

#include "AppModel/AppViewModel.h"
#include "Localization/Formatters.h"
#include "UI/Filters/ViewStyle.h"
#include "UI/Status/ProgressSpinner.h"
#include "UI/Theme/ThemeFonts.h"
#include "UI/Theme/VistrelTheme.h"
#include "UI/Widgets/ElidedLabel.h"
#include "UI/Widgets/TextLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <array>
#include <charconv>

namespace vistrel {

namespace {

bool isDark(const QPalette& palette) {
    // Lightness runs from 0 to 255, so a window background of 127 counts as dark and one of 128 as
    // light.
    return palette.color(QPalette::Window).lightness() < 128;
}

// The desktop's named green and orange, in their light and dark appearances.
QColor systemGreen(const QPalette& palette) {
    return isDark(palette) ? QColor(48, 209, 88) : QColor(52, 199, 89);
}

QColor systemOrange(const QPalette& palette) {
    return isDark(palette) ? QColor(255, 159, 10) : QColor(255, 149, 0);
}

// Changes one role in a copy of the label's palette and leaves the others as they were. A role set
// this way no longer follows the parent's palette, which is why colourLabels must run again after
// a palette change.
void setTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// The filled circle before the result count.
class ResultsDot : public QWidget {
  public:
    explicit ResultsDot(QWidget* parent) : QWidget(parent) { setFixedSize(7, 7); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The colour is looked up at each paint, so the dot follows a switch between light and
        // dark without being recoloured from outside.
        painter.setBrush(systemGreen(palette()));
        painter.drawEllipse(QRectF(rect()));
    }
};

// Installs the row on `owner`, which takes ownership of it. The margins are zero so that nested
// groups line up with the outer row and only the spacing separates items.
QHBoxLayout* rowOf(QWidget* owner, int spacing) {
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

} // namespace

StatusLine::StatusLine(AppViewModel& model, QWidget* parent)
    : QWidget(parent), model_(model), indexingGroup_(new QWidget(this)), resultsGroup_(new QWidget(this)),
      contentGroup_(new QWidget(this)) {
    // A box layout gives hidden widgets no room and no spacing, so the line closes up when a group
    // is hidden.
    QHBoxLayout* line = rowOf(this, 14);

    QHBoxLayout* indexing = rowOf(indexingGroup_, 6);
    indexing->addWidget(new ProgressSpinner(ProgressSpinner::Size::small, indexingGroup_));
    indexingText_ = addLabel(indexingGroup_, ThemeFonts::system(11, QFont::Medium));
    indexing->addWidget(indexingText_);
    line->addWidget(indexingGroup_);

    QHBoxLayout* results = rowOf(resultsGroup_, 5);
    results->addWidget(new ResultsDot(resultsGroup_));
    resultsText_ = addLabel(resultsGroup_, ThemeFonts::system(11, QFont::DemiBold));
    results->addWidget(resultsText_);
    line->addWidget(resultsGroup_);

    line->addWidget(addSeparator(this));
    searchTime_ = addLabel(this, ThemeFonts::monospaced(11));
    secondaryLabels_.append(searchTime_);
    line->addWidget(searchTime_);

    QHBoxLayout* content = rowOf(contentGroup_, 14);
    // This separator belongs to the group, so it disappears together with the scan text and does
    // not leave two bullets side by side.
    content->addWidget(addSeparator(contentGroup_));
    auto* scan = new QWidget(contentGroup_);
    QHBoxLayout* scanRow = rowOf(scan, 4);
    scanRow->addWidget(new ProgressSpinner(ProgressSpinner::Size::mini, scan));
    contentText_ = addLabel(scan, ThemeFonts::system(11, QFont::Medium));
    scanRow->addWidget(contentText_);
    content->addWidget(scan);
    line->addWidget(contentGroup_);

    line->addWidget(addSeparator(this));
    // The first item to give way when the window is narrow, so that the key hints stay whole.
    indexFigures_ = styled(new ElidedLabel(this), ThemeFonts::system(11));
    secondaryLabels_.append(indexFigures_);
    line->addWidget(indexFigures_);
    // Takes the spare width and so pushes the key hints to the right edge.
    line->addStretch(1);

    auto* hints = new QWidget(this);
    QHBoxLayout* hintRow = rowOf(hints, 10);
    const QFont hintFont = ThemeFonts::system(10.5, QFont::Medium);
    // Returns the label so that the caller can keep one whose text changes later; the others are
    // written once here. Every hint also joins the secondary labels, so it must be added before
    // colourLabels runs.
    auto addHint = [&](const char* fixedText) {
        QLabel* hint = addLabel(hints, hintFont);
        hint->setText(QString::fromUtf8(fixedText));
        hintRow->addWidget(hint);
        secondaryLabels_.append(hint);
        return hint;
    };
    addHint("↑↓ Preview");
    openHint_ = addHint(""); // the one hint in the interface language
    addHint("⌘R Finder");
    addHint("⌥Space Vistrel");
    line->addWidget(hints);

    // Has to come after all the labels exist: it walks the secondary list and also uses the
    // indexing and content labels.
    colourLabels();
    showIndexOrResults();
    showSearchTime();
    showContentScan();
    showIndexFigures();
    showKeyHints();

    connect(&model_, &AppViewModel::isIndexingChanged, this, &StatusLine::showIndexOrResults);
    connect(&model_, &AppViewModel::totalMatchedCountChanged, this, &StatusLine::showIndexOrResults);
    connect(&model_, &AppViewModel::totalMatchedBytesChanged, this, &StatusLine::showIndexOrResults);
    // Both totals appear in two places, the running count during indexing and the index figures,
    // so each signal refreshes both.
    for (auto changed :
         {&AppViewModel::totalIndexedFilesChanged, &AppViewModel::totalIndexedFoldersChanged}) {
        connect(&model_, changed, this, &StatusLine::showIndexOrResults);
        connect(&model_, changed, this, &StatusLine::showIndexFigures);
    }
    connect(&model_, &AppViewModel::lastSearchMsChanged, this, &StatusLine::showSearchTime);
    connect(&model_, &AppViewModel::isSearchingContentsChanged, this, &StatusLine::showContentScan);
    // The index figures are left out because their words are fixed and do not come from the
    // localized strings.
    connect(&model_, &AppViewModel::languageChanged, this, [this] {
        showIndexOrResults();
        showSearchTime();
        showContentScan();
        showKeyHints();
    });
}

QLabel* StatusLine::addLabel(QWidget* owner, const QFont& font) {
    return styled(new TextLabel(owner), font);
}

// Returns the label it was given, so that creating and styling fit in one expression. Plain text
// is set because a QLabel otherwise guesses the format and could read some text as markup.
QLabel* StatusLine::styled(QLabel* label, const QFont& font) {
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Adds the bullet to the secondary labels but not to a layout; the caller places it.
QLabel* StatusLine::addSeparator(QWidget* owner) {
    auto* separator = new TextLabel(QStringLiteral("•"), owner);
    separator->setFont(ThemeFonts::system(13));
    secondaryLabels_.append(separator);
    return separator;
}

void StatusLine::colourLabels() {
    const QPalette& own = palette();
    for (QLabel* label : std::as_const(secondaryLabels_))
        setTextColour(label, own.color(QPalette::PlaceholderText));
    // These two labels have colours of their own and are therefore not in the secondary list.
    setTextColour(indexingText_, VistrelTheme::accent());
    setTextColour(contentText_, systemOrange(own));
}

void StatusLine::changeEvent(QEvent* event) {
    // Recolouring sets the palettes of the child labels, not of this widget, so it does not bring
    // this event back here.
    if (event->type() == QEvent::PaletteChange) colourLabels();
    QWidget::changeEvent(event);
}

// Shows one of two groups and writes only the text of the one on show. The other may hold old text
// while hidden; a change of the indexing state runs this method again and rewrites it before it
// appears.
void StatusLine::showIndexOrResults() {
    const bool indexing = model_.isIndexing();
    const L10n l10n = model_.l10n();
    if (indexing) {
        // One figure for files and folders together: 1200 files and 34 folders count as 1234.
        indexingText_->setText(ViewStyle::qtext(l10n.statusIndexing()) + u' ' +
                               ViewStyle::qtext(Formatters::formatInt(model_.totalIndexedFiles() +
                                                                      model_.totalIndexedFolders())) +
                               QStringLiteral("..."));
    } else {
        resultsText_->setText(ViewStyle::qtext(Formatters::formatInt(model_.totalMatchedCount())) + u' ' +
                              ViewStyle::qtext(l10n.statusResults()) + QStringLiteral(" (") +
                              ViewStyle::qtext(Formatters::formatBytes(model_.totalMatchedBytes(), false)) +
                              u')');
    }
    indexingGroup_->setVisible(indexing);
    resultsGroup_->setVisible(!indexing);
}

// printf's "%.1f" in the C locale, so a full stop in every language and a tie rounded to even.
void StatusLine::showSearchTime() {
    std::array<char, 320> digits{}; // room for the largest double in fixed notation
    // One decimal: 12.34 gives 12.3, and the exact tie 0.25 gives 0.2. No terminating zero is
    // written, so the text's length below comes from the returned end pointer.
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), model_.lastSearchMs(),
                                   std::chars_format::fixed, 1)
                         .ptr;
    searchTime_->setText(ViewStyle::qtext(model_.l10n().statusSearchTime()) + u' ' +
                         QLatin1String(digits.data(), end - digits.data()) + QStringLiteral(" ms"));
}

void StatusLine::showContentScan() {
    // The text is set even while the group is hidden, so a language change during that time is
    // already in place when a scan starts.
    contentText_->setText(ViewStyle::qtext(model_.l10n().searchingContentStatus()));
    contentGroup_->setVisible(model_.isSearchingContents());
}

void StatusLine::showIndexFigures() {
    indexFigures_->setText(
        QStringLiteral("RAM Index: ") + ViewStyle::qtext(Formatters::formatInt(model_.totalIndexedFiles())) +
        QStringLiteral(" files, ") + ViewStyle::qtext(Formatters::formatInt(model_.totalIndexedFolders())) +
        QStringLiteral(" folders"));
}

void StatusLine::showKeyHints() {
    // Only the word is translated; the key sign stays in front of it in every language.
    openHint_->setText(QStringLiteral("↵ ") + ViewStyle::qtext(model_.l10n().actionOpen()));
}

} // namespace vistrel
