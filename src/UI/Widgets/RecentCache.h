// Values made once and kept while they are used, such as laid-out texts. The cache is kept in two
// halves, a newer and an older: a value asked for moves from the older half to the newer, and when
// the newer is full, the older is dropped and the newer takes its place. Dropping thousands of
// laid-out texts at once takes milliseconds of one paint; a half of a few screenfuls does not.
#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>

namespace vistrel {

template <typename Key, typename Value, typename Hash = std::hash<Key>> class RecentCache {
  public:
    explicit RecentCache(size_t perHalf) : perHalf_(perHalf) {}

    // The value kept for the key, or make() kept for it. The reference stays valid until the next
    // value is made or the cache is cleared.
    template <typename Make> const Value& get(Key key, Make&& make) {
        if (auto found = newer_.find(key); found != newer_.end()) return found->second;
        Value value;
        if (auto older = older_.find(key); older != older_.end())
            value = std::move(older->second);
        else
            value = std::forward<Make>(make)();
        if (newer_.size() >= perHalf_) older_ = std::exchange(newer_, {});
        return newer_.emplace(std::move(key), std::move(value)).first->second;
    }

    void clear() {
        newer_.clear();
        older_.clear();
    }

  private:
    size_t perHalf_;
    std::unordered_map<Key, Value, Hash> newer_;
    std::unordered_map<Key, Value, Hash> older_;
};

} // namespace vistrel
