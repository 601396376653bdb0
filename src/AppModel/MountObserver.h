// Tells the model that volumes were mounted or unmounted. The base class is what the model
// listens to (tests emit its signal); MountInfoWatcher is the Linux source.
#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace vistrel {

class MountObserver : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

  signals:
    void mountsChanged();
};

// The kernel flags /proc/self/mountinfo with a priority event whenever the mount table changes.
class MountInfoWatcher : public MountObserver {
    Q_OBJECT
  public:
    explicit MountInfoWatcher(QObject* parent = nullptr);
    ~MountInfoWatcher() override;

  private:
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace vistrel
