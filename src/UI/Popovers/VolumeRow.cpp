/*
 * Shows one discovered volume as a row that can be ticked, in a compact form for the popover and a
 * roomier one for the wizard. The constructor settles what follows from the volume and the
 * placement: layout, icon, path, and whether there is a badge or a remove button. Everything that
 * follows from the model or the language is set in refresh(), which runs once at the end of
 * construction and again on each change signal. Clicks only call the model. When the set of
 * volumes changes, rebuildList replaces the rows as a whole.
 */
#include "UI/Popovers/VolumeRow.h"

#include "AppModel/AppViewModel.h"
#include "UI/Filters/ViewStyle.h"
#include "UI/Theme/ThemeFonts.h"
#include "UI/Theme/VistrelTheme.h"
#include "UI/Widgets/ElidedLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vistrel {

namespace {

using ViewStyle::qtext;

// The look that differs between the two places a row is shown.
struct RowMetrics {
    int margin;
    int spacing;
    qreal radius;
    // The sizes in points are for the tick symbol, the kind icon, the title and the path, the last
    // also for the capacity text.
    qreal checkPoints;
    qreal kindPoints;
    int textSpacing;
    qreal titlePoints;
    qreal pathPoints;
};

// Values go by position, in the order of the fields above: a field moved or inserted there must be
// moved or inserted in both sets.
constexpr RowMetrics popoverMetrics{7, 8, 7, 15, 13, 1, 12, 10.5};
constexpr RowMetrics wizardMetrics{10, 12, 9, 18, 20, 2, 13, 11};

// The reference stays valid for good, since both sets have static storage.
const RowMetrics& metricsFor(VolumeRow::Placement placement) {
    return placement == VolumeRow::Placement::wizard ? wizardMetrics : popoverMetrics;
}

// Views of string literals, so the result may be kept.
std::string_view kindSymbol(VolumeRow::Kind kind) {
    switch (kind) {
    case VolumeRow::Kind::externalVolume:
        return "externaldrive.fill";
    case VolumeRow::Kind::home:
        return "house.fill";
    case VolumeRow::Kind::addedFolder:
        return "folder.fill";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new kind is left out.
    return "folder.fill";
}

} // namespace

// External wins: a volume flagged both external and home counts as external, with that icon,
// colour and badge.
VolumeRow::Kind VolumeRow::kindOf(const DiscoveredVolume& volume) {
    if (volume.isExternalVolume) return Kind::externalVolume;
    return volume.isHome ? Kind::home : Kind::addedFolder;
}

// Replaces the rows with new ones in the model's order, appended behind whatever else `list`
// holds. `rows` only keeps track of them; `parent` owns them.
void VolumeRow::rebuildList(std::vector<VolumeRow*>& rows, QBoxLayout* list, AppViewModel& model,
                            Placement placement, QWidget* parent) {
    for (VolumeRow* row : rows) {
        // Hidden at once, so the old rows take no room beside the new ones, but deleted later,
        // because a click in one of them may have led here and its handler must be able to return.
        row->hide();
        row->deleteLater();
    }
    rows.clear();
    for (const DiscoveredVolume& volume : model.discoveredVolumes()) {
        auto* row = new VolumeRow(model, volume, placement, parent);
        list->addWidget(row);
        rows.push_back(row);
    }
}

// The volume is a copy of the row's own, so the model may change its list freely. `kind_` is read
// from the member, as the parameter has been moved from by then; `volume_` must therefore stay
// declared before `kind_`.
VolumeRow::VolumeRow(AppViewModel& model, DiscoveredVolume volume, Placement placement, QWidget* parent)
    : ShapedBox(parent), model_(model), volume_(std::move(volume)), placement_(placement),
      kind_(kindOf(volume_)) {
    const RowMetrics& metrics = metricsFor(placement_);
    const bool inWizard = placement_ == Placement::wizard;
    const QString path = QString::fromStdString(volume_.path);

    // The button carries the checked state, while the visible tick is the pixmap that refresh()
    // puts on the label inside it.
    toggle_ = new ShapedButton(this);
    toggle_->setCheckable(true);
    checkSymbol_ = new QLabel(toggle_);
    checkSymbol_->setAlignment(Qt::AlignCenter);

    QHBoxLayout* row = nullptr;
    if (inWizard) {
        // The whole row is the button.
        auto* outer = new QHBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(toggle_);
        toggle_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        row = new QHBoxLayout(toggle_);
        row->addWidget(checkSymbol_);
        connect(toggle_, &ShapedButton::clicked, this, [this, path] { model_.toggleVolume(path, false); });
    } else {
        // Here the button covers the tick symbol only, which leaves room in the row for a separate
        // remove button.
        row = new QHBoxLayout(this);
        auto* checkLayout = new QHBoxLayout(toggle_);
        checkLayout->setContentsMargins(0, 0, 0, 0);
        checkLayout->addWidget(checkSymbol_);
        row->addWidget(toggle_);
        connect(toggle_, &ShapedButton::clicked, this, [this, path] { model_.toggleVolume(path, true); });
    }
    row->setContentsMargins(metrics.margin, metrics.margin, metrics.margin, metrics.margin);
    row->setSpacing(metrics.spacing);

    // The parent of the icon and texts. In the wizard it is the button, so mouse events that a
    // plain label leaves unhandled pass on to it and a click there ticks the row.
    QWidget* surface = inWizard ? static_cast<QWidget*>(toggle_) : this;
    const QColor kindColour = kind_ == Kind::externalVolume ? VistrelTheme::systemOrange()
                              : inWizard                    ? VistrelTheme::accentLight()
                                                            : VistrelTheme::accent();
    QLabel* kindIcon = ViewStyle::makeSymbolLabel(kindSymbol(kind_), metrics.kindPoints, kindColour, surface);
    // One width for all kinds of icon, so the titles of the wizard's rows start at the same place.
    if (inWizard) kindIcon->setFixedWidth(26);
    row->addWidget(kindIcon);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(metrics.textSpacing);
    texts->addWidget(buildTitleRow(surface));
    texts->addWidget(buildPathRow(surface));
    row->addLayout(texts, 1);

    // Only folders the user added can be removed, and only in the popover; otherwise `remove_`
    // stays null, which refresh() checks.
    if (!inWizard && kind_ == Kind::addedFolder) {
        auto* remove = new QToolButton(this);
        remove->setAutoRaise(true);
        // Reachable by keyboard, while a click does not move the focus to it.
        remove->setFocusPolicy(Qt::TabFocus);
        remove->setIcon(QIcon(ViewStyle::symbolPixmap("trash", 11, ViewStyle::red())));
        remove->setIconSize(QSize(ViewStyle::symbolSize(11), ViewStyle::symbolSize(11)));
        connect(remove, &QToolButton::clicked, this, [this, path] { model_.removeRootFolder(path); });
        row->addWidget(remove);
        remove_ = remove;
    }

    connect(&model_, &AppViewModel::indexedRootsChanged, this, &VolumeRow::refresh);
    connect(&model_, &AppViewModel::languageChanged, this, &VolumeRow::refresh);
    // Must come last: it fills the labels and buttons made above.
    refresh();
}

// Leaves the title and badge without text; refresh() writes both, as they can change with the
// language. Where no badge is made, `badgeLabel_` stays null, and badgeText() and refresh() rely
// on that.
QWidget* VolumeRow::buildTitleRow(QWidget* parent) {
    const bool inWizard = placement_ == Placement::wizard;
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(inWizard ? 6 : 5);
    title_ = new ElidedLabel(line);
    title_->setFont(ThemeFonts::system(metricsFor(placement_).titlePoints, QFont::DemiBold));
    layout->addWidget(title_);
    // In the popover only an external volume has a badge; in the wizard every row has one.
    if (inWizard || kind_ == Kind::externalVolume) {
        badge_ = new ShapedBox(line);
        auto* badgeLayout = new QHBoxLayout(badge_);
        badgeLayout->setContentsMargins(inWizard ? QMargins(6, 1, 6, 2) : QMargins(5, 1, 5, 1));
        badgeLabel_ =
            ViewStyle::makeLabel(QString(), ThemeFonts::system(inWizard ? 9.5 : 9, QFont::Bold), badge_);
        badgeLayout->addWidget(badgeLabel_);
        const bool external = kind_ == Kind::externalVolume;
        const QColor textColour = external ? VistrelTheme::systemOrange() : VistrelTheme::accentLight();
        ViewStyle::setTextColour(badgeLabel_, textColour);
        badge_->setShape(
            {RoundedShape::capsule, external ? VistrelTheme::withOpacity(VistrelTheme::systemOrange(), 0.18)
                                             : VistrelTheme::withOpacity(VistrelTheme::accent(), 0.15)});
        layout->addWidget(badge_);
    }
    // Takes the spare width, so the badge sits right behind the title and not at the row's far
    // end.
    layout->addStretch();
    return line;
}

// The path is set once here, since it changes neither with the language nor with the tick.
QWidget* VolumeRow::buildPathRow(QWidget* parent) {
    const bool inWizard = placement_ == Placement::wizard;
    const qreal points = metricsFor(placement_).pathPoints;
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* path = new ElidedLabel(QString::fromStdString(volume_.path), line);
    path->setFont(ThemeFonts::monospaced(points));
    // The path's own length is ignored, so a long one cannot widen the row; it gets what the
    // capacity text leaves over.
    path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ViewStyle::setTextColour(path, ViewStyle::secondaryText(this));
    layout->addWidget(path, 1);
    // The capacity is optional: without one, or in the popover, the path has the line to itself.
    if (inWizard && volume_.capacityDescription) {
        QLabel* capacity =
            ViewStyle::makeLabel(QStringLiteral("• ") + QString::fromStdString(*volume_.capacityDescription),
                                 ThemeFonts::system(points), line);
        ViewStyle::setTextColour(capacity, ViewStyle::secondaryText(this));
        layout->addWidget(capacity);
    }
    return line;
}

// Only the home row has a translated title. With the label "Home" and the name "work" the wizard
// shows "Home (work)", the popover just "Home"; other kinds show the bare name.
QString VolumeRow::titleText() const {
    const QString name = QString::fromStdString(volume_.name);
    if (kind_ != Kind::home) return name;
    const QString label = qtext(model_.l10n().homeFolderLabel());
    return placement_ == Placement::wizard ? label + QStringLiteral(" (") + name + QLatin1Char(')') : label;
}

QString VolumeRow::badgeText() const {
    if (!badgeLabel_) return QString();
    // One fixed text is enough here, because in the popover only external volumes get a badge.
    if (placement_ == Placement::popover) return QStringLiteral("USB / EXT");
    switch (kind_) {
    case Kind::externalVolume:
        return qtext(model_.l10n().externalVolumeBadge());
    case Kind::home:
        return QStringLiteral("macOS");
    case Kind::addedFolder:
        return qtext(model_.l10n().customFolderBadge());
    }
    return QString();
}

// Reads the whole state from the model each time, so it can run at any moment after construction
// and in any order of signals.
void VolumeRow::refresh() {
    const RowMetrics& metrics = metricsFor(placement_);
    const bool inWizard = placement_ == Placement::wizard;
    const bool ticked = model_.isVolumeEnabled(QString::fromStdString(volume_.path));
    const QColor& accent = VistrelTheme::accent();

    // setChecked does not emit clicked, so following the model never toggles the volume again.
    toggle_->setChecked(ticked);
    const QColor tickColour = inWizard ? VistrelTheme::accentLight() : accent;
    checkSymbol_->setPixmap(ViewStyle::symbolPixmap(ticked ? "checkmark.square.fill" : "square",
                                                    metrics.checkPoints,
                                                    ticked ? tickColour : ViewStyle::secondaryText(this)));
    RoundedShape surface{metrics.radius, ticked ? VistrelTheme::withOpacity(accent, 0.08)
                                                : ViewStyle::controlBackground(this)};
    // Only the wizard's rows get an outline, stronger when ticked: 0.45 of the accent against 0.15
    // of the secondary text colour.
    if (inWizard) {
        surface.stroke = ticked ? VistrelTheme::withOpacity(accent, 0.45)
                                : VistrelTheme::withOpacity(ViewStyle::secondaryText(this), 0.15);
        surface.strokeWidth = 1;
    }
    setShape(surface);

    const QString title = titleText();
    title_->setText(title);
    // The button has no text of its own, so a screen reader needs the title from here, renewed
    // with each language change.
    toggle_->setAccessibleName(title);
    if (badgeLabel_) badgeLabel_->setText(badgeText());
    if (remove_) {
        remove_->setAccessibleName(QStringLiteral("Remove ") + title);
        // The last root cannot be removed from here: with one indexed root the button is hidden,
        // with two it shows on each added folder's row.
        remove_->setVisible(model_.indexedRoots().size() >= 2);
    }
}

} // namespace vistrel
