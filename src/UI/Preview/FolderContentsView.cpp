/*
 * Builds the folder listing once and refills it for each folder. The constructor lays a header
 * strip over a stack with two pages, the list and a message for an empty folder, and setChildren
 * picks the page. Each entry becomes a list item that carries its finished texts and its path
 * under item roles. The delegate reads the texts back when it paints a row, and the double-click
 * handler reads the path. Colours taken from the palette are set at construction and again when
 * the palette changes.
 */
#include "UI/Preview/FolderContentsView.h"

#include "Localization/Formatters.h"
#include "UI/Preview/PreviewStyle.h"
#include "UI/Theme/SymbolIcons.h"
#include "UI/Theme/ThemeFonts.h"
#include "UI/Widgets/BandedScrollBarStyle.h"
#include "UI/Widgets/ElidedLabel.h"
#include "UI/Widgets/GlyphImages.h"
#include "UI/Widgets/TextLines.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace vistrel {

namespace {

// Written by setChildren and read by the delegate and the double-click handler. sizeRole and
// timeRole hold text ready to draw, pathRole the path as raw bytes. Starting at Qt::UserRole keeps
// them clear of Qt's own roles, such as the DisplayRole used for the name.
enum ChildRole { sizeRole = Qt::UserRole, timeRole, pathRole };

// The glyphs of the listing's fonts, kept while the application runs, as every selected folder
// lists new names.
GlyphImages& listingGlyphs() {
    // Built at the first call, not at program start, and shared by the three text caches below.
    static GlyphImages glyphs(size_t(1) << 20);
    return glyphs;
}

// Icon and name at the left, the size of a file and the time at the right. Texts are laid out once
// and kept by text, so a repaint of the list, as with every selection of a folder, shapes nothing.
class FolderChildDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // The same height for every row, which setUniformItemSizes on the list relies on. The 16
        // pixel icon fits with room to spare.
        return {option.rect.width(), 24};
    }

    // Lets the style draw the row's background, then places the texts from the right edge inward;
    // the name gets what is left between the icon and them.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // A copy, as the option is const. Its text and icon are emptied because both are painted
        // by hand below, and the style is left with the panel that shows selection and hover.
        QStyleOptionViewItem base = option;
        initStyleOption(&base, index);
        base.text.clear();
        base.icon = QIcon();
        const QWidget* view = option.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &base, painter, view);

        const QRect row = option.rect.adjusted(8, 0, -8, 0);
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        const QColor primary = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        const QColor secondary = selected ? primary : PreviewStyle::secondary(palette);
        painter->save();
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        icon.paint(painter, QRect(row.left(), row.center().y() - 8, 16, 16));
        // QRect::right() is the last pixel inside, so + 1 gives the true edge. From here `right`
        // is the left end of what has been placed. In a row 300 wide starting at 0 it begins at
        // 292; a time 100 wide starts at 192, a size 40 wide at 144, and the name may run from 32
        // to 136.
        qreal right = row.right() + 1;
        const TextLines::Line& time = times_.line(index.data(timeRole).toString());
        right -= time.width;
        draw(*painter, times_, time, right, row, secondary);
        // A folder's size text is empty, so no room is reserved for it and the name can be longer.
        if (const QString size = index.data(sizeRole).toString(); !size.isEmpty()) {
            const TextLines::Line& laidSize = sizes_.line(size);
            right -= 8 + laidSize.width;
            draw(*painter, sizes_, laidSize, right, row, secondary);
        }
        right -= 8;
        const qreal nameLeft = row.left() + 24;
        const QString name = index.data(Qt::DisplayRole).toString();
        // A name that fits is drawn from its kept layout. A longer one is shortened anew at each
        // paint, because the shortened form depends on the row's current width.
        if (const TextLines::Line& laidName = names_.line(name); laidName.width <= right - nameLeft) {
            draw(*painter, names_, laidName, nameLeft, row, primary);
        } else {
            painter->setFont(names_.font());
            painter->setPen(primary);
            // The width is held at 0 or more, for a row so narrow that time and size leave the
            // name no room.
            const QRectF nameBox(nameLeft, row.top(), qMax(0.0, right - nameLeft), row.height());
            painter->drawText(nameBox, Qt::AlignVCenter,
                              painter->fontMetrics().elidedText(name, Qt::ElideRight, int(nameBox.width())));
        }
        painter->restore();
    }

  private:
    // Centred in the row's height.
    static void draw(QPainter& painter, const TextLines& lines, const TextLines::Line& line, qreal left,
                     const QRect& row, const QColor& colour) {
        lines.draw(&painter, line, QPointF(left, row.top() + (row.height() - lines.height()) / 2), colour);
    }

    // One cache per font. They are mutable because paint() is const, while asking for a line may
    // have to lay it out first.
    mutable TextLines times_{ThemeFonts::monospaced(10.5), listingGlyphs()};
    mutable TextLines sizes_{ThemeFonts::monospaced(11), listingGlyphs()};
    mutable TextLines names_{ThemeFonts::system(12), listingGlyphs()};
};

} // namespace

