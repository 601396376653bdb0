// The process-wide notice that the main window was brought forward: the shell posts it, the search
// field takes the keyboard focus when it arrives. Main thread only.
#pragma once

#include <QObject>

namespace vistrel {

class FocusSearchNotification : public QObject {
    Q_OBJECT
  public:
    static FocusSearchNotification& shared();
    static void post() { emit shared().posted(); }

  signals:
    void posted();
};

} // namespace vistrel
