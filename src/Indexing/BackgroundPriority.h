// Scans and cache writes are background work: the window and the searches the user waits for come
// first, as they would on a desktop that ranks work by its urgency.
#pragma once

namespace vistrel {

// Lowers the calling thread's share of the processors below the interactive threads'. A higher
// nice value of one thread (Linux applies it per thread) needs no privilege.
void yieldToInteractiveWork();

} // namespace vistrel
