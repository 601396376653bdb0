// Finds one fixed piece of text in the index's lower-cased names, which lie end to end, each ended
// by a NUL. The search streams over every name for each keystroke, so the piece's first, second and
// last bytes are compared 64 places at a time and only the places where they agree are compared in
// full. The NULs passed on the way are counted in the same pass: they tell which name a hit is in.
// A short piece ("r") is in a good share of the names: the hits are gathered many at a time without
// leaving the block loop, and the places left in a hit's name are dropped with a mask, not searched.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace vistrel {

class TextFinder {
  public:
    struct Hit {
        size_t nuls; // the NUL bytes from the start of the scan to the hit
        const char* at;
    };

    // Where a scan of [from, to) stands between calls of findInEachName.
    class Scan {
      public:
        Scan(const char* from, const char* to) : from_(from), to_(to) {}

      private:
        friend class TextFinder;
        const char* from_;
        const char* to_;
        size_t nuls_ = 0;
        bool skipping_ = false; // past a hit, before the NUL that ends its name
    };

    // The bytes compared at a time, and so the least room for hits that findInEachName needs.
    static constexpr size_t blockBytes = 64;
    static constexpr size_t blockHits = blockBytes;

    // The text must not be empty for findInEachName.
    explicit TextFinder(std::string_view text) : text_(text) {}

    // The first place in [from, to) where the text starts and that holds it whole, or null. `nuls`
    // grows by the NUL bytes in [from, that place) (when there is no such place, by some of them).
    const char* find(const char* from, const char* to, size_t& nuls) const;

    // Goes on with the scan, putting the first place of each NUL-ended name that holds the text
    // whole into `hits` in order, until fewer than blockHits places are left there. Returns how many
    // it put, 0 once the scan is done. The first is the first such place whatever the text; a text
    // holding a NUL may be found again in the same name after it.
    size_t findInEachName(Scan& scan, std::span<Hit> hits) const;

  private:
    std::string_view text_;
};

} // namespace vistrel
