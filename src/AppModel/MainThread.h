// Hands work to the main thread's event loop from any thread.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

namespace vistrel {

template <typename Work> void postToMainThread(Work&& work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::forward<Work>(work), Qt::QueuedConnection);
}

} // namespace vistrel
