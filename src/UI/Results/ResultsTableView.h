// The results table: the model's results as seven movable, resizable columns with localized
// titles and the sort arrow; the model's selection mirrored into the table, and the table's
// selection, header clicks, keys, double clicks, context menu and drags turned into model
// operations. The view keeps only its own copy of the rows (ResultsTableModel). Model changes
// are gathered and applied once per turn of the event loop, after the model has settled, so the
// table's own selection changes never come back to it half-applied. Main thread only.
#pragma once

#include "Models/FileModels.h"
#include "UI/Filters/ShapedWidgets.h"

#include <QTableView>

#include <optional>
#include <vector>

class QMenu;

namespace vistrel {

class AppViewModel;
class ResultsTableModel;

class ResultsTableView : public QTableView {
    Q_OBJECT
  public:
    ResultsTableView(AppViewModel& model, QWidget* parent = nullptr);
    ~ResultsTableView() override;

    const ResultsTableModel& rows() const { return *rows_; }
    // Fills the context menu as it opens over `clickedRow` (-1 below the rows): a click on an
    // unselected row selects it alone first. Leaves the menu empty without a row to act on.
    void fillContextMenu(QMenu& menu, int clickedRow);
    // The row last selected or added to the selection while still selected, else the highest
    // selected row; -1 without a selection.
    int selectedRow() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

  private:
    void scheduleRefresh();
    void refreshFromModel();
    void mirrorModelSelection();
    void selectRows(const std::vector<int>& rows, int currentRow);
    void scrollRowToVisible(int row);
    void tableSelectionChanged();
    void headerClicked(int section);
    void clampColumnWidth(int section, int width);
    void fitFirstColumn();
    std::vector<int> selectedRowList() const;
    void paintRowBackgrounds(const QRect& dirty);

    AppViewModel& model_;
    ResultsTableModel* rows_;
    KeptShape selectedRow_;
    bool isProgrammaticSelection_ = false;
    bool isRefreshPending_ = false;
    // The model's selection when the last click began.
    std::optional<SearchResultItem> focusedBeforeClick_;
    std::vector<SearchResultItem> membersBeforeClick_;
};

} // namespace vistrel
