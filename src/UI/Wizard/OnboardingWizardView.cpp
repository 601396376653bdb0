/*
 * Builds the fixed-size, window-modal dialog of a first run: a header, a scrolling middle with the
 * languages and the volumes, and a footer with the start button. Choosing a language, refreshing
 * and adding a folder only call the model; the widgets follow its signals, through retitle,
 * rebuildRows and refreshFooter. The builders leave translated texts empty and store the widgets
 * in members, so they have to run before those three methods, which the constructor then calls
 * once itself. Starting completes the onboarding in the model and then runs the owner's
 * completion.
 */
#include "UI/Wizard/OnboardingWizardView.h"

#include "AppModel/AppViewModel.h"
#include "UI/Filters/ChipButton.h"
#include "UI/Filters/ViewStyle.h"
#include "UI/Idle/ApplicationIcon.h"
#include "UI/Popovers/VolumeRow.h"
#include "UI/Theme/SymbolIcons.h"
#include "UI/Theme/ThemeFonts.h"
#include "UI/Theme/VistrelTheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vistrel {

namespace {

using ViewStyle::buttonText;
using ViewStyle::qtext;

// A section title: a symbol and a bold text.
QWidget* makeSectionTitle(std::string_view symbolName, QLabel*& text, QWidget* parent) {
    auto* title = new QWidget(parent);
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(ViewStyle::makeSymbolLabel(symbolName, 14, ViewStyle::primaryText(parent), title));
    text = ViewStyle::makeLabel(QString(), ThemeFonts::system(14, QFont::Bold), title);
    text->setWordWrap(true); // long titles of some languages
    row->addWidget(text, 1);
    return title;
}

// A strip filled with a colour of its own, edge to edge.
class FilledStrip : public QWidget {
  public:
    using QWidget::QWidget;
    // Called at every paint, so the colour is worked out anew rather than kept. It has to be set
    // before the first paint, since calling an empty function throws.
    std::function<QColor()> fill;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), fill());
    }
};

} // namespace

OnboardingWizardView::OnboardingWizardView(AppViewModel& model, std::function<void()> onComplete,
                                           QWidget* parent)
    : QDialog(parent), model_(model), onComplete_(std::move(onComplete)) {
    setFixedSize(620, 560);
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(ViewStyle::makeHorizontalDivider(this));

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The sections are resized to the viewport's width, so their wrapped texts fold to it. With
    // the horizontal bar off, a row whose minimum width is larger would reach out of sight.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent, because setWidget below hands it to the scroll area.
    auto* sections = new QWidget;
    auto* sectionColumn = new QVBoxLayout(sections);
    sectionColumn->setContentsMargins(24, 24, 24, 24);
    sectionColumn->setSpacing(22);
    sectionColumn->addWidget(buildLanguageSection());
    sectionColumn->addWidget(buildVolumesSection());
    sectionColumn->addStretch();
    scroll->setWidget(sections);
    column->addWidget(scroll, 1);

    column->addWidget(ViewStyle::makeHorizontalDivider(this));
    column->addWidget(buildFooter());

    // This dialog is the receiver of all three connections, so they end with it even when the
    // model lives longer.
    connect(&model_, &AppViewModel::languageChanged, this, &OnboardingWizardView::retitle);
    connect(&model_, &AppViewModel::discoveredVolumesChanged, this, &OnboardingWizardView::rebuildRows);
    connect(&model_, &AppViewModel::indexedRootsChanged, this, &OnboardingWizardView::refreshFooter);
    // The signals tell only of later changes, so the present state is filled in here. The language
    // buttons get their look from retitle, which ends in refreshLanguages.
    rebuildRows();
    retitle();
    refreshFooter();
}

QWidget* OnboardingWizardView::buildHeader() {
    auto* header = new QWidget(this);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(24, 24, 24, 18);
    column->setSpacing(10);

    QLabel* icon = makeApplicationIconLabel(78, {0.25, 8, 4}, header);
    column->addWidget(icon, 0, Qt::AlignHCenter);

    title_ = ViewStyle::makeLabel(QString(), ThemeFonts::system(24, QFont::Bold), header);
    column->addWidget(title_, 0, Qt::AlignHCenter);
    subtitle_ = ViewStyle::makeLabel(QString(), ThemeFonts::system(13.5), header);
    ViewStyle::setTextColour(subtitle_, ViewStyle::secondaryText(this));
    column->addWidget(subtitle_, 0, Qt::AlignHCenter);
    return header;
}

