#include "Indexing/BackgroundPriority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace vistrel {

namespace {

constexpr int backgroundNiceness = 5;

} // namespace

void yieldToInteractiveWork() {
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), backgroundNiceness);
}

} // namespace vistrel
