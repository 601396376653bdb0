/*
 * Answers height questions from four kept widths, which are emptied whenever the text, font,
 * margins, indent or alignment differ from those they were measured for.
 */
#include "UI/Widgets/WrappingLabel.h"

namespace vistrel {

WrappingLabel::WrappingLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
}

WrappingLabel::Measure WrappingLabel::measure() const {
    return Measure{text(), font(), contentsMargins(), margin(), indent(), alignment()};
}

int WrappingLabel::heightForWidth(int width) const {
    if (Measure now = measure(); !(now == measured_)) {
        measured_ = std::move(now);
        heights_.fill(Height{});
    }
    for (const Height& known : heights_)
        if (known.width == width) return known.height;
    const int height = QLabel::heightForWidth(width);
    heights_[next_] = Height{width, height};
    // The oldest entry is overwritten next: a fifth width replaces the first.
    next_ = (next_ + 1) % heights_.size();
    return height;
}

} // namespace vistrel
