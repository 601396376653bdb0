/*
 * Builds two sideways-scrolling rows of chips, one for file categories and one for date fields and
 * date buckets, and keeps them in step with the model. A click passes the choice to the model,
 * whose change signals lead to the refresh methods, and these set the chips' look from the model's
 * state. Each chip vector is filled in the order of its constant array, so index i means the same
 * choice in both. The refresh methods and retitle rely on that pairing.
 */
#include "UI/Filters/FilterRows.h"

#include "AppModel/AppViewModel.h"
#include "Localization/Formatters.h"
#include "UI/Filters/ChipButton.h"
#include "UI/Filters/SidewaysScrollArea.h"
#include "UI/Filters/ViewStyle.h"
#include "UI/Theme/ThemeFonts.h"
#include "UI/Theme/VistrelTheme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vistrel {

namespace {

using ViewStyle::qtext;

// The row is made without a parent; both callers then hand it to a SidewaysScrollArea. The layout
// comes back through the reference so that they can fill it.
QWidget* makeRow(int spacing, QHBoxLayout*& layout) {
    auto* row = new QWidget;
    layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(spacing);
    return row;
}

} // namespace

FilterRows::FilterRows(AppViewModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    rows->addWidget(buildCategoryRow());
    rows->addWidget(buildDateRow());

    connect(&model_, &AppViewModel::selectedCategoryChanged, this, &FilterRows::refreshCategories);
    connect(&model_, &AppViewModel::dateFieldModeChanged, this, &FilterRows::refreshDateFields);
    connect(&model_, &AppViewModel::selectedDateBucketChanged, this, &FilterRows::refreshBuckets);
    // Shares its slot with the selection signal, because a bucket chip's look depends on both its
    // count and whether it is selected.
    connect(&model_, &AppViewModel::bucketCountsChanged, this, &FilterRows::refreshBuckets);
    connect(&model_, &AppViewModel::languageChanged, this, &FilterRows::retitle);
    // Must come after both rows are built: the chips are created with empty titles and without
    // colours, and this call supplies both.
    retitle();
}

QWidget* FilterRows::buildCategoryRow() {
    QHBoxLayout* layout = nullptr;
    QWidget* row = makeRow(6, layout);
    for (FileCategory category : filterBarCases) {
        auto* chip = new ChipButton(QString(), ThemeFonts::system(11.5), QMargins(10, 4, 10, 4), 5, row);
        chip->setCheckable(true);
        chip->setSymbol(systemImage(category), 11);
        // Captures the category by value, since the loop variable is gone by the time of a click.
        connect(chip, &ChipButton::clicked, this, [this, category] { model_.setSelectedCategory(category); });
        layout->addWidget(chip);
        // Appending in loop order keeps categoryChips_[i] paired with filterBarCases[i]. Skipping
        // or reordering a chip here would give later ones the wrong title and state.
        categoryChips_.push_back(chip);
    }
    // The stretch takes up the spare width, so the chips stay together at the left.
    layout->addStretch();
    auto* area = new SidewaysScrollArea(row, this);
    area->watchRowChildren();
    return area;
}

QWidget* FilterRows::buildDateRow() {
    QHBoxLayout* layout = nullptr;
    QWidget* row = makeRow(8, layout);

    // The date-field items sit in a box of their own, apart from the bucket chips, which are
    // placed directly in the row after the divider.
    auto* dateField = new ShapedBox(row);
    dateField->setShape({7, ViewStyle::controlBackground(this)});
    auto* fieldLayout = new QHBoxLayout(dateField);
    fieldLayout->setContentsMargins(2, 2, 2, 2);
    fieldLayout->setSpacing(2);
    for (DateFieldMode mode : allDateFieldModes) {
        auto* item = new ChipButton(QString(), ThemeFonts::system(11, QFont::DemiBold), QMargins(8, 4, 8, 3),
                                    4, dateField);
        item->setCheckable(true);
        item->setSymbol(icon(mode), 10.5);
        connect(item, &ChipButton::clicked, this, [this, mode] { model_.setDateFieldMode(mode); });
        fieldLayout->addWidget(item);
        dateFieldItems_.push_back(item);
    }
    layout->addWidget(dateField);
    layout->addWidget(ViewStyle::makeVerticalDivider(16, row));

    for (DateDivisionBucket bucket : allDateBuckets) {
        auto* chip = new ChipButton(QString(), ThemeFonts::system(11), QMargins(8, 4, 8, 3), 4, row);
        chip->setCheckable(true);
        // The badge has to exist before the first refreshBuckets, whose badge calls would
        // otherwise do nothing.
        chip->addBadge(ThemeFonts::monospaced(10, QFont::Bold), QMargins(5, 1, 5, 1));
        connect(chip, &ChipButton::clicked, this, [this, bucket] { model_.setSelectedDateBucket(bucket); });
        layout->addWidget(chip);
        bucketChips_.push_back(chip);
    }
    layout->addStretch();
    auto* area = new SidewaysScrollArea(row, this);
    area->watchRowChildren();
    return area;
}

