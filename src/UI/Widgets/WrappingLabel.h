// A word-wrapped label that remembers its height at the last few widths it was asked about. Layouts
// ask a wrapped label for its height at several widths every time they lay out, and a plain label
// lays its text out anew for every question (through a text document when its text can be
// selected); a pane showing a new name on every keystroke asks dozens of times.
#pragma once

#include <QLabel>

#include <array>

namespace vistrel {

class WrappingLabel : public QLabel {
  public:
    explicit WrappingLabel(QWidget* parent = nullptr);

    int heightForWidth(int width) const override;

  private:
    struct Height {
        int width = -1;
        int height = 0;
    };
    // Everything but the width that a wrapped text's height depends on.
    struct Measure {
        QString text;
        QFont font;
        QMargins margins;
        int margin = 0;
        int indent = 0;
        Qt::Alignment alignment;
        bool operator==(const Measure&) const = default;
    };
    Measure measure() const;

    mutable Measure measured_;
    mutable std::array<Height, 4> heights_;
    mutable size_t next_ = 0;
};

} // namespace vistrel
