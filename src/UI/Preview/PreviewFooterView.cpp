/*
 * Lays out a row of actions on one stored copy of the previewed item and hands each click to the
 * model. The connections pass the address of that copy when they fire, so replacing it is enough
 * to redirect the buttons and the menu entries. Changing the language sets the texts, measures the
 * row once for each level of labels and then fits it; a resize only repeats the fitting against
 * the stored widths. The Open With menu is rebuilt from the model at every opening.
 */
#include "UI/Preview/PreviewFooterView.h"

#include "AppModel/AppViewModel.h"
#include "UI/Desktop/ApplicationIcon.h"
#include "UI/Theme/SymbolIcons.h"
#include "UI/Theme/ThemeFonts.h"
#include "UI/Theme/VistrelTheme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace vistrel {

namespace {

// Starts without text: the labels come later from showLabels, and the trash button stays an icon.
// NoFocus leaves the keyboard focus where it was when the button is clicked.
QPushButton* makeButton(std::string_view symbolName, QWidget* parent) {
    auto* button = new QPushButton(symbolIcon(symbolName), QString(), parent);
    button->setFont(ThemeFonts::system(11.5));
    button->setIconSize(QSize(14, 14));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

PreviewFooterView::PreviewFooterView(AppViewModel& model, QWidget* parent)
    : FilledSection(QPalette::Base, 0.6, parent), model_(model) {
    // The row fits its labels to the width it is given instead of widening the pane.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 9, 12, 9);
    layout->setSpacing(6);

    open_ = makeButton("arrow.up.forward.app", this);
    open_->setObjectName(QStringLiteral("openButton"));
    const QColor accent = VistrelTheme::accent();
    open_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                        " border-radius: 5px; padding: 4px 10px; }"
                                        " QPushButton:pressed { background: %2; }")
                             .arg(accent.name(), accent.darker(120).name()));
    connect(open_, &QPushButton::clicked, this, [this] { model_.openItem(&item_); });
    layout->addWidget(open_);

    openWith_ = new QToolButton(this);
    openWith_->setObjectName(QStringLiteral("openWithButton"));
    openWith_->setFont(ThemeFonts::system(11.5, QFont::Medium));
    openWith_->setPopupMode(QToolButton::InstantPopup);
    openWith_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    openWith_->setFocusPolicy(Qt::NoFocus);
    openWithMenu_ = new QMenu(openWith_);
    openWith_->setMenu(openWithMenu_);
    // aboutToShow fires before the menu appears, so the entries are in place for that same
    // opening.
    connect(openWithMenu_, &QMenu::aboutToShow, this, &PreviewFooterView::fillOpenWithMenu);
    layout->addWidget(openWith_);

    reveal_ = makeButton("folder", this);
    reveal_->setObjectName(QStringLiteral("revealButton"));
    reveal_->setText(QStringLiteral("Finder"));
    connect(reveal_, &QPushButton::clicked, this, [this] { model_.revealInFinder(&item_); });
    layout->addWidget(reveal_);

    copyPath_ = makeButton("doc.on.doc", this);
    copyPath_->setObjectName(QStringLiteral("copyPathButton"));
    connect(copyPath_, &QPushButton::clicked, this, [this] { model_.copyFullPath(&item_); });
    layout->addWidget(copyPath_);

    layout->addStretch();

    trash_ = makeButton("trash", this);
    trash_->setObjectName(QStringLiteral("trashButton"));
    PreviewStyle::setTextColour(trash_, QColor(220, 50, 47));
    connect(trash_, &QPushButton::clicked, this, [this] { model_.moveToTrash(&item_); });
    layout->addWidget(trash_);
    // Comes last because it writes to every button and measures the finished layout.
    retranslate();
}

void PreviewFooterView::showItem(const SearchResultItem& item) {
    item_ = item;
}

