// Scans, cache writes and content reading are background work: the window and the searches the
// user waits for come first, as they would on a desktop that ranks work by its urgency.
#pragma once

#include <cstddef>
#include <functional>

namespace vistrel {

// Lowers the calling thread's share of the processors below the interactive threads'. A higher
// nice value of one thread (Linux applies it per thread) needs no privilege.
void yieldToInteractiveWork();

// Marks, while it lives, work the user waits for: the search of a keystroke. Background pieces of
// work (forEachInBackground) do not start while any such work runs, nor in the few milliseconds
// after it in which the window shows its outcome. Reading files beside a keystroke's search made
// the search and the paint after it several times slower, whatever the readers' priority: they
// share the memory and the kernel, not only the processors. Any thread; cheap to make.
class InteractiveWork {
  public:
    InteractiveWork();
    ~InteractiveWork();
    InteractiveWork(const InteractiveWork&) = delete;
    InteractiveWork& operator=(const InteractiveWork&) = delete;
};

// Calls work(i) for every i below count on the process's background threads, one per processor,
// each taking the next i when it is free and no interactive work holds it back, and returns when
// all calls have ended. For long, independent pieces (reading files) that must neither hold the
// searches' parallel workers nor run beside them. Callers from several threads take turns; work
// must not call it again.
void forEachInBackground(size_t count, const std::function<void(size_t)>& work);

} // namespace vistrel
