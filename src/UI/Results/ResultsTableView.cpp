#include "UI/Results/ResultsTableView.h"

#include "AppModel/AppViewModel.h"
#include "UI/Results/ResultsCellDelegate.h"
#include "UI/Results/ResultsContextMenu.h"
#include "UI/Results/ResultsHeaderView.h"
#include "UI/Results/ResultsSelection.h"
#include "UI/Results/ResultsTableModel.h"
#include "UI/Theme/VistrelTheme.h"
#include "UI/Widgets/BandedScrollBarStyle.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace vistrel {

namespace {

constexpr int rowPitch = ResultsCellDelegate::rowHeight;

} // namespace

ResultsTableView::ResultsTableView(AppViewModel& model, QWidget* parent)
    : QTableView(parent), model_(model), rows_(new ResultsTableModel(this)) {
    setHorizontalHeader(new ResultsHeaderView(this));
    setModel(rows_);
    setItemDelegate(new ResultsCellDelegate(*rows_, this));
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
    setDragEnabled(true);
    setDragDropMode(DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    useBandedScrollBars(*this);
    // Alternating rows and selected rows are drawn whole, across the width, before the cells
    // (paintEvent); the style's own cell highlight stays invisible.
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, Qt::transparent);
    setPalette(colours);
    // The bands cover every pixel of the rows' area, so it is not filled beforehand as well.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

    // Uniform rows: the table never asks a row for its height.
    QHeaderView* rowHeader = verticalHeader();
    rowHeader->hide();
    rowHeader->setSectionResizeMode(QHeaderView::Fixed);
    rowHeader->setMinimumSectionSize(rowPitch);
    rowHeader->setDefaultSectionSize(rowPitch);

    QHeaderView* header = horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setSortIndicatorShown(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setMinimumSectionSize(
        std::ranges::min_element(resultsColumns, {}, &ResultsColumnSpec::minimumWidth)->minimumWidth);
    header->setMaximumSectionSize(
        std::ranges::max_element(resultsColumns, {}, &ResultsColumnSpec::maximumWidth)->maximumWidth);
    for (const ResultsColumnSpec& spec : resultsColumns)
        header->resizeSection(int(spec.column), spec.width);
    connect(header, &QHeaderView::sectionClicked, this, &ResultsTableView::headerClicked);
    connect(header, &QHeaderView::sectionResized, this,
            [this](int section, int, int width) { clampColumnWidth(section, width); });

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ResultsTableView::tableSelectionChanged);

    // A new query is marked in the rows when its results come (every change of the query ends in
    // published or emptied results): the rows of the previous query are not reloaded and painted
    // once more with marks that are not theirs, in the middle of every keystroke.
    for (auto changed :
         {&AppViewModel::resultsChanged, &AppViewModel::dateFieldModeChanged, &AppViewModel::languageChanged,
          &AppViewModel::sortColumnChanged, &AppViewModel::sortAscendingChanged,
          &AppViewModel::selectedItemChanged, &AppViewModel::selectedItemsChanged})
        connect(&model_, changed, this, &ResultsTableView::scheduleRefresh);
    refreshFromModel();
}

ResultsTableView::~ResultsTableView() = default;

// --- from the model to the table ---

void ResultsTableView::scheduleRefresh() {
    if (isRefreshPending_) return;
    isRefreshPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            isRefreshPending_ = false;
            refreshFromModel();
        },
        Qt::QueuedConnection);
}

void ResultsTableView::refreshFromModel() {
    rows_->setHeaderTitles(model_.sortColumn(), model_.sortAscending(), model_.l10n());
    // A reload keeps the selected rows that still exist, so that a model selection naming no listed
    // result leaves the table's selection as it was.
    const std::vector<int> selected = selectedRowList();
    const int focused = selectedRow();
    if (rows_->update(model_.sharedResults(), model_.searchText(), model_.dateFieldMode(), model_.language())) {
        // The scroll range follows the new rows now, so the rows and the scroll bars are painted in
        // one repaint rather than the bars once more after it.
        executeDelayedItemsLayout();
        std::vector<int> kept;
        std::copy_if(selected.begin(), selected.end(), std::back_inserter(kept),
                     [this](int row) { return rows_->isRow(row); });
        if (!kept.empty()) selectRows(kept, rows_->isRow(focused) ? focused : kept.back());
    }
    mirrorModelSelection();
}

