/*
 * Builds the top of the pane once and refills it for each item. The constructor creates the
 * widgets, fixes their layout and wires the two callbacks, leaving the item's texts blank;
 * showItem then writes icon, name, kind, size or entry count, image dimensions and folder, along
 * with the translated button text. The secondary text colour comes from the palette, so it is
 * applied at the end of construction and again whenever the palette changes.
 */
#include "UI/Preview/PreviewHeaderView.h"

#include "Localization/Formatters.h"
#include "UI/Theme/SymbolIcons.h"
#include "UI/Theme/ThemeFonts.h"
#include "UI/Theme/VistrelTheme.h"
#include "UI/Widgets/ElidedLabel.h"
#include "UI/Widgets/TextLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vistrel {

QString kindChipText(const SearchResultItem& item) {
    // The folder test comes first, so a folder named photos.jpg still reads CARTELLA whatever its
    // ext holds; a file with ext jpg reads JPG.
    if (item.isDirectory) return QStringLiteral("CARTELLA");
    if (item.ext.empty()) return QStringLiteral("FILE");
    return QString::fromStdString(item.ext).toUpper();
}

PreviewHeaderView::PreviewHeaderView(bool isDetachedWindow, std::function<void()> onToggleDetach,
                                     std::function<void()> onFilterHere, QWidget* parent)
    : FilledSection(QPalette::Base, 0.6, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    icon_ = new QLabel(this);
    icon_->setFixedSize(38, 38);
    top->addWidget(icon_, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    name_ = new TextLabel(this);
    name_->setWordWrap(true);
    name_->setFont(ThemeFonts::system(14, QFont::DemiBold));
    name_->setObjectName(QStringLiteral("itemName"));
    // File names can look like markup; plain text shows their characters as they are instead of
    // letting the label interpret them.
    name_->setTextFormat(Qt::PlainText);
    name_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The ignored width lets a long name wrap within the pane rather than widen it.
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Maximum);
    // Room for two lines: a line spacing of 17 gives 17 * 2 + 2 = 36 pixels. The font must be set
    // before this, since the height is not recomputed later.
    name_->setMaximumHeight(name_->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(name_);
    auto* facts = new QHBoxLayout;
    facts->setSpacing(6);
    chip_ = new CapsuleLabel(this);
    chip_->setObjectName(QStringLiteral("kindChip"));
    chip_->setFont(ThemeFonts::system(10, QFont::Bold));
    chip_->setContentsMargins(6, 2, 6, 2);
    chip_->setColours(VistrelTheme::withOpacity(VistrelTheme::accent(), 0.15), VistrelTheme::accentLight());
    facts->addWidget(chip_);
    size_ = new TextLabel(this);
    size_->setObjectName(QStringLiteral("sizeText"));
    facts->addWidget(size_);
    dimensions_ = PreviewStyle::makeLabel({}, ThemeFonts::system(11, QFont::Medium), this);
    dimensions_->setObjectName(QStringLiteral("dimensionsText"));
    facts->addWidget(dimensions_);
    facts->addStretch();
    texts->addLayout(facts);
    top->addLayout(texts, 1);

    // An empty function means no button. The test has to precede the std::move below, which leaves
    // the parameter in an unspecified state.
    if (onToggleDetach) {
        auto* detach = new QToolButton(this);
        detach->setObjectName(QStringLiteral("detachButton"));
        detach->setAutoRaise(true);
        detach->setIcon(symbolIcon(isDetachedWindow ? "sidebar.right" : "pip.exit"));
        detach->setIconSize(QSize(16, 16));
        const QString help = isDetachedWindow
                                 ? QStringLiteral("Riaggancia preview nel pannello laterale")
                                 : QStringLiteral("Apri preview in una finestra separata a parte");
        detach->setToolTip(help);
        detach->setAccessibleName(help);
        detach->setFocusPolicy(Qt::NoFocus);
        connect(detach, &QToolButton::clicked, this,
                [onToggleDetach = std::move(onToggleDetach)] { onToggleDetach(); });
        top->addWidget(detach, 0, Qt::AlignTop);
    }
    layout->addLayout(top);

    auto* folderRow = new QHBoxLayout;
    folderRow->setSpacing(4);
    folderSymbol_ = PreviewStyle::makeSymbolLabel("folder", 10.5, this);
    folderRow->addWidget(folderSymbol_);
    folderPath_ = new ElidedLabel(this);
    // Cutting in the middle keeps both ends of the path in view.
    folderPath_->setElideMode(Qt::ElideMiddle);
    folderPath_->setObjectName(QStringLiteral("folderPath"));
    folderPath_->setFont(ThemeFonts::system(11));
    folderRow->addWidget(folderPath_, 1);
    filterHere_ = new QPushButton(this);
    filterHere_->setObjectName(QStringLiteral("filterHereButton"));
    filterHere_->setFlat(true);
    filterHere_->setCursor(Qt::PointingHandCursor);
    filterHere_->setFont(ThemeFonts::system(10.5, QFont::Medium));
    filterHere_->setFocusPolicy(Qt::NoFocus);
    filterHere_->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0 2px; }"));
    PreviewStyle::setTextColour(filterHere_, VistrelTheme::accentLight());
    // Called without a test, so onFilterHere must hold a function: invoking an empty one throws.
    connect(filterHere_, &QPushButton::clicked, this,
            [onFilterHere = std::move(onFilterHere)] { onFilterHere(); });
    folderRow->addWidget(filterHere_);
    layout->addLayout(folderRow);
    applyColours();
}

