/*
 * Turns the kernel's mount table events into a Qt signal through a socket notifier on an open
 * file.
 */
#include "AppModel/MountObserver.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace vistrel {

MountInfoWatcher::MountInfoWatcher(QObject* parent) : MountObserver(parent) {
    fd_ = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return; // no /proc: no notifications
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Exception);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &MountObserver::mountsChanged);
}

MountInfoWatcher::~MountInfoWatcher() {
    // The notifier goes first, since it must not watch a closed descriptor.
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
}

} // namespace vistrel
