// Scans and cache writes are background work: the window and the searches the user waits for come
// first, as they would on a desktop that ranks work by its urgency.
#pragma once

#include <cstddef>
#include <functional>

namespace vistrel {

// Lowers the calling thread's share of the processors below the interactive threads'. A higher
// nice value of one thread (Linux applies it per thread) needs no privilege.
void yieldToInteractiveWork();

// Calls work(i) for every i below count on one background thread per processor, each taking the
// next i when it is free, and returns when all calls have ended. For long, independent pieces of
// work (reading files) that must not hold up the searches' own parallel loops.
void forEachInBackground(size_t count, const std::function<void(size_t)>& work);

} // namespace vistrel
