// What the work area shows while there is no query and no filter.
#pragma once

#include <QWidget>

namespace vistrel {

class AppViewModel;

class IdleView : public QWidget {
    Q_OBJECT
  public:
    IdleView(AppViewModel& model, QWidget* parent = nullptr);
};

} // namespace vistrel
