// The category row and the date row under the top bar.
#pragma once

#include <QWidget>

namespace vistrel {

class AppViewModel;

class FilterRows : public QWidget {
    Q_OBJECT
  public:
    FilterRows(AppViewModel& model, QWidget* parent = nullptr);
};

} // namespace vistrel
