// Hiding the whole application, as the hot key and Escape in an empty search field do. The shell
// observes `didHide` to let the model release its transient memory. Main thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace vistrel {

class ApplicationHiding : public QObject {
    Q_OBJECT
  public:
    static ApplicationHiding& shared();

    // Hides every window of the process: menus and tooltips for good, windows and dialogs until
    // unhide(). Then announces it.
    void hide();
    // Shows again the windows that hide() took away.
    void unhide();

  signals:
    void didHide();

  private:
    std::vector<QPointer<QWidget>> hiddenWindows_;
};

} // namespace vistrel
