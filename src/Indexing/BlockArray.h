// An array held in fixed blocks that copies share. Copying the array copies a few block pointers;
// changing an element first makes its block the copy's own. So a live batch that touches a handful
// of entries copies a handful of blocks, not the whole index, and the snapshots before and after it
// share every block it left alone.
//
// Threads: a const array may be read from any number of threads. A non-const array belongs to one
// writer; writing never touches a block another array holds. Writers on distinct elements of one
// array whose blocks are all its own (a freshly sized array) may run in parallel.
#pragma once

#include "Indexing/MemoryAdvice.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace vistrel {

template <typename T, size_t BlockBytes> class BlockArray {
  public:
    static constexpr size_t blockBytes = BlockBytes;
    static constexpr size_t perBlock = BlockBytes / sizeof(T);

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](size_t i) const { return blocks_[i / perBlock]->items[i % perBlock]; }
    // Makes the element's block this array's own first.
    T& operator[](size_t i) { return ownBlock(i / perBlock).items[i % perBlock]; }
    const T& back() const { return (*this)[size_ - 1]; }

    void push_back(T value) {
        if (size_ == blocks_.size() * perBlock) blocks_.push_back(newBlock(nullptr));
        ownBlock(size_ / perBlock).items[size_ % perBlock] = std::move(value);
        ++size_;
    }
    // Grows with default elements, or drops the elements from `count` on.
    void resize(size_t count) {
        if (count > size_) {
            // Slots past the old end of the last block may hold what an earlier shrink left there.
            for (size_t i = size_; i < std::min(count, blocks_.size() * perBlock); ++i)
                (*this)[i] = T();
            while (blocks_.size() * perBlock < count)
                blocks_.push_back(newBlock(nullptr));
        } else {
            blocks_.resize((count + perBlock - 1) / perBlock);
        }
        size_ = count;
    }
    // Drops the elements at `positions` (ascending, each below size()); the rest keep their order.
    void eraseSorted(std::span<const size_t> positions) {
        if (positions.empty()) return;
        size_t next = 0;
        size_t kept = positions.front();
        for (size_t i = positions.front(); i < size_; ++i) {
            if (next < positions.size() && positions[next] == i) {
                ++next;
                continue;
            }
            (*this)[kept++] = std::as_const(*this)[i];
        }
        resize(kept);
    }

    // The elements from `begin` up to `end` or the end of begin's block, whichever comes first: the
    // longest stretch from `begin` that lies end to end in memory.
    std::span<const T> contiguousFrom(size_t begin, size_t end) const {
        const size_t offset = begin % perBlock;
        return {blocks_[begin / perBlock]->items + offset, std::min(end - begin, perBlock - offset)};
    }
    // The first block's storage (copies that share it give the same address); null when empty.
    const T* data() const { return blocks_.empty() ? nullptr : blocks_.front()->items; }
    size_t bytesReserved() const { return blocks_.size() * BlockBytes; }

    class const_iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const BlockArray* array, size_t index) : array_(array), index_(index) {}
        reference operator*() const { return (*array_)[index_]; }
        pointer operator->() const { return &(*array_)[index_]; }
        reference operator[](difference_type k) const { return (*array_)[index_ + size_t(k)]; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            auto was = *this;
            ++index_;
            return was;
        }
        const_iterator& operator--() {
            --index_;
            return *this;
        }
        const_iterator operator--(int) {
            auto was = *this;
            --index_;
            return was;
        }
        const_iterator& operator+=(difference_type k) {
            index_ += size_t(k);
            return *this;
        }
        const_iterator& operator-=(difference_type k) {
            index_ -= size_t(k);
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type k) { return it += k; }
        friend const_iterator operator+(difference_type k, const_iterator it) { return it += k; }
        friend const_iterator operator-(const_iterator it, difference_type k) { return it -= k; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return difference_type(a.index_) - difference_type(b.index_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.index_ == b.index_;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.index_ <=> b.index_;
        }

      private:
        const BlockArray* array_ = nullptr;
        size_t index_ = 0;
    };
    using value_type = T;
    using iterator = const_iterator;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

    friend bool operator==(const BlockArray& a, const BlockArray& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

  private:
    struct Block {
        T items[perBlock];
    };
    static_assert(perBlock > 0 && sizeof(Block) <= BlockBytes);
    static constexpr std::align_val_t alignment{BlockBytes};

    static std::shared_ptr<Block> newBlock(const Block* copyOf) {
        void* storage = ::operator new(BlockBytes, alignment);
        // Advised before the first write, so that the first touch can take a huge page.
        adviseHugePages(storage, BlockBytes);
        Block* block = nullptr;
        try {
            block = copyOf ? new (storage) Block(*copyOf) : new (storage) Block();
        } catch (...) {
            ::operator delete(storage, alignment);
            throw;
        }
        return std::shared_ptr<Block>(block, [](Block* b) {
            b->~Block();
            ::operator delete(b, alignment);
        });
    }
    Block& ownBlock(size_t block) {
        auto& held = blocks_[block];
        // A count of one means no other holder is left that could copy it meanwhile.
        if (held.use_count() > 1) held = newBlock(held.get());
        return *held;
    }

    std::vector<std::shared_ptr<Block>> blocks_;
    size_t size_ = 0;
};

} // namespace vistrel