// The model never empties the table's selection; it only moves it to the rows it names.
void ResultsTableView::mirrorModelSelection() {
    const std::vector<int> wanted =
        rowsShowingSelection(rows_->items(), model_.selectedItems(), model_.selectedItem());
    if (wanted.empty() || wanted == selectedRowList()) return;
    const int focusedRow =
        model_.selectedItem() ? firstRowWithID(rows_->items(), model_.selectedItem()->id) : -1;
    const int target = focusedRow >= 0 ? focusedRow : wanted.front();
    selectRows(wanted, target);
    scrollRowToVisible(target);
}

void ResultsTableView::selectRows(const std::vector<int>& rows, int currentRow) {
    QItemSelection selection;
    const int lastColumn = rows_->columnCount() - 1;
    for (size_t start = 0; start < rows.size();) {
        size_t end = start;
        while (end + 1 < rows.size() && rows[end + 1] == rows[end] + 1)
            ++end;
        selection.select(rows_->index(rows[start], 0), rows_->index(rows[end], lastColumn));
        start = end + 1;
    }
    isProgrammaticSelection_ = true;
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The current cell follows without scrolling sideways; scrolling is the caller's.
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    const int column = currentIndex().isValid() ? currentIndex().column() : int(ResultsColumn::name);
    selectionModel()->setCurrentIndex(rows_->index(currentRow, column), QItemSelectionModel::NoUpdate);
    setAutoScroll(scrolls);
    isProgrammaticSelection_ = false;
}

void ResultsTableView::scrollRowToVisible(int row) {
    QScrollBar* bar = verticalScrollBar();
    const int top = row * rowPitch;
    if (top < bar->value()) {
        bar->setValue(top);
    } else if (top + rowPitch > bar->value() + viewport()->height()) {
        updateGeometries(); // a range still waiting for its delayed layout would stop the bar short
        bar->setValue(top + rowPitch - viewport()->height());
    }
}

// --- from the table to the model ---

void ResultsTableView::tableSelectionChanged() {
    if (isProgrammaticSelection_) return;
    const std::vector<int> selected = selectedRowList();
    if (selected.empty()) return;
    const std::vector<SearchResultItem>& items = rows_->items();
    const int primary = primarySelectionRow(selected, items, model_.selectedItems(), selectedRow());
    std::vector<SearchResultItem> members;
    members.reserve(selected.size());
    for (int row : selected)
        members.push_back(items[size_t(row)]);
    model_.setSelectedItem(items[size_t(primary)]);
    model_.setSelectedItems(std::move(members));
}

void ResultsTableView::headerClicked(int section) {
    if (section < 0 || section >= resultsColumnCount) return;
    model_.toggleSort(sortColumnForHeaderClick(ResultsColumn(section), model_.dateFieldMode()));
}

void ResultsTableView::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool command = modifiers & Qt::ControlModifier;
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        model_.openItem();
    } else if (command && key == Qt::Key_R) {
        model_.revealInFinder();
    } else if (command && !(modifiers & Qt::ShiftModifier) && key == Qt::Key_C) {
        model_.copyFileToClipboard();
    } else if (command && (key == Qt::Key_Backspace || key == Qt::Key_Delete)) {
        model_.moveToTrash();
    } else {
        QTableView::keyPressEvent(event);
    }
}

void ResultsTableView::mousePressEvent(QMouseEvent* event) {
    focusedBeforeClick_ = model_.selectedItem();
    membersBeforeClick_ = model_.selectedItems();
    QTableView::mousePressEvent(event);
}

// A double click beside the rows opens the selected row. Opening a row of a multi-selection opens
// the whole selection (the model's target rule); the first click of the double click has already
// narrowed the selection to the clicked row, so the selection it began with comes back first.
void ResultsTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    int row = rowAt(event->position().toPoint().y());
    if (row < 0) row = selectedRow();
    if (!rows_->isRow(row)) return;
    const SearchResultItem item = rows_->items()[size_t(row)];
    const bool wasMember = std::any_of(membersBeforeClick_.begin(), membersBeforeClick_.end(),
                                       [&](const SearchResultItem& member) { return member.id == item.id; });
    if (wasMember && membersBeforeClick_.size() >= 2) {
        model_.setSelectedItem(focusedBeforeClick_);
        model_.setSelectedItems(membersBeforeClick_);
    }
    model_.openItem(&item);
}

void ResultsTableView::contextMenuEvent(QContextMenuEvent* event) {
    const int clickedRow = event->reason() == QContextMenuEvent::Mouse ? rowAt(event->pos().y()) : -1;
    QMenu menu(this);
    fillContextMenu(menu, clickedRow);
    if (!menu.isEmpty()) menu.exec(event->globalPos());
}

