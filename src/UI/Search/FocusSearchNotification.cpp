/*
 * Creates the one shared notifier on first use and hands out the same object from then on.
 */
#include "UI/Search/FocusSearchNotification.h"

namespace vistrel {

FocusSearchNotification& FocusSearchNotification::shared() {
    static FocusSearchNotification notification;
    return notification;
}

} // namespace vistrel
