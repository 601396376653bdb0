/*
 * Builds the row of controls beside the search box and keeps it in step with the model. A click
 * changes a model flag or calls the detach callback; the model's change signals then lead back to
 * the slots that recolour chips, show or hide popovers and rename controls. Option chips come from
 * one table whose order ties each chip to its entry. The constructor creates the widgets first and
 * fills in texts, colours and icons last, through the same slots.
 */
#include "UI/TopBar/TopBar.h"

#include "AppModel/AppViewModel.h"
#include "UI/Filters/ChipButton.h"
#include "UI/Filters/ViewStyle.h"
#include "UI/Popovers/SyntaxPopover.h"
#include "UI/Popovers/VolumesPopover.h"
#include "UI/Theme/SymbolIcons.h"
#include "UI/Theme/ThemeFonts.h"
#include "UI/Theme/VistrelTheme.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <array>

namespace vistrel {

namespace {

using ViewStyle::buttonText;
using ViewStyle::qtext;

constexpr qreal buttonSymbolPoints = 12;

// The short label of the closed button, a flag and the language's raw value in capitals. The menu
// entries carry the display name instead.
QString languageLabel(AppLanguage language) {
    return qtext(flagEmoji(language)) + QLatin1Char(' ') + qtext(rawValue(language)).toUpper();
}

QPushButton* makeBarButton(std::string_view symbolName, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setFont(ThemeFonts::system(12, QFont::Medium));
    button->setIcon(symbolIcon(symbolName));
    button->setIconSize(
        QSize(ViewStyle::symbolSize(buttonSymbolPoints), ViewStyle::symbolSize(buttonSymbolPoints)));
    // Tab reaches the button, but a click does not take the keyboard focus, so typing can go on
    // where it was.
    button->setFocusPolicy(Qt::TabFocus);
    // A fixed size leaves the spare width of the row to the search box.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

// The button has no text, so the accessible name is what a screen reader has to go by. The icon is
// left to refreshPreviewButtons(), since its colour depends on the state.
QToolButton* makeSymbolButton(const QString& accessibleName, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAccessibleName(accessibleName);
    button->setIconSize(QSize(ViewStyle::symbolSize(13), ViewStyle::symbolSize(13)));
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// One option chip: its title and tooltip by language, and the switch it flips.
struct OptionChip {
    // Plain function pointers, so the functions can capture nothing. They get the language at each
    // call, which lets retitle() ask again after a switch.
    QString (*title)(const L10n&);
    QString (*help)(const L10n&);
    bool (AppViewModel::*value)() const;
    void (AppViewModel::*setValue)(bool);
    // The signal that reports a change of the switch, whether it came from the chip or from
    // elsewhere.
    void (AppViewModel::*changed)();
};

// For texts that are the same in every language.
QString fixed(const char* text) {
    return QString::fromUtf8(text);
}

// The order here is the order of the chips on screen, and refreshChips() and retitle() match chips
// to entries by index. The table is static because the click handlers keep references to its
// entries.
const std::array<OptionChip, 5>& optionChipTable() {
    static const std::array<OptionChip, 5> table{{
        {[](const L10n& l) { return qtext(l.contentToggle()); },
         [](const L10n& l) { return qtext(l.contentToggleHelp()); }, &AppViewModel::searchFileContents,
         &AppViewModel::setSearchFileContents, &AppViewModel::searchFileContentsChanged},
        {[](const L10n&) { return fixed("Aa"); }, [](const L10n&) { return fixed("Case Sensitive"); },
         &AppViewModel::caseSensitive, &AppViewModel::setCaseSensitive, &AppViewModel::caseSensitiveChanged},
        {[](const L10n&) { return fixed(".*"); }, [](const L10n&) { return fixed("Regular Expression"); },
         &AppViewModel::useRegex, &AppViewModel::setUseRegex, &AppViewModel::useRegexChanged},
        {[](const L10n&) { return fixed("Path"); }, [](const L10n& l) { return qtext(l.colPath()); },
         &AppViewModel::matchFullPath, &AppViewModel::setMatchFullPath, &AppViewModel::matchFullPathChanged},
        {[](const L10n& l) { return qtext(l.hiddenToggle()); },
         [](const L10n&) { return fixed(".dotfiles"); }, &AppViewModel::showHiddenFiles,
         &AppViewModel::setShowHiddenFiles, &AppViewModel::showHiddenFilesChanged},
    }};
    return table;
}

} // namespace

TopBar::TopBar(AppViewModel& model, QWidget* searchBox, bool isPreviewDetached,
               std::function<void()> onToggleDetachedPreview, QWidget* parent)
    : QWidget(parent), model_(model), isPreviewDetached_(isPreviewDetached),
      onToggleDetachedPreview_(std::move(onToggleDetachedPreview)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(9);
    // The only item with a stretch, so it takes up the width the others leave. A null search box
    // is simply left out.
    if (searchBox) row->addWidget(searchBox, 1);
    row->addWidget(buildOptionChips());
    row->addWidget(ViewStyle::makeVerticalDivider(20, this));
    row->addWidget(buildLanguageMenu());

    syntaxButton_ = makeBarButton("questionmark.circle", this);
    // The click only flips the flag. Showing or hiding is done by syncSyntaxPopover() when the
    // model reports the change, so a change made elsewhere has the same effect.
    connect(syntaxButton_, &QPushButton::clicked, this,
            [this] { model_.setShowSyntaxPopover(!model_.showSyntaxPopover()); });
    row->addWidget(syntaxButton_);
    volumesButton_ = makeBarButton("externaldrive.badge.checkmark", this);
    connect(volumesButton_, &QPushButton::clicked, this, [this] {
        // The list shows what is mounted now.
        model_.refreshDiscoveredVolumes();
        model_.setShowFoldersPopover(!model_.showFoldersPopover());
    });
    row->addWidget(volumesButton_);
    row->addWidget(buildPreviewButtons());

    syntaxPopover_ = new SyntaxPopover(model_, this);
    volumesPopover_ = new VolumesPopover(model_, this);
    // However a popover went away, its flag follows.
    connect(syntaxPopover_, &PopoverFrame::dismissed, this, [this] {
        // When the popover was hidden because the flag fell, there is nothing left to do here.
        if (model_.showSyntaxPopover()) model_.setShowSyntaxPopover(false);
    });
    connect(volumesPopover_, &PopoverFrame::dismissed, this, [this] {
        if (model_.showFoldersPopover()) model_.setShowFoldersPopover(false);
    });
    connect(&model_, &AppViewModel::showSyntaxPopoverChanged, this, &TopBar::syncSyntaxPopover);
    connect(&model_, &AppViewModel::showFoldersPopoverChanged, this, &TopBar::syncVolumesPopover);
    connect(&model_, &AppViewModel::showPreviewPaneChanged, this, &TopBar::refreshPreviewButtons);
    connect(&model_, &AppViewModel::languageChanged, this, &TopBar::retitle);
    // One slot serves all the switches, as it reads every value anew.
    for (const OptionChip& chip : optionChipTable())
        connect(&model_, chip.changed, this, &TopBar::refreshChips);

    // Until now the language button has no text and the chips have no tooltips or colours. This
    // call ends with refreshChips(), so only the preview buttons need a call of their own.
    retitle();
    refreshPreviewButtons();
}

// The model outlives the bar here, so an open popover must not leave its flag set. The popovers
// are children and are deleted after this body, so they can still be asked.
TopBar::~TopBar() {
    if (syntaxPopover_->isVisible()) model_.setShowSyntaxPopover(false);
    if (volumesPopover_->isVisible()) model_.setShowFoldersPopover(false);
}

QWidget* TopBar::buildOptionChips() {
    auto* chips = new QWidget(this);
    auto* layout = new QHBoxLayout(chips);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    for (const OptionChip& option : optionChipTable()) {
        // The chip is created with its title in the current language; retitle() replaces it later.
        const QString title = option.title(model_.l10n());
        // Only the regular-expression chip is in the monospaced design.
        const QFont font = title == QLatin1String(".*") ? ThemeFonts::monospaced(11.5, QFont::DemiBold)
                                                        : ThemeFonts::system(11.5, QFont::DemiBold);
        auto* chip = new ChipButton(title, font, QMargins(8, 4, 8, 4), 0, chips);
        chip->setCheckable(true);
        // The new value is the opposite of the model's, not of the chip's check mark, which the
        // click has already flipped. The captured entry stays valid because the table is static.
        connect(chip, &ChipButton::clicked, this,
                [this, &option] { (model_.*option.setValue)(!(model_.*option.value)()); });
        layout->addWidget(chip);
        // Added in table order, which the lookups by index rely on.
        optionChips_.push_back(chip);
    }
    return chips;
}

QToolButton* TopBar::buildLanguageMenu() {
    languageButton_ = new QToolButton(this);
    languageButton_->setFont(ThemeFonts::system(11.5, QFont::DemiBold));
    languageButton_->setPopupMode(QToolButton::InstantPopup);
    languageButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    languageButton_->setFocusPolicy(Qt::TabFocus);
    languageButton_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    languageMenu_ = new QMenu(languageButton_);
    auto* group = new QActionGroup(languageMenu_);
    // Choosing one language clears the check mark of the one before.
    group->setExclusive(true);
    for (AppLanguage language : allAppLanguages) {
        QAction* item = languageMenu_->addAction(
            buttonText(qtext(flagEmoji(language)) + QLatin1Char(' ') + qtext(displayName(language))));
        item->setCheckable(true);
        group->addAction(item);
        // The language is captured by value, as the loop variable is gone by the time of a click.
        connect(item, &QAction::triggered, this, [this, language] { model_.setLanguage(language); });
        // Kept in the order of allAppLanguages, so that retitle() can match entries to languages
        // by index.
        languageItems_.push_back(item);
    }
    languageButton_->setMenu(languageMenu_);
    return languageButton_;
}

QWidget* TopBar::buildPreviewButtons() {
    auto* buttons = new QWidget(this);
    auto* layout = new QHBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    previewButton_ = makeSymbolButton(QStringLiteral("Preview Pane"), buttons);
    // Checked while the pane shows in the window; the model says so, not the click.
    previewButton_->setCheckable(true);
    connect(previewButton_, &QToolButton::clicked, this, [this] {
        // A detached preview comes back into the window, whatever the pane flag held.
        if (isPreviewDetached_) {
            if (onToggleDetachedPreview_) onToggleDetachedPreview_();
        } else {
            model_.setShowPreviewPane(!model_.showPreviewPane());
        }
        // The click has flipped the button's own check mark. This sets it back to what the model
        // says, also when the pane flag did not change and no signal came.
        refreshPreviewButtons();
    });
    // The name follows the state given to the constructor and is not renewed by the refresh below.
    detachButton_ = makeSymbolButton(
        isPreviewDetached_ ? QStringLiteral("Attach Preview") : QStringLiteral("Detach Preview"), buttons);
    connect(detachButton_, &QToolButton::clicked, this, [this] {
        // The callback may be empty, and then the click does nothing.
        if (onToggleDetachedPreview_) onToggleDetachedPreview_();
    });
    layout->addWidget(previewButton_);
    layout->addWidget(detachButton_);
    return buttons;
}

void TopBar::refreshChips() {
    const auto& table = optionChipTable();
    for (size_t i = 0; i < table.size(); ++i) {
        // Calls the getter through its member pointer, so the loop needs no knowledge of the
        // single options.
        const bool on = (model_.*table[i].value)();
        ChipButton* chip = optionChips_[i];
        chip->setChecked(on);
        chip->setShape({6, on ? VistrelTheme::accent() : ViewStyle::controlBackground(this)});
        chip->setContentColour(on ? QColor(Qt::white) : ViewStyle::primaryText(this));
    }
}

void TopBar::refreshPreviewButtons() {
    const QColor plain = palette().color(QPalette::ButtonText);
    // The pane flag may be set while the preview is detached; the button then still shows as
    // unchecked and in the plain colour.
    const bool paneInWindow = model_.showPreviewPane() && !isPreviewDetached_;
    previewButton_->setIcon(
        QIcon(ViewStyle::symbolPixmap("sidebar.right", 13, paneInWindow ? VistrelTheme::accent() : plain)));
    previewButton_->setChecked(paneInWindow);
    detachButton_->setIcon(
        QIcon(ViewStyle::symbolPixmap(isPreviewDetached_ ? "pip.enter" : "pip.exit", 13,
                                      isPreviewDetached_ ? VistrelTheme::accent() : plain)));
}

// Acts only when the flag and the popover disagree. That ends the round trip: hiding the popover
// clears the flag, the change calls this slot again, and it finds nothing to do.
void TopBar::syncSyntaxPopover() {
    if (model_.showSyntaxPopover() && !syntaxPopover_->isVisible())
        syntaxPopover_->showBelow(syntaxButton_);
    else if (!model_.showSyntaxPopover() && syntaxPopover_->isVisible())
        syntaxPopover_->hide();
}

// The model's folders flag drives the volumes popover, by the same rule as the syntax popover.
void TopBar::syncVolumesPopover() {
    if (model_.showFoldersPopover() && !volumesPopover_->isVisible())
        volumesPopover_->showBelow(volumesButton_);
    else if (!model_.showFoldersPopover() && volumesPopover_->isVisible())
        volumesPopover_->hide();
}

// Runs once at the end of construction and again at each change of language, so texts that depend
// on the language belong here.
void TopBar::retitle() {
    const L10n l10n = model_.l10n();
    const auto& table = optionChipTable();
    for (size_t i = 0; i < table.size(); ++i) {
        optionChips_[i]->setTitle(table[i].title(l10n));
        optionChips_[i]->setToolTip(table[i].help(l10n));
    }
    languageButton_->setText(buttonText(languageLabel(model_.language())));
    // The style draws the menu arrow inside the button's corner: room for it beside the label.
    languageButton_->setMinimumWidth(0);
    // The button keeps to its size hint unless the minimum is larger, so the minimum is what
    // widens it: a hint of 50 and an indicator of 12 give 62.
    languageButton_->setMinimumWidth(
        languageButton_->sizeHint().width() +
        style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, languageButton_));
    for (size_t i = 0; i < languageItems_.size(); ++i)
        languageItems_[i]->setChecked(allAppLanguages[i] == model_.language());
    syntaxButton_->setText(buttonText(qtext(l10n.syntaxButton())));
    volumesButton_->setText(buttonText(qtext(l10n.indexButton())));
    // Brings check marks and colours in line with the model after the new titles; for the
    // constructor this is the first time they are set.
    refreshChips();
}

} // namespace vistrel