QWidget* OnboardingWizardView::buildLanguageSection() {
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(makeSectionTitle("globe", step1_, section));

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // Buttons and names are appended in the order of allAppLanguages. refreshLanguages pairs the
    // three by index, so a language skipped here would shift the mark to the wrong button.
    for (AppLanguage language : allAppLanguages) {
        auto* button = new ShapedButton(section);
        button->setCheckable(true);
        // The button has no text of its own, as the flag and the name are labels laid out on it,
        // so assistive tools are given the name here.
        button->setAccessibleName(qtext(displayName(language)));
        // An ignored width hint and equal stretch give each language the same share of the row,
        // however long its name. With four languages and no scroll bar, 620 less 48 of margins and
        // 24 of gaps leaves 548, or 137 pixels each.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        auto* stack = new QVBoxLayout(button);
        stack->setContentsMargins(0, 10, 0, 10);
        stack->setSpacing(4);
        QLabel* flag = ViewStyle::makeLabel(qtext(flagEmoji(language)), ThemeFonts::system(22), button);
        QLabel* name = ViewStyle::makeLabel(qtext(displayName(language)), ThemeFonts::system(12), button);
        stack->addWidget(flag, 0, Qt::AlignHCenter);
        stack->addWidget(name, 0, Qt::AlignHCenter);
        // The language is copied into the handler, because the loop variable is gone by the time
        // of a click. The new texts and the moved mark come with languageChanged, not from here.
        connect(button, &ShapedButton::clicked, this, [this, language] { model_.setLanguage(language); });
        row->addWidget(button, 1);
        languageButtons_.push_back(button);
        languageNames_.push_back(name);
    }
    column->addLayout(row);
    return section;
}

QWidget* OnboardingWizardView::buildVolumesSection() {
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(makeSectionTitle("externaldrive.fill.badge.checkmark", step2_, section), 1);
    refresh_ = ViewStyle::makeSmallButton("arrow.clockwise", section);
    connect(refresh_, &QPushButton::clicked, &model_, &AppViewModel::refreshDiscoveredVolumes);
    titleRow->addWidget(refresh_);
    column->addLayout(titleRow);

    step2Subtitle_ = ViewStyle::makeLabel(QString(), ThemeFonts::system(12), section);
    step2Subtitle_->setWordWrap(true);
    ViewStyle::setTextColour(step2Subtitle_, ViewStyle::secondaryText(this));
    column->addWidget(step2Subtitle_);

    rowList_ = new QVBoxLayout;
    rowList_->setSpacing(8);
    column->addLayout(rowList_);

    auto* addRow = new QHBoxLayout;
    addRow->setContentsMargins(0, 4, 0, 0);
    addFolder_ = ViewStyle::makeSmallButton("plus.circle.fill", section);
    connect(addFolder_, &QPushButton::clicked, &model_, &AppViewModel::addCustomRootFolder);
    addRow->addWidget(addFolder_);
    addRow->addStretch();
    column->addLayout(addRow);

    auto* tip = new ShapedBox(section);
    tip->setShape({8, VistrelTheme::withOpacity(ViewStyle::green(), 0.08)});
    auto* tipRow = new QHBoxLayout(tip);
    tipRow->setContentsMargins(10, 10, 10, 10);
    tipRow->setSpacing(8);
    tipRow->addWidget(ViewStyle::makeSymbolLabel("checkmark.shield.fill", 14, ViewStyle::green(), tip), 0,
                      Qt::AlignTop);
    hint_ = ViewStyle::makeLabel(QString(), ThemeFonts::system(11.5), tip);
    hint_->setWordWrap(true);
    ViewStyle::setTextColour(hint_, ViewStyle::secondaryText(this));
    tipRow->addWidget(hint_, 1, Qt::AlignTop);
    // This layout only adds 4 pixels above the tip, making that gap 14 where the column's spacing
    // alone gives 10.
    auto* tipSpacing = new QVBoxLayout;
    tipSpacing->setContentsMargins(0, 4, 0, 0);
    tipSpacing->addWidget(tip);
    column->addLayout(tipSpacing);
    return section;
}