// Both callbacks are called without a check, so they must not be empty. The child widgets are
// owned through their Qt parents.
FolderContentsView::FolderContentsView(std::function<void()> onSearchInside, OpenPath openPath,
                                       QWidget* parent)
    : QWidget(parent), openPath_(std::move(openPath)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new FilledSection(QPalette::Base, 0.4, this);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(12, 8, 12, 8);
    headerLayout->setSpacing(6);
    headerSymbol_ = PreviewStyle::makeSymbolLabel("folder.badge.gearshape", 11.5, header);
    headerLayout->addWidget(headerSymbol_);
    headerText_ = new ElidedLabel(header);
    headerText_->setFont(ThemeFonts::system(11.5, QFont::DemiBold));
    headerText_->setObjectName(QStringLiteral("folderCountText"));
    headerLayout->addWidget(headerText_, 1);
    auto* searchInside = new QPushButton(QStringLiteral("Cerca dentro questa cartella"), header);
    searchInside->setObjectName(QStringLiteral("searchInsideButton"));
    searchInside->setFont(ThemeFonts::system(11));
    // A click leaves the keyboard focus where it was.
    searchInside->setFocusPolicy(Qt::NoFocus);
    connect(searchInside, &QPushButton::clicked, this,
            [onSearchInside = std::move(onSearchInside)] { onSearchInside(); });
    headerLayout->addWidget(searchInside);
    layout->addWidget(header);
    layout->addWidget(PreviewStyle::makeDivider(this));

    body_ = new QStackedWidget(this);
    list_ = new QListWidget(body_);
    useBandedScrollBars(*list_);
    list_->setObjectName(QStringLiteral("folderChildrenList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setUniformItemSizes(true);
    // The list does not take ownership of a delegate set on it; the parent passed here is what
    // deletes it.
    list_->setItemDelegate(new FolderChildDelegate(list_));
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { openPath_(item->data(pathRole).toByteArray().toStdString()); });
    body_->addWidget(list_);

    emptyState_ = new QWidget(body_);
    auto* emptyLayout = new QVBoxLayout(emptyState_);
    emptyLayout->setSpacing(8);
    emptyLayout->addStretch();
    emptySymbol_ = new QLabel(emptyState_);
    emptySymbol_->setPixmap(PreviewStyle::iconPixmap(symbolIcon("folder"), 38, this));
    // The label takes ownership of the effect.
    auto* dimmed = new QGraphicsOpacityEffect(emptySymbol_);
    dimmed->setOpacity(0.5);
    emptySymbol_->setGraphicsEffect(dimmed);
    emptyText_ = PreviewStyle::makeLabel(QStringLiteral("Cartella vuota o protetta"), ThemeFonts::system(12),
                                         emptyState_);
    emptyText_->setObjectName(QStringLiteral("emptyFolderText"));
    for (QLabel* label : {emptySymbol_, emptyText_}) {
        label->setAlignment(Qt::AlignCenter);
        emptyLayout->addWidget(label, 0, Qt::AlignHCenter);
    }
    emptyLayout->addStretch();
    body_->addWidget(emptyState_);
    layout->addWidget(body_, 1);
    applyColours();
    // isShowingNoChildren_ starts as false, so this first call with no entries passes the early
    // return and sets the header text and the empty page.
    setChildren({});
}

// Replaces the whole listing; the rows of the previous folder are deleted, and their selection
// with them.
void FolderContentsView::setChildren(const std::vector<FolderChildItem>& children) {
    // Most selections are files: a list that stays empty needs no new texts or layout.
    if (children.empty() && isShowingNoChildren_) return;
    isShowingNoChildren_ = children.empty();
    headerText_->setText(QStringLiteral("Contenuto della cartella (%1)").arg(children.size()));
    list_->clear();
    for (const FolderChildItem& child : children) {
        // The icon is taken as it is now, so attachIcons must have run on the entries before this
        // call; otherwise the rows have none.
        auto* row = new QListWidgetItem(child.icon, QString::fromStdString(child.name));
        row->setData(sizeRole, child.isDirectory
                                   ? QString()
                                   : QString::fromStdString(Formatters::formatBytes(child.size, false)));
        row->setData(timeRole, QString::fromStdString(Formatters::formatTimestamp(child.modifiedAt)));
        // Kept as bytes because a file name need not be valid UTF-8: a trip through QString, as
        // the displayed name makes, could change it and the path would no longer open.
        row->setData(pathRole, QByteArray::fromStdString(child.fullPath));
        list_->addItem(row);
    }
    // The empty page also stands for a folder that could not be read, as listFolder returns no
    // entries in both cases.
    body_->setCurrentWidget(children.empty() ? emptyState_ : static_cast<QWidget*>(list_));
}

// The label colours are computed from the palette, so they have to be computed again when it
// changes, for example from light to dark.
void FolderContentsView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) applyColours();
}

void FolderContentsView::applyColours() {
    const QColor secondary = PreviewStyle::secondary(palette());
    PreviewStyle::setTextColour(headerText_, secondary);
    PreviewStyle::setTextColour(emptyText_, secondary);
}

} // namespace vistrel
