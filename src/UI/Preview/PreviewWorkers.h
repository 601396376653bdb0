// Background work of the preview panes: reading text, listing folders, cutting passages, decoding
// images and rendering pages. Jobs run on one shared pool and are never cancelled; a job's result
// comes back through the main thread's event loop and is dropped there when its receiver is gone.
// Jobs work only on their own copies and never touch a widget.
#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <memory>
#include <utility>

namespace vistrel {

QThreadPool& previewThreadPool();

// Runs `work` on the pool, then `apply(receiver, result)` on the main thread if the receiver lives.
template <typename Receiver, typename Work, typename Apply>
void runPreviewJob(Receiver* receiver, Work work, Apply apply) {
    QPointer<Receiver> guard(receiver);
    previewThreadPool().start([guard, work = std::move(work), apply = std::move(apply)]() mutable {
        auto result = std::make_shared<decltype(work())>(work());
        // At exit the application object may be gone already; then the result is dropped.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        QMetaObject::invokeMethod(
            app,
            [guard, result, apply = std::move(apply)]() mutable {
                if (guard) apply(*guard, std::move(*result));
            },
            Qt::QueuedConnection);
    });
}

} // namespace vistrel
