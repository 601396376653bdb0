/*
 * Stacks the pages at the width of the viewport and paints those in view from the images held so
 * far. Painting starts no rendering: a new document, a scroll, a resize and each finished render
 * ask for the next missing page in view. rendered_ has one slot per entry of pages_.pageSizes, and
 * a null image means still to be rendered. generation_ ties a running job to the document it was
 * started for.
 */
#include "UI/Preview/PdfPagesView.h"

#include "UI/Preview/PreviewWorkers.h"
#include "UI/Widgets/BandedScrollBarStyle.h"

#include <QPainter>
#include <QScrollBar>

#include <poppler-qt6.h>

namespace vistrel {

namespace {

// Left and right of a page, above the first one and between two.
constexpr int pageGap = 12;

} // namespace

PdfPagesView::PdfPagesView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    useBandedScrollBars(*this);
    viewport()->setBackgroundRole(QPalette::Mid);
    viewport()->setAutoFillBackground(true);
}

void PdfPagesView::setDocument(PdfPages pages, QImage firstPage) {
    ++generation_;
    // A job of the old document returns without clearing this flag, so it is cleared here;
    // otherwise the new document would never start one.
    rendering_ = false;
    pages_ = std::move(pages);
    rendered_.assign(pages_.pageSizes.size(), QImage());
    // If firstPage is null, its slot stays empty and the page is rendered like the others.
    if (!rendered_.empty()) rendered_[0] = std::move(firstPage);
    verticalScrollBar()->setValue(0);
    updateScrollRange();
    viewport()->update();
    // Needed because setValue(0) reports no scroll when the bar is at 0 already.
    renderNextVisiblePage();
}

void PdfPagesView::clear() {
    ++generation_;
    rendering_ = false;
    pages_ = {};
    rendered_.clear();
    updateScrollRange();
    viewport()->update();
}

// Includes pages that failed to render, as their slots hold a small white image.
int PdfPagesView::renderedPageCount() const {
    return int(
        std::count_if(rendered_.begin(), rendered_.end(), [](const QImage& page) { return !page.isNull(); }));
}

// Adds up the heights of the pages before it. In a viewport 624 wide a page is 600 wide; one of
// 595 × 842 points becomes 849 high, so page 0 starts at 12 and page 1 at 12 + 849 + 12 = 873.
QRect PdfPagesView::pageRect(int index) const {
    const int width = qMax(1, viewport()->width() - 2 * pageGap);
    int top = pageGap;
    for (int i = 0; i <= index; ++i) {
        const QSizeF size = pages_.pageSizes[size_t(i)];
        const int height = qMax(1, int(width * size.height() / size.width()));
        if (i == index) return {pageGap, top, width, height};
        top += height + pageGap;
    }
    return {};
}

int PdfPagesView::contentHeight() const {
    if (pages_.pageSizes.empty()) return 0;
    const QRect last = pageRect(int(pages_.pageSizes.size()) - 1);
    return last.bottom() + pageGap;
}

void PdfPagesView::updateScrollRange() {
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(40);
    verticalScrollBar()->setRange(0, qMax(0, contentHeight() - viewport()->height()));
}

void PdfPagesView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int offset = verticalScrollBar()->value();
    const QRect visible(0, offset, viewport()->width(), viewport()->height());
    for (int index = 0; index < int(rendered_.size()); ++index) {
        const QRect page = pageRect(index);
        // Pages lie in ascending order, so none after this one can be in view.
        if (page.top() > visible.bottom()) break;
        if (!page.intersects(visible)) continue;
        const QRect shown = page.translated(0, -offset);
        // A page still being rendered shows as a blank sheet.
        painter.fillRect(shown, Qt::white);
        if (!rendered_[size_t(index)].isNull()) painter.drawImage(shown, rendered_[size_t(index)]);
    }
}

// Images already rendered are kept and scaled to the new page width when painted; only missing
// pages are rendered at the new size.
void PdfPagesView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    renderNextVisiblePage();
}

void PdfPagesView::scrollContentsBy(int, int) {
    viewport()->update();
    renderNextVisiblePage();
}

void PdfPagesView::renderNextVisiblePage() {
    if (rendering_ || !pages_.document) return;
    const int offset = verticalScrollBar()->value();
    const QRect visible(0, offset, viewport()->width(), viewport()->height());
    int wanted = -1;
    for (int index = 0; index < int(rendered_.size()); ++index) {
        const QRect page = pageRect(index);
        if (page.top() > visible.bottom()) break;
        if (page.intersects(visible) && rendered_[size_t(index)].isNull()) {
            wanted = index;
            break;
        }
    }
    if (wanted < 0) return;
    rendering_ = true;
    // In device pixels: a page 600 wide on a screen with ratio 2 is rendered 1200 wide.
    const int width = qRound(pageRect(wanted).width() * devicePixelRatioF());
    runPreviewJob(
        this, [document = pages_.document, wanted, width] { return renderPdfPage(*document, wanted, width); },
        [generation = generation_, wanted](PdfPagesView& view, QImage page) {
            // Must come before any change: rendering_ now belongs to the current document, and
            // `wanted` may lie beyond its last page.
            if (generation != view.generation_) return;
            view.rendering_ = false;
            // A page that fails to render stays blank; mark it so that it is not asked for again.
            if (page.isNull()) {
                page = QImage(1, 1, QImage::Format_RGB32);
                page.fill(Qt::white);
            }
            view.rendered_[size_t(wanted)] = std::move(page);
            view.viewport()->update();
            // Goes on with the next missing page, judged by the scroll position of this moment,
            // until none in view is left.
            view.renderNextVisiblePage();
        });
}

} // namespace vistrel
