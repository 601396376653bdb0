#include "Platform/DebugLog.h"

#include <atomic>
#include <cstring>

namespace vistrel::debuglog {

namespace {

std::atomic<Sink*> installed{nullptr};

} // namespace

void setSink(Sink* sink) {
    installed.store(sink, std::memory_order_release);
}

Sink* sink() {
    return installed.load(std::memory_order_acquire);
}

std::string errorText(int error) {
    char buffer[256];
    // The GNU form returns the text, which may or may not be the buffer.
    return strerror_r(error, buffer, sizeof buffer);
}

} // namespace vistrel::debuglog
