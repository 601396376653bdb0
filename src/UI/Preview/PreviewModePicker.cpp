/*
 * Builds a caption and a row of checkable buttons, one per display mode, and passes the user's
 * clicks on as modes. A mode's numeric value is its button's id in the exclusive group, so a cast
 * converts between the two. Clicks go out through the callback, while setMode just moves the check
 * mark.
 */
#include "UI/Preview/PreviewModePicker.h"

#include "UI/Theme/ThemeFonts.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace vistrel {

PreviewModePicker::PreviewModePicker(std::function<void(PreviewDisplayMode)> onChoose, QWidget* parent)
    : FilledSection(QPalette::Base, 0.4, parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(8);
    label_ = PreviewStyle::makeLabel(QStringLiteral("Modalità Anteprima:"), ThemeFonts::system(11), this);
    PreviewStyle::setTextColour(label_, PreviewStyle::secondary(palette()));
    layout->addWidget(label_);

    auto* segmentRow = new QWidget(this);
    segmentRow->setMaximumWidth(240);
    auto* segmentLayout = new QHBoxLayout(segmentRow);
    segmentLayout->setContentsMargins(0, 0, 0, 0);
    segmentLayout->setSpacing(0);
    segments_ = new QButtonGroup(this);
    segments_->setExclusive(true);
    for (PreviewDisplayMode mode : allPreviewDisplayModes) {
        auto* segment = new QToolButton(segmentRow);
        segment->setText(rawValue(mode));
        segment->setCheckable(true);
        segment->setFont(ThemeFonts::system(11));
        segment->setFocusPolicy(Qt::NoFocus);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        segments_->addButton(segment, int(mode));
        segmentLayout->addWidget(segment);
    }
    // idClicked comes from clicks and not from setChecked, so calling setMode does not invoke the
    // callback.
    connect(segments_, &QButtonGroup::idClicked, this,
            [onChoose = std::move(onChoose)](int id) { onChoose(PreviewDisplayMode(id)); });
    layout->addWidget(segmentRow, 1);
    layout->addStretch();
}

void PreviewModePicker::setMode(PreviewDisplayMode mode) {
    // The mode must be one of allPreviewDisplayModes, because button() returns null for an id that
    // was not added.
    segments_->button(int(mode))->setChecked(true);
}

void PreviewModePicker::changeEvent(QEvent* event) {
    FilledSection::changeEvent(event);
    // The caption holds a colour mixed from the earlier palette, so it has to be mixed again on a
    // theme change.
    if (event->type() == QEvent::PaletteChange)
        PreviewStyle::setTextColour(label_, PreviewStyle::secondary(palette()));
}

} // namespace vistrel
