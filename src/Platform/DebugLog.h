// Failures that the application ignores on purpose (a cache write that failed, a folder that could
// not be read, a watch the kernel refused, a metadata-index error, a document a reader rejected),
// reported for developers. The code below the app model has no logging of its own: it hands each
// failure, as one line, to the one sink that the application installs and connects to its logging
// categories. Without a sink, or with the area switched off, nothing is built or written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace vistrel::debuglog {

enum class Area : uint8_t {
    index,   // scans, live updates, the cache file
    search,  // the name search
    content, // the content search, its readers and the metadata index
};

class Sink {
  public:
    virtual ~Sink() = default;
    // Called from any thread.
    virtual bool enabled(Area area) const = 0;
    virtual void write(Area area, std::string_view line) = 0;
};

// Installs the sink (or none). The sink must outlive every thread that may still report.
void setSink(Sink* sink);
Sink* sink();

// Writes the line that `makeLine` returns when the area is switched on; otherwise `makeLine` is not
// called, so no path or text of a user's file is even formatted. Reporting never fails its caller.
template <typename MakeLine> void report(Area area, MakeLine&& makeLine) noexcept {
    Sink* current = sink();
    if (current == nullptr || !current->enabled(area)) return;
    try {
        current->write(area, std::forward<MakeLine>(makeLine)());
    } catch (...) {
    }
}

// The text of an errno value, for the lines above.
std::string errorText(int error);

} // namespace vistrel::debuglog