void PreviewFooterView::retranslate() {
    const L10n texts = model_.l10n();
    openLabel_ = QString::fromUtf8(texts.actionOpen());
    openWithLabel_ = QString::fromUtf8(texts.actionOpenWith());
    copyPathLabel_ = QString::fromUtf8(texts.actionCopyPath());
    const QString reveal = QString::fromUtf8(texts.actionRevealInFinder());
    const QString trash = QString::fromUtf8(texts.actionMoveToTrash());
    open_->setToolTip(openLabel_);
    open_->setAccessibleName(openLabel_);
    openWith_->setToolTip(openWithLabel_);
    openWith_->setAccessibleName(openWithLabel_);
    reveal_->setToolTip(reveal + QStringLiteral(" (⌘R)"));
    reveal_->setAccessibleName(reveal);
    copyPath_->setToolTip(copyPathLabel_ + QStringLiteral(" (⌘⇧C)"));
    copyPath_->setAccessibleName(copyPathLabel_);
    trash_->setToolTip(trash + QStringLiteral(" (⌘⌫)"));
    trash_->setAccessibleName(trash);

    // An earlier fit may have left this label cut; the full one must be back before measuring, or
    // the stored widths would come out too small.
    openWith_->setText(openWithLabel_);
    for (int level = 0; level < labelLevels; ++level) {
        showLabels(level);
        widthAtLevel_[size_t(level)] = layout()->sizeHint().width();
    }
    fitLabels();
}

void PreviewFooterView::showLabels(int level) {
    copyPath_->setText(level >= 1 ? QString() : copyPathLabel_);
    reveal_->setText(level >= 1 ? QString() : QStringLiteral("Finder"));
    open_->setText(level >= 2 ? QString() : openLabel_);
}

void PreviewFooterView::fitLabels() {
    int level = 0;
    // Widths of 420, 330 and 290 in a row of 300 end at level 2; in a row of 330, level 1 still
    // fits exactly. The loop stops at the last level even when that is too wide, which keeps the
    // index inside the array.
    while (level + 1 < labelLevels && widthAtLevel_[size_t(level)] > width())
        ++level;
    showLabels(level);
    // Open With names the menu; when even the icons alone leave too little room, its label is cut.
    const int excess = std::max(0, widthAtLevel_[size_t(level)] - width());
    const QFontMetrics metrics(openWith_->font());
    // The label gives up exactly the missing pixels: with 290 needed, 270 available and a label 70
    // wide, 50 remain. An excess above the label's width would go negative, hence the clamp to 0.
    const int labelRoom = metrics.horizontalAdvance(openWithLabel_) - excess;
    openWith_->setText(excess == 0
                           ? openWithLabel_
                           : metrics.elidedText(openWithLabel_, Qt::ElideRight, std::max(labelRoom, 0)));
}

void PreviewFooterView::resizeEvent(QResizeEvent* event) {
    FilledSection::resizeEvent(event);
    // New labels alter the layout's hint but not the row's width, which ignores it, so fitting
    // here does not set off further resizes.
    fitLabels();
}

void PreviewFooterView::fillOpenWithMenu() {
    openWithMenu_->clear();
    const L10n texts = model_.l10n();
    const std::vector<AppViewModel::CompatibleApp> apps = model_.compatibleApps(&item_);
    for (const AppViewModel::CompatibleApp& app : apps) {
        const QString label =
            app.isDefault ? app.name + u' ' + QString::fromUtf8(texts.openWithDefaultSuffix()) : app.name;
        // Copied into the action because apps is gone by the time an entry is chosen; item_ is
        // instead read at that moment.
        const std::string applicationPath = app.id.toStdString();
        openWithMenu_->addAction(applicationIcon(app.iconName), label, this,
                                 [this, applicationPath] { model_.openItems(applicationPath, &item_); });
    }
    // With no compatible application the menu holds just the entry for choosing another, without a
    // separator above it.
    if (!apps.empty()) openWithMenu_->addSeparator();
    openWithMenu_->addAction(QString::fromUtf8(texts.openWithOther()), this,
                             [this] { model_.chooseOtherApplicationAndOpen(&item_); });
}

} // namespace vistrel
