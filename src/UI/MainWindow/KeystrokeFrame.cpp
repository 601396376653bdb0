#include "UI/MainWindow/KeystrokeFrame.h"

#include "AppModel/AppViewModel.h"

#include <QCoreApplication>
#include <QEvent>

namespace vistrel {

namespace {

// More parents than any label of the window has between it and the window.
constexpr int deepestLayoutRipple = 12;

} // namespace

KeystrokeFrame::KeystrokeFrame(AppViewModel& model, QObject* parent) : QObject(parent) {
    wait_.setSingleShot(true);
    wait_.setTimerType(Qt::PreciseTimer); // a coarse one may end the frame early or late
    wait_.setInterval(longestWait);
    connect(&wait_, &QTimer::timeout, this, &KeystrokeFrame::letRepaintThrough);
    connect(&model, &AppViewModel::searchTextChanged, this, &KeystrokeFrame::queryChanged);
    // Every query change ends in published or emptied results, also when they equal the last ones.
    // The repaint goes once the views have taken them up: behind the updates they queue meanwhile.
    connect(&model, &AppViewModel::resultsChanged, this, &KeystrokeFrame::letRepaintThrough,
            Qt::QueuedConnection);
}

KeystrokeFrame::~KeystrokeFrame() {
    letRepaintThrough();
}

void KeystrokeFrame::watch(QWidget* window) {
    if (window == window_) return;
    letRepaintThrough();
    if (window_) window_->removeEventFilter(this);
    window_ = window;
    if (window_) window_->installEventFilter(this);
}

void KeystrokeFrame::queryChanged() {
    isWaiting_ = true;
    wait_.start();
}

// The window asks for its repaint once and then waits for it, so a held request is posted again.
void KeystrokeFrame::letRepaintThrough() {
    isWaiting_ = false;
    wait_.stop();
    if (!isHolding_) return;
    isHolding_ = false;
    if (!window_) return;
    isLettingThrough_ = true;
    QCoreApplication::postEvent(window_, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

bool KeystrokeFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || event->type() != QEvent::UpdateRequest) return false;
    if (isWaiting_) {
        isHolding_ = true;
        return true;
    }
    if (isLettingThrough_) {
        isLettingThrough_ = false;
        // A new size travels up one parent per turn of the event loop (a count's label, its chip,
        // the chip's row, ...). The results' changes are laid out up to the window first, so that
        // they are painted once, in their final places, not half laid out and then again.
        for (int level = 0; level < deepestLayoutRipple; ++level)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    return false;
}

} // namespace vistrel
