#include "UI/Preview/FolderContentsView.h"

#include "Localization/Formatters.h"
#include "UI/Preview/PreviewStyle.h"
#include "UI/Theme/SymbolIcons.h"
#include "UI/Theme/ThemeFonts.h"
#include "UI/Widgets/BandedScrollBarStyle.h"
#include "UI/Widgets/ElidedLabel.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace vistrel {

namespace {

enum ChildRole { sizeRole = Qt::UserRole, timeRole, pathRole };

// Icon and name at the left, the size of a file and the time at the right. Texts are laid out once
// and kept by text, so a repaint of the list, as with every selection of a folder, shapes nothing.
class FolderChildDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), 24};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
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
        qreal right = row.right() + 1;
        painter->setPen(secondary);
        const QStaticText& time = laidOut(times_, index.data(timeRole).toString());
        right -= time.size().width();
        draw(*painter, times_, time, right, row);
        if (const QString size = index.data(sizeRole).toString(); !size.isEmpty()) {
            const QStaticText& laidSize = laidOut(sizes_, size);
            right -= 8 + laidSize.size().width();
            draw(*painter, sizes_, laidSize, right, row);
        }
        right -= 8;
        painter->setPen(primary);
        const qreal nameLeft = row.left() + 24;
        const QString name = index.data(Qt::DisplayRole).toString();
        if (const QStaticText& laidName = laidOut(names_, name);
            laidName.size().width() <= right - nameLeft) {
            draw(*painter, names_, laidName, nameLeft, row);
        } else {
            painter->setFont(names_.font);
            const QRectF nameBox(nameLeft, row.top(), qMax(0.0, right - nameLeft), row.height());
            painter->drawText(nameBox, Qt::AlignVCenter,
                              painter->fontMetrics().elidedText(name, Qt::ElideRight, int(nameBox.width())));
        }
        painter->restore();
    }

  private:
    struct LaidOutTexts {
        QFont font;
        QHash<QString, QStaticText> byText = {};
    };

    static const QStaticText& laidOut(LaidOutTexts& texts, const QString& text) {
        constexpr qsizetype mostKept = 4096; // many folders' worth of names
        if (auto found = texts.byText.constFind(text); found != texts.byText.cend()) return *found;
        if (texts.byText.size() >= mostKept) texts.byText.clear();
        QStaticText laid(text);
        laid.setTextFormat(Qt::PlainText);
        laid.prepare(QTransform(), texts.font);
        return *texts.byText.insert(text, laid);
    }

    // Centred in the row's height.
    static void draw(QPainter& painter, const LaidOutTexts& texts, const QStaticText& laid, qreal left,
                     const QRect& row) {
        painter.setFont(texts.font);
        painter.drawStaticText(QPointF(left, row.top() + (row.height() - laid.size().height()) / 2), laid);
    }

    mutable LaidOutTexts times_{ThemeFonts::monospaced(10.5)};
    mutable LaidOutTexts sizes_{ThemeFonts::monospaced(11)};
    mutable LaidOutTexts names_{ThemeFonts::system(12)};
};

} // namespace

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
    setChildren({});
}

void FolderContentsView::setChildren(const std::vector<FolderChildItem>& children) {
    // Most selections are files: a list that stays empty needs no new texts or layout.
    if (children.empty() && isShowingNoChildren_) return;
    isShowingNoChildren_ = children.empty();
    headerText_->setText(QStringLiteral("Contenuto della cartella (%1)").arg(children.size()));
    list_->clear();
    for (const FolderChildItem& child : children) {
        auto* row = new QListWidgetItem(child.icon, QString::fromStdString(child.name));
        row->setData(sizeRole, child.isDirectory
                                   ? QString()
                                   : QString::fromStdString(Formatters::formatBytes(child.size, false)));
        row->setData(timeRole, QString::fromStdString(Formatters::formatTimestamp(child.modifiedAt)));
        row->setData(pathRole, QByteArray::fromStdString(child.fullPath));
        list_->addItem(row);
    }
    body_->setCurrentWidget(children.empty() ? emptyState_ : static_cast<QWidget*>(list_));
}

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
