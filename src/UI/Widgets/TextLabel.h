// A label for one line of plain text that lays its text out when the text, font or width changes,
// not at every paint and every size question. A plain label lays its text out three times for its
// size hints after each new text and again at every paint; the chips' counts and the status line
// change and are repainted on every keystroke, and their neighbours are repainted with them; a
// text repainted unchanged is copied from an image.
// What else a label can show (rich, wrapped or selectable text, several lines, a pixmap, a frame,
// margins, a mnemonic) is left to QLabel, so the label measures as a plain one and shows its pixels
// (but for the rounding of a copied text, see TextImages.h).
// A wrapped label remembers its height at the last few widths it was asked about: layouts ask a
// wrapped label for its height at several widths every time they lay out, and a plain label lays
// its text out anew for every question (through a text document when its text can be selected); a
// pane showing a new name on every keystroke asks dozens of times.
#pragma once

#include "UI/Widgets/TextImages.h"

#include <QLabel>
#include <QStaticText>

#include <array>

namespace vistrel {

class TextLabel : public QLabel {
    Q_OBJECT
  public:
    explicit TextLabel(QWidget* parent = nullptr) : QLabel(parent) {}
    explicit TextLabel(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {}

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    // The text as shown in `width` pixels: the whole text here. A label that shortens its text
    // overrides this and calls forgetShownText() when the way it shortens changes.
    virtual QString shownText(int width) const;
    void forgetShownText();

  private:
    // Whether the label shows its text as one plain line that this class draws and measures.
    bool drawsItself() const;

    // The text, its format and the font the kept size and kind were found for.
    mutable QString measuredText_;
    mutable Qt::TextFormat measuredFormat_ = Qt::AutoText;
    mutable QFont measuredFont_;
    mutable bool measured_ = false;
    mutable bool plainLine_ = false;
    mutable QSize textSize_;
    struct Height {
        int width = -1;
        int height = 0;
    };
    // Everything but the width that a wrapped text's height depends on.
    struct WrapMeasure {
        QString text;
        QFont font;
        QMargins margins;
        int margin = 0;
        int indent = 0;
        Qt::Alignment alignment;
        Qt::TextFormat format = Qt::AutoText;
        Qt::TextInteractionFlags interaction;
        bool operator==(const WrapMeasure&) const = default;
    };
    WrapMeasure wrapMeasure() const;

    mutable WrapMeasure wrapMeasured_;
    mutable std::array<Height, 4> heights_;
    mutable size_t nextHeight_ = 0;
    // The shown text as laid out, and the text, font and width it was laid out for.
    QStaticText shown_;
    QString shownFrom_;
    QFont shownFont_;
    int shownWidth_ = -1;
    // The shown text's image, once it is painted again unchanged.
    TextImages::Slot image_ = std::make_shared<TextImages::Image>();
};

} // namespace vistrel
