#include "UI/Widgets/TextLabel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

#include <cmath>

namespace vistrel {

namespace {

// The images of the labels' texts, a few windowfuls.
TextImages& labelImages() {
    static TextImages images(size_t(1) << 20);
    return images;
}

// Text a label would show on more than one line, expand, or read as markup.
bool isPlainLine(const QString& text, Qt::TextFormat format) {
    for (QChar c : text)
        if (c == u'\n' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    return format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text));
}

} // namespace

bool TextLabel::drawsItself() const {
    if (wordWrap() || buddy() || frameWidth() != 0 || margin() != 0 || indent() > 0 || movie() ||
        !pixmap().isNull() || (textInteractionFlags() & ~Qt::LinksAccessibleByMouse) != Qt::NoTextInteraction)
        return false;
    const QFont& current = font();
    if (!measured_ || measuredText_ != text() || measuredFormat_ != textFormat() ||
        measuredFont_ != current) {
        measuredText_ = text();
        measuredFormat_ = textFormat();
        measuredFont_ = current;
        measured_ = true;
        plainLine_ = isPlainLine(measuredText_, measuredFormat_);
        // Measured as a label measures a line: its bounding box at the top left of a wide area.
        if (plainLine_)
            textSize_ = QFontMetrics(current)
                            .boundingRect(0, 0, 2000, 2000, Qt::AlignLeft | Qt::AlignTop, measuredText_)
                            .size();
    }
    return plainLine_;
}

QSize TextLabel::sizeHint() const {
    ensurePolished();
    if (!drawsItself()) return QLabel::sizeHint();
    const QMargins margins = contentsMargins();
    return (textSize_ + QSize(margins.left() + margins.right(), margins.top() + margins.bottom()))
        .expandedTo(minimumSize());
}

QSize TextLabel::minimumSizeHint() const {
    // One line of plain text cannot be narrower than itself.
    ensurePolished();
    return drawsItself() ? sizeHint() : QLabel::minimumSizeHint();
}

TextLabel::WrapMeasure TextLabel::wrapMeasure() const {
    return WrapMeasure{text(),   font(),      contentsMargins(), margin(),
                       indent(), alignment(), textFormat(),      textInteractionFlags()};
}

int TextLabel::heightForWidth(int width) const {
    if (!wordWrap()) return QLabel::heightForWidth(width);
    if (WrapMeasure now = wrapMeasure(); !(now == wrapMeasured_)) {
        wrapMeasured_ = std::move(now);
        heights_.fill(Height{});
    }
    for (const Height& known : heights_)
        if (known.width == width) return known.height;
    const int height = QLabel::heightForWidth(width);
    heights_[nextHeight_] = Height{width, height};
    nextHeight_ = (nextHeight_ + 1) % heights_.size();
    return height;
}

QString TextLabel::shownText(int) const {
    return text();
}

void TextLabel::forgetShownText() {
    shownWidth_ = -1;
}

void TextLabel::paintEvent(QPaintEvent* event) {
    // The line is placed with the label's alignment, which follows the text's own direction. On a
    // scaled screen Qt centres or right-aligns a line by its width at the device's pixels, which
    // this label does not know.
    const Qt::Alignment alignment = QStyle::visualAlignment(
        text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, this->alignment());
    if (!drawsItself() || (!(alignment & Qt::AlignLeft) && devicePixelRatio() != 1)) {
        QLabel::paintEvent(event);
        return;
    }
    const QRect area = contentsRect();
    if (shownWidth_ != area.width() || shownFrom_ != text() || shownFont_ != font()) {
        shownFrom_ = text();
        shownFont_ = font();
        shownWidth_ = area.width();
        shown_.setText(shownText(shownWidth_));
        shown_.setTextFormat(Qt::PlainText);
        shown_.prepare(QTransform(), shownFont_);
        labelImages().drop(image_);
    }
    if (shown_.text().isEmpty()) return;

    const qreal width = shown_.size().width();
    const qreal height = QFontMetricsF(shownFont_).height();
    qreal x = area.left();
    qreal y = area.top();
    if (alignment & Qt::AlignRight)
        x += area.width() - width;
    else if (alignment & Qt::AlignHCenter)
        x += (area.width() - width) / 2;
    if (alignment & Qt::AlignBottom)
        y += area.height() - height;
    else if (alignment & Qt::AlignVCenter)
        y += (area.height() - height) / 2;

    QStyleOption option;
    option.initFrom(this);
    const QColor colour = option.palette.color(foregroundRole());
    QPainter painter(this);
    painter.setPen(colour);
    // A line that does not fit is cut at the area's edges, not at the label's.
    if (!QRectF(area).contains(QRectF(x, y, width, height))) painter.setClipRect(area);
    // Marks and letters may stand out of the line's box by up to half its height.
    const auto box = [&] {
        const qreal margin = std::ceil(height / 2);
        return QRectF(-margin, -margin, width + 2 * margin, height + 2 * margin);
    };
    const auto draw = [this](QPainter* onImage, QPointF at) {
        onImage->setFont(shownFont_);
        onImage->drawStaticText(at, shown_);
    };
    if (!labelImages().paint(&painter, image_, QPointF(x, y), colour, box, draw))
        painter.drawStaticText(QPointF(x, y), shown_);
}

} // namespace vistrel
