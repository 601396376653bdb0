// Paints a keystroke in the search field and the results it brings in one repaint of the window.
// After a change of the query the window's repaint waits until the query's results are published,
// for at most one frame: the typed text then shows with its results, the window is painted once per
// keystroke instead of twice, and not on the main thread while the search runs beside it. A query
// whose search takes longer than a frame still shows its text after that frame. Main thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>

namespace vistrel {

class AppViewModel;

class KeystrokeFrame : public QObject {
    Q_OBJECT
  public:
    static constexpr std::chrono::milliseconds longestWait{16};

    KeystrokeFrame(AppViewModel& model, QObject* parent = nullptr);
    // A held repaint is let through: the window must never wait for a filter that is gone.
    ~KeystrokeFrame() override;

    // The window whose repaints wait; the last one given counts.
    void watch(QWidget* window);
    bool isHoldingRepaint() const { return isHolding_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void queryChanged();
    void letRepaintThrough();

    QPointer<QWidget> window_;
    QTimer wait_;
    bool isWaiting_ = false;
    bool isHolding_ = false;
    bool isLettingThrough_ = false;
};

} // namespace vistrel
