/*
 * Builds a fixed-width popover in one constructor and then keeps it current through the model's
 * signals. Clicks go straight to model methods; what they change comes back as a signal, which
 * rebuilds the rows, sets the check box, rewrites the scan line or retitles the controls. The
 * three private refresh methods serve both the first fill and later changes, and they end in
 * refit() because new rows or texts can alter the height. They use widget pointers without testing
 * them, so the constructor calls them last.
 */
#include "UI/Popovers/VolumesPopover.h"

#include "AppModel/AppViewModel.h"
#include "UI/Filters/ViewStyle.h"
#include "UI/Popovers/VolumeRow.h"
#include "UI/Theme/SymbolIcons.h"
#include "UI/Theme/ThemeFonts.h"
#include "UI/Theme/VistrelTheme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vistrel {

namespace {

using ViewStyle::buttonText;
using ViewStyle::qtext;

// The scan time with two decimals and a full stop, whatever the locale.
QString scanLine(double seconds) {
    // A plain %1 formats in the C locale, whereas %L1 would follow the user's: 3.14159 gives
    // "Scan: 3.14s", with a full stop everywhere.
    return QStringLiteral("Scan: %1s • FSEvents Live").arg(seconds, 0, 'f', 2);
}

} // namespace

VolumesPopover::VolumesPopover(AppViewModel& model, QWidget* parent) : PopoverFrame(parent), model_(model) {
    setFixedWidth(440);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    title_ = ViewStyle::makeLabel(QString(), ThemeFonts::system(13, QFont::Bold), this);
    header->addWidget(title_);
    header->addStretch();
    refresh_ = new QToolButton(this);
    refresh_->setIcon(symbolIcon("arrow.triangle.2.circlepath"));
    refresh_->setIconSize(QSize(ViewStyle::symbolSize(11), ViewStyle::symbolSize(11)));
    refresh_->setFocusPolicy(Qt::TabFocus);
    connect(refresh_, &QToolButton::clicked, &model_, &AppViewModel::refreshDiscoveredVolumes);
    header->addWidget(refresh_);
    rescan_ = ViewStyle::makeSmallButton("arrow.clockwise", this);
    // The prominent style: filled with the accent, white on it.
    QPalette prominent = rescan_->palette();
    // Changes a copy of the button's palette, so it has no effect until setPalette() hands it
    // back.
    prominent.setColor(QPalette::Button, VistrelTheme::accent());
    prominent.setColor(QPalette::ButtonText, Qt::white);
    rescan_->setPalette(prominent);
    // Replaces the icon the button was made with by the same symbol drawn in white, since the
    // palette's text colour does not recolour a finished pixmap.
    rescan_->setIcon(QIcon(ViewStyle::symbolPixmap("arrow.clockwise", 11, Qt::white)));
    connect(rescan_, &QPushButton::clicked, &model_, &AppViewModel::rescan);
    header->addWidget(rescan_);
    column->addLayout(header);

    rowList_ = new QVBoxLayout;
    rowList_->setSpacing(6);
    column->addLayout(rowList_);

    auto* footer = new QHBoxLayout;
    addFolder_ = ViewStyle::makeSmallButton("plus", this);
    connect(addFolder_, &QPushButton::clicked, &model_, &AppViewModel::addCustomRootFolder);
    footer->addWidget(addFolder_);
    footer->addStretch();
    reopenWizard_ = ViewStyle::makeSmallButton("slider.horizontal.3", this);
    connect(reopenWizard_, &QPushButton::clicked, &model_, &AppViewModel::reopenOnboardingWizard);
    footer->addWidget(reopenWizard_);
    column->addLayout(footer);

    column->addWidget(ViewStyle::makeHorizontalDivider(this));
    deepFolders_ = new QCheckBox(buttonText(QStringLiteral("~/Library/Containers & node_modules")), this);
    deepFolders_->setFont(ThemeFonts::system(11.5));
    deepFolders_->setFocusPolicy(Qt::TabFocus);
    deepFolders_->setChecked(model_.includeDeepFolders());
    // Uses clicked, not toggled: clicked comes from the user alone, so the setChecked() that
    // answers includeDeepFoldersChanged below does not call the model again.
    connect(deepFolders_, &QCheckBox::clicked, this, [this](bool on) { model_.setIncludeDeepFolders(on); });
    column->addWidget(deepFolders_);
    lastScan_ = ViewStyle::makeLabel(QString(), ThemeFonts::system(10.5), this);
    ViewStyle::setTextColour(lastScan_, ViewStyle::secondaryText(this));
    column->addWidget(lastScan_);

    connect(&model_, &AppViewModel::discoveredVolumesChanged, this, &VolumesPopover::rebuildRows);
    connect(&model_, &AppViewModel::includeDeepFoldersChanged, this,
            [this] { deepFolders_->setChecked(model_.includeDeepFolders()); });
    connect(&model_, &AppViewModel::lastScanSecondsChanged, this, &VolumesPopover::refreshScanLine);
    connect(&model_, &AppViewModel::languageChanged, this, &VolumesPopover::retitle);
    // A removed folder drops its button when one root is left; the height follows.
    connect(&model_, &AppViewModel::indexedRootsChanged, this, &PopoverFrame::refit);
    // The signals report only later changes, so the present state is filled in here. Every widget
    // and layout used by these three calls must exist by now.
    rebuildRows();
    retitle();
    refreshScanLine();
}

// rows_ is passed by reference and refilled, so pointers taken earlier from rows() must not be
// kept across this call.
void VolumesPopover::rebuildRows() {
    VolumeRow::rebuildList(rows_, rowList_, model_, VolumeRow::Placement::popover, this);
    refit();
}

// Holds the texts that depend on the language, which is why the constructor leaves these controls
// blank. The scan line and the deep-folder caption are fixed strings and are not touched here.
void VolumesPopover::retitle() {
    const L10n l10n = model_.l10n();
    title_->setText(qtext(l10n.indexButton()));
    refresh_->setToolTip(qtext(l10n.refreshVolumesButton()));
    refresh_->setAccessibleName(qtext(l10n.refreshVolumesButton()));
    rescan_->setText(buttonText(qtext(l10n.actionRescanNow())));
    addFolder_->setText(buttonText(qtext(l10n.actionAddCustomFolder())));
    reopenWizard_->setText(buttonText(qtext(l10n.actionReopenWizard())));
    setAccessibleName(qtext(l10n.indexButton()));
    refit();
}

void VolumesPopover::refreshScanLine() {
    const double seconds = model_.lastScanSeconds();
    // Zero or less hides the line and empties it. The test is on the unrounded value, so a scan of
    // 0.004 seconds still shows, as "0.00s".
    lastScan_->setVisible(seconds > 0);
    lastScan_->setText(seconds > 0 ? scanLine(seconds) : QString());
    refit();
}

} // namespace vistrel