QWidget* OnboardingWizardView::buildFooter() {
    auto* footer = new FilledStrip(this);
    footer->fill = [footer] { return VistrelTheme::withOpacity(ViewStyle::controlBackground(footer), 0.5); };
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(24, 14, 24, 14);
    selectedCount_ = ViewStyle::makeLabel(QString(), ThemeFonts::system(12, QFont::Medium), footer);
    ViewStyle::setTextColour(selectedCount_, ViewStyle::secondaryText(this));
    row->addWidget(selectedCount_);
    row->addStretch();
    start_ =
        new ChipButton(QString(), ThemeFonts::system(13.5, QFont::Bold), QMargins(16, 6, 16, 6), 6, footer);
    start_->setSymbol("arrow.right.circle.fill", 13.5, true);
    connect(start_, &ChipButton::clicked, this, &OnboardingWizardView::start);
    row->addWidget(start_);
    return footer;
}

// Drives may have come or gone while the dialog was hidden, so each show asks for them again, and
// the rows follow once the model emits discoveredVolumesChanged. The constructor's rows show what
// the model knew before that.
void OnboardingWizardView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    model_.refreshDiscoveredVolumes();
}

void OnboardingWizardView::rebuildRows() {
    VolumeRow::rebuildList(rows_, rowList_, model_, VolumeRow::Placement::wizard, nullptr);
}

// Goes over all the buttons, not just the chosen one, so the same pass marks the model's language
// with the tint and the bold name and takes the mark off the former one.
void OnboardingWizardView::refreshLanguages() {
    const QColor& accent = VistrelTheme::accent();
    for (size_t i = 0; i < languageButtons_.size(); ++i) {
        const bool current = allAppLanguages[i] == model_.language();
        languageButtons_[i]->setChecked(current);
        languageButtons_[i]->setShape(
            current ? RoundedShape{10, VistrelTheme::withOpacity(accent, 0.16), accent, 2}
                    : RoundedShape{10, ViewStyle::controlBackground(this),
                                   VistrelTheme::withOpacity(ViewStyle::secondaryText(this), 0.2), 1});
        languageNames_[i]->setFont(ThemeFonts::system(12, current ? QFont::Bold : QFont::Medium));
    }
}

// At least one root is needed to start. With 0 roots the button is disabled and its fill fades to
// 0.4 of the accent's opacity; with 3 the label reads "3 selected" and the button is enabled in
// the full accent.
void OnboardingWizardView::refreshFooter() {
    const qsizetype roots = model_.indexedRoots().size();
    selectedCount_->setText(QStringLiteral("%1 selected").arg(roots));
    start_->setEnabled(roots > 0);
    start_->setShape(
        {6, roots > 0 ? VistrelTheme::accent() : VistrelTheme::withOpacity(VistrelTheme::accent(), 0.4)});
    start_->setContentColour(Qt::white);
}

// Reads the translated texts anew from the model, so a change of language shows in the open dialog
// without rebuilding it. A translated label added to a builder needs its line here too, or it
// stays empty.
void OnboardingWizardView::retitle() {
    const L10n l10n = model_.l10n();
    setWindowTitle(qtext(l10n.welcomeTitle()));
    title_->setText(qtext(l10n.welcomeTitle()));
    subtitle_->setText(qtext(l10n.welcomeSubtitle()));
    step1_->setText(qtext(l10n.step1LanguageTitle()));
    step2_->setText(qtext(l10n.step2VolumesTitle()));
    step2Subtitle_->setText(qtext(l10n.step2VolumesSubtitle()));
    refresh_->setText(buttonText(qtext(l10n.refreshVolumesButton())));
    addFolder_->setText(buttonText(qtext(l10n.actionAddCustomFolder())));
    hint_->setText(qtext(l10n.singlePermissionHint()));
    start_->setTitle(qtext(l10n.startIndexingButton()));
    // The mark moves with the language, and languageChanged reaches refreshLanguages only through
    // this call.
    refreshLanguages();
}

void OnboardingWizardView::start() {
    // Finishing the first run may close and delete this sheet before the completion runs.
    const std::function<void()> onComplete = onComplete_;
    model_.completeOnboarding();
    // From here on only the local copy may be used, no member. An empty completion is skipped.
    if (onComplete) onComplete();
}

} // namespace vistrel
