// The first pages of a PDF, one below the other, scrolled vertically. The first page arrives
// rendered; the others are rendered in the background one at a time as they scroll into view.
#pragma once

#include "UI/Preview/StandInContent.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <vector>

namespace vistrel {

class PdfPagesView : public QAbstractScrollArea {
    Q_OBJECT
  public:
    explicit PdfPagesView(QWidget* parent = nullptr);
    void setDocument(PdfPages pages, QImage firstPage);
    void clear();
    int renderedPageCount() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    QRect pageRect(int index) const; // in content coordinates
    int contentHeight() const;
    void updateScrollRange();
    void renderNextVisiblePage();

    PdfPages pages_;
    std::vector<QImage> rendered_;
    uint64_t generation_ = 0; // a new document drops renders of the old one
    bool rendering_ = false;
};

} // namespace vistrel