void ResultsTableView::fillContextMenu(QMenu& menu, int clickedRow) {
    menu.clear();
    const int row = clickedRow >= 0 ? clickedRow : selectedRow();
    if (!rows_->isRow(row)) return;
    const SearchResultItem clicked = rows_->items()[size_t(row)];
    const bool isClickOutsideSelection =
        clickedRow >= 0 && !selectionModel()->isSelected(rows_->index(clickedRow, 0));
    if (isClickOutsideSelection) selectRows({clickedRow}, clickedRow);
    if (isClickOutsideSelection || model_.selectedItems().empty()) {
        model_.setSelectedItem(clicked);
        model_.setSelectedItems({clicked});
    }
    fillResultsContextMenu(menu, model_, clicked);
}

// --- selection state ---

std::vector<int> ResultsTableView::selectedRowList() const {
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (rows_->isRow(row)) rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int ResultsTableView::selectedRow() const {
    const QModelIndex current = currentIndex();
    if (current.isValid() && selectionModel()->isSelected(current)) return current.row();
    const std::vector<int> rows = selectedRowList();
    return rows.empty() ? -1 : rows.back();
}

// The table never empties its selection: a click beside the rows, or a Ctrl-click on the only
// selected row, changes nothing.
QItemSelectionModel::SelectionFlags ResultsTableView::selectionCommand(const QModelIndex& index,
                                                                       const QEvent* event) const {
    const QItemSelectionModel::SelectionFlags command = QTableView::selectionCommand(index, event);
    const bool isMouse =
        event && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
                  event->type() == QEvent::MouseMove);
    if (!isMouse) return command;
    if (!index.isValid()) return QItemSelectionModel::NoUpdate;
    const bool unselects = command & (QItemSelectionModel::Toggle | QItemSelectionModel::Deselect);
    if (unselects && selectedRowList() == std::vector<int>{index.row()}) return QItemSelectionModel::NoUpdate;
    return command;
}

// --- columns and drawing ---

void ResultsTableView::clampColumnWidth(int section, int width) {
    if (section < 0 || section >= resultsColumnCount) return;
    const ResultsColumnSpec& spec = resultsColumns[size_t(section)];
    const int clamped = std::clamp(width, spec.minimumWidth, spec.maximumWidth);
    if (clamped != width) horizontalHeader()->resizeSection(section, clamped);
}

// Only the first column on screen (the name, unless the user moved another there) follows the
// table's width, within its limits.
void ResultsTableView::fitFirstColumn() {
    QHeaderView* header = horizontalHeader();
    const int first = header->logicalIndex(0);
    if (first < 0 || first >= resultsColumnCount) return;
    const int others = header->length() - header->sectionSize(first);
    const ResultsColumnSpec& spec = resultsColumns[size_t(first)];
    header->resizeSection(first,
                          std::clamp(viewport()->width() - others, spec.minimumWidth, spec.maximumWidth));
}

void ResultsTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fitFirstColumn();
}

void ResultsTableView::paintEvent(QPaintEvent* event) {
    paintRowBackgrounds(event->rect());
    QTableView::paintEvent(event);
}

// Alternating bands across the whole width, also below the last row, and the selected rows as
// rounded accent shapes.
void ResultsTableView::paintRowBackgrounds(const QRect& dirty) {
    QPainter painter(viewport());
    const int offset = verticalOffset();
    const int first = std::max(0, (dirty.top() + offset) / rowPitch);
    const int last = (dirty.bottom() + offset) / rowPitch;
    const QBrush base = palette().brush(QPalette::Base);
    const QBrush alternate = palette().brush(QPalette::AlternateBase);
    for (int row = first; row <= last; ++row) {
        painter.fillRect(QRect(dirty.left(), row * rowPitch - offset, dirty.width(), rowPitch),
                         row % 2 ? alternate : base);
    }

    const int left = -horizontalOffset();
    const int width = std::max(viewport()->width() + horizontalOffset(), horizontalHeader()->length());
    const int lastListed = std::min(last, rows_->rowCount() - 1);
    QColor stroke = VistrelTheme::nsAccent();
    stroke.setAlphaF(0.65f);
    const RoundedShape selected{5, VistrelTheme::nsRowSelection(), stroke, 1};
    for (int row = first; row <= lastListed; ++row) {
        if (selectionModel()->isSelected(rows_->index(row, 0)))
            selectedRow_.paint(painter, QRect(left + 2, row * rowPitch - offset + 1, width - 4, rowPitch - 2),
                               selected);
    }
}

} // namespace vistrel
