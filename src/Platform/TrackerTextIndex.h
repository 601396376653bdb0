// The desktop's metadata index of document text: Tracker 3's file index over the session bus.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace vistrel::platform {

// Paths of indexed files under `roots` (all indexed files when empty) whose text holds a word beginning
// with each term, ignoring case and accents; at most 800. No session bus, no Tracker service or any
// error: an empty set. Fits ContentSearchEngine::TextContentQuery.
std::unordered_set<std::string> queryTrackerTextContent(const std::vector<std::string>& terms,
                                                        const std::vector<std::string>& roots);

} // namespace vistrel::platform