void PreviewHeaderView::showItem(const SearchResultItem& item, const QIcon& icon, size_t folderEntryCount,
                                 const std::optional<QString>& imageDimensions, const L10n& texts) {
    icon_->setPixmap(PreviewStyle::iconPixmap(icon, 38, this));
    name_->setText(QString::fromStdString(item.name));
    chip_->setText(kindChipText(item));
    static const QFont countFont = ThemeFonts::system(11.5, QFont::Medium);
    static const QFont sizeFont = ThemeFonts::monospaced(11.5, QFont::Medium);
    const QFont& font = item.isDirectory ? countFont : sizeFont;
    // Skips the font change, and the new layout it brings, when consecutive items are of the same
    // kind.
    if (size_->font() != font) size_->setFont(font);
    // For a folder the count passed in is shown and item.size is ignored, so 12 entries read "12
    // elementi"; for a file it is the reverse.
    size_->setText(item.isDirectory ? QString::number(folderEntryCount) + QStringLiteral(" elementi")
                                    : QString::fromStdString(Formatters::formatBytes(item.size, false)));
    dimensions_->setVisible(imageDimensions.has_value());
    // Cleared as well as hidden, so no dimensions of an earlier image linger in the label.
    dimensions_->setText(imageDimensions ? QStringLiteral("• ") + *imageDimensions : QString());
    const QString folder = QString::fromStdString(Formatters::compactPath(item.parentPath));
    folderPath_->setText(folder);
    folderPath_->setToolTip(folder);
    filterHere_->setText(QString::fromUtf8(texts.actionFilterHere()));
}

void PreviewHeaderView::changeEvent(QEvent* event) {
    FilledSection::changeEvent(event);
    // The labels hold a colour computed from the old palette, so it is worked out anew.
    // applyColours touches only the children, so it does not raise this event here again.
    if (event->type() == QEvent::PaletteChange) applyColours();
}

void PreviewHeaderView::applyColours() {
    const QColor secondary = PreviewStyle::secondary(palette());
    // The casts give the list one element type; pointers to different label classes would not
    // deduce to one.
    for (QWidget* label : {static_cast<QWidget*>(size_), static_cast<QWidget*>(dimensions_),
                           static_cast<QWidget*>(folderPath_)})
        PreviewStyle::setTextColour(label, secondary);
}

} // namespace vistrel
