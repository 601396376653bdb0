// Finds one fixed piece of text in the index's lower-cased names, which lie end to end, each ended
// by a NUL. The search streams over every name for each keystroke and is stopped by a hit every few
// hundred bytes, so a call must cost nothing to start: the piece's first and last bytes are compared
// sixteen at a time and only the places where both agree are compared in full. The NULs passed on
// the way are counted in the same pass: they tell which name a hit is in.
#pragma once

#include <cstddef>
#include <string_view>

namespace vistrel {

class TextFinder {
  public:
    explicit TextFinder(std::string_view text) : text_(text) {}

    // The first place in [from, to) where the text starts and that holds it whole, or null. `nuls`
    // grows by the NUL bytes in [from, that place) (when there is no such place, by some of them).
    const char* find(const char* from, const char* to, size_t& nuls) const;

  private:
    const char* findByBytes(const char* from, const char* to, size_t& nuls) const;

    std::string_view text_;
};

} // namespace vistrel
