// The column header of the results table. The columns never change, their titles change through
// headerDataChanged and the header marks no selected or current column: reloading the rows and
// moving the selection, as every keystroke of a query does, leave it as it is instead of laying it
// out and painting it afresh.
#pragma once

#include <QHeaderView>

namespace vistrel {

class ResultsHeaderView : public QHeaderView {
    Q_OBJECT
  public:
    explicit ResultsHeaderView(QWidget* parent = nullptr);

  protected:
    void reset() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
};

} // namespace vistrel
