// Hiding the whole application, as the hot key and Escape in an empty search field do: every
// window of the process goes away, then the model lets go of its results and the icon cache.
#pragma once

namespace vistrel {

class AppViewModel;

// Hides every visible top-level window of the process, then releases the model's transient memory.
void hideApplication(AppViewModel& model);

} // namespace vistrel