// Sets each chip anew rather than just the two that changed, so the previous selection need not be
// remembered. The 11.5 here matches the size in buildCategoryRow; a change to one needs the other.
void FilterRows::refreshCategories() {
    const QColor& accent = VistrelTheme::accent();
    for (size_t i = 0; i < categoryChips_.size(); ++i) {
        ChipButton* chip = categoryChips_[i];
        const bool selected = filterBarCases[i] == model_.selectedCategory();
        chip->setChecked(selected);
        chip->setTitleFont(ThemeFonts::system(11.5, selected ? QFont::DemiBold : QFont::Normal));
        chip->setShape({RoundedShape::capsule, selected ? accent : ViewStyle::controlBackground(this)});
        chip->setContentColour(selected ? QColor(Qt::white) : ViewStyle::primaryText(this));
    }
}

// Sets no font: the items keep the DemiBold they were built with, so a selection changes their
// fill and colour but not their width.
void FilterRows::refreshDateFields() {
    const QColor& accent = VistrelTheme::accent();
    for (size_t i = 0; i < dateFieldItems_.size(); ++i) {
        ChipButton* item = dateFieldItems_[i];
        const bool selected = allDateFieldModes[i] == model_.dateFieldMode();
        item->setChecked(selected);
        // The 5 is the surrounding box's 7 less its margin of 2, so the item's corners follow the
        // box's.
        item->setShape({5, selected ? VistrelTheme::withOpacity(accent, 0.18) : QColor(Qt::transparent)});
        item->setContentColour(selected ? accent : ViewStyle::secondaryText(this));
    }
}

void FilterRows::refreshBuckets() {
    const QColor& accent = VistrelTheme::accent();
    const auto& counts = model_.bucketCounts();
    for (size_t i = 0; i < bucketChips_.size(); ++i) {
        ChipButton* chip = bucketChips_[i];
        const DateDivisionBucket bucket = allDateBuckets[i];
        const auto found = counts.find(bucket);
        // A bucket missing from the map counts as 0, so its chip stays visible and is dimmed like
        // one with a stored count of 0.
        const int64_t count = found == counts.end() ? 0 : found->second;
        const bool selected = bucket == model_.selectedDateBucket();
        chip->setChecked(selected);
        chip->setBadgeText(QString::fromStdString(Formatters::formatInt(count)));
        // The heavier weight can widen the title; setTitleFont then asks the layout to make room.
        chip->setTitleFont(ThemeFonts::system(11, selected ? QFont::DemiBold : QFont::Normal));
        chip->setShape(
            {6, selected ? accent : VistrelTheme::withOpacity(ViewStyle::controlBackground(this), 0.7)});
        // On a selected chip the badge is a light veil over the accent fill; otherwise it is a
        // faint tint of the secondary text colour.
        chip->setBadgeFill(selected ? VistrelTheme::withOpacity(Qt::white, 0.24)
                                    : VistrelTheme::withOpacity(ViewStyle::secondaryText(this), 0.14));
        // An empty bucket is dimmed, unless it is the chosen one.
        chip->setContentColour(selected    ? QColor(Qt::white)
                               : count < 1 ? ViewStyle::secondaryText(this)
                                           : ViewStyle::primaryText(this));
    }
}

// Serves both the constructor and a change of language. Fetching l10n once gives the titles of all
// three groups from the same object.
void FilterRows::retitle() {
    const L10n l10n = model_.l10n();
    for (size_t i = 0; i < categoryChips_.size(); ++i)
        categoryChips_[i]->setTitle(qtext(l10n.categoryTitle(filterBarCases[i])));
    for (size_t i = 0; i < dateFieldItems_.size(); ++i)
        dateFieldItems_[i]->setTitle(qtext(l10n.dateFieldTitle(allDateFieldModes[i])));
    for (size_t i = 0; i < bucketChips_.size(); ++i)
        bucketChips_[i]->setTitle(qtext(l10n.dateBucketTitle(allDateBuckets[i])));
    // The refreshes end the method, so one call brings titles, counts, colours and checked states
    // up to date together.
    refreshCategories();
    refreshDateFields();
    refreshBuckets();
}

} // namespace vistrel
