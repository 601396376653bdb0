// The results table: columns, cells, highlighting, selection, keys, context menu and drag.
#pragma once

#include <QWidget>

namespace vistrel {

class AppViewModel;

class ResultsTableView : public QWidget {
    Q_OBJECT
  public:
    ResultsTableView(AppViewModel& model, QWidget* parent = nullptr);
};

} // namespace vistrel
